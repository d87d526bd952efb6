// krd-appserver's photos of a test (GetFotosTeste, GetFotoTeste, GravaFotoTeste): added,
// listed, read, captioned and deleted, in the history; the limits and the content checks that
// refuse what is not a photo; a copied test showing its model's. Runs on SQLite, and on
// PostgreSQL and Firebird when their servers are configured.

#include "../support/testimages.h"
#include "support/harness.h"
#include "support/packets.h"
#include "wire/fotofields.h"

#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// The three numbers are tests that exist after a reset, and none of them has a photo yet. That is
// why the first photo of each slot gets sequence 1 and the counts start at 0.
const QString Model = QStringLiteral("0000000001");
const QString Copy = QStringLiteral("0000000007"); // copied from Model
const QString Other = QStringLiteral("0000000002");

// Builds the row of a new photo. The sequence is sent as 0 because the server gives the number and
// returns it; width, height and thumbnail are not sent at all, since the server takes them from
// the image.
QCborArray photo(const QString &test, const QString &mediaType, const QByteArray &image,
                 const QString &caption = {})
{
    return packets::row(wire::fotoTesteFields(), {{QStringLiteral("NRTESTEPROD"), test},
                                                  {QStringLiteral("NRSEQFOTO"), 0},
                                                  {QStringLiteral("DSLEGENDA"), caption},
                                                  {QStringLiteral("DSTIPOMIDIA"), mediaType},
                                                  {QStringLiteral("DSIMAGEM"), image}});
}

// A stored photo as the client holds it: number, sequence and caption, no image.
QCborArray held(const QString &test, qint64 sequence, const QString &caption)
{
    return packets::row(wire::fotoTesteFields(), {{QStringLiteral("NRTESTEPROD"), test},
                                                  {QStringLiteral("NRSEQFOTO"), sequence},
                                                  {QStringLiteral("DSLEGENDA"), caption}});
}

// Changes are packed with the fields of a single photo, fotoTesteFields(). The list read by
// GetFotosTeste has a field list of its own, with the thumbnail and the size.
QCborValue changes(const QList<wire::Change> &list)
{
    return packets::changes(wire::fotoTesteFields(), list);
}

// A column as text whatever its type (numbers by their digits, null as "").
QStringList texts(const wire::Packet &packet, const QString &field)
{
    QStringList out;
    for (int row = 0; row < packet.rows.size(); ++row) {
        const QCborValue value = packets::value(packet, row, field);
        // toString() on a CBOR integer gives an empty string, so numbers need their own branch:
        // sequence 2 becomes "2".
        out << (value.isInteger() ? QString::number(value.toInteger()) : value.toString());
    }
    return out;
}

} // namespace

// Tests save through save(), then read back through the server and, where the stored rows matter,
// count them with photosOf(). Every slot starts from a reset database, so sequences can be written
// as fixed numbers. Images are made on the spot by testimages, and the tests compare bytes, sizes
// and messages.
class TstAppServerFotos : public QObject
{
    Q_OBJECT

public:
    explicit TstAppServerFotos(Harness::Kind kind) : m_harness(kind) {}

private slots:
    void initTestCase();
    void init() { m_harness.reset(); }
    // Called after each test function and data row, also after a failure, so the log shown is that
    // of the row that has just run.
    void cleanup() { m_harness.showLogOnFailure(); }

    void added_data();
    void added();
    void severalInOneCall();
    void captioned();
    void staleCaptionConflicts();
    void deleted();
    void refused_data();
    void refused();
    void refusedChangesNothing();
    void tooMany();
    void copiedShowsModel();
    void unknownTest();
    void history();
    void goesWithItsTest();

private:
    // Gives back the whole reply because the tests need different parts of it: ok, the error code
    // and message, or the array of numbers given to the new photos.
    wire::Reply save(TestClient &client, const QList<wire::Change> &list)
    {
        return client.call(QStringLiteral("GravaFotoTeste"), {changes(list)});
    }
    // Counts the rows stored under this very number, past the server. For a copied test that is 0
    // even while the server lists photos for it.
    qint64 photosOf(const QString &test)
    {
        return m_harness.count(
            QStringLiteral("SELECT COUNT(*) FROM FOTOTESTEPROD WHERE NRTESTEPROD = ?"), {test});
    }

    Harness m_harness;
};

// Runs once. If the database cannot be set up, the failure here keeps QtTest from running any of
// the tests.
void TstAppServerFotos::initTestCase()
{
    QString failure;
    if (!m_harness.setUp(&failure))
        QFAIL(qPrintable(failure));
    qInfo("banco de dados: %s", qPrintable(TestDatabase::tag(m_harness.kind())));
}

// The thumbnail keeps the proportions and fits in 256 by 256: 1200 x 800 gives 256 wide and 800 *
// 256 / 1200 = 170.67 high, cut to 170. A portrait is limited by its height, so 300 x 600 becomes
// 128 x 256.
void TstAppServerFotos::added_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("jpeg landscape") << "image/jpeg" << testimages::encoded("jpeg", 1200, 800)
                                    << QSize(1200, 800) << QSize(256, 170) << false;
    QTest::newRow("png portrait, transparent")
        << "image/png" << testimages::encoded("png", 300, 600, Qt::red, true) << QSize(300, 600)
        << QSize(128, 256) << true;
    QTest::newRow("webp") << "image/webp" << testimages::encoded("webp", 640, 640)
                          << QSize(640, 640) << QSize(256, 256) << false;
    // Already inside 256 by 256, so it keeps its size: thumbnails are only ever made smaller.
    QTest::newRow("small jpeg kept at its size")
        << "image/jpeg" << testimages::encoded("jpeg", 100, 50) << QSize(100, 50) << QSize(100, 50)
        << false;
}

// Follows one photo all the way: saved, listed with its thumbnail, then read in full.
void TstAppServerFotos::added()
{
    QFETCH(QString, mediaType);
    QFETCH(QByteArray, image);
    QFETCH(QSize, size);
    QFETCH(QSize, thumbnail);
    QFETCH(bool, alpha);
    // Stops here when the test image itself could not be made, for example without an encoder for
    // the format, so that this is not taken for a refusal by the server.
    QVERIFY(!image.isEmpty());
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply saved =
        save(*client, {packets::insert(photo(Model, mediaType, image, QStringLiteral("Rótulo")))});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    // The reply holds the sequence given to each inserted photo; the first one of a test is 1.
    QCOMPARE(saved.value().toArray(), QCborArray{1});

    const wire::Reply listed = client->call(QStringLiteral("GetFotosTeste"), {Model});
    QVERIFY2(listed.ok, qPrintable(listed.errorMessage));
    const wire::Packet list = packets::of(listed);
    QCOMPARE(list.fields, wire::fotosTesteFields());
    QCOMPARE(list.rows.size(), 1);
    QCOMPARE(packets::value(list, 0, QStringLiteral("NRSEQFOTO")).toInteger(), 1);
    QCOMPARE(packets::value(list, 0, QStringLiteral("DSLEGENDA")).toString(), u"Rótulo");
    QCOMPARE(packets::value(list, 0, QStringLiteral("DSTIPOMIDIA")).toString(), mediaType);
    // The client never sent a width or a height, so these two values show that the server measured
    // the image itself.
    QCOMPARE(packets::value(list, 0, QStringLiteral("NRLARGURA")).toInteger(), size.width());
    QCOMPARE(packets::value(list, 0, QStringLiteral("NRALTURA")).toInteger(), size.height());
    const QImage small =
        QImage::fromData(packets::value(list, 0, QStringLiteral("DSMINIATURA")).toByteArray());
    QCOMPARE(small.size(), thumbnail);
    // The thumbnail of a transparent image must stay transparent, and that of an opaque one must
    // not gain an alpha channel.
    QCOMPARE(small.hasAlphaChannel(), alpha);

    // The full image comes back byte for byte.
    const wire::Reply read = client->call(QStringLiteral("GetFotoTeste"), {Model, 1});
    QVERIFY2(read.ok, qPrintable(read.errorMessage));
    const wire::Packet one = packets::of(read);
    QCOMPARE(one.fields, wire::fotoTesteFields());
    QCOMPARE(packets::value(one, 0, QStringLiteral("DSIMAGEM")).toByteArray(), image);
    QCOMPARE(packets::value(one, 0, QStringLiteral("DSTIPOMIDIA")).toString(), mediaType);
}

// Shows how numbers are given when one call mixes inserts and deletes, and what happens to the
// number of a deleted photo.
void TstAppServerFotos::severalInOneCall()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QByteArray jpeg = testimages::encoded("jpeg", 64, 64);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/jpeg", jpeg))}).ok);
    const wire::Reply saved = save(*client, {packets::insert(photo(Model, "image/jpeg", jpeg, "a")),
                                             packets::insert(photo(Model, "image/jpeg", jpeg, "b")),
                                             packets::remove(held(Model, 1, {}))});
    QVERIFY2(saved.ok, qPrintable(saved.errorMessage));
    // Only inserts are answered with a number. Photo 1 existed when the call came, so the new ones
    // are 2 and 3; its removal in the same call does not free the 1 for them.
    QCOMPARE(saved.value().toArray(), (QCborArray{2, 3}));
    const wire::Packet list = packets::of(client->call(QStringLiteral("GetFotosTeste"), {Model}));
    QCOMPARE(texts(list, QStringLiteral("NRSEQFOTO")), (QStringList{"2", "3"}));
    QCOMPARE(packets::column(list, QStringLiteral("DSLEGENDA")), (QStringList{"a", "b"}));
    // Numbers are not given again after the last is deleted.
    QVERIFY(save(*client, {packets::remove(held(Model, 3, {}))}).ok);
    // Only photo 2 is left, and the next number is one past the highest stored, so the new photo
    // is 3 again. This also shows that the delete above worked although the row sent had no
    // caption and the stored one had "b": a delete goes by test and sequence.
    QCOMPARE(save(*client, {packets::insert(photo(Model, "image/jpeg", jpeg))}).value().toArray(),
             QCborArray{3});
}

// The caption is the one thing about a stored photo that can change. Each update sends the caption
// the client last saw and the new one, and every step here starts from what the step before left
// behind.
void TstAppServerFotos::captioned()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/png",
                                                 testimages::encoded("png", 32, 32), "Antes"))})
                .ok);
    const wire::Reply changed =
        save(*client, {packets::update(held(Model, 1, "Antes"), held(Model, 1, "Depois"))});
    QVERIFY2(changed.ok, qPrintable(changed.errorMessage));
    const wire::Packet list = packets::of(client->call(QStringLiteral("GetFotosTeste"), {Model}));
    QCOMPARE(packets::column(list, QStringLiteral("DSLEGENDA")), QStringList{"Depois"});
    // A photo without a caption takes one.
    QVERIFY(save(*client,
                 {packets::insert(photo(Model, "image/png", testimages::encoded("png", 8, 8)))})
                .ok);
    // The stored caption is empty, and the old half says so too; a missing caption takes part in
    // the comparison like any other.
    QVERIFY(save(*client, {packets::update(held(Model, 2, {}), held(Model, 2, "Nova"))}).ok);
    QCOMPARE(packets::column(packets::of(client->call(QStringLiteral("GetFotosTeste"), {Model})),
                             QStringLiteral("DSLEGENDA")),
             (QStringList{"Depois", "Nova"}));
    // Photo 2 goes so that photo 1 is the only row left, which lets the count of empty captions
    // below cover the whole table.
    QVERIFY(save(*client, {packets::remove(held(Model, 2, "Nova"))}).ok);
    // Cleared, then too long.
    QVERIFY(save(*client, {packets::update(held(Model, 1, "Depois"), held(Model, 1, {}))}).ok);
    // A cleared caption is stored as NULL, not as an empty text.
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM FOTOTESTEPROD WHERE DSLEGENDA "
                                            "IS NULL")),
             1);
    // One character over the limit. The old half matches what is stored, so the refusal can only
    // be about the length and not a conflict.
    const wire::Reply tooLong =
        save(*client, {packets::update(held(Model, 1, {}),
                                       held(Model, 1, QString(wire::MaxLegendaFoto + 1, 'x')))});
    QCOMPARE(tooLong.errorCode, QStringLiteral("bad-args"));
    // The image of a stored photo cannot be replaced.
    const wire::Reply image =
        save(*client, {packets::update(held(Model, 1, {}),
                                       packets::with(wire::fotoTesteFields(), held(Model, 1, {}),
                                                     {{QStringLiteral("DSIMAGEM"),
                                                       testimages::encoded("png", 8, 8)}}))});
    // The row sent differs from the held one just by its image. To replace a picture, a client has
    // to delete the photo and insert another.
    QCOMPARE(image.errorCode, QStringLiteral("bad-args"));
}

// One client plays both users: what makes a save stale is the old row it sends, not the connection
// it comes from.
void TstAppServerFotos::staleCaptionConflicts()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/jpeg",
                                                 testimages::encoded("jpeg", 32, 32), "Um"))})
                .ok);
    QVERIFY(save(*client, {packets::update(held(Model, 1, "Um"), held(Model, 1, "Dois"))}).ok);
    // Another user still sees "Um".
    const wire::Reply stale =
        save(*client, {packets::update(held(Model, 1, "Um"), held(Model, 1, "Três"))});
    QCOMPARE(stale.errorCode, QStringLiteral("conflict"));
    // A photo deleted meanwhile conflicts too.
    QVERIFY(save(*client, {packets::remove(held(Model, 1, "Dois"))}).ok);
    // Changing a photo that is gone is a conflict, while deleting one that is gone is accepted, as
    // deleted() shows: the delete already has its result, the new caption would be lost.
    QCOMPARE(
        save(*client, {packets::update(held(Model, 1, "Dois"), held(Model, 1, "X"))}).errorCode,
        QStringLiteral("conflict"));
}

// Two equal photos are stored, so that a delete matching too much would show in the count.
void TstAppServerFotos::deleted()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QByteArray png = testimages::encoded("png", 16, 16);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/png", png)),
                           packets::insert(photo(Model, "image/png", png))})
                .ok);
    QVERIFY(save(*client, {packets::remove(held(Model, 1, {}))}).ok);
    QCOMPARE(photosOf(Model), 1);
    // Absent already: no error, nothing else removed.
    QVERIFY(save(*client, {packets::remove(held(Model, 1, {}))}).ok);
    QCOMPARE(photosOf(Model), 1);
    const wire::Reply gone = client->call(QStringLiteral("GetFotoTeste"), {Model, 1});
    // Reading one photo by a number that is gone is an error, so a client can tell a deleted photo
    // from an empty answer.
    QCOMPARE(gone.errorCode, QStringLiteral("not-found"));
}

// Each row breaks one rule and names the words the message must contain. Most of the images are
// made from a good one, so that the other checks have nothing to object to.
void TstAppServerFotos::refused_data()
{
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("said");
    const QByteArray jpeg = testimages::encoded("jpeg", 64, 48);
    QByteArray big = jpeg;
    // Pads a good JPEG with zero bytes to exactly one byte over the limit. It still begins as a
    // JPEG, so the size is what gets it refused.
    big.append(QByteArray(wire::MaxBytesFoto + 1 - jpeg.size(), '\0'));
    QTest::newRow("too big") << "image/jpeg" << big << "20 MB";
    QTest::newRow("text renamed .jpg")
        << "image/jpeg" << QByteArray("isto não é uma foto, é um texto") << "não é uma imagem";
    // The image is sound, but its content is not of the declared type. Without this check the
    // stored media type would be wrong for every later reader.
    QTest::newRow("png declared jpeg")
        << "image/jpeg" << testimages::encoded("png", 32, 32) << "não é uma imagem image/jpeg";
    // Begins like a JPEG and goes on with nonsense, so looking at the first bytes is not enough:
    // the image has to be decoded to be refused.
    QTest::newRow("jpeg header, garbage after")
        << "image/jpeg" << QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2000, '\x55') << "";
    // 60 bytes are enough for the PNG signature and header chunk, 8 + 25 bytes, so type and size
    // can be read while the file ends too early.
    QTest::newRow("truncated png")
        << "image/png" << testimages::encoded("png", 200, 200).left(60) << "";
    // At four bytes a pixel, 100000 x 100000 would take 40 GB once decoded. The message has to
    // quote the size, which a PNG gives in its header, ahead of the pixels.
    QTest::newRow("image bomb") << "image/png" << testimages::pngBomb() << "100000 x 100000";
    // The bytes are a good JPEG, so this row and the next are refused for the declared type alone.
    QTest::newRow("unknown type") << "image/gif" << jpeg << "não é aceito";
    QTest::newRow("no type") << "" << jpeg << "não é aceito";
    QTest::newRow("no image") << "image/jpeg" << QByteArray() << "não traz a imagem";
}

void TstAppServerFotos::refused()
{
    QFETCH(QString, mediaType);
    QFETCH(QByteArray, image);
    QFETCH(QString, said);
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = save(*client, {packets::insert(photo(Model, mediaType, image))});
    QVERIFY(!reply.ok);
    QCOMPARE(reply.errorCode, QStringLiteral("bad-args"));
    // contains() holds for an empty text, so a row that names no words checks only the code. On
    // failure the actual message is printed.
    QVERIFY2(reply.errorMessage.contains(said), qPrintable(reply.errorMessage));
    QCOMPARE(photosOf(Model), 0);
    // The server is still there for the next call.
    QVERIFY(client->call(QStringLiteral("GetFotosTeste"), {Model}).ok);
}

// The first photo is good and the second is not. A call is saved whole or not at all, so the good
// one must not stay, and the history must not tell of a photo that was never kept.
void TstAppServerFotos::refusedChangesNothing()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const wire::Reply reply = save(
        *client, {packets::insert(photo(Model, "image/jpeg", testimages::encoded("jpeg", 8, 8))),
                  packets::insert(photo(Model, "image/jpeg", QByteArray("texto")))});
    QCOMPARE(reply.errorCode, QStringLiteral("bad-args"));
    QCOMPARE(photosOf(Model), 0);
    QCOMPARE(m_harness.count(QStringLiteral("SELECT COUNT(*) FROM HISTTESTPROD "
                                            "WHERE NMTABELA = 'FOTOTESTEPROD'")),
             0);
}

// The limit is per test and counts what would be stored after the call, not how many inserts it
// has.
void TstAppServerFotos::tooMany()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QByteArray jpeg = testimages::encoded("jpeg", 16, 16);
    QList<wire::Change> fifty;
    for (int i = 0; i < wire::MaxFotosTeste; ++i)
        fifty.append(packets::insert(photo(Model, "image/jpeg", jpeg)));
    // Reaching the limit exactly is allowed, even in a single call; the next photo is the first
    // one refused.
    QVERIFY(save(*client, fifty).ok);
    const wire::Reply more = save(*client, {packets::insert(photo(Model, "image/jpeg", jpeg))});
    QCOMPARE(more.errorCode, QStringLiteral("bad-args"));
    QVERIFY2(more.errorMessage.contains(u"50"), qPrintable(more.errorMessage));
    QCOMPARE(photosOf(Model), wire::MaxFotosTeste);
    // One out, one in.
    QVERIFY(save(*client, {packets::remove(held(Model, 7, {})),
                           packets::insert(photo(Model, "image/jpeg", jpeg))})
                .ok);
    // 50 less the removed photo plus the new one is 50 again. Counting the inserts without the
    // removals of the same call would have refused this.
    QCOMPARE(photosOf(Model), wire::MaxFotosTeste);
    // Another test has its own fifty.
    QVERIFY(save(*client, {packets::insert(photo(Other, "image/jpeg", jpeg))}).ok);
}

// A copied test has no photo rows of its own: reading it leads to its model, and writing to it is
// refused.
void TstAppServerFotos::copiedShowsModel()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QByteArray jpeg = testimages::encoded("jpeg", 40, 30);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/jpeg", jpeg, "Do modelo"))}).ok);
    const wire::Packet list = packets::of(client->call(QStringLiteral("GetFotosTeste"), {Copy}));
    QCOMPARE(packets::column(list, QStringLiteral("DSLEGENDA")), QStringList{"Do modelo"});
    // The rows carry the model's number, not the one asked for, so a client can see whose photos
    // they are.
    QCOMPARE(packets::column(list, QStringLiteral("NRTESTEPROD")), QStringList{Model});
    const wire::Packet one = packets::of(client->call(QStringLiteral("GetFotoTeste"), {Copy, 1}));
    QCOMPARE(packets::value(one, 0, QStringLiteral("DSIMAGEM")).toByteArray(), jpeg);
    // Not duplicated, and not changed through the copy.
    QCOMPARE(photosOf(Copy), 0);
    const wire::Reply refused = save(*client, {packets::insert(photo(Copy, "image/jpeg", jpeg))});
    QCOMPARE(refused.errorCode, QStringLiteral("bad-args"));
    QVERIFY2(refused.errorMessage.contains(u"cópia"), qPrintable(refused.errorMessage));
    // For an ordinary test, deleting a photo that is not stored is accepted. The refusal here
    // comes from the test being a copy, and the model's photo stays.
    QCOMPARE(save(*client, {packets::remove(held(Copy, 1, {}))}).errorCode,
             QStringLiteral("bad-args"));
    QCOMPARE(photosOf(Model), 1);
}

void TstAppServerFotos::unknownTest()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QCOMPARE(client->call(QStringLiteral("GetFotosTeste"), {"9999999999"}).errorCode,
             QStringLiteral("not-found"));
    QCOMPARE(save(*client, {packets::insert(photo("9999999999", "image/jpeg",
                                                  testimages::encoded("jpeg", 8, 8)))})
                 .errorCode,
             QStringLiteral("not-found"));
    // A sequence below the valid range is a bad argument, while a possible one with no photo gives
    // not-found, as in deleted().
    QCOMPARE(client->call(QStringLiteral("GetFotoTeste"), {Model, -1}).errorCode,
             QStringLiteral("bad-args"));
    // The sequence must arrive as a number; the text "1" is not converted.
    QCOMPARE(client->call(QStringLiteral("GetFotoTeste"), {Model, "1"}).errorCode,
             QStringLiteral("bad-args"));
    // No changes at all: nothing given.
    const wire::Reply none = client->call(QStringLiteral("GravaFotoTeste"), {QCborValue(nullptr)});
    QVERIFY(none.ok);
    QCOMPARE(none.value().toArray(), QCborArray{});
}

// Adds, captions and deletes one photo, then compares the complete history in the order it was
// written. Image and caption are logged as separate fields, so the insert and the delete give two
// lines each and the caption change one: five in all.
void TstAppServerFotos::history()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    const QByteArray png = testimages::encoded("png", 30, 20);
    QVERIFY(save(*client, {packets::insert(photo(Model, "image/png", png, "Embalagem"))}).ok);
    QVERIFY(
        save(*client, {packets::update(held(Model, 1, "Embalagem"), held(Model, 1, "Prato"))}).ok);
    QVERIFY(save(*client, {packets::remove(held(Model, 1, "Prato"))}).ok);

    QSqlQuery query(m_harness.database().db());
    QVERIFY(query.exec(QStringLiteral(
        "SELECT NMMETODO, IDOPERACAO, NMCAMPO, DSVALORANT, DSVALORNOV, NMUSUARIO FROM HISTTESTPROD "
        "WHERE NRTESTEPROD = '0000000001' AND NMTABELA = 'FOTOTESTEPROD' ORDER BY NRHISTTESTE")));
    QStringList lines;
    while (query.next()) {
        QStringList line;
        // The six columns of the SELECT, in its order. A NULL becomes an empty text, which leaves
        // nothing between two bars in the expected lines.
        for (int c = 0; c < 6; ++c)
            line << query.value(c).toString();
        lines << line.join(u'|');
    }
    // The history describes the image instead of holding it. The byte count follows Brazilian
    // grouping, so 1234 would read 1.234. From here on this name hides the function photo().
    const QString photo =
        QStringLiteral("foto 1: 30 x 20, image/png, %1 bytes")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(png.size()));
    QCOMPARE(lines, (QStringList{
                        "GravaFotoTeste|I|DSIMAGEM||" + photo + "|teste",
                        "GravaFotoTeste|I|DSLEGENDA||foto 1: Embalagem|teste",
                        "GravaFotoTeste|A|DSLEGENDA|foto 1: Embalagem|foto 1: Prato|teste",
                        "GravaFotoTeste|E|DSIMAGEM|" + photo + "||teste",
                        "GravaFotoTeste|E|DSLEGENDA|foto 1: Prato||teste",
                    }));
    // And GetHistTeste gives them.
    const wire::Packet read = packets::of(client->call(QStringLiteral("GetHistTeste"), {Model}));
    // The same five lines must come through the server, picked by table name because the history
    // of a test is not limited to photos.
    QVERIFY(packets::column(read, QStringLiteral("NMTABELA")).count(u"FOTOTESTEPROD"_qs) == 5);
}

// Deleting a test has to take its photos along; otherwise rows would stay behind under a number
// that no longer exists.
void TstAppServerFotos::goesWithItsTest()
{
    auto client = m_harness.connect();
    QVERIFY(client);
    QVERIFY(save(*client,
                 {packets::insert(photo(Other, "image/jpeg", testimages::encoded("jpeg", 8, 8)))})
                .ok);
    QVERIFY(
        client->call(QStringLiteral("DeletaTesteProd"), {Other, "P2", "00001", false, false}).ok);
    QCOMPARE(photosOf(Other), 0);
}

int main(int argc, char **argv)
{
    // Decoding the thumbnails needs QtGui's image readers, not a display.
    QGuiApplication app(argc, argv);
    return runForEveryKind<TstAppServerFotos>(argc, argv);
}

#include "tst_appserver_fotos.moc"
