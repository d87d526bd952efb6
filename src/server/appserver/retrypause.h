#pragma once

namespace server {

// How long a call that met a concurrent change of the same rows waits before it runs again. The
// wait doubles with every attempt and a random part of it keeps writers that collided once from
// colliding again in step (Firebird's snapshot transactions refuse a change of a row that another
// transaction changed since they began, even in another column).
class RetryPause
{
public:
    // The pause after the given failed attempt (1 for the first), in milliseconds.
    static int ms(int attempt);
};

} // namespace server
