#pragma once

// The messages two games exchange, as bytes. Every message is one ENet packet: a kind byte, then its fields,
// integers little-endian whatever the machine. decode() checks every size against what is left and against
// the small limits below before it reads or reserves anything, and answers nothing for any packet that is
// not exactly one well-formed message: it never throws and never trusts a length it has not checked.
//
// What arrives is data only: a name is plain text in code page 1251, shown as text, never markup, a path or
// a command.

#include "net/matchcontract.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace net {

// Raised whenever a message's layout or meaning changes: games of different versions refuse each other.
inline constexpr std::uint16_t kProtocolVersion = 2;

// The options dialog's name boxes keep Qt's own limit on a line edit, 32767 characters; a typed name is one
// byte per character in code page 1251, so a name from the network is cut to as many bytes.
inline constexpr int kMaxNameBytes = 32767;
// The inputs one packet carries at most: every input the partner has not confirmed, which the rollback
// engine keeps below this by waiting.
inline constexpr int kMaxInputsPerPacket = 64;
// The four-digit code that lets a guest in.
inline constexpr std::uint16_t kMaxJoinCode = 9999;
// The largest swing delay the options dialog's track bar gives.
inline constexpr int kMaxSwingDelay = 10;

enum class Court : std::uint8_t { Grass = 1, Sand = 2 };  // the numbers of the settings file's court line

enum class RefusalReason : std::uint8_t {
    WrongCode = 1,
    OtherVersion = 2,
    AlreadyGuest = 3,  // the host already has its guest
};

// The guest's first message.
struct Hello {
    std::uint16_t version = kProtocolVersion;
    std::uint16_t code = 0;   // 0 to 9999
    QByteArray name;          // the guest's name, code page 1251
    std::uint32_t stamp = 0;  // the guest's clock in ms, echoed for the first round trip
    friend bool operator==(const Hello &, const Hello &) = default;
};

// The host's answer to a good Hello: the terms of the match.
struct Welcome {
    std::uint16_t version = kProtocolVersion;
    QByteArray hostName;
    QByteArray guestName;  // the guest's name as the host took it (cut to the limit)
    Court court = Court::Grass;
    std::uint8_t swingDelay = 2;   // 0 to kMaxSwingDelay
    std::uint8_t firstServer = 0;  // 0: player 1 (the host) serves first, 1: player 2 (the guest)
    std::uint32_t echo = 0;        // the Hello's stamp
    std::uint32_t stamp = 0;       // the host's clock in ms
    friend bool operator==(const Welcome &, const Welcome &) = default;
};

// The guest's last word of the handshake: the host's stamp echoed, so both sides have a round trip.
struct Ready {
    std::uint32_t echo = 0;
    friend bool operator==(const Ready &, const Ready &) = default;
};

// The host's last word of the handshake: it has taken this guest, and the match begins. Until it comes, the
// host may still give up its game.
struct Start {
    friend bool operator==(const Start &, const Start &) = default;
};

struct Refusal {
    RefusalReason reason = RefusalReason::WrongCode;
    std::uint16_t version = kProtocolVersion;  // the refusing side's version
    friend bool operator==(const Refusal &, const Refusal &) = default;
};

// Escape pressed on that side: both sides pause at the sender's tick.
struct Pause {
    std::uint32_t tick = 0;
    friend bool operator==(const Pause &, const Pause &) = default;
};

// That side pressed «Продолжить»: the match goes on once both have.
struct Continue {
    std::uint32_t tick = 0;
    friend bool operator==(const Continue &, const Continue &) = default;
};

enum class EndReason : std::uint8_t {
    Finished = 1,  // the match was played to its end
    Left = 2,      // the player left the match
    Desync = 3,    // the checksums differed
};

struct End {
    EndReason reason = EndReason::Finished;
    friend bool operator==(const End &, const End &) = default;
};

// One side's inputs the partner has not confirmed yet, with what this side has of the partner's.
struct Inputs {
    std::uint32_t startTick = 0;   // the tick of keys[0]
    std::vector<PlayerKeys> keys;  // at most kMaxInputsPerPacket, one per tick from startTick
    std::uint32_t received = 0;    // the partner's ticks this side holds: all of 0 to received - 1
    std::uint32_t tick = 0;        // the sender's next tick to run
    std::int8_t advantage = 0;     // how many ticks the sender finds itself ahead, on average
    std::uint32_t stamp = 0;       // the sender's clock in ms
    std::uint32_t echo = 0;        // the last stamp the sender had from the partner
    std::uint16_t echoAge = 0;     // ms since that stamp arrived, so the round trip leaves out the wait
    friend bool operator==(const Inputs &, const Inputs &) = default;
};

// The checksum of the match after `ticks` confirmed ticks.
struct Checksum {
    std::uint32_t ticks = 0;
    std::uint64_t sum = 0;
    friend bool operator==(const Checksum &, const Checksum &) = default;
};

// After a match played to its end: whether this side's player wants another on the same connection. The
// host's says who serves first in it; the guest's firstServer is 0 and means nothing.
struct Rematch {
    bool again = false;
    std::uint8_t firstServer = 0;  // 0 or 1, as in the Welcome
    friend bool operator==(const Rematch &, const Rematch &) = default;
};

using Message =
    std::variant<Hello, Welcome, Ready, Refusal, Pause, Continue, End, Inputs, Checksum, Start, Rematch>;

// The packet of a message. A name longer than kMaxNameBytes is cut; keys beyond kMaxInputsPerPacket are
// left out (the engine never makes so many).
QByteArray encode(const Message &message);

// The message a packet holds, or nothing when it is not exactly one well-formed message of this version. A
// Hello of another version is given with only its version read (the rest is that version's business), so
// that the host can answer with the refusal that says so.
std::optional<Message> decode(const std::uint8_t *data, std::size_t size);
inline std::optional<Message> decode(const QByteArray &bytes) {
    return decode(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

// A name as it may travel and be shown: at most kMaxNameBytes bytes, a line break or other control byte
// becomes a space (a name is one line, as in the settings file).
QByteArray plainName(QByteArray name);

}  // namespace net
