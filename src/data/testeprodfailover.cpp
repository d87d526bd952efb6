#include "data/testeprodfailover.h"

#include "host/net/netconnection.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"

#include <QtDebug>

namespace data {

namespace {

QCborValue valueOf(const wire::FieldList &fields, const QCborArray &row, QStringView name)
{
    const qsizetype index = wire::fieldIndex(fields, name);
    return index < 0 ? QCborValue() : row.at(index);
}

// The stored test of the list answer whose field `key` holds `wanted`, or an empty array.
QCborArray storedRow(host::TNetConnection &net, const QCborArray &filter, QStringView key,
                     const QCborValue &wanted, wire::FieldList *fields)
{
    const wire::Packet list =
        wire::decodePacket(net.call(QStringLiteral("GetTesteProd"), filter).packet());
    *fields = list.fields;
    for (const QCborArray &row : list.rows)
        if (valueOf(list.fields, row, key) == wanted)
            return row;
    return {};
}

// The record holds what the change wrote: every stored field it changed has its new value there.
bool holdsChange(const wire::FieldList &sent, const wire::Change &change,
                 const wire::FieldList &storedFields, const QCborArray &stored)
{
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const QCborValue now = change.newValues.at(i);
        const QCborValue before =
            change.op == wire::Change::Op::Update ? change.oldValues.at(i) : QCborValue();
        if (sent[i].name == u"NRTESTEPROD" || now == before ||
            wire::testeProdJoinedFields().contains(sent[i].name))
            continue;
        const bool emptyText = now.isString() && now.toString().isEmpty();
        const QCborValue there = valueOf(storedFields, stored, sent[i].name);
        if (there != now && !(emptyText && there.isNull()))
            return false;
    }
    return true;
}

QCborArray byNumber(const QString &number)
{
    return {
        QStringLiteral("0"), QStringLiteral("ZZZZZZZZZZ"), QString(), number, 0, 99999, QString()};
}

// GravaTesteProd whose answer was lost: done when the record shows the change (the answer is
// then the one the server gave: the new test's number, or empty), else sent again, which the
// server's own checks keep from being done twice (one test per product and brand, updates only
// over the old values).
std::optional<host::CallResult> checkTestSave(host::TNetConnection &net, const QString &method,
                                              const QCborArray &args)
{
    if (args.isEmpty() || args.at(0).isNull())
        return std::nullopt;
    const wire::ChangePacket packet = wire::decodeChangePacket(args.at(0));
    if (packet.changes.isEmpty())
        return std::nullopt;
    // The changes were written in one transaction, all or none: the last one tells.
    const wire::Change &change = packet.changes.constLast();
    const auto done = [&](const QString &number) {
        qInfo("host: %s já estava gravado no banco de dados; não foi repetido", qPrintable(method));
        return host::CallResult::success(method, net.address(), QCborValue(number).toCbor());
    };
    wire::FieldList fields;
    switch (change.op) {
    case wire::Change::Op::Insert: {
        const QString code = valueOf(packet.fields, change.newValues, u"CDARVPROD").toString();
        const QString brand = valueOf(packet.fields, change.newValues, u"CDMARCA").toString();
        const QCborArray stored =
            storedRow(net, {code, code, brand, QString(), 0, 99999, QString()}, u"CDPRODUTO",
                      valueOf(packet.fields, change.newValues, u"CDPRODUTO"), &fields);
        if (!stored.isEmpty() && holdsChange(packet.fields, change, fields, stored))
            return done(valueOf(fields, stored, u"NRTESTEPROD").toString());
        return std::nullopt;
    }
    case wire::Change::Op::Update: {
        const QCborValue number = valueOf(packet.fields, change.oldValues, u"NRTESTEPROD");
        const QCborArray stored =
            storedRow(net, byNumber(number.toString()), u"NRTESTEPROD", number, &fields);
        if (!stored.isEmpty() && holdsChange(packet.fields, change, fields, stored))
            return done(QString());
        return std::nullopt;
    }
    case wire::Change::Op::Delete: {
        const QCborValue number = valueOf(packet.fields, change.oldValues, u"NRTESTEPROD");
        if (storedRow(net, byNumber(number.toString()), u"NRTESTEPROD", number, &fields).isEmpty())
            return done(QString());
        return std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<host::ServerFailover> testeProdFailover()
{
    auto failover = std::make_shared<host::ServerFailover>();
    failover->setSession(QStringLiteral("GetTesteProd"), {QStringLiteral("GravaRendSup")});
    failover->setRepeatable({QStringLiteral("DeletaTesteProd"), QStringLiteral("DeletaTipoPrato"),
                             QStringLiteral("DeletaMarcTest"), QStringLiteral("GravaRendSup")});
    failover->setCheck(QStringLiteral("GravaTesteProd"), checkTestSave);
    return failover;
}

} // namespace data
