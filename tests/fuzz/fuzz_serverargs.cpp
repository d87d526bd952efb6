// libFuzzer entry for the server's checks of call arguments, change packets included. The input is
// one CBOR item, given to every method of both remote modules as its whole argument list, as each
// one argument among good ones, and as the changes of a packet with the method's own fields. The
// checks refuse with WireError or accept; an accepted change packet holds one value per field in
// every change. Anything else (a crash, a sanitizer report, another exception) is a fault.

#include "server/appserver/arguments.h"
#include "server/appserver/moduleregistry.h"
#include "wire/fieldtype.h"
#include "wire/modulenames.h"
#include "wire/wireerror.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <cstdint>
#include <cstdlib>

using server::Arguments;

namespace {

void check(const QString &method, const QList<server::ArgSpec> &expected, const QCborArray &args)
{
    try {
        const Arguments checked(method, expected, args);
        for (int i = 0; i < expected.size(); ++i) {
            if (expected[i].kind != server::ArgSpec::Kind::Changes || !checked.changes(i))
                continue;
            const wire::ChangePacket &packet = *checked.changes(i);
            for (const wire::Change &change : packet.changes) {
                for (const QCborArray *values : {&change.oldValues, &change.newValues}) {
                    if (!values->isEmpty() && values->size() != packet.fields.size())
                        abort();
                }
            }
        }
    } catch (const wire::WireError &) {
    }
}

// A value each kind of argument takes.
QCborValue good(const server::ArgSpec &argument)
{
    switch (argument.kind) {
    case server::ArgSpec::Kind::Text:
        return QString();
    case server::ArgSpec::Kind::Boolean:
        return false;
    case server::ArgSpec::Kind::Days:
    case server::ArgSpec::Kind::Integer:
        return 0;
    case server::ArgSpec::Kind::Changes:
        return QCborValue(nullptr);
    }
    return {};
}

void checkMethod(const QString &method, const QList<server::ArgSpec> &expected,
                 const QCborValue &value)
{
    check(method, expected, value.isArray() ? value.toArray() : QCborArray{value});
    QCborArray args;
    for (const server::ArgSpec &argument : expected)
        args.append(good(argument));
    for (int i = 0; i < expected.size(); ++i) {
        QCborArray one = args;
        one[i] = value;
        check(method, expected, one);
        if (expected[i].kind == server::ArgSpec::Kind::Changes) {
            QCborMap packet;
            packet.insert(QStringLiteral("fields"), wire::fieldListToCbor(expected[i].fields()));
            packet.insert(QStringLiteral("changes"), value);
            one[i] = packet;
            check(method, expected, one);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QCborParserError parsed;
    const QCborValue value = QCborValue::fromCbor(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &parsed);
    if (parsed.error != QCborError::NoError)
        return 0;
    const server::ModuleRegistry &registry = server::ModuleRegistry::standard();
    for (const QString &name : {wire::RdmTesteProd, wire::RdmQualidFornec}) {
        const server::RemoteModule *module = registry.find(name);
        if (!module)
            abort();
        for (const QString &method : module->methodNames())
            checkMethod(method, module->find(method)->args, value);
    }
    return 0;
}
