#pragma once

// The connection between two games: ENet over one UDP port, channel 0 reliable and in order (the
// handshake, pause, continue, the end, checksums), channel 1 unsequenced (inputs, where a late packet is
// worth nothing since the next one carries the same keys and more). A host takes exactly one guest; the
// handshake settles the match's terms; after it, every message goes to the received() signal.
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

enum class Role { Host, Guest };

// Why a session ended or never began.
enum class Trouble {
    WrongCode,     // the host refused the code
    OtherVersion,  // the two games speak different versions
    AlreadyGuest,  // the host already has a guest
    NoHost,        // nobody answered at that address
    Lost,          // the partner went silent or left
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
                                         QString *error);
    // Calls on a host at an IPv4 address or a name.
    static std::unique_ptr<Session> join(const QString &address, std::uint16_t port, std::uint16_t code,
                                         const QByteArray &guestName, QString *error,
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

  Q_SIGNALS:
    void established();
    void failed(net::Trouble trouble);
    void received(const net::Message &message);

  private:
    Session(Role role, _ENetHost *host);
    bool handle(const _ENetEvent &event);
    bool hostReceives(_ENetPeer *peer, const Message &message);
    bool guestReceives(const Message &message);
    void sendTo(_ENetPeer *peer, const Message &message);
    void refuse(_ENetPeer *peer, RefusalReason reason);
    bool fail(Trouble trouble);

    Role role_;
    _ENetHost *host_ = nullptr;
    _ENetPeer *partner_ = nullptr;  // the guest in its handshake or after, or the host
    std::uint16_t port_ = 0;
    std::uint16_t code_ = 0;
    HostTerms terms_;
    QByteArray guestName_;
    std::uint16_t version_ = kProtocolVersion;
    bool established_ = false;
    bool welcomed_ = false;  // the host sent its Welcome and waits for Ready
    bool over_ = false;
    Agreement agreement_;
    QElapsedTimer clock_;
    qint64 waitingSince_ = 0;  // when the guest called, or the host's candidate connected
    int timeoutMs_ = kJoinTimeoutMs;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *timer_ = nullptr;
};

// The text of the box that tells the player.
QString troubleText(Trouble trouble);

}  // namespace net

Q_DECLARE_METATYPE(net::Trouble)
Q_DECLARE_METATYPE(net::Message)
Q_DECLARE_METATYPE(net::Agreement)
