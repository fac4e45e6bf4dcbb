#include "net/session.h"

#include "platform/core/timer.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace net {

namespace {

enum Channel : enet_uint8 { kReliableChannel = 0, kInputsChannel = 1, kChannelCount = 2 };

// The guest and a few callers besides: strangers that come and go, a caller with a wrong code being told,
// forged requests, while the guest with the right code still finds a place.
constexpr std::size_t kPeers = 8;
// The word a host's last disconnect carries when it gives up its game before the match.
constexpr enet_uint32 kByeCancelled = 1;
// The largest message is a Welcome with two names at their limit; nothing larger is put together, and ENet
// keeps no more than this of unfinished packets, whatever a flood sends.
constexpr std::size_t kMaxPacket = 2 * kMaxNameBytes + 64;
constexpr std::size_t kMaxWaitingData = 4 * kMaxPacket;
// Packets handled in one poll: a flood is left to the socket's buffer, whose overflow the kernel drops.
constexpr int kEventsPerPoll = 64;
// The word a disconnect carries when a side leaves the match on purpose: it tells the partner so even where
// the disconnect arrives together with the End before it, which ENet then drops.
constexpr enet_uint32 kLeaving = 0x4c656176;

// The static runs once, so a failed start is remembered and not tried again; the clean-up at exit
// is registered only when the start worked.
bool startEnet() {
    static const bool ok = [] {
        if (enet_initialize() != 0) return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ok;
}

std::optional<Message> decodePacket(const ENetPacket *packet) {
    return decode(packet->data, packet->dataLength);
}

// The session whose host ENet is servicing, for the callback that sees each datagram first.
thread_local Session *servicing = nullptr;

// The connection ID of a datagram that asks for a new connection (ENet's header with no peer yet, then a
// CONNECT), as ENet keeps it; nothing for any other datagram.
std::optional<enet_uint32> connectionAskedFor(const enet_uint8 *data, std::size_t size) {
    if (size < 2) return std::nullopt;
    const enet_uint16 peerID = enet_uint16(data[0] << 8 | data[1]);
    if ((peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return std::nullopt;
    if ((peerID & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK)) !=
        ENET_PROTOCOL_MAXIMUM_PEER_ID)
        return std::nullopt;
    const std::size_t header = (peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    if (size < header + sizeof(ENetProtocolConnect) ||
        (data[header] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return std::nullopt;
    enet_uint32 id = 0;
    std::memcpy(&id, data + header + offsetof(ENetProtocolConnect, connectID), sizeof id);
    return id;
}

bool halfOpen(const ENetPeer &peer) {
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
}

}  // namespace

// Takes ownership of `host`, which the destructor destroys, so join() can simply return when its
// connect fails.
Session::Session(Role role, ENetHost *host) : role_(role), host_(host) {
    clock_.start();
    host_->maximumPacketSize = kMaxPacket;
    host_->maximumWaitingData = kMaxWaitingData;
    ENetAddress bound{};
    if (enet_socket_get_address(host_->socket, &bound) == 0) port_ = bound.port;
    notifier_ = new QSocketNotifier(qintptr(host_->socket), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &Session::poll);
    timer_ = new QTimer(this);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &Session::poll);
    timer_->start(platform::kTickPeriodMs);
}

Session::~Session() {
    // A last word, so the partner learns at once rather than after the silence; a host's callers and a guest
    // not yet started hear that the game was given up.
    if (!over_ && role_ == Role::Host) {
        for (std::size_t i = 0; i < host_->peerCount; ++i) {
            ENetPeer *peer = &host_->peers[i];
            if (peer->state < ENET_PEER_STATE_CONNECTION_PENDING || peer->state > ENET_PEER_STATE_CONNECTED)
                continue;
            enet_peer_disconnect_now(peer, peer == partner_ && established_ ? 0 : kByeCancelled);
        }
    } else if (!over_ && partner_ != nullptr) {
        enet_peer_disconnect_now(partner_, 0);
    }
    enet_host_destroy(host_);
}

std::unique_ptr<Session> Session::host(std::uint16_t port, std::uint16_t code, const HostTerms &terms,
                                       OpenError *error) {
    ENetHost *h = nullptr;
    if (startEnet()) {
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = port;
        h = enet_host_create(&address, kPeers, kChannelCount, 0, 0);
    }
    if (h == nullptr) {
        if (error) *error = OpenError::PortUnavailable;
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session(Role::Host, h));
    s->callers_.resize(h->peerCount);
    h->intercept = &Session::onDatagram;
    s->code_ = code;
    s->terms_ = terms;
    s->terms_.name = plainName(terms.name);
    return s;
}

std::unique_ptr<Session> Session::join(const QString &address, std::uint16_t port, std::uint16_t code,
                                       const QByteArray &guestName, OpenError *error,
                                       const JoinOptions &options) {
    ENetAddress to{};
    to.port = port;
    const QByteArray name = address.trimmed().toLatin1();
    if (!startEnet() || name.isEmpty() || enet_address_set_host(&to, name.constData()) != 0) {
        if (error) *error = OpenError::BadAddress;
        return nullptr;
    }
    ENetHost *h = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (h == nullptr) {
        if (error) *error = OpenError::NoConnection;
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session(Role::Guest, h));
    s->code_ = code;
    s->guestName_ = plainName(guestName);
    s->version_ = options.version;
    s->timeoutMs_ = options.timeoutMs;
    s->calleeHost_ = to.host;
    s->calleePort_ = to.port;
    s->partner_ = enet_host_connect(h, &to, kChannelCount, 0);
    if (s->partner_ == nullptr) {
        if (error) *error = OpenError::NoConnection;
        return nullptr;
    }
    s->waitingSince_ = s->clock_.elapsed();
    enet_host_flush(h);
    return s;
}

Traffic Session::traffic() const {
    return {host_->totalSentData, host_->totalReceivedData, host_->totalSentPackets,
            host_->totalReceivedPackets};
}

void Session::send(const Message &message) {
    if (!established_ || over_ || partner_ == nullptr) return;
    sendTo(partner_, message);
}

void Session::sendTo(ENetPeer *peer, const Message &message) {
    const QByteArray bytes = encode(message);
    const bool input = std::holds_alternative<Inputs>(message);
    ENetPacket *packet = enet_packet_create(bytes.constData(), std::size_t(bytes.size()),
                                            input ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
    if (packet == nullptr) return;
    if (enet_peer_send(peer, input ? kInputsChannel : kReliableChannel, packet) != 0)
        enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void Session::refuse(ENetPeer *peer, RefusalReason reason) {
    // The caller keeps its place a while longer, for the refusal to reach it.
    Caller &caller = noted(peer, clock_.elapsed());
    caller.sinceMs = clock_.elapsed();
    caller.told = true;
    sendTo(peer, Refusal{reason, kProtocolVersion});
    enet_peer_disconnect_later(peer, 0);
}

Session::Caller &Session::noted(ENetPeer *peer, qint64 now) {
    Caller &caller = callers_[std::size_t(peer - host_->peers)];
    if (caller.sinceMs < 0 || caller.connectID != peer->connectID)
        caller = Caller{peer->connectID, now, ++callersSeen_, false};
    return caller;
}

void Session::noteCallers(qint64 now) {
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer *peer = &host_->peers[i];
        if (peer->state == ENET_PEER_STATE_DISCONNECTED || peer == partner_)
            callers_[i] = Caller{};
        else
            noted(peer, now);
    }
}

void Session::sendCallersAway() {
    const qint64 now = clock_.elapsed();
    noteCallers(now);
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer *peer = &host_->peers[i];
        Caller &caller = callers_[i];
        if (caller.sinceMs < 0 || now - caller.sinceMs < kCallerLimitMs) continue;
        // A request never acknowledged has nobody to tell; anyone else hears the disconnect.
        if (halfOpen(*peer))
            enet_peer_reset(peer);
        else
            enet_peer_disconnect_now(peer, 0);
        caller = Caller{};
    }
}

// A request for a new connection when every place is taken. A caller already told why it is turned away
// goes first, then the one that came first, so that requests never acknowledged (forged ones among them)
// and callers that say nothing keep nobody out: a new request is the last of all to come, and its caller
// has the round trip of its handshake before it is the first. ENet does the rest.
void Session::makeRoomForCaller(std::uint32_t connectID) {
    const ENetAddress &from = host_->receivedAddress;
    noteCallers(clock_.elapsed());
    ENetPeer *first = nullptr;
    std::pair<bool, std::uint64_t> firstRank{};
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer *peer = &host_->peers[i];
        if (peer->state == ENET_PEER_STATE_DISCONNECTED) return;  // a free place
        // A request sent again, which ENet knows.
        if (peer->address.host == from.host && peer->address.port == from.port &&
            peer->connectID == connectID)
            return;
        if (peer == partner_) continue;
        const std::pair<bool, std::uint64_t> rank{!callers_[i].told, callers_[i].turn};
        if (first == nullptr || rank < firstRank) {
            first = peer;
            firstRank = rank;
        }
    }
    if (first == nullptr) return;
    // Told, for a caller whose request was answered already thinks itself connected, and calls again when
    // it hears this.
    enet_peer_disconnect_now(first, 0);
    callers_[std::size_t(first - host_->peers)] = Caller{};
}

int Session::onDatagram(ENetHost *host, ENetEvent *) {
    Session *s = servicing;
    if (s == nullptr || s->host_ != host || s->role_ != Role::Host || s->over_) return 0;
    if (const auto id = connectionAskedFor(host->receivedData, host->receivedDataLength))
        s->makeRoomForCaller(*id);
    return 0;  // ENet handles the datagram as always
}

void Session::leave(int waitMs) {
    if (over_) return;
    over_ = true;
    timer_->stop();
    notifier_->setEnabled(false);
    if (partner_ == nullptr) return;
    if (waitMs > 0) {
        // ENet disconnects once everything sent is acknowledged, and reports it when the partner has
        // acknowledged the disconnect too.
        enet_peer_disconnect_later(partner_, kLeaving);
        enet_host_flush(host_);
        QElapsedTimer waited;
        waited.start();
        ENetEvent event;
        for (qint64 left = waitMs; left > 0 && partner_ != nullptr; left = waitMs - waited.elapsed()) {
            const int got = enet_host_service(host_, &event, enet_uint32(std::min<qint64>(left, 10)));
            if (got < 0) break;
            if (got == 0) continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == partner_) partner_ = nullptr;
        }
    }
    if (partner_ != nullptr) enet_peer_disconnect_now(partner_, kLeaving);
    partner_ = nullptr;
}

// False tells the caller that the session was already over or that a slot on failed() deleted it,
// so no member may be touched afterwards. All state is settled before the signal for the same
// reason.
bool Session::fail(Trouble trouble) {
    if (over_) return false;
    over_ = true;
    timer_->stop();
    notifier_->setEnabled(false);
    if (partner_ != nullptr) enet_peer_disconnect_now(partner_, 0);
    partner_ = nullptr;
    QPointer<Session> alive(this);
    Q_EMIT failed(trouble);
    return !alive.isNull();
}

void Session::poll() {
    if (over_) return;
    QPointer<Session> alive(this);
    ENetEvent event;
    for (int i = 0; i < kEventsPerPoll; ++i) {
        Session *outer = std::exchange(servicing, this);
        const int got = enet_host_service(host_, &event, 0);
        servicing = outer;
        if (got <= 0) break;
        const bool goOn = handle(event);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (!alive || !goOn || over_) return;
    }
    const qint64 now = clock_.elapsed();
    if (role_ == Role::Host) sendCallersAway();
    if (established_) {
        if (ENET_TIME_DIFFERENCE(host_->serviceTime, partner_->lastReceiveTime) >=
            enet_uint32(kSilenceLimitMs))
            fail(Trouble::Lost);
    } else if (role_ == Role::Guest) {
        if (now - waitingSince_ >= timeoutMs_)
            fail(Trouble::NoHost);
        else if (!welcomed_ && connectedAtMs_ >= 0 && now - connectedAtMs_ >= kCallerLimitMs)
            callAgain();  // the host has sent this call away by now
    } else if (partner_ != nullptr && now - waitingSince_ >= kJoinTimeoutMs) {
        // A guest welcomed that never finished its handshake does not keep the seat.
        enet_peer_disconnect_now(partner_, 0);
        partner_ = nullptr;
        welcomed_ = false;
    }
}

bool Session::handle(const ENetEvent &event) {
    ENetPeer *peer = event.peer;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (role_ == Role::Guest) {
                if (peer != partner_) return true;
                connectedAtMs_ = clock_.elapsed();
                enet_peer_timeout(peer, 0, kSilenceLimitMs, kSilenceLimitMs);
                enet_peer_ping_interval(peer, 250);
                sendTo(peer, Hello{version_, code_, guestName_, clockMs()});
                return true;
            }
            // A caller: it has until kCallerLimitMs to give the right code, unless the seat is taken.
            if (seatTakenFrom(*peer)) refuse(peer, RefusalReason::AlreadyGuest);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (peer != partner_) return true;
            if (established_) return fail(event.data == kLeaving ? Trouble::Left : Trouble::Lost);
            if (role_ == Role::Guest) {
                if (event.data == kByeCancelled) return fail(Trouble::HostCancelled);
                // Sent away before a word was heard, by a host busy with strangers: call again.
                if (!welcomed_ && clock_.elapsed() - waitingSince_ < timeoutMs_) return callAgain();
                return fail(Trouble::NoHost);
            }
            partner_ = nullptr;  // the guest left in its handshake: the seat is free again
            welcomed_ = false;
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            const std::optional<Message> message = decodePacket(event.packet);
            if (!message) return true;
            if (role_ == Role::Guest) return peer == partner_ ? guestReceives(*message) : true;
            if (peer == partner_) return hostReceives(peer, *message);
            callerSays(peer, *message);
            return true;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return true;
}

// True when another has the seat. A guest whose handshake is not done may call again from its address (a
// lost answer, or a host that sent its call away while busy with strangers): its new call takes the place
// of the old.
bool Session::seatTakenFrom(const ENetPeer &caller) const {
    return partner_ != nullptr && (established_ || partner_->address.host != caller.address.host);
}

// A caller's Hello: the right code takes the seat if it is free; anything else is refused at once.
void Session::callerSays(ENetPeer *peer, const Message &message) {
    const auto *hello = std::get_if<Hello>(&message);
    if (hello == nullptr || noted(peer, clock_.elapsed()).told || peer->state != ENET_PEER_STATE_CONNECTED)
        return;
    if (hello->version != kProtocolVersion) {
        refuse(peer, RefusalReason::OtherVersion);
    } else if (hello->code != code_) {
        refuse(peer, RefusalReason::WrongCode);
    } else if (seatTakenFrom(*peer)) {
        refuse(peer, RefusalReason::AlreadyGuest);
    } else {
        if (partner_ != nullptr) enet_peer_disconnect_now(partner_, 0);
        partner_ = peer;
        welcomed_ = true;
        waitingSince_ = clock_.elapsed();
        callers_[std::size_t(peer - host_->peers)] = Caller{};
        enet_peer_timeout(peer, 0, kSilenceLimitMs, kSilenceLimitMs);
        enet_peer_ping_interval(peer, 250);
        agreement_ = Agreement{Role::Host,
                               terms_.name,
                               plainName(hello->name),
                               terms_.court,
                               terms_.swingDelay,
                               terms_.firstServer,
                               0};
        sendTo(peer, Welcome{kProtocolVersion, terms_.name, agreement_.guestName, terms_.court,
                             terms_.swingDelay, terms_.firstServer, hello->stamp, clockMs()});
    }
}

bool Session::hostReceives(ENetPeer *peer, const Message &message) {
    if (established_) {
        Q_EMIT received(message);
        return true;
    }
    if (const auto *ready = std::get_if<Ready>(&message); ready && welcomed_) {
        agreement_.roundTripMs = int(std::max<std::int64_t>(0, std::int64_t(clockMs()) - ready->echo));
        established_ = true;
        // Told before the window hears of it: from here on the host cannot give up the game unheard.
        sendTo(peer, Start{});
        Q_EMIT established();
    }
    return true;
}

bool Session::callAgain() {
    enet_peer_reset(partner_);
    ENetAddress to{};
    to.host = calleeHost_;
    to.port = calleePort_;
    partner_ = enet_host_connect(host_, &to, kChannelCount, 0);
    connectedAtMs_ = -1;
    if (partner_ == nullptr) return fail(Trouble::NoHost);
    enet_host_flush(host_);
    return true;
}

bool Session::guestReceives(const Message &message) {
    if (established_) {
        Q_EMIT received(message);
        return true;
    }
    if (const auto *refusal = std::get_if<Refusal>(&message)) {
        switch (refusal->reason) {
            case RefusalReason::WrongCode:
                return fail(Trouble::WrongCode);
            case RefusalReason::OtherVersion:
                return fail(Trouble::OtherVersion);
            case RefusalReason::AlreadyGuest:
                return fail(Trouble::AlreadyGuest);
        }
    }
    if (const auto *welcome = std::get_if<Welcome>(&message); welcome && !welcomed_) {
        agreement_ = Agreement{Role::Guest,
                               welcome->hostName,
                               welcome->guestName,
                               welcome->court,
                               welcome->swingDelay,
                               welcome->firstServer,
                               int(std::max<std::int64_t>(0, std::int64_t(clockMs()) - welcome->echo))};
        welcomed_ = true;
        sendTo(partner_, Ready{welcome->stamp});
        return true;
    }
    // The match begins only once the host has taken this guest: a host that gives up before is told as such.
    if (std::holds_alternative<Start>(message) && welcomed_) {
        established_ = true;
        Q_EMIT established();
    }
    return true;
}

}  // namespace net
