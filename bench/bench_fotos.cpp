// Photos over a real krd-appserver: GetFotosTeste of a test with 50 photos (the thumbnails in one
// answer) against the same SELECT run here through Qt SQL; and the round trip of a 20 MB photo
// (GravaFotoTeste, which checks and decodes it, then GetFotoTeste) against the same bytes sent
// and received over the loopback to an echo.
//
//   bench_fotos [--db URL]   (default: a copy of the generated SQLite database of bench-data/)

#include "bench_server_common.h"
#include "server/appserver/database.h"
#include "server/storage/transaction.h"
#include "wire/changepacket.h"
#include "wire/fotofields.h"
#include "wire/packet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Both measuring loops in main run Rounds + 1 times and throw round 0 away as a warm-up, so six
// passes leave five samples in each list.
constexpr int Rounds = 5;

// With noise, each pixel is random and quality is 100, which JPEG compresses badly, so the result
// is large. Without it, the picture is a smooth gradient repeating every 256 pixels, saved at
// quality 85.
QByteArray jpeg(int width, int height, bool noise)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores one 32-bit QRgb per pixel, which is what makes the cast of the raw
        // row valid. The random branch sets the top byte to 0xFF, as the format expects.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = noise ? random->generate() | 0xFF000000u : qRgb(x % 256, y % 256, 120);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", noise ? 100 : 85);
    return bytes;
}

// Builds one Insert per image. The old row is empty because nothing is replaced, and the new row's
// five values must stay in the order of wire::fotoTesteFields(). The sequence goes out as 0; main
// takes the real one from the reply.
QCborValue inserts(const QString &test, const QList<QByteArray> &images)
{
    wire::ChangePacket packet{wire::fotoTesteFields(), {}};
    for (const QByteArray &image : images)
        packet.changes.append(
            {wire::Change::Op::Insert,
             {},
             {test, 0, QCborValue(nullptr), QStringLiteral("image/jpeg"), image}});
    return wire::toCbor(packet);
}

// The bytes sent to an echo on the loopback and read back, in ms.
double echo(const QByteArray &bytes)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the kernel picks a free one. getsockname then writes that port
    // back into address, which the client side connects to.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        bench::fail(QStringLiteral("no loopback socket"));
    const qint64 size = bytes.size();
    // The socket is already listening when this thread starts, so the connect below cannot come
    // too early. The captures are copies.
    std::thread server([listener, size] {
        const int peer = accept(listener, nullptr, nullptr);
        QByteArray got(size, '\0');
        qint64 done = 0;
        // A read on a stream socket may return only part of the data, hence the loop. Everything
        // is read before anything is written back: the client sends all its bytes before reading,
        // so echoing piecemeal could fill the buffers both ways and block both sides.
        while (done < size) {
            const ssize_t n = read(peer, got.data() + done, size_t(size - done));
            if (n <= 0)
                break;
            done += n;
        }
        for (qint64 sent = 0; sent < done;) {
            const ssize_t n = write(peer, got.constData() + sent, size_t(done - sent));
            if (n <= 0)
                break;
            sent += n;
        }
        close(peer);
    });
    // The time covers connecting, sending and receiving, but not setting up the listener or the
    // closing and joining at the end.
    QElapsedTimer timer;
    timer.start();
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    if (connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        bench::fail(QStringLiteral("no loopback connection"));
    for (qint64 sent = 0; sent < size;) {
        const ssize_t n = write(client, bytes.constData() + sent, size_t(size - sent));
        if (n <= 0)
            bench::fail(QStringLiteral("loopback write failed"));
        sent += n;
    }
    QByteArray back(size, '\0');
    for (qint64 done = 0; done < size;) {
        const ssize_t n = read(client, back.data() + done, size_t(size - done));
        if (n <= 0)
            bench::fail(QStringLiteral("loopback read failed"));
        done += n;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    close(client);
    // The thread uses the listener in accept, so it is joined before the listener is closed.
    server.join();
    close(listener);
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    // Making the test images needs QtGui's image writers, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The run empties the photo table and writes to it, so it works on a copy.
    const wire::DatabaseUrl url =
        bench::scratchCopy(bench::databaseFromArguments(app.arguments()), "fotos.db");
    server::Database db(url, QStringLiteral("direct"));
    QString test, other;
    {
        // The inner block destroys the query before the DELETE and the commit, so no cursor stays
        // open on the connection. The commit comes before the server starts on the same database.
        server::Transaction transaction(db.connection(), server::Transaction::Mode::Write);
        {
            // Two tests of their own: fifty photos on one, the big one on the other.
            QSqlQuery first = db.run(QStringLiteral(
                "SELECT NRTESTEPROD FROM TESTEPROD WHERE NRTESPRDORIG IS NULL AND NRTESTEPROD <= "
                "'0000000100' ORDER BY NRTESTEPROD"));
            if (first.next())
                test = first.value(0).toString();
            if (first.next())
                other = first.value(0).toString();
        }
        // Starting from an empty table makes the later check for exactly MaxFotosTeste rows hold.
        db.run(QStringLiteral("DELETE FROM FOTOTESTEPROD"));
        transaction.commit();
    }
    bench::Server server(url);
    bench::Client client(server.port());

    // Fifty photos of 1600 x 1200, sent ten a call.
    QList<QByteArray> photos;
    for (int i = 0; i < 10; ++i)
        photos.append(jpeg(1600, 1200, false));
    // The same ten pictures are sent in every call; a limit of 50 gives 50 / 10 = 5 calls.
    for (int call = 0; call < wire::MaxFotosTeste / 10; ++call) {
        const wire::Reply saved =
            client.call(QStringLiteral("GravaFotoTeste"), {inserts(test, photos)});
        if (!saved.ok)
            bench::fail(saved.errorMessage);
    }
    const QString select = QStringLiteral("SELECT NRTESTEPROD, NRSEQFOTO, DSLEGENDA, DSTIPOMIDIA, "
                                          "NRLARGURA, NRALTURA, DSMINIATURA FROM FOTOTESTEPROD "
                                          "WHERE NRTESTEPROD = ? ORDER BY NRSEQFOTO");
    QList<double> floorMs, callMs;
    qint64 answerBytes = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            // Opening and committing the read transaction is part of the floor's time.
            server::Transaction transaction(db.connection(), server::Transaction::Mode::Read);
            {
                QSqlQuery query = db.run(select, {test});
                while (query.next()) {
                    // Every one of the seven selected columns is fetched, so the floor includes
                    // getting the values out of the driver. The bound must follow the SELECT list.
                    for (int i = 0; i < 7; ++i)
                        (void)query.value(i);
                }
            }
            transaction.commit();
        }
        const double floor = timer.nsecsElapsed() / 1e6;
        timer.restart();
        const wire::Reply reply = client.call(QStringLiteral("GetFotosTeste"), {test});
        if (!reply.ok)
            bench::fail(reply.errorMessage);
        // Decoding happens before the clock is read, so it counts as part of the call.
        const qint64 rows = wire::decodePacket(reply.result).rows.size();
        const double call = timer.nsecsElapsed() / 1e6;
        if (rows != wire::MaxFotosTeste)
            bench::fail(QStringLiteral("%1 photos listed").arg(rows));
        answerBytes = reply.result.size();
        // Skipped only after the checks, so a failure in the warm-up round still stops the run.
        if (round == 0)
            continue;
        floorMs.append(floor);
        callMs.append(call);
    }
    std::printf("GetFotosTeste of %d thumbnails (%lld bytes), %s\n", wire::MaxFotosTeste,
                answerBytes, qPrintable(wire::kindName(url.kind)));
    bench::printTimesHeader();
    bench::printTimes("same SELECT through Qt SQL here", floorMs);
    bench::printTimes("call, answer decoded", callMs);
    bench::printRatio("GetFotosTeste / SQL", bench::ratios(callMs, floorMs), "a few");

    // One 20 MB photo: a noisy picture at full quality, made up to the limit after its end.
    QByteArray big = jpeg(2400, 1800, true);
    // Zeros after the JPEG's end marker add bytes without touching the picture. With the truncate
    // below, the size is exactly MaxBytesFoto either way.
    if (big.size() < wire::MaxBytesFoto)
        big.append(QByteArray(wire::MaxBytesFoto - big.size(), '\0'));
    big.truncate(wire::MaxBytesFoto);
    QList<double> echoMs, tripMs;
    for (int round = 0; round < Rounds + 1; ++round) {
        // The echo runs right before each trip, so both samples of a round are taken under similar
        // conditions.
        const double loop = echo(big);
        QElapsedTimer timer;
        timer.start();
        const wire::Reply saved =
            client.call(QStringLiteral("GravaFotoTeste"), {inserts(other, {big})});
        if (!saved.ok)
            bench::fail(saved.errorMessage);
        // The reply is an array with the sequence given to the inserted photo; reading it back and
        // deleting it both need this number.
        const qint64 sequence = saved.value().toArray().at(0).toInteger();
        const wire::Reply read = client.call(QStringLiteral("GetFotoTeste"), {other, sequence});
        if (!read.ok)
            bench::fail(read.errorMessage);
        const wire::Packet one = wire::decodePacket(read.result);
        const double trip = timer.nsecsElapsed() / 1e6;
        // Index 4 is the image, as in inserts(). If no row came back, value(0) gives an empty one,
        // whose size of 0 fails the comparison.
        if (one.rows.value(0).at(4).toByteArray().size() != big.size())
            bench::fail(QStringLiteral("the photo came back changed"));
        // Deleted again, so the next round stays within the limit of photos.
        wire::ChangePacket remove{wire::fotoTesteFields(), {}};
        // A Delete carries the old row, here only the test and sequence, and leaves the new row
        // empty. It runs after the trip's time is taken, so it is not measured.
        remove.changes.append(
            {wire::Change::Op::Delete,
             {other, sequence, QCborValue(nullptr), QCborValue(nullptr), QCborValue(nullptr)},
             {}});
        if (!client.call(QStringLiteral("GravaFotoTeste"), {wire::toCbor(remove)}).ok)
            bench::fail(QStringLiteral("the photo was not deleted"));
        if (round == 0)
            continue;
        echoMs.append(loop);
        tripMs.append(trip);
    }
    std::printf("A photo of %lld bytes sent and read back, %s\n", qint64(big.size()),
                qPrintable(wire::kindName(url.kind)));
    bench::printTimesHeader();
    bench::printTimes("the bytes to a loopback echo and back", echoMs);
    bench::printTimes("GravaFotoTeste + GetFotoTeste", tripMs);
    bench::printRatio("photo round trip / loopback", bench::ratios(tripMs, echoMs), "a few");
    return 0;
}
