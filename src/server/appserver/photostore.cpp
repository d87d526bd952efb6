/*
 * Keeps the photos of a test: lists them, reads one, and applies a packet of inserts, caption
 * changes and deletions. A copied test shows the photos of the test it came from, so the reads go
 * through owner, while the writes refuse a copy. Each write first passes lockForWriting, then
 * checks its values, changes the row, records the history and adds a line to the context's
 * changes. list and read open their own transaction; save opens none, so its lock and all its
 * writes belong to the transaction its caller holds.
 */
#include "server/appserver/photostore.h"

#include "server/appserver/concurrentchange.h"
#include "server/appserver/packetrows.h"
#include "server/appserver/photocontent.h"
#include "server/appserver/storedvalue.h"
#include "server/appserver/testhistory.h"
#include "server/storage/dbfailure.h"
#include "server/storage/transaction.h"
#include "wire/fotofields.h"
#include "wire/wireerror.h"

#include <QLocale>

namespace server {

namespace {

const QString Table = QStringLiteral("FOTOTESTEPROD");

// The change packet's places (wire::fotoTesteFields).
enum Place
{
    Number = 0,
    Sequence = 1,
    Caption = 2,
    MediaType = 3,
    Image = 4,
};

QString textAt(const QCborArray &values, Place place)
{
    const QCborValue value = StoredValue::fromPacket(values.at(place), wire::FieldType::String);
    return value.isNull() ? QString() : value.toString();
}

// An empty caption is stored as NULL, typed as a text. Read back it is an empty string again, so
// update can compare it with the packet's caption without a special case.
QVariant captionBind(const QString &caption)
{
    return caption.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(caption);
}

[[noreturn]] void badArgs(const QString &message)
{
    throw wire::WireError(wire::errc::BadArgs, message);
}

// The byte count is grouped the Brazilian way: 'foto 2: 800 x 600, image/jpeg, 1.234.567 bytes'.
QString describe(qint64 sequence, int width, int height, const QString &mediaType, qint64 bytes)
{
    return QStringLiteral("foto %1: %2 x %3, %4, %5 bytes")
        .arg(sequence)
        .arg(width)
        .arg(height)
        .arg(mediaType)
        .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(bytes));
}

QString captionLine(qint64 sequence, const QString &caption)
{
    // The caption is put in last, so a '%1' or '%2' typed in it stays as it is.
    return QStringLiteral("foto %1: %2").arg(sequence).arg(caption);
}

} // namespace

PhotoStore::PhotoStore(CallContext &context) : m_context(context) {}

// The test whose photos are shown for this one: the origin of a copy, or the test itself when
// NRTESPRDORIG is null or empty. It follows a single step and throws NotFound for an unknown test.
// The callers run it inside their read transaction, together with the query that uses its result.
QString PhotoStore::owner(const QString &test)
{
    QSqlQuery query = m_context.db.run(
        QStringLiteral("SELECT NRTESPRDORIG FROM TESTEPROD WHERE NRTESTEPROD = ?"), {test});
    if (!m_context.db.next(query))
        throw wire::WireError(wire::errc::NotFound,
                              QStringLiteral("Teste de produto não cadastrado."));
    const QString origin = query.value(0).toString();
    return origin.isEmpty() ? test : origin;
}

// For a copy, the rows carry the origin's number in NRTESTEPROD, not the number asked for. A test
// without photos gives a packet without rows.
QByteArray PhotoStore::list(const QString &test)
{
    Database &db = m_context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        // The inner block destroys the query before the commit, so no statement is still open on
        // the transaction at that point.
        QSqlQuery query = db.run(QStringLiteral("SELECT NRTESTEPROD, NRSEQFOTO, DSLEGENDA, "
                                                "DSTIPOMIDIA, NRLARGURA, NRALTURA, DSMINIATURA "
                                                "FROM FOTOTESTEPROD WHERE NRTESTEPROD = ? "
                                                "ORDER BY NRSEQFOTO"),
                                 {owner(test)});
        packet = PacketRows::all(query, wire::fotosTesteFields(), m_context.room);
    }
    transaction.commit();
    return packet;
}

QByteArray PhotoStore::read(const QString &test, qint64 sequence)
{
    Database &db = m_context.db;
    Transaction transaction(db.connection(), Transaction::Mode::Read);
    QByteArray packet;
    {
        QSqlQuery query = db.run(QStringLiteral("SELECT NRTESTEPROD, NRSEQFOTO, DSLEGENDA, "
                                                "DSTIPOMIDIA, DSIMAGEM FROM FOTOTESTEPROD "
                                                "WHERE NRTESTEPROD = ? AND NRSEQFOTO = ?"),
                                 {owner(test), sequence});
        wire::PacketWriter writer(wire::fotoTesteFields());
        // The row is fetched before anything is written to the packet; a photo deleted since the
        // list was read ends in NotFound, which names the test as the user knows it, copy or not.
        if (!db.next(query))
            throw wire::WireError(
                wire::errc::NotFound,
                QStringLiteral("A foto %1 do teste %2 não existe mais.").arg(sequence).arg(test));
        PacketRows::add(query, writer);
        packet = writer.finish();
    }
    transaction.commit();
    return packet;
}

// Locks the test's own row, not its photos: a test without photos has no photo row to lock, and
// two inserts must still wait for each other. It also carries the checks common to all writes: the
// number is present, the test exists and it is not a copy.
void PhotoStore::lockForWriting(const QString &test)
{
    // A packet with ten changes to one test takes the lock and makes the checks once.
    if (m_locked.contains(test))
        return;
    if (test.isEmpty())
        badArgs(QStringLiteral("A foto não traz o número do teste."));
    Database &db = m_context.db;
    QSqlQuery query =
        db.prepare(QStringLiteral("SELECT NRTESPRDORIG FROM TESTEPROD WHERE NRTESTEPROD = ?%1")
                       .arg(db.dialect().lockRows()));
    query.addBindValue(test);
    bool found = false;
    try {
        db.exec(query);
        found = db.next(query);
    } catch (const DbFailure &failure) {
        // A refusal caused by another user's transaction becomes a message that asks for a reload;
        // any other database failure goes on unchanged.
        if (db.dialect().classify(failure.error()) == Refusal::Concurrent)
            throw ConcurrentChange(
                QStringLiteral("As fotos do teste %1 foram alteradas por outro usuário. "
                               "Recarregue o teste e tente de novo.")
                    .arg(test));
        throw;
    }
    if (!found)
        throw wire::WireError(wire::errc::NotFound,
                              QStringLiteral("Teste de produto não cadastrado."));
    if (!query.value(0).toString().isEmpty())
        badArgs(QStringLiteral("O teste %1 é uma cópia: as fotos são as do teste %2, e só nele "
                               "podem ser alteradas.")
                    .arg(test, query.value(0).toString()));
    // Noted only after every check has passed, so a refused test is never taken for a locked one.
    m_locked.append(test);
}

// Applies the changes in packet order and returns the numbers given to the new photos, in the
// order of the inserts. Updates and deletions add nothing to the array: insert, delete, insert
// gives two numbers. An exception stops at the change that failed; the earlier ones are not undone
// here.
QCborArray PhotoStore::save(const wire::ChangePacket &packet)
{
    QCborArray given;
    for (const wire::Change &change : packet.changes) {
        switch (change.op) {
        case wire::Change::Op::Insert:
            given.append(insert(change.newValues));
            break;
        case wire::Change::Op::Update:
            update(change.oldValues, change.newValues);
            break;
        case wire::Change::Op::Delete:
            remove(change.oldValues);
            break;
        }
    }
    return given;
}

qint64 PhotoStore::insert(const QCborArray &values)
{
    const QString test = textAt(values, Number);
    // Comes before the image is decoded, so an unknown test or a copy is refused without that
    // cost, and before the count and the highest number are read, which must not change until the
    // row is in.
    lockForWriting(test);
    const QString mediaType = textAt(values, MediaType);
    const QCborValue image = values.at(Image);
    if (!image.isByteArray() || image.toByteArray().isEmpty())
        badArgs(QStringLiteral("A foto não traz a imagem."));
    const QByteArray bytes = image.toByteArray();
    const PhotoContent content(mediaType, bytes);

    Database &db = m_context.db;
    QSqlQuery last = db.run(QStringLiteral("SELECT COUNT(*), MAX(NRSEQFOTO) FROM FOTOTESTEPROD "
                                           "WHERE NRTESTEPROD = ?"),
                            {test});
    db.next(last);
    const qint64 count = last.value(0).toLongLong();
    // MAX is NULL for a test without photos and reads as 0, so the first photo is number 1. A gap
    // is not filled: with photos 1 and 3 left, the next is 4. The limit therefore goes by the
    // count, not by the number.
    const qint64 sequence = last.value(1).toLongLong() + 1;
    last.finish();
    if (count >= wire::MaxFotosTeste)
        badArgs(QStringLiteral("O teste %1 já tem %2 fotos, o máximo de um teste.")
                    .arg(test)
                    .arg(wire::MaxFotosTeste));
    const QString caption = textAt(values, Caption);
    // The bytes are stored as they came; only the measures and the thumbnail are the server's own
    // work.
    db.run(QStringLiteral("INSERT INTO FOTOTESTEPROD (NRTESTEPROD, NRSEQFOTO, DSLEGENDA, "
                          "DSTIPOMIDIA, NRLARGURA, NRALTURA, DSMINIATURA, DSIMAGEM) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
           {test, sequence, captionBind(caption), mediaType, content.width(), content.height(),
            content.thumbnail(), bytes});
    TestHistory history(m_context);
    // The image and the caption have separate history lines, and a photo without a caption gets
    // only the first.
    history.record(test, TestHistory::Op::Insert, Table, QStringLiteral("DSIMAGEM"), {},
                   describe(sequence, content.width(), content.height(), mediaType, bytes.size()));
    if (!caption.isEmpty())
        history.record(test, TestHistory::Op::Insert, Table, QStringLiteral("DSLEGENDA"), {},
                       captionLine(sequence, caption));
    m_context.changes.append(
        QStringLiteral("incluiu a foto %1 do teste %2").arg(sequence).arg(test));
    return sequence;
}

// Changes the caption and nothing else. The old values say which photo it is and what the user
// saw; the new ones must name the same test and number.
void PhotoStore::update(const QCborArray &oldValues, const QCborArray &newValues)
{
    const QString test = textAt(oldValues, Number);
    const qint64 sequence = oldValues.at(Sequence).toInteger(-1);
    if (textAt(newValues, Number) != test || newValues.at(Sequence).toInteger(-1) != sequence)
        badArgs(QStringLiteral("Uma foto não pode mudar de teste nem de número."));
    for (const Place place : {MediaType, Image}) {
        // Passes only when the old and the new side both read as null: an image or type sent along
        // is refused even if it is the same on both sides.
        if (StoredValue::fromPacket(oldValues.at(place), wire::FieldType::Blob) !=
                StoredValue::fromPacket(newValues.at(place), wire::FieldType::Blob) ||
            !StoredValue::fromPacket(newValues.at(place), wire::FieldType::Blob).isNull())
            badArgs(QStringLiteral("De uma foto gravada só a legenda pode ser alterada."));
    }
    lockForWriting(test);
    const QString before = textAt(oldValues, Caption);
    const QString after = textAt(newValues, Caption);
    Database &db = m_context.db;
    QSqlQuery stored = db.run(QStringLiteral("SELECT DSLEGENDA FROM FOTOTESTEPROD "
                                             "WHERE NRTESTEPROD = ? AND NRSEQFOTO = ?"),
                              {test, sequence});
    const bool found = db.next(stored);
    const QString current = stored.value(0).toString();
    stored.finish();
    // The caption the user started from must still be the stored one; otherwise this write would
    // silently replace another user's text. It is tested before the shortcut below, so a change
    // that alters nothing still reports a conflict when the stored caption differs.
    if (!found || current != before)
        throw wire::WireError(wire::errc::Conflict,
                              QStringLiteral("A foto %1 do teste %2 foi alterada ou excluída por "
                                             "outro usuário. Recarregue as fotos e tente de novo.")
                                  .arg(sequence)
                                  .arg(test));
    if (before == after)
        return;
    db.run(QStringLiteral("UPDATE FOTOTESTEPROD SET DSLEGENDA = ? "
                          "WHERE NRTESTEPROD = ? AND NRSEQFOTO = ?"),
           {captionBind(after), test, sequence});
    TestHistory(m_context).record(
        test, TestHistory::Op::Update, Table, QStringLiteral("DSLEGENDA"),
        before.isEmpty() ? QVariant() : QVariant(captionLine(sequence, before)),
        after.isEmpty() ? QVariant() : QVariant(captionLine(sequence, after)));
    m_context.changes.append(
        QStringLiteral("mudou a legenda da foto %1 do teste %2").arg(sequence).arg(test));
}

// Goes by test and number only; a caption changed by someone else in the meantime does not stop
// the deletion. The test itself is still checked by the lock, so an unknown test or a copy is an
// error even when the photo is gone.
void PhotoStore::remove(const QCborArray &oldValues)
{
    const QString test = textAt(oldValues, Number);
    const qint64 sequence = oldValues.at(Sequence).toInteger(-1);
    lockForWriting(test);
    Database &db = m_context.db;
    QSqlQuery stored = db.run(QStringLiteral("SELECT NRLARGURA, NRALTURA, DSTIPOMIDIA, DSLEGENDA, "
                                             "DSIMAGEM FROM FOTOTESTEPROD "
                                             "WHERE NRTESTEPROD = ? AND NRSEQFOTO = ?"),
                              {test, sequence});
    // Deleting a photo that is gone already is no error.
    if (!db.next(stored))
        return;
    // The history's texts are taken from the stored row, not from the packet, and before finish
    // and the DELETE, after which the values can no longer be read. The image is fetched just for
    // its size in bytes.
    const QString photo =
        describe(sequence, stored.value(0).toInt(), stored.value(1).toInt(),
                 stored.value(2).toString(), stored.value(4).toByteArray().size());
    const QString caption = stored.value(3).toString();
    stored.finish();
    db.run(QStringLiteral("DELETE FROM FOTOTESTEPROD WHERE NRTESTEPROD = ? AND NRSEQFOTO = ?"),
           {test, sequence});
    TestHistory history(m_context);
    history.record(test, TestHistory::Op::Delete, Table, QStringLiteral("DSIMAGEM"), photo, {});
    if (!caption.isEmpty())
        history.record(test, TestHistory::Op::Delete, Table, QStringLiteral("DSLEGENDA"),
                       captionLine(sequence, caption), {});
    m_context.changes.append(
        QStringLiteral("excluiu a foto %1 do teste %2").arg(sequence).arg(test));
}

} // namespace server
