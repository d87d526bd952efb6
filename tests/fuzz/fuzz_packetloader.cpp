// libFuzzer entry for the host's side of a list answer: the packet loader writing a data packet
// into the column store, with the dataset's declared fields (first byte odd) or the packet's own,
// then every cell read back and every row copied into a second store. The loader may refuse a
// packet with WireError; anything else (a crash, a sanitizer report, another exception, a copy
// that differs) is a fault. The seeds are answers of the server.

#include "data/packetloader.h"
#include "wire/fieldlists.h"
#include "wire/packetreader.h"
#include "wire/wireerror.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Equal cells; a NaN (a float the packet may carry) equals itself here.
bool same(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::Double && b.metaType().id() == QMetaType::Double &&
        std::isnan(a.toDouble()) && std::isnan(b.toDouble()))
        return true;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool declared = data[0] & 1;
    const QByteArrayView cbor(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        data::PacketLoader loader(declared ? wire::testeProdFields() : wire::FieldList(),
                                  QStringLiteral("cdsTesteProd"));
        wire::readPacket(cbor, loader);
        const host::ColumnStore rows = loader.takeRows();
        QList<wire::FieldType> types;
        for (const wire::FieldSpec &field : loader.fields())
            types.append(field.type);
        host::ColumnStore copy(types);
        for (quint32 row = 0; row < rows.rowCount(); ++row) {
            copy.appendRowFrom(rows, row);
            for (int column = 0; column < rows.columnCount(); ++column) {
                if (rows.isNull(column, row) != copy.isNull(column, row) ||
                    !same(rows.valueAt(column, row), copy.valueAt(column, row))) {
                    std::fprintf(stderr, "row %u column %d: %s / %s\n", row, column,
                                 qPrintable(rows.valueAt(column, row).toString()),
                                 qPrintable(copy.valueAt(column, row).toString()));
                    std::abort();
                }
            }
        }
    } catch (const wire::WireError &) {
    }
    return 0;
}
