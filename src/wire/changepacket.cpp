/*
 * Converts change packets to and from CBOR, applying the same value check in both directions.
 * Encoding runs checkChange on a change before writing it and reports a misfit as an internal
 * error; decoding checks the shape of an entry first, then runs checkChange and reports bad
 * arguments. The field list ties it together: values carry no names and are matched to fields by
 * position, so it has to be decoded before the changes. hasOld and hasNew decide for both
 * directions which value lists an operation carries.
 */
#include "wire/changepacket.h"

#include "wire/cbor.h"
#include "wire/wireerror.h"

#include <QCborMap>

namespace wire {

namespace {

const QString Context = QStringLiteral("Pacote de alterações inválido");

struct OpName
{
    Change::Op op;
    const char *name;
};

// Read in both directions: opName looks up the text to write, decodeChangePacket the operation for
// a text read. An operation missing here would be written with an empty name.
constexpr OpName OpNames[] = {
    {Change::Op::Insert, "insert"},
    {Change::Op::Update, "update"},
    {Change::Op::Delete, "delete"},
};

[[noreturn]] void fail(const QString &code, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside the reason, from a
    // field name for instance, is not expanded again.
    throw WireError(code, QStringLiteral("%1: %2").arg(Context, reason));
}

bool hasOld(Change::Op op)
{
    return op != Change::Op::Insert;
}
bool hasNew(Change::Op op)
{
    return op != Change::Op::Delete;
}

// One value per field, each fitting its field.
void checkValues(const QCborArray &values, const FieldList &fields, qsizetype change,
                 const char *which, const QString &code)
{
    // The sizes must agree before the loop, which indexes both lists with the same i. With three
    // fields, two values stop here instead of leaving the third field without a value.
    if (values.size() != fields.size())
        fail(code, QStringLiteral("alteração %1: \"%2\" tem %3 valores, esperados %4.")
                       .arg(change)
                       .arg(QLatin1StringView(which))
                       .arg(values.size())
                       .arg(fields.size()));
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!valueFits(values.at(i), fields[i].type))
            fail(code,
                 QStringLiteral("alteração %1: valor \"%2\" do campo %3 não cabe num campo "
                                "do tipo %4.")
                     .arg(change)
                     .arg(QLatin1StringView(which), fields[i].name, typeName(fields[i].type)));
    }
}

void checkChange(const Change &item, const FieldList &fields, qsizetype change, const QString &code)
{
    // A list that the operation does not use is not looked at here; the encoder drops it and the
    // decoder refuses it before this check.
    if (hasOld(item.op))
        checkValues(item.oldValues, fields, change, "old", code);
    if (hasNew(item.op))
        checkValues(item.newValues, fields, change, "new", code);
}

} // namespace

QString opName(Change::Op op)
{
    for (const auto &entry : OpNames) {
        if (entry.op == op)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

QCborValue toCbor(const ChangePacket &packet)
{
    QCborArray changes;
    for (qsizetype i = 0; i < packet.changes.size(); ++i) {
        const Change &change = packet.changes[i];
        // Checked before anything of the change is written, with numbers from 1 as in the decoder,
        // so both name the same change in their messages.
        checkChange(change, packet.fields, i + 1, errc::Internal);
        QCborMap map;
        map.insert(QStringLiteral("op"), opName(change.op));
        if (hasOld(change.op))
            map.insert(QStringLiteral("old"), change.oldValues);
        if (hasNew(change.op))
            map.insert(QStringLiteral("new"), change.newValues);
        changes.append(map);
    }
    QCborMap map;
    map.insert(QStringLiteral("fields"), fieldListToCbor(packet.fields));
    map.insert(QStringLiteral("changes"), changes);
    return map;
}

QByteArray encodeChangePacket(const ChangePacket &packet)
{
    // The inner call is the checked conversion above, the outer one Qt's own serializer; an unfit
    // packet therefore throws before any bytes are made.
    return toCbor(packet).toCbor();
}

ChangePacket decodeChangePacket(const QCborValue &value)
{
    const QString &code = errc::BadArgs;
    if (!value.isMap())
        fail(code, QStringLiteral("o pacote não é um mapa."));
    const QCborMap map = value.toMap();
    ChangePacket packet;
    const QCborValue fields = map.value(QStringLiteral("fields"));
    if (fields.isUndefined())
        fail(code, QStringLiteral("falta a lista de campos."));
    packet.fields = fieldListFromCbor(fields, code, Context);
    const QCborValue changes = map.value(QStringLiteral("changes"));
    if (!changes.isArray())
        fail(code, changes.isUndefined() ? QStringLiteral("falta a lista de alterações.")
                                         : QStringLiteral("\"changes\" não é uma lista."));
    const QCborArray list = changes.toArray();
    packet.changes.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qsizetype number = i + 1;
        if (!list.at(i).isMap())
            fail(code, QStringLiteral("alteração %1 não é um mapa.").arg(number));
        const QCborMap entry = list.at(i).toMap();
        const QCborValue op = entry.value(QStringLiteral("op"));
        Change change;
        // Change starts out as an insert, so without this flag a missing, non-text or unknown "op"
        // would pass as one.
        bool known = false;
        for (const auto &candidate : OpNames) {
            if (op.isString() && op.toString() == QLatin1StringView(candidate.name)) {
                change.op = candidate.op;
                known = true;
            }
        }
        if (!known)
            fail(code, QStringLiteral("alteração %1 com operação desconhecida.").arg(number));
        const QCborValue oldValues = entry.value(QStringLiteral("old"));
        const QCborValue newValues = entry.value(QStringLiteral("new"));
        // Presence is judged by isUndefined, so a null counts as present: an insert with "old":
        // null is refused, not read as having no "old". The messages use change.op, which must be
        // set before the first call.
        const auto take = [&](const QCborValue &values, bool wanted, const char *which,
                              QCborArray &into) {
            if (!wanted) {
                if (!values.isUndefined())
                    fail(code, QStringLiteral("alteração %1 (%2) não leva \"%3\".")
                                   .arg(number)
                                   .arg(opName(change.op), QLatin1StringView(which)));
                return;
            }
            if (!values.isArray())
                fail(code, QStringLiteral("alteração %1 (%2) sem a lista \"%3\".")
                               .arg(number)
                               .arg(opName(change.op), QLatin1StringView(which)));
            into = values.toArray();
        };
        take(oldValues, hasOld(change.op), "old", change.oldValues);
        take(newValues, hasNew(change.op), "new", change.newValues);
        checkChange(change, packet.fields, number, code);
        packet.changes.append(change);
    }
    return packet;
}

ChangePacket decodeChangePacket(QByteArrayView cbor)
{
    return decodeChangePacket(decodeCbor(cbor, errc::BadArgs, Context));
}

ChangePacket decodeChangePacket(const QByteArray &cbor)
{
    // Without this overload a QByteArray could convert equally well to a view or to a QCborValue
    // holding a byte string. The explicit view picks the overload that parses the bytes.
    return decodeChangePacket(QByteArrayView(cbor));
}

} // namespace wire
