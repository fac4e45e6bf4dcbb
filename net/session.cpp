#include "net/session.h"

#include "platform/core/timer.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdlib>

namespace net {

namespace {

enum Channel : enet_uint8 { kReliable = 0, kInputs = 1, kChannels = 2 };

// One guest, and one place more, so that a second guest hears why it is turned away.
constexpr std::size_t kPeers = 2;
// The largest message is a Welcome with two names at their limit; nothing larger is put together, and ENet
// keeps no more than this of unfinished packets, whatever a flood sends.
constexpr std::size_t kMaxPacket = 2 * kMaxNameBytes + 64;
constexpr std::size_t kMaxWaitingData = 4 * kMaxPacket;
// Packets handled in one poll: a flood is left to the socket's buffer, whose overflow the kernel drops.
constexpr int kEventsPerPoll = 64;
// The word a disconnect carries when a side leaves the match on purpose: it tells the partner so even where
// the disconnect arrives together with the End before it, which ENet then drops.
constexpr enet_uint32 kLeaving = 0x4c656176;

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

}  // namespace

QString troubleText(Trouble trouble) {
    switch (trouble) {
        case Trouble::WrongCode:
            return QStringLiteral("Неверный код игры.");
        case Trouble::OtherVersion:
            return QStringLiteral("У другого игрока другая версия игры.");
        case Trouble::AlreadyGuest:
            return QStringLiteral("К этой игре уже подключился другой игрок.");
        case Trouble::NoHost:
            return QStringLiteral("По этому адресу игра не отвечает.");
        case Trouble::Lost:
            return QStringLiteral("Соединение потеряно");
        case Trouble::Left:
            return QStringLiteral("Второй игрок вышел из игры.");
    }
    return {};
}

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
    if (partner_ != nullptr && !over_) {
        // A last word, so the partner learns at once rather than after the silence.
        enet_peer_disconnect_now(partner_, 0);
    }
    enet_host_destroy(host_);
}

std::unique_ptr<Session> Session::host(std::uint16_t port, std::uint16_t code, const HostTerms &terms,
                                       QString *error) {
    ENetHost *h = nullptr;
    if (startEnet()) {
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = port;
        h = enet_host_create(&address, kPeers, kChannels, 0, 0);
    }
    if (h == nullptr) {
        if (error) *error = QStringLiteral("Не удалось открыть порт %1: он занят или недоступен.").arg(port);
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session(Role::Host, h));
    s->code_ = code;
    s->terms_ = terms;
    s->terms_.name = plainName(terms.name);
    return s;
}

std::unique_ptr<Session> Session::join(const QString &address, std::uint16_t port, std::uint16_t code,
                                       const QByteArray &guestName, QString *error,
                                       const JoinOptions &options) {
    ENetAddress to{};
    to.port = port;
    const QByteArray name = address.trimmed().toLatin1();
    if (!startEnet() || name.isEmpty() || enet_address_set_host(&to, name.constData()) != 0) {
        if (error) *error = QStringLiteral("Неверный адрес: %1").arg(address);
        return nullptr;
    }
    ENetHost *h = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (h == nullptr) {
        if (error) *error = QStringLiteral("Не удалось открыть сетевое соединение.");
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session(Role::Guest, h));
    s->code_ = code;
    s->guestName_ = plainName(guestName);
    s->version_ = options.version;
    s->timeoutMs_ = options.timeoutMs;
    s->partner_ = enet_host_connect(h, &to, kChannels, 0);
    if (s->partner_ == nullptr) {
        if (error) *error = QStringLiteral("Не удалось открыть сетевое соединение.");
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
    if (enet_peer_send(peer, input ? kInputs : kReliable, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

void Session::refuse(ENetPeer *peer, RefusalReason reason) {
    sendTo(peer, Refusal{reason, kProtocolVersion});
    enet_peer_disconnect_later(peer, 0);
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
        const int got = enet_host_service(host_, &event, 0);
        if (got <= 0) break;
        const bool goOn = handle(event);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (!alive || !goOn || over_) return;
    }
    const qint64 now = clock_.elapsed();
    if (established_) {
        if (ENET_TIME_DIFFERENCE(host_->serviceTime, partner_->lastReceiveTime) >=
            enet_uint32(kSilenceLimitMs))
            fail(Trouble::Lost);
    } else if (role_ == Role::Guest) {
        if (now - waitingSince_ >= timeoutMs_) fail(Trouble::NoHost);
    } else if (partner_ != nullptr && now - waitingSince_ >= kJoinTimeoutMs) {
        // A guest that connected and never finished its handshake does not keep the place.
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
                enet_peer_timeout(peer, 0, kSilenceLimitMs, kSilenceLimitMs);
                enet_peer_ping_interval(peer, 250);
                sendTo(peer, Hello{version_, code_, guestName_, clockMs()});
                return true;
            }
            if (partner_ != nullptr) {
                refuse(peer, RefusalReason::AlreadyGuest);
                return true;
            }
            partner_ = peer;
            welcomed_ = false;
            waitingSince_ = clock_.elapsed();
            enet_peer_timeout(peer, 0, kSilenceLimitMs, kSilenceLimitMs);
            enet_peer_ping_interval(peer, 250);
            return true;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (peer != partner_) return true;
            if (established_) return fail(event.data == kLeaving ? Trouble::Left : Trouble::Lost);
            if (role_ == Role::Guest) return fail(Trouble::NoHost);
            partner_ = nullptr;  // the candidate left: wait for the next
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            if (peer != partner_) return true;
            const std::optional<Message> message = decodePacket(event.packet);
            if (!message) return true;
            return role_ == Role::Host ? hostReceives(peer, *message) : guestReceives(*message);
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return true;
}

bool Session::hostReceives(ENetPeer *peer, const Message &message) {
    if (established_) {
        Q_EMIT received(message);
        return true;
    }
    if (const auto *hello = std::get_if<Hello>(&message); hello && !welcomed_) {
        if (hello->version != kProtocolVersion) {
            refuse(peer, RefusalReason::OtherVersion);
            partner_ = nullptr;
        } else if (hello->code != code_) {
            refuse(peer, RefusalReason::WrongCode);
            partner_ = nullptr;
        } else {
            agreement_ = Agreement{Role::Host,
                                   terms_.name,
                                   plainName(hello->name),
                                   terms_.court,
                                   terms_.swingDelay,
                                   terms_.firstServer,
                                   0};
            sendTo(peer, Welcome{kProtocolVersion, terms_.name, agreement_.guestName, terms_.court,
                                 terms_.swingDelay, terms_.firstServer, hello->stamp, clockMs()});
            welcomed_ = true;
        }
        return true;
    }
    if (const auto *ready = std::get_if<Ready>(&message); ready && welcomed_) {
        agreement_.roundTripMs = int(std::max<std::int64_t>(0, std::int64_t(clockMs()) - ready->echo));
        established_ = true;
        Q_EMIT established();
    }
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
    if (const auto *welcome = std::get_if<Welcome>(&message)) {
        agreement_ = Agreement{Role::Guest,
                               welcome->hostName,
                               welcome->guestName,
                               welcome->court,
                               welcome->swingDelay,
                               welcome->firstServer,
                               int(std::max<std::int64_t>(0, std::int64_t(clockMs()) - welcome->echo))};
        established_ = true;
        sendTo(partner_, Ready{welcome->stamp});
        Q_EMIT established();
    }
    return true;
}

}  // namespace net
