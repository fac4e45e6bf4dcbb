#pragma once

// The connection between two games: ENet over one UDP port, channel 0 reliable and in order (the
// handshake, pause, continue, the end, checksums), channel 1 unsequenced (inputs, where a late packet is
// worth nothing since the next one carries the same keys and more). A host takes exactly one guest; the
// handshake settles the match's terms; after it, every message goes to the received() signal.
//
// A host's port is open to anyone, so the seat goes only to a caller with the right code: the host hears
// several callers at once, sends away one that has not given the right code within kCallerLimitMs (and one
// that gave a wrong code at once, after telling it), and once the seat is taken turns every other caller
// away at once. A connection request that is never acknowledged, as a forged one is not, keeps its place in
// ENet's table no longer than that, and gives it up to a new request when the table is full.
//
// The session is polled from the Qt event loop: a notifier on ENet's socket for what arrives, and a timer at
// the tick period for ENet's resends and the check for silence, which exist only while a session does, so
// the title window with no session wakes nothing. What arrives is decoded under fixed limits; anything that
// does not decode is dropped, and one poll handles a bounded number of packets.

#include "net/protocol.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTimer;
struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace net {

inline constexpr std::uint16_t kDefaultPort = 27415;
// A partner heard from by no packet for this long is gone.
inline constexpr int kSilenceLimitMs = 3000;
// A host that has not answered a guest in this long is taken as not there.
inline constexpr int kJoinTimeoutMs = 5000;
// A caller at a host that has not given the right code in this long is sent away: the handshake takes one
// round trip, and this leaves room for ENet to resend a lost packet once.
inline constexpr int kCallerLimitMs = 1000;
// A side that leaves waits this long at most for the partner to acknowledge its last word: time for ENet
// to send a lost packet again over a slow link, short enough not to hold the game's end up.
inline constexpr int kLeaveWaitMs = 250;

enum class Role { Host, Guest };

// Why a session ended or never began.
enum class Trouble {
    WrongCode,      // the host refused the code
    OtherVersion,   // the two games speak different versions
    AlreadyGuest,   // the host already has a guest
    NoHost,         // nobody answered at that address
    Lost,           // the partner went silent or left
    HostCancelled,  // the host gave up its game before the match began
    Left,           // the partner left the match on purpose (its game closed): see leave()
};

// What the host offers for the match.
struct HostTerms {
    QByteArray name;  // code page 1251
    Court court = Court::Grass;
    std::uint8_t swingDelay = 2;
    std::uint8_t firstServer = 0;
};

// What both sides agreed on in the handshake.
struct Agreement {
    Role role = Role::Host;
    QByteArray hostName;   // plain text, code page 1251, cut to kMaxNameBytes
    QByteArray guestName;  // likewise
    Court court = Court::Grass;
    std::uint8_t swingDelay = 2;
    std::uint8_t firstServer = 0;
    int roundTripMs = 0;  // measured in the handshake: the rollback's window and the guest's start follow it
};

// What ENet itself has put on the wire and taken from it for this session: its protocol's headers and
// commands included, UDP's and IP's not.
struct Traffic {
    std::uint64_t sentBytes = 0, receivedBytes = 0;
    std::uint64_t sentPackets = 0, receivedPackets = 0;
};

// Why a session could not even be opened.
enum class OpenError {
    None,
    PortUnavailable,  // the host's port is taken or not to be had
    BadAddress,       // the address is no IPv4 address or name ENet can use
    NoConnection,     // ENet could not make the connection's socket or peer
};

struct JoinOptions {
    int timeoutMs = kJoinTimeoutMs;
    std::uint16_t version = kProtocolVersion;  // another only to try a host's refusal
};

class Session : public QObject {
    Q_OBJECT
  public:
    ~Session() override;

    // Opens the port (0: any free one) and waits for a guest with this code. Nothing, and the reason in
    // `error`, when the port cannot be opened.
    static std::unique_ptr<Session> host(std::uint16_t port, std::uint16_t code, const HostTerms &terms,
                                         OpenError *error);
    // Calls on a host at an IPv4 address or a name.
    static std::unique_ptr<Session> join(const QString &address, std::uint16_t port, std::uint16_t code,
                                         const QByteArray &guestName, OpenError *error,
                                         const JoinOptions &options = {});

    Role role() const { return role_; }
    std::uint16_t port() const { return port_; }
    bool isEstablished() const { return established_; }
    const Agreement &agreement() const { return agreement_; }

    // Sends to the partner once the handshake is done: Inputs unsequenced, everything else reliable.
    void send(const Message &message);
    // The session's clock in milliseconds, never 0: the stamps of Inputs.
    std::uint32_t clockMs() const { return std::uint32_t(clock_.elapsed()) + 1; }
    Traffic traffic() const;

    // Handles what has arrived and what ENet must resend; the notifier and the timer call it.
    void poll();
    // Ends the connection from this side. What was sent is on its way already; with `waitMs`, this waits
    // that long at most, taking nothing in, for the partner to acknowledge it and the disconnect, so that
    // ENet sends a lost packet again; then, or at once, the partner is told that this side left (its
    // failed() says Left). Nothing more is sent or heard here, and failed() is not signalled.
    void leave(int waitMs = 0);

  Q_SIGNALS:
    void established();
    void failed(net::Trouble trouble);
    void received(const net::Message &message);

  private:
    // What the host knows of a place in ENet's table other than its guest's.
    struct Caller {
        std::uint32_t connectID = 0;  // the connection the place held when it was last looked at
        qint64 sinceMs = -1;          // when it was first seen, or told why it is turned away; -1: free
        std::uint64_t turn = 0;       // the order callers were first seen in
        bool told = false;            // turned away: nothing more it says is heard
    };

    Session(Role role, _ENetHost *host);
    bool handle(const _ENetEvent &event);
    bool hostReceives(_ENetPeer *peer, const Message &message);
    void callerSays(_ENetPeer *peer, const Message &message);
    bool seatTakenFrom(const _ENetPeer &caller) const;
    bool guestReceives(const Message &message);
    bool callAgain();
    void sendTo(_ENetPeer *peer, const Message &message);
    void refuse(_ENetPeer *peer, RefusalReason reason);
    bool fail(Trouble trouble);
    Caller &noted(_ENetPeer *peer, qint64 now);
    void noteCallers(qint64 now);
    void sendCallersAway();
    void makeRoomForCaller(std::uint32_t connectID);
    static int onDatagram(_ENetHost *host, _ENetEvent *event);

    Role role_;
    _ENetHost *host_ = nullptr;
    _ENetPeer *partner_ = nullptr;  // the guest once welcomed, or the host
    std::vector<Caller> callers_;   // the host's, one for each place in ENet's table
    std::uint64_t callersSeen_ = 0;
    std::uint16_t port_ = 0;
    std::uint16_t code_ = 0;
    HostTerms terms_;
    QByteArray guestName_;
    std::uint16_t version_ = kProtocolVersion;
    bool established_ = false;
    bool welcomed_ = false;  // the Welcome was sent (host) or came (guest), and the handshake goes on
    bool over_ = false;
    Agreement agreement_;
    QElapsedTimer clock_;
    qint64 waitingSince_ = 0;       // when the guest called, or the host welcomed its guest
    qint64 connectedAtMs_ = -1;     // when the guest's present call was answered
    std::uint32_t calleeHost_ = 0;  // where the guest calls
    std::uint16_t calleePort_ = 0;
    int timeoutMs_ = kJoinTimeoutMs;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *timer_ = nullptr;
};

}  // namespace net

Q_DECLARE_METATYPE(net::Trouble)
Q_DECLARE_METATYPE(net::Message)
Q_DECLARE_METATYPE(net::Agreement)
