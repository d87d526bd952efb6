#pragma once

#include <QtGlobal>
#include <chrono>

namespace server {

// Milliseconds of a clock that never jumps, for times compared across threads.
inline qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace server
