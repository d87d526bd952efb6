// libFuzzer entry for database URLs (configuration and command lines). A URL is refused with
// DatabaseError or read into parts that write back to a URL reading to the same parts; a password
// in the URL is always refused. Anything else is a fault.

#include "wire/databaseerror.h"
#include "wire/databaseurl.h"

#include <cstdint>
#include <cstdlib>

using wire::DatabaseUrl;

namespace {

bool same(const DatabaseUrl &a, const DatabaseUrl &b)
{
    return a.kind == b.kind && a.host == b.host && a.port == b.port && a.user == b.user &&
           a.database == b.database;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    DatabaseUrl url;
    try {
        url = DatabaseUrl::parse(text);
    } catch (const wire::DatabaseError &) {
        return 0;
    }
    url.describe();
    DatabaseUrl again;
    try {
        again = DatabaseUrl::parse(url.toString());
    } catch (const wire::DatabaseError &) {
        abort(); // what it wrote it must read
    }
    if (!same(url, again))
        abort();
    return 0;
}
