/*
 * Turns the match's messages into byte packets and back. encode() writes a kind byte and then the
 * fields of whichever message the variant holds; decode() takes that byte off and hands the rest
 * to decodeBody(), which reads the same fields in the same order. The two must change together,
 * since nothing in a packet names its fields. Small helpers pair up for the parts of varying
 * length, a name and a tick's keys, each written as a count followed by its bytes. No state is
 * kept between calls.
 */
#include "net/protocol.h"

#include "platform/text/bytes.h"

#include <type_traits>

namespace net {

namespace {

// These numbers travel in packets, so they are fixed by hand and do not follow the order of the
// types in Message: Start is 10 here but comes after Checksum there only by coincidence of
// listing.
enum Kind : std::uint8_t {
    kHello = 1,
    kWelcome = 2,
    kReady = 3,
    kRefusal = 4,
    kPause = 5,
    kContinue = 6,
    kEnd = 7,
    kInputs = 8,
    kChecksum = 9,
    kStart = 10,
    kRematch = 11,
};

using platform::ByteReader;
using platform::ByteWriter;

// Cleaning the name first guarantees that getName() accepts it, and keeps its size at 32767 or
// less, which fits the 16-bit length.
void putName(ByteWriter &w, const QByteArray &name) {
    const QByteArray plain = plainName(name);
    w.u16(std::uint16_t(plain.size())).bytes(plain);
}

// One count byte, then one byte per character: a tick with two keys takes 3 bytes, an idle one 1.
void putKeys(ByteWriter &w, const PlayerKeys &keys) {
    w.u8(std::uint8_t(keys.size()));
    for (const platform::AnsiChar c : keys) w.u8(c);
}

// A name as plain text of at most kMaxNameBytes, or the reader fails.
QByteArray getName(ByteReader &r) {
    // Unlike plainName(), which mends a name, this refuses one that is too long or holds a control
    // byte.
    const std::uint16_t size = r.u16();
    if (size > kMaxNameBytes) r.fail();
    const QByteArrayView name = r.bytes(size);
    for (const char c : name)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) r.fail();
    return r.ok() ? name.toByteArray() : QByteArray();
}

// A tick's keys, at most kMaxKeysPerTick, or the reader fails.
PlayerKeys getKeys(ByteReader &r) {
    const std::uint8_t count = r.u8();
    if (count > kMaxKeysPerTick) r.fail();
    PlayerKeys keys;
    for (const char c : r.bytes(count)) keys.add(platform::AnsiChar(c));
    return keys;
}

// True when every field was read and nothing is left over.
bool whole(const ByteReader &r) {
    // Leftover bytes count as an error too, so a packet with something appended is refused.
    return r.ok() && r.remaining() == 0;
}

// Both ends are included. This suits only enums whose values run without gaps, as Court's 1 to 2
// do.
template <class E>
bool inRange(std::uint8_t v, E first, E last) {
    return v >= std::uint8_t(first) && v <= std::uint8_t(last);
}

// Expects the kind byte to be read already. A case that finds its message malformed breaks out to
// the shared empty return at the end.
std::optional<Message> decodeBody(std::uint8_t kind, ByteReader &r) {
    switch (kind) {
        case kHello: {
            Hello m;
            m.version = r.u16();
            if (!r.ok()) return std::nullopt;
            // Returns before whole(), which would refuse the unread rest. The version must
            // therefore stay the first field of a Hello.
            if (m.version != kProtocolVersion) return m;
            m.code = r.u16();
            m.stamp = r.u32();
            m.name = getName(r);
            if (whole(r) && m.code <= kMaxJoinCode) return m;
            break;
        }
        case kWelcome: {
            Welcome m;
            m.version = r.u16();
            // Kept as a raw byte until its range is checked, so no Court outside the enumerators
            // is made.
            const std::uint8_t court = r.u8();
            m.swingDelay = r.u8();
            m.firstServer = r.u8();
            m.echo = r.u32();
            m.stamp = r.u32();
            m.hostName = getName(r);
            m.guestName = getName(r);
            if (!whole(r) || m.version != kProtocolVersion || !inRange(court, Court::Grass, Court::Sand) ||
                m.swingDelay > kMaxSwingDelay || m.firstServer > 1)
                break;
            m.court = Court(court);
            return m;
        }
        case kReady: {
            Ready m;
            m.echo = r.u32();
            if (whole(r)) return m;
            break;
        }
        case kRefusal: {
            Refusal m;
            const std::uint8_t reason = r.u8();
            // Not compared with kProtocolVersion: a refusal from a game of another version must
            // still be readable.
            m.version = r.u16();
            if (!whole(r) || !inRange(reason, RefusalReason::WrongCode, RefusalReason::AlreadyGuest)) break;
            m.reason = RefusalReason(reason);
            return m;
        }
        case kPause: {
            Pause m;
            m.tick = r.u32();
            if (whole(r)) return m;
            break;
        }
        case kContinue: {
            Continue m;
            m.tick = r.u32();
            if (whole(r)) return m;
            break;
        }
        case kEnd: {
            End m;
            const std::uint8_t reason = r.u8();
            if (!whole(r) || !inRange(reason, EndReason::Finished, EndReason::Desync)) break;
            m.reason = EndReason(reason);
            return m;
        }
        case kInputs: {
            Inputs m;
            m.startTick = r.u32();
            m.received = r.u32();
            m.tick = r.u32();
            m.advantage = r.i8();
            m.stamp = r.u32();
            m.echo = r.u32();
            m.echoAge = r.u16();
            // With a count of 64 the highest startTick accepted is 4294967231, so startTick plus
            // count still fits 32 bits.
            const std::uint8_t count = r.u8();
            // The count is checked before anything is reserved by it, and the ticks must not wrap.
            if (!r.ok() || count > kMaxInputsPerPacket || m.startTick > UINT32_MAX - count) break;
            m.keys.reserve(count);
            // Stops at the first tick that fails to read; whole() then refuses the entire packet,
            // so partly read keys are not returned.
            for (int i = 0; i < count && r.ok(); ++i) m.keys.push_back(getKeys(r));
            if (whole(r)) return m;
            break;
        }
        case kChecksum: {
            Checksum m;
            m.ticks = r.u32();
            m.sum = r.u64();
            if (whole(r)) return m;
            break;
        }
        case kStart:
            if (whole(r)) return Start{};
            break;
        case kRematch: {
            const std::uint8_t again = r.u8();
            const std::uint8_t server = r.u8();
            // Only 0 and 1 are taken as a flag, so each Rematch has a single byte form.
            if (!whole(r) || again > 1 || server > 1) break;
            return Rematch{again == 1, server};
        }
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

// Works on its own copy and swaps bytes one for one, so only the cut changes the length. The cast
// matters where char is signed: Cyrillic letters, 0x80 and up, would be negative there and turn
// into spaces.
QByteArray plainName(QByteArray name) {
    if (name.size() > kMaxNameBytes) name.truncate(kMaxNameBytes);
    for (char &c : name)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) c = ' ';
    return name;
}

// A type added to Message needs its own branch here and a case in decodeBody(); without the branch
// this still compiles and gives an empty packet.
QByteArray encode(const Message &message) {
    QByteArray out;
    ByteWriter w(out);
    std::visit(
        [&w](const auto &m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                // The wire order differs from the struct's: the stamp goes before the name.
                w.u8(kHello).u16(m.version).u16(m.code).u32(m.stamp);
                putName(w, m.name);
            } else if constexpr (std::is_same_v<M, Welcome>) {
                w.u8(kWelcome).u16(m.version).u8(std::uint8_t(m.court)).u8(m.swingDelay).u8(m.firstServer);
                w.u32(m.echo).u32(m.stamp);
                putName(w, m.hostName);
                putName(w, m.guestName);
            } else if constexpr (std::is_same_v<M, Ready>) {
                w.u8(kReady).u32(m.echo);
            } else if constexpr (std::is_same_v<M, Refusal>) {
                w.u8(kRefusal).u8(std::uint8_t(m.reason)).u16(m.version);
            } else if constexpr (std::is_same_v<M, Pause>) {
                w.u8(kPause).u32(m.tick);
            } else if constexpr (std::is_same_v<M, Continue>) {
                w.u8(kContinue).u32(m.tick);
            } else if constexpr (std::is_same_v<M, End>) {
                w.u8(kEnd).u8(std::uint8_t(m.reason));
            } else if constexpr (std::is_same_v<M, Inputs>) {
                // The same capped count is written and used by the loop, so the two agree. The
                // fields before the keys take 25 bytes with the kind, and a tick at most 9, so a
                // full packet is 601 bytes.
                const std::size_t count = std::min<std::size_t>(m.keys.size(), kMaxInputsPerPacket);
                w.u8(kInputs).u32(m.startTick).u32(m.received).u32(m.tick).i8(m.advantage);
                w.u32(m.stamp).u32(m.echo).u16(m.echoAge).u8(std::uint8_t(count));
                for (std::size_t i = 0; i < count; ++i) putKeys(w, m.keys[i]);
            } else if constexpr (std::is_same_v<M, Checksum>) {
                w.u8(kChecksum).u32(m.ticks).u64(m.sum);
            } else if constexpr (std::is_same_v<M, Start>) {
                w.u8(kStart);
            } else if constexpr (std::is_same_v<M, Rematch>) {
                w.u8(kRematch).u8(m.again ? 1 : 0).u8(m.firstServer);
            }
        },
        message);
    return out;
}

std::optional<Message> decode(const std::uint8_t *data, std::size_t size) {
    // Without at least one byte there is no kind to read.
    if (data == nullptr || size == 0) return std::nullopt;
    ByteReader r(QByteArrayView(data, qsizetype(size)));
    const std::uint8_t kind = r.u8();
    return decodeBody(kind, r);
}

}  // namespace net
