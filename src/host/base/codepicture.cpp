/*
 * Counts a picture's levels by scanning its parsed mask: each unbroken run of places is one level.
 */
#include "host/base/codepicture.h"

namespace host {

CodePicture::CodePicture(const QString &definition) : m_mask(definition)
{
    bool inGroup = false;
    for (int pos = 0; pos < m_mask.size(); ++pos) {
        const bool place = m_mask.isPlace(pos);
        if (place && !inGroup)
            ++m_levels;
        inGroup = place;
    }
}

} // namespace host
