/*
 * Tells a blank rich text document from a filled one.
 */
#include "rtf/rtfblank.h"

#include <QTextBlock>
#include <QTextDocument>

namespace rtf {

bool isBlankText(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (QChar c : text) {
            // An inline image counts as content: its placeholder character is no space.
            if (!c.isSpace())
                return false;
        }
    }
    return true;
}

} // namespace rtf
