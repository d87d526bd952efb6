// libFuzzer entry for everything that reads bytes from the other side of a connection: frames,
// messages, data packets and change packets. Decoders may refuse with WireError; anything else
// (a crash, a sanitizer report, another exception, a round trip that changes a packet) is a fault.

#include "wire/changepacket.h"
#include "wire/frame.h"
#include "wire/message.h"
#include "wire/packet.h"
#include "wire/packetreader.h"
#include "wire/wireerror.h"

#include <QCborArray>
#include <QCborMap>
#include <cstdint>
#include <cstdlib>

using namespace wire;

namespace {

class IgnoringSink : public PacketSink
{
public:
    void begin(const FieldList &) override {}
    void beginRow() override {}
    void null(int) override {}
    void utf8(int, QByteArrayView) override {}
    void number(int, double) override {}
    void integer(int, qint64) override {}
    void boolean(int, bool) override {}
    void bytes(int, QByteArrayView) override {}
    void endRow() override {}
};

template <typename Action> void refusable(Action action)
{
    try {
        action();
    } catch (const WireError &) {
    }
}

// What decodes must encode and decode again to the very same bytes.
void checkPacketRoundTrip(QByteArrayView bytes)
{
    Packet packet;
    try {
        packet = decodePacket(bytes);
    } catch (const WireError &) {
        return;
    }
    const QByteArray once = encodePacket(packet);
    if (encodePacket(decodePacket(once)) != once)
        abort();
}

void checkChangePacket(const QCborValue &value)
{
    ChangePacket packet;
    try {
        packet = decodeChangePacket(value);
    } catch (const WireError &) {
        return;
    }
    const QByteArray once = encodeChangePacket(packet);
    if (encodeChangePacket(decodeChangePacket(once)) != once)
        abort();
}

void decodeAll(QByteArrayView bytes)
{
    refusable([&] { decodeGreeting(bytes); });
    refusable([&] { decodeGreetingAnswer(bytes); });
    refusable([&] {
        const Call call = decodeCall(bytes);
        for (const QCborValue &arg : call.args) {
            if (arg.isMap())
                checkChangePacket(arg);
        }
    });
    refusable([&] {
        const Reply reply = decodeReply(bytes);
        if (reply.ok) {
            refusable([&] { reply.value(); });
            IgnoringSink sink;
            refusable([&] { readPacket(reply.result, sink); });
        }
    });
    IgnoringSink sink;
    refusable([&] { readPacket(bytes, sink); });
    refusable([&] { readPacketFields(bytes); });
    checkPacketRoundTrip(bytes);
    refusable([&] { decodeChangePacket(bytes); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    decodeAll(bytes);

    // The same bytes as a stream of frames, cut where the first byte says.
    FrameReader reader(1 << 20);
    const qsizetype cut = size ? qsizetype(data[0]) % qsizetype(size + 1) : 0;
    for (const QByteArrayView part : {bytes.first(cut), bytes.sliced(cut)}) {
        reader.feed(part);
        while (const auto frame = reader.next())
            decodeAll(*frame);
    }
    return 0;
}
