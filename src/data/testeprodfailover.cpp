#include "data/testeprodfailover.h"

#include "host/net/netconnection.h"
#include "wire/changepacket.h"
#include "wire/fieldlists.h"
#include "wire/packet.h"
#include "wire/remotemethods.h"

#include <QtDebug>

namespace data {

namespace remote = wire::remote;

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
        wire::decodePacket(net.call(remote::GetTesteProd.methodName(), filter).packet());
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

// What one of a test's detail lists (a note, its dish types, its reference brands) holds for the
// key: nothing, or the row.
std::optional<QCborArray> storedDetail(host::TNetConnection &net, const QString &getMethod,
                                       const QString &number, QStringView keyField,
                                       const QCborValue &key, wire::FieldList *fields)
{
    const wire::Packet rows = wire::decodePacket(net.call(getMethod, {number}).packet());
    *fields = rows.fields;
    for (const QCborArray &row : rows.rows)
        if (valueOf(rows.fields, row, keyField) == key)
            return row;
    return std::nullopt;
}

// A detail save whose answer was lost: done when the list holds what the save leaves there (the
// row of the key with its text, or no row where it deleted, or a note saved blank, which is
// removed), else sent again: the server's optimistic checks keep a repeat from being done twice.
host::ServerFailover::Check detailCheck(const QString &getMethod, const QString &keyField,
                                        const QString &textField)
{
    return [=](host::TNetConnection &net, const QString &method,
               const QCborArray &args) -> std::optional<host::CallResult> {
        if (args.isEmpty() || args.at(0).isNull())
            return std::nullopt;
        const wire::ChangePacket packet = wire::decodeChangePacket(args.at(0));
        if (packet.changes.isEmpty())
            return std::nullopt;
        const wire::Change &change = packet.changes.constLast();
        const bool removes = change.op == wire::Change::Op::Delete ||
                             (args.size() > 1 && args.at(1).isBool() && args.at(1).toBool());
        const QCborArray &values =
            change.op == wire::Change::Op::Delete ? change.oldValues : change.newValues;
        const QString number = valueOf(packet.fields, values, u"NRTESTEPROD").toString();
        wire::FieldList fields;
        const std::optional<QCborArray> stored = storedDetail(
            net, getMethod, number, keyField, valueOf(packet.fields, values, keyField), &fields);
        bool done = removes ? !stored.has_value() : stored.has_value();
        if (done && stored && !textField.isEmpty())
            done = valueOf(fields, *stored, textField) == valueOf(packet.fields, values, textField);
        // A changed key leaves no row under the old one.
        if (done && change.op == wire::Change::Op::Update) {
            const QCborValue oldKey = valueOf(packet.fields, change.oldValues, keyField);
            if (oldKey != valueOf(packet.fields, values, keyField))
                done = !storedDetail(net, getMethod, number, keyField, oldKey, &fields);
        }
        if (!done)
            return std::nullopt;
        qInfo("host: %s já estava gravado no banco de dados; não foi repetido", qPrintable(method));
        return host::CallResult::success(method, net.address(), QCborValue(nullptr).toCbor());
    };
}

} // namespace

std::shared_ptr<host::ServerFailover> testeProdFailover()
{
    auto failover = std::make_shared<host::ServerFailover>();
    failover->setSession(remote::GetTesteProd.methodName(), {remote::GravaRendSup.methodName()});
    failover->setRepeatable(
        {remote::DeletaTesteProd.methodName(), remote::DeletaTipoPrato.methodName(),
         remote::DeletaMarcTest.methodName(), remote::GravaRendSup.methodName()});
    failover->setCheck(remote::GravaTesteProd.methodName(), checkTestSave);
    failover->setCheck(remote::GravaObsTestProd.methodName(),
                       detailCheck(remote::GetObservacao.methodName(),
                                   QStringLiteral("NRTESTEPROD"), QStringLiteral("DSOBSTEST")));
    failover->setCheck(remote::GravaCustoBen.methodName(),
                       detailCheck(remote::GetCustoBen.methodName(), QStringLiteral("NRTESTEPROD"),
                                   QStringLiteral("DSCUSBENTEST")));
    failover->setCheck(
        remote::GravaTipoPrat.methodName(),
        detailCheck(remote::GetTipoPrato.methodName(), QStringLiteral("CDTIPOPRAT"), {}));
    failover->setCheck(
        remote::GravaMarcTest.methodName(),
        detailCheck(remote::GetMarcTest.methodName(), QStringLiteral("CDMARCA"), {}));
    return failover;
}

} // namespace data
