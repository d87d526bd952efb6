#include "server/appserver/servercontext.h"

namespace server {

bool sameToken(const QByteArray &expected, const QByteArray &given)
{
    // Every byte of the longer text is looked at, whatever differs first.
    const qsizetype length = qMax(expected.size(), given.size());
    unsigned difference = expected.size() == given.size() ? 0u : 1u;
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char a = i < expected.size() ? uchar(expected[i]) : 0;
        const unsigned char b = i < given.size() ? uchar(given[i]) : 0;
        difference |= unsigned(a ^ b);
    }
    return difference == 0;
}

} // namespace server
