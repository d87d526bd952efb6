/*
 * Turns greetings, greeting answers, calls and replies into CBOR maps and back. Greetings, their
 * answers and calls are decoded whole by messageMap, and small readers then take out and check the
 * keys. Replies may be big, so they are walked item by item instead and their result stays raw
 * bytes until Reply::value or another reader decodes it. What breaks the protocol ends in a
 * WireError whose text begins with the kind of message being read.
 */
#include "wire/message.h"

#include "wire/cbor.h"
#include "wire/cborinput.h"
#include "wire/cborscanner.h"
#include "wire/wireerror.h"

#include <QCborMap>
#include <QSet>

namespace wire {

namespace {

const QString GreetingContext = QStringLiteral("Saudação inválida");
const QString AnswerContext = QStringLiteral("Resposta à saudação inválida");
const QString CallContext = QStringLiteral("Chamada inválida");
const QString ReplyContext = QStringLiteral("Resposta inválida");

// Being noreturn, it lets callers use a value right after its check without an else branch.
[[noreturn]] void fail(const QString &context, const QString &reason)
{
    throw WireError(errc::Protocol, QStringLiteral("%1: %2").arg(context, reason));
}

// One message as a map with unique text keys (other keys are ignored).
QCborMap messageMap(QByteArrayView frame, const QString &context)
{
    const QCborValue value = decodeCbor(frame, errc::Protocol, context);
    if (!value.isMap())
        fail(context, QStringLiteral("a mensagem não é um mapa."));
    const QCborMap map = value.toMap();
    // A repeated text key is refused because a lookup by key gives a single value and would hide
    // the other. Keys that are not text are passed over, so repeats among them do no harm.
    QSet<QString> keys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.key().isString())
            continue;
        const QString key = it.key().toString();
        if (keys.contains(key))
            fail(context, QStringLiteral("chave \"%1\" repetida.").arg(key));
        keys.insert(key);
    }
    return map;
}

// A null value is refused here as not being text, unlike in optionalText. An empty text passes;
// filledText is the stricter form.
QString requiredText(const QCborMap &map, const QString &key, const QString &context)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined())
        fail(context, QStringLiteral("falta a chave \"%1\".").arg(key));
    if (!value.isString())
        fail(context, QStringLiteral("a chave \"%1\" deve ser texto.").arg(key));
    return value.toString();
}

// A required text that may not be empty either; empty, it is "<what> não informado.".
QString filledText(const QCborMap &map, const QString &key, const QString &what,
                   const QString &context)
{
    const QString text = requiredText(map, key, context);
    if (text.isEmpty())
        fail(context, QStringLiteral("%1 não informado.").arg(what));
    return text;
}

// Absent, null and empty text all come back as an empty string, so a caller cannot tell them
// apart.
QString optionalText(const QCborMap &map, const QString &key, const QString &context)
{
    const QCborValue value = map.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        fail(context, QStringLiteral("a chave \"%1\" deve ser texto.").arg(key));
    return value.toString();
}

// Takes the value instead of the map because decodeReplyAround has just the item at hand. An
// undefined value stands for a missing key.
qint64 requiredId(const QCborValue &value, const QString &context)
{
    if (value.isUndefined())
        fail(context, QStringLiteral("falta a chave \"id\"."));
    if (!value.isInteger())
        fail(context, QStringLiteral("a chave \"id\" deve ser um número inteiro."));
    return value.toInteger();
}

// The comparison is for equality, so any other version text is refused, newer or older.
void checkVersion(const QString &hello, const QString &context)
{
    if (hello != ProtocolVersion)
        fail(context, QStringLiteral("versão de protocolo \"%1\" não suportada (esperada \"%2\").")
                          .arg(hello, ProtocolVersion));
}

QCborMap errorMap(const QString &code, const QString &message)
{
    QCborMap error;
    error.insert(QStringLiteral("code"), code);
    error.insert(QStringLiteral("message"), message);
    return error;
}

// {"code": C, "message": M} → code and message.
void readErrorMap(const QCborValue &value, QString &code, QString &message, const QString &context)
{
    // A missing "error" key arrives here as undefined and fails this check too.
    if (!value.isMap())
        fail(context, QStringLiteral("a chave \"error\" deve ser um mapa."));
    const QCborMap error = value.toMap();
    code = requiredText(error, QStringLiteral("code"), context);
    // The message must be present but may be empty; the code may not, since callers tell errors
    // apart by it.
    message = requiredText(error, QStringLiteral("message"), context);
    if (code.isEmpty())
        fail(context, QStringLiteral("erro sem código."));
}

// The next item of the reply's map, its form checked, as the bytes it takes.
QByteArrayView nextItem(CborScanner &input)
{
    // The view points into the scanned frame and copies nothing, so it is valid only as long as
    // the frame's bytes are.
    const qsizetype start = input.offset();
    input.skip(1);
    return input.bytes().sliced(start, input.offset() - start);
}

// An item of the reply's map other than the result, checked in full as one inside the map.
void checkItem(QByteArrayView item)
{
    CborInput input(item, errc::Protocol, ReplyContext);
    input.skip(1);
    input.expectEnd();
}

// A key of the reply's map checked in full: its text, or nothing for a key that is no text.
QString keyText(QByteArrayView item)
{
    CborInput input(item, errc::Protocol, ReplyContext);
    QByteArrayView key;
    const bool text = input.readKey(key);
    input.expectEnd();
    // The empty string for a non-text key matches none of the known names, so decodeReplyAround
    // checks the pair's value and then ignores it.
    return text ? QString::fromUtf8(key) : QString();
}

QByteArray toBytes(const QCborMap &map)
{
    return QCborValue(map).toCbor();
}

} // namespace

// Token and user are written even when empty, which decodeGreeting reads the same as absent. An
// empty module is written too, but the other side refuses it.
QByteArray encodeGreeting(const Greeting &greeting)
{
    QCborMap map;
    map.insert(QStringLiteral("hello"), greeting.hello);
    map.insert(QStringLiteral("module"), greeting.module);
    map.insert(QStringLiteral("token"), greeting.token);
    map.insert(QStringLiteral("user"), greeting.user);
    if (!greeting.password.isEmpty())
        map.insert(QStringLiteral("password"), greeting.password);
    return toBytes(map);
}

Greeting decodeGreeting(QByteArrayView frame)
{
    const QCborMap map = messageMap(frame, GreetingContext);
    Greeting greeting;
    greeting.hello = requiredText(map, QStringLiteral("hello"), GreetingContext);
    // The version is judged before the remaining keys are read, so a peer speaking another version
    // is told so instead of hearing about a missing module.
    checkVersion(greeting.hello, GreetingContext);
    greeting.module =
        filledText(map, QStringLiteral("module"), QStringLiteral("módulo"), GreetingContext);
    greeting.token = optionalText(map, QStringLiteral("token"), GreetingContext);
    greeting.user = optionalText(map, QStringLiteral("user"), GreetingContext);
    greeting.password = optionalText(map, QStringLiteral("password"), GreetingContext);
    return greeting;
}

// A success carries the version and no error fields, even if the answer has them set. A refusal
// carries no version.
QByteArray encodeGreetingAnswer(const GreetingAnswer &answer)
{
    QCborMap map;
    if (answer.ok) {
        map.insert(QStringLiteral("hello"), ProtocolVersion);
        map.insert(QStringLiteral("ok"), true);
    } else {
        map.insert(QStringLiteral("ok"), false);
        QCborMap error = errorMap(answer.errorCode, answer.errorMessage);
        if (!answer.login.isEmpty())
            error.insert(QStringLiteral("login"), answer.login);
        map.insert(QStringLiteral("error"), error);
    }
    return toBytes(map);
}

QByteArray encodeGreetingOk()
{
    return encodeGreetingAnswer({true, {}, {}, {}});
}

QByteArray encodeGreetingRefusal(const QString &code, const QString &message)
{
    return encodeGreetingAnswer({false, code, message, {}});
}

QByteArray encodeLoginRefusal(const QString &login, const QString &message)
{
    // The code is fixed to errc::Auth because decodeGreetingAnswer keeps the login reason under
    // that code alone.
    return encodeGreetingAnswer({false, errc::Auth, message, login});
}

GreetingAnswer decodeGreetingAnswer(QByteArrayView frame)
{
    const QCborMap map = messageMap(frame, AnswerContext);
    const QCborValue ok = map.value(QStringLiteral("ok"));
    if (!ok.isBool())
        fail(AnswerContext, QStringLiteral("a chave \"ok\" deve ser verdadeiro ou falso."));
    GreetingAnswer answer;
    answer.ok = ok.toBool();
    // Only an acceptance is held to the version; a refusal has none to check, so its code and
    // message can still be read from a peer of another version.
    if (answer.ok)
        checkVersion(requiredText(map, QStringLiteral("hello"), AnswerContext), AnswerContext);
    else {
        const QCborValue error = map.value(QStringLiteral("error"));
        readErrorMap(error, answer.errorCode, answer.errorMessage, AnswerContext);
        // readErrorMap has thrown unless this is a map, so toMap has real contents here.
        const QCborValue login = error.toMap().value(QStringLiteral("login"));
        // A login reason that is not text, or that comes with another code, is dropped without an
        // error, leaving login empty.
        if (login.isString() && answer.errorCode == errc::Auth)
            answer.login = login.toString();
    }
    return answer;
}

QByteArray encodeCall(const Call &call)
{
    QCborMap map;
    map.insert(QStringLiteral("id"), call.id);
    map.insert(QStringLiteral("method"), call.method);
    map.insert(QStringLiteral("args"), call.args);
    // Both flags are written only when set; decodeCall takes a missing flag as false, so a plain
    // call stays at three keys.
    if (call.stream)
        map.insert(QStringLiteral("stream"), true);
    if (call.notices)
        map.insert(QStringLiteral("notices"), true);
    return toBytes(map);
}

Call decodeCall(QByteArrayView frame)
{
    const QCborMap map = messageMap(frame, CallContext);
    Call call;
    call.id = requiredId(map.value(QStringLiteral("id")), CallContext);
    call.method = filledText(map, QStringLiteral("method"), QStringLiteral("método"), CallContext);
    const QCborValue args = map.value(QStringLiteral("args"));
    if (args.isUndefined())
        fail(CallContext, QStringLiteral("falta a chave \"args\"."));
    if (!args.isArray())
        fail(CallContext, QStringLiteral("a chave \"args\" deve ser uma lista."));
    call.args = args.toArray();
    const QCborValue stream = map.value(QStringLiteral("stream"));
    if (!stream.isUndefined() && !stream.isBool())
        fail(CallContext, QStringLiteral("a chave \"stream\" deve ser verdadeiro ou falso."));
    // An undefined value converts to false, which gives a missing flag its default. A null flag
    // was already refused above.
    call.stream = stream.toBool();
    const QCborValue notices = map.value(QStringLiteral("notices"));
    if (!notices.isUndefined() && !notices.isBool())
        fail(CallContext, QStringLiteral("a chave \"notices\" deve ser verdadeiro ou falso."));
    call.notices = notices.toBool();
    return call;
}

// The envelope is written by hand as the start of a two-pair map, and the given bytes become the
// second value. For id 7 it takes 12 bytes: 1 for the map head, 3 for "id", 1 for the number and 7
// for "result". The content of rawResultCbor is not examined, so the caller must pass exactly one
// complete item.
QByteArray encodeResult(qint64 id, QByteArray rawResultCbor)
{
    // Without any bytes the map would end after the key "result" and could not be decoded.
    if (rawResultCbor.isEmpty())
        throw WireError(errc::Internal, QStringLiteral("Resultado vazio na resposta."));
    QByteArray envelope;
    envelope.append(char(0xA2)); // map of two pairs
    envelope.append(QCborValue(QStringLiteral("id")).toCbor());
    envelope.append(QCborValue(id).toCbor());
    envelope.append(QCborValue(QStringLiteral("result")).toCbor());
    rawResultCbor.prepend(envelope);
    return rawResultCbor;
}

QByteArray encodeResult(qint64 id, const QCborValue &result)
{
    // Encodes the tree first and then goes through the raw form, so both overloads give the same
    // envelope.
    return encodeResult(id, result.toCbor());
}

QByteArray encodeError(qint64 id, const QString &code, const QString &message)
{
    QCborMap map;
    map.insert(QStringLiteral("id"), id);
    map.insert(QStringLiteral("error"), errorMap(code, message));
    return toBytes(map);
}

QCborValue Reply::value() const
{
    // The bytes are decoded anew on each call, so keep the value when it is needed more than once.
    // This is also where the inside of the result gets its full check.
    return decodeCbor(result, errc::Protocol, ReplyContext);
}

// The result is sliced out, never copied into a tree, and only its form is checked here: whoever
// reads it checks it in full anyway, and for a big packet a second full walk costs more than the
// rest of the decoding. Everything around it is checked in full.
namespace {

// The keys of an answer in parts ("part", "total", "complete") and of a notice, read into the
// reply; any other key is ignored.
void readStreamKey(const QString &key, QByteArrayView item, Reply &reply)
{
    const bool part = key == QLatin1StringView("part");
    if (part || key == QLatin1StringView("total")) {
        const QCborValue value = decodeCbor(item, errc::Protocol, ReplyContext);
        // Negative numbers are refused because -1 in the reply means that the key was absent.
        if (!value.isInteger() || value.toInteger() < 0)
            fail(
                ReplyContext,
                QStringLiteral("a chave \"%1\" deve ser um número inteiro não negativo.").arg(key));
        (part ? reply.part : reply.total) = value.toInteger();
    } else if (key == QLatin1StringView("complete")) {
        const QCborValue value = decodeCbor(item, errc::Protocol, ReplyContext);
        if (!value.isBool())
            fail(ReplyContext,
                 QStringLiteral("a chave \"complete\" deve ser verdadeiro ou falso."));
        reply.complete = value.toBool();
    } else if (key == QLatin1StringView("notice")) {
        const QCborValue value = decodeCbor(item, errc::Protocol, ReplyContext);
        // An empty notice is refused because decodeReplyAround recognises a notice by its text not
        // being empty.
        if (!value.isString() || value.toString().isEmpty())
            fail(ReplyContext, QStringLiteral("a chave \"notice\" deve ser um texto."));
        reply.notice = value.toString();
    }
}

// decodeReply but for the result, whose item it points at.
Reply decodeReplyAround(QByteArrayView frame, QByteArrayView &resultItem)
{
    // Walks the pairs once, filling the reply as keys turn up, and judges how the keys combine
    // only after the loop, since they may come in any order. resultItem is left untouched when
    // there is no result.
    CborScanner input(frame, errc::Protocol, ReplyContext);
    if (cborMajor(input.peek()) != CborMajor::Map)
        input.fail(QStringLiteral("a mensagem não é um mapa."));
    // A map may state its number of pairs or be of indefinite length, in which case enterMap gives
    // no count and a break byte ends it.
    const std::optional<quint64> definite = input.enterMap();
    const bool indefinite = !definite;
    const quint64 pairs = definite.value_or(0);
    Reply reply;
    bool hasId = false;
    bool hasResult = false;
    bool hasError = false;
    QByteArrayView errorBytes;
    // With a count the loop stops after that many pairs; without one it stops at the break byte,
    // which stays unread.
    for (quint64 pair = 0; indefinite ? input.peek() != CborBreak : pair < pairs; ++pair) {
        const QString key = keyText(nextItem(input));
        const QByteArrayView item = nextItem(input);
        bool *seen = nullptr;
        if (key == QLatin1StringView("id"))
            seen = &hasId;
        else if (key == QLatin1StringView("result"))
            seen = &hasResult;
        else if (key == QLatin1StringView("error"))
            seen = &hasError;
        // The result is the one value left out of the full check, to spare big packets a second
        // walk; nextItem has already checked its form.
        if (seen != &hasResult)
            checkItem(item);
        if (!seen) {
            readStreamKey(key, item, reply);
            continue;
        }
        // Seen flags catch a second "id", "result" or "error", which would otherwise silently
        // replace the first.
        if (*seen)
            input.fail(QStringLiteral("chave \"%1\" repetida.").arg(key));
        *seen = true;
        if (seen == &hasId)
            reply.id = requiredId(decodeCbor(item, errc::Protocol, ReplyContext), ReplyContext);
        else if (seen == &hasResult)
            resultItem = item;
        else
            errorBytes = item;
    }
    // Steps over the break byte, so that the test for leftover bytes starts after the map.
    if (indefinite)
        input.advance(1);
    if (input.left() != 0)
        input.fail(QStringLiteral("bytes a mais após o fim dos dados."));
    if (!hasId)
        input.fail(QStringLiteral("falta a chave \"id\"."));
    const bool notice = !reply.notice.isEmpty();
    // A notice comes ahead of the answer, so it may not carry a result, an error, a part number or
    // the complete mark.
    if (notice && (hasResult || hasError || reply.part >= 0 || reply.complete))
        input.fail(QStringLiteral("aviso que traz também uma resposta."));
    // The two flags are equal when both or neither are set. Both is an error for any reply;
    // neither is allowed for a notice alone.
    if (hasResult == hasError && !notice)
        input.fail(hasResult ? QStringLiteral("traz resultado e erro ao mesmo tempo.")
                             : QStringLiteral("falta a chave \"result\" ou \"error\"."));
    // This is false for a notice as well, with an empty errorCode, so callers must look at notice
    // before treating the reply as a failure.
    reply.ok = hasResult;
    // An error that ends an answer in parts therefore comes as a plain error, without "part" or
    // "complete".
    if ((reply.part >= 0 || reply.complete) && !hasResult)
        input.fail(QStringLiteral("parte de resposta sem resultado."));
    // The closing frame has no place number: two parts come as 0 and 1, followed by a frame marked
    // complete.
    if (reply.part >= 0 && reply.complete)
        input.fail(QStringLiteral("parte de resposta que se diz completa."));
    if (hasError)
        readErrorMap(decodeCbor(errorBytes, errc::Protocol, ReplyContext), reply.errorCode,
                     reply.errorMessage, ReplyContext);
    return reply;
}

} // namespace

Reply decodeReply(QByteArrayView frame)
{
    QByteArrayView item;
    Reply reply = decodeReplyAround(frame, item);
    // Copies the result, so the reply does not depend on the frame's bytes afterwards. For an
    // error or a notice the view is empty, and so is the result.
    reply.result = item.toByteArray();
    return reply;
}

Reply decodeReply(QByteArray frame)
{
    QByteArrayView item;
    Reply reply = decodeReplyAround(frame, item);
    // Nothing was sliced out for an error or a notice, and the result stays empty.
    if (!item.isEmpty()) {
        // The offset must be taken before the array is changed, as item points into it. With an
        // envelope of 12 bytes and a result of 100, start is 12; the array is cut to 112 bytes,
        // then loses its first 12. Cutting the tail first keeps start valid for both steps.
        const qsizetype start = item.data() - frame.constData();
        frame.truncate(start + item.size());
        frame.remove(0, start); // of an array of its own, only moves its start
        reply.result = std::move(frame);
    }
    return reply;
}

} // namespace wire
