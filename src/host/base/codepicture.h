#pragma once

#include "host/base/editmask.h"

#include <QString>

namespace host {

// A code picture of a code tree (the product tree): an edit mask whose groups of places,
// separated by literals, are the levels of the tree. "9.99.999" has three levels.
class CodePicture
{
public:
    explicit CodePicture(const QString &definition = QString());

    QString definition() const { return m_mask.definition(); }
    const EditMask &mask() const { return m_mask; }
    // Number of levels of the picture; 0 for an empty picture.
    int GetTtNiveis() const { return m_levels; }

private:
    EditMask m_mask;
    int m_levels = 0;
};

} // namespace host
