// libFuzzer entry for report definitions, read from the report folder. A text is refused with a
// message or read into a definition whose SQL exists for every kind of database. Anything else
// is a fault.

#include "host/report/reportdefinition.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    host::ReportDefinition definition;
    QString error;
    if (!definition.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                          &error)) {
        if (error.isEmpty())
            abort(); // a refusal says why
        return 0;
    }
    for (const auto kind : {wire::DatabaseUrl::Kind::Sqlite, wire::DatabaseUrl::Kind::PostgreSql,
                            wire::DatabaseUrl::Kind::Firebird})
        definition.sqlFor(kind);
    return 0;
}
