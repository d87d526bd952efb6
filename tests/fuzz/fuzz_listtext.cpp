// libFuzzer entry for the list texts of the marked-list picker as the server reads them. A text
// is refused with WireError or gives codes that hold only what a code may hold: letters and
// digits, not empty, not too long, each once. Anything else is a fault.

#include "server/appserver/listtext.h"
#include "wire/wireerror.h"

#include <QSet>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const int maxLength : {5, 10}) {
        std::optional<QStringList> codes;
        try {
            codes = server::ListText::parse(text, maxLength, QStringLiteral("marcas"));
        } catch (const wire::WireError &) {
            continue;
        }
        if (!codes)
            continue;
        QSet<QString> seen;
        for (const QString &code : *codes) {
            if (code.isEmpty() || code.size() > maxLength || seen.contains(code))
                abort();
            for (const QChar c : code) {
                if (!c.isLetterOrNumber())
                    abort();
            }
            seen.insert(code);
        }
    }
    return 0;
}
