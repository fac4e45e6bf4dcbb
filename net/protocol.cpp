/*
 * Turns a Message into the bytes of one packet and back. encode() writes a kind byte and then the
 * fields through Writer; decode() takes the kind byte off and lets decodeBody() read the rest
 * through Reader. Both sides must name the same fields in the same order with the same widths,
 * since nothing in the packet marks where a field begins. No state outlives a call.
 */
#include "net/protocol.h"

#include <type_traits>

namespace net {

namespace {

// These numbers are the first byte on the wire, so renumbering one changes the protocol. Zero is
// no kind and is refused like any other unknown value.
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
};

class Writer {
  public:
    // The lowest byte goes first: 0x1234 leaves as 34 12.
    template <class T>
    void put(T value) {
        using U = std::make_unsigned_t<T>;
        // Unsigned before the shifts, so a negative advantage travels as its two's complement: -1
        // becomes FF.
        const U v = U(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.append(char(std::uint8_t(v >> (8 * i))));
    }
    // The length is taken after plainName() has cut the name, so it fits 16 bits. The cleaning
    // matters too, as getName() refuses a packet with a control byte in a name.
    void putName(const QByteArray &name) {
        const QByteArray plain = plainName(name);
        put(std::uint16_t(plain.size()));
        bytes_.append(plain);
    }
    // A tick without keys costs one byte, its zero count.
    void putKeys(const PlayerKeys &keys) {
        put(std::uint8_t(keys.size()));
        for (const platform::AnsiChar c : keys) put(c);
    }
    // Moves the bytes out, so it comes last.
    QByteArray take() { return std::move(bytes_); }

  private:
    QByteArray bytes_;
};

// Reads fields in order; after the first field that does not fit, every read fails.
class Reader {
  public:
    // Keeps a pointer, not a copy: the packet must outlive the reader.
    Reader(const std::uint8_t *data, std::size_t size) : data_(data), left_(size) {}

    template <class T>
    bool get(T &out) {
        // On failure `out` keeps its old value, and the cleared ok_ makes whole() false as well.
        if (!ok_ || left_ < sizeof(T)) return ok_ = false;
        std::make_unsigned_t<T> v = 0;
        // Each byte is widened to the field's type before its shift, or the upper bytes of a
        // 64-bit sum would be lost.
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::make_unsigned_t<T>(data_[i]) << (8 * i);
        out = T(v);
        data_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    bool getName(QByteArray &out) {
        std::uint16_t size = 0;
        // The length itself is read first, then held against the limit and against what is left,
        // before a byte of the name is touched.
        if (!get(size) || size > kMaxNameBytes || left_ < size) return ok_ = false;
        for (std::size_t i = 0; i < size; ++i)
            if (data_[i] < 0x20 || data_[i] == 0x7F) return ok_ = false;
        // A deep copy, so the message does not depend on the packet's memory.
        out = QByteArray(reinterpret_cast<const char *>(data_), size);
        data_ += size;
        left_ -= size;
        return true;
    }
    bool getKeys(PlayerKeys &out) {
        std::uint8_t count = 0;
        // With the count held to kMaxKeysPerTick, add() below cannot drop a key.
        if (!get(count) || count > kMaxKeysPerTick || left_ < count) return ok_ = false;
        for (std::size_t i = 0; i < count; ++i) out.add(data_[i]);
        data_ += count;
        left_ -= count;
        return true;
    }
    // True when every field was read and nothing is left over.
    bool whole() const { return ok_ && left_ == 0; }
    bool fail() { return ok_ = false; }

  private:
    const std::uint8_t *data_;
    std::size_t left_;
    bool ok_ = true;
};

// Both ends count, and the enum must have no gaps between them. Called on the raw byte before it
// is cast to the enum.
template <class E>
bool inRange(std::uint8_t v, E first, E last) {
    return v >= std::uint8_t(first) && v <= std::uint8_t(last);
}

std::optional<Message> decodeBody(std::uint8_t kind, Reader &r) {
    switch (kind) {
        case kHello: {
            Hello m;
            if (!r.get(m.version)) return std::nullopt;
            // Returned without asking whole(), since the bytes that follow may have another
            // layout; code, name and stamp keep their defaults.
            if (m.version != kProtocolVersion) return m;
            if (!r.get(m.code) || !r.get(m.stamp) || !r.getName(m.name) || m.code > kMaxJoinCode) break;
            if (r.whole()) return m;
            break;
        }
        case kWelcome: {
            Welcome m;
            std::uint8_t court = 0;
            if (!r.get(m.version) || !r.get(court) || !r.get(m.swingDelay) || !r.get(m.firstServer) ||
                !r.get(m.echo) || !r.get(m.stamp) || !r.getName(m.hostName) || !r.getName(m.guestName))
                break;
            // Unlike a Hello, a Welcome of another version is dropped altogether.
            if (m.version != kProtocolVersion || !inRange(court, Court::Grass, Court::Sand) ||
                m.swingDelay > kMaxSwingDelay || m.firstServer > 1)
                break;
            m.court = Court(court);
            if (r.whole()) return m;
            break;
        }
        case kReady: {
            Ready m;
            if (r.get(m.echo) && r.whole()) return m;
            break;
        }
        case kRefusal: {
            Refusal m;
            std::uint8_t reason = 0;
            // The version is read but not compared, so a refusal from a game of another version
            // still gets through.
            if (!r.get(reason) || !r.get(m.version) ||
                !inRange(reason, RefusalReason::WrongCode, RefusalReason::AlreadyGuest))
                break;
            m.reason = RefusalReason(reason);
            if (r.whole()) return m;
            break;
        }
        case kPause: {
            Pause m;
            if (r.get(m.tick) && r.whole()) return m;
            break;
        }
        case kContinue: {
            Continue m;
            if (r.get(m.tick) && r.whole()) return m;
            break;
        }
        case kEnd: {
            End m;
            std::uint8_t reason = 0;
            if (!r.get(reason) || !inRange(reason, EndReason::Finished, EndReason::Desync)) break;
            m.reason = EndReason(reason);
            if (r.whole()) return m;
            break;
        }
        case kInputs: {
            Inputs m;
            std::uint8_t count = 0;
            if (!r.get(m.startTick) || !r.get(m.received) || !r.get(m.tick) || !r.get(m.advantage) ||
                !r.get(m.stamp) || !r.get(m.echo) || !r.get(m.echoAge) || !r.get(count))
                break;
            // The count is checked before anything is reserved by it, and the ticks must not wrap.
            if (count > kMaxInputsPerPacket || m.startTick > UINT32_MAX - count) break;
            // At most 64 entries here. As for the wrap, a startTick of UINT32_MAX - 3 passes with
            // 3 ticks and is refused with 4.
            m.keys.reserve(count);
            for (int i = 0; i < count; ++i) {
                PlayerKeys k;
                // Returns at once, because a break would leave only the loop.
                if (!r.getKeys(k)) return std::nullopt;
                m.keys.push_back(k);
            }
            // A count of zero is valid: the packet then carries just the acknowledgement and the
            // clock fields.
            if (r.whole()) return m;
            break;
        }
        case kChecksum: {
            Checksum m;
            if (r.get(m.ticks) && r.get(m.sum) && r.whole()) return m;
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

QByteArray plainName(QByteArray name) {
    if (name.size() > kMaxNameBytes) name.truncate(kMaxNameBytes);
    // Compared as unsigned, because where char is signed the Cyrillic letters above 0x7F are
    // negative and would all turn into spaces.
    for (char &c : name)
        if (std::uint8_t(c) < 0x20 || std::uint8_t(c) == 0x7F) c = ' ';
    return name;
}

QByteArray encode(const Message &message) {
    Writer w;
    std::visit(
        [&w](const auto &m) {
            using M = std::decay_t<decltype(m)>;
            // A type added to Message needs a branch here and a case in decodeBody(). Without the
            // branch this still compiles but gives an empty packet. A Hello named "AB" takes 13
            // bytes: kind 1, version 2, code 2, stamp 4, length 2, name 2.
            if constexpr (std::is_same_v<M, Hello>) {
                w.put(std::uint8_t(kHello));
                w.put(m.version);
                w.put(m.code);
                w.put(m.stamp);
                w.putName(m.name);
            } else if constexpr (std::is_same_v<M, Welcome>) {
                w.put(std::uint8_t(kWelcome));
                w.put(m.version);
                w.put(std::uint8_t(m.court));
                w.put(m.swingDelay);
                w.put(m.firstServer);
                w.put(m.echo);
                w.put(m.stamp);
                w.putName(m.hostName);
                w.putName(m.guestName);
            } else if constexpr (std::is_same_v<M, Ready>) {
                w.put(std::uint8_t(kReady));
                w.put(m.echo);
            } else if constexpr (std::is_same_v<M, Refusal>) {
                w.put(std::uint8_t(kRefusal));
                w.put(std::uint8_t(m.reason));
                w.put(m.version);
            } else if constexpr (std::is_same_v<M, Pause>) {
                w.put(std::uint8_t(kPause));
                w.put(m.tick);
            } else if constexpr (std::is_same_v<M, Continue>) {
                w.put(std::uint8_t(kContinue));
                w.put(m.tick);
            } else if constexpr (std::is_same_v<M, End>) {
                w.put(std::uint8_t(kEnd));
                w.put(std::uint8_t(m.reason));
            } else if constexpr (std::is_same_v<M, Inputs>) {
                // The oldest keys are the ones kept, so keys[0] still belongs to startTick.
                const std::size_t count = std::min<std::size_t>(m.keys.size(), kMaxInputsPerPacket);
                w.put(std::uint8_t(kInputs));
                w.put(m.startTick);
                w.put(m.received);
                w.put(m.tick);
                w.put(m.advantage);
                w.put(m.stamp);
                w.put(m.echo);
                w.put(m.echoAge);
                w.put(std::uint8_t(count));
                for (std::size_t i = 0; i < count; ++i) w.putKeys(m.keys[i]);
            } else if constexpr (std::is_same_v<M, Checksum>) {
                w.put(std::uint8_t(kChecksum));
                w.put(m.ticks);
                w.put(m.sum);
            }
        },
        message);
    return w.take();
}

std::optional<Message> decode(const std::uint8_t *data, std::size_t size) {
    // Comes first because the kind byte is read unchecked below and size - 1 would wrap at zero.
    if (data == nullptr || size == 0) return std::nullopt;
    Reader r(data + 1, size - 1);
    return decodeBody(data[0], r);
}

}  // namespace net
