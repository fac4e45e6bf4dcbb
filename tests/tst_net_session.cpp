// The connection over real ENet on the loopback address: the handshake agrees on the terms, each refusal
// reaches the guest as its own trouble, a host that is not there, falls silent or gives up is noticed, a
// flood at the port leaves the session working, strangers at the port keep no guest out, and the beacon's
// list shows readable hosts that no fake pushes off.

#include "net/beacon.h"
#include "net/session.h"
#include "tests/netpair.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <enet/enet.h>

#include <random>
#include <vector>

namespace {

// Runs real sessions, host and guest in one process, and watches their signals through spies.
// Hosts take a port the system picks and guests join at the port the host reports, so no fixed
// port has to be free. The waiting calls run the event loop, so a spy must exist before the wait
// during which its signal may come, and wait() succeeds only for a signal that arrives after it is
// called. One test puts a bare ENet host in the session's place, one adds raw datagrams from a
// third socket, and the last uses the beacon classes without a session.
const QString kLoopback = QStringLiteral("127.0.0.1");

// The handshake test expects these same values in the agreement of both sides.
net::HostTerms terms() {
    return {"\xD5\xEE\xE7\xFF\xE8\xED", net::Court::Sand, 7, 1};
}

struct Pair {
    std::unique_ptr<net::Session> host, guest;
};

std::unique_ptr<net::Session> openHost(std::uint16_t code = 4271) {
    net::OpenError error = net::OpenError::None;
    auto host = net::Session::host(0, code, terms(), &error);
    if (!host) qWarning() << int(error);
    return host;
}

// A free UDP port on the loopback address, for a beacon of a test's own.
std::uint16_t freePort() {
    QUdpSocket s;
    // Port 0 asks the system for a free one. The socket closes on return, which leaves the number
    // for the listener to bind.
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

std::unique_ptr<net::Session> joinAt(std::uint16_t port, std::uint16_t code, const QByteArray &name,
                                     const net::JoinOptions &options = {}) {
    net::OpenError error = net::OpenError::None;
    auto guest = net::Session::join(kLoopback, port, code, name, &error, options);
    if (!guest) qWarning() << int(error);
    return guest;
}

// Both sides of a handshake are done: the host first, then the guest on the host's word.
bool bothIn(net::Session &host, net::Session &guest, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!(host.isEstablished() && guest.isEstablished()) && clock.elapsed() < ms) QTest::qWait(5);
    return host.isEstablished() && guest.isEstablished();
}

// A connection request as ENet writes one, sent from a socket that never acknowledges the answer, as one
// with a forged sender does not.
QByteArray forgedRequest(std::uint32_t connectID) {
    const ENetProtocolHeader header{
        ENET_HOST_TO_NET_16(unsigned(ENET_PROTOCOL_MAXIMUM_PEER_ID) | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME),
        ENET_HOST_TO_NET_16(1)};
    ENetProtocolConnect c{};
    c.header.command =
        enet_uint8(unsigned(ENET_PROTOCOL_COMMAND_CONNECT) | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    c.header.channelID = 0xFF;
    c.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
    c.incomingSessionID = 0xFF;
    c.outgoingSessionID = 0xFF;
    c.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
    c.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
    c.channelCount = ENET_HOST_TO_NET_32(2);
    c.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
    c.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
    c.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
    c.connectID = connectID;
    QByteArray bytes(reinterpret_cast<const char *>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char *>(&c), sizeof c);
    return bytes;
}

// Callers at a host's port that are not its guest, kept coming while the fixture lives: bare ENet
// connections that say nothing and call again once sent away, forged connection requests, and games with
// a wrong code that try again once refused.
class Strangers {
  public:
    Strangers(std::uint16_t port, int silent, int forgedPerTick, int wrongCodes)
        : port_(port), forgedPerTick_(forgedPerTick) {
        for (int i = 0; i < silent; ++i) {
            ENetHost *h = enet_host_create(nullptr, 1, 2, 0, 0);
            if (h == nullptr) continue;
            silent_.push_back({h, nullptr});
        }
        wrong_.resize(std::size_t(wrongCodes));
        forged_.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(10);
        tick();
    }
    ~Strangers() {
        for (const Silent &s : silent_) enet_host_destroy(s.host);
    }
    // The host's answers to the forged requests, never acknowledged.
    int answersUnheard = 0;

  private:
    struct Silent {
        ENetHost *host;
        ENetPeer *peer;
    };
    struct Wrong {
        std::unique_ptr<net::Session> session;
        bool refused = false;
    };
    void tick() {
        ENetAddress to{};
        enet_address_set_host(&to, "127.0.0.1");
        to.port = port_;
        for (Silent &s : silent_) {
            ENetEvent e;
            while (enet_host_service(s.host, &e, 0) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) s.peer = nullptr;
            }
            if (s.peer == nullptr) s.peer = enet_host_connect(s.host, &to, 2, 0);
            enet_host_flush(s.host);
        }
        for (int i = 0; i < forgedPerTick_; ++i)
            forged_.writeDatagram(forgedRequest(++connectID_), QHostAddress::LocalHost, port_);
        while (forged_.hasPendingDatagrams()) {
            forged_.receiveDatagram(2048);
            ++answersUnheard;
        }
        for (Wrong &w : wrong_) {
            if (w.session && !w.refused) continue;
            w.refused = false;
            // The refused session may not go inside its own signal; it goes here, a tick later.
            w.session = joinAt(port_, 1, "Stranger", {2000, net::kProtocolVersion});
            if (w.session)
                QObject::connect(w.session.get(), &net::Session::failed, [&w] { w.refused = true; });
        }
    }
    std::uint16_t port_;
    int forgedPerTick_;
    std::uint32_t connectID_ = 0;
    std::vector<Silent> silent_;
    std::vector<Wrong> wrong_;
    QUdpSocket forged_;
    QTimer timer_;
};

// A listener on a port of its own; another program may take a free port first, so a few are tried.
std::unique_ptr<net::BeaconListener> listenerOnFreePort(std::uint16_t *port) {
    for (int i = 0; i < 5; ++i) {
        *port = freePort();
        auto listener = std::make_unique<net::BeaconListener>(*port);
        if (listener->isListening()) return listener;
    }
    return nullptr;
}

QByteArray beaconBytes(std::uint16_t gamePort, const QByteArray &name) {
    return net::encodeBeacon({net::kProtocolVersion, gamePort, name});
}

const net::FoundHost *listed(const net::BeaconListener &listener, const QString &address,
                             std::uint16_t port) {
    for (const net::FoundHost &h : listener.hosts())
        if (h.address == address && h.port == port) return &h;
    return nullptr;
}

}  // namespace

class TestNetSession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<net::Trouble>(); }
    void handshakeAgreesOnTheTerms();
    void refusals_data();
    void refusals();
    void guestGetsInPastStrangers_data();
    void guestGetsInPastStrangers();
    void hostThatGivesUpIsToldSo();
    void messagesTravelBothWays();
    void partnerThatLeavesIsLost_data();
    void partnerThatLeavesIsLost();
    void silentPartnerIsLost();
    void floodLeavesTheSessionWorking();
    void beaconFindsTheHost();
    void beaconListShowsReadableNames_data();
    void beaconListShowsReadableNames();
    void beaconFakesPushNoHostOff_data();
    void beaconFakesPushNoHostOff();
};

void TestNetSession::handshakeAgreesOnTheTerms() {
    auto host = openHost();
    QVERIFY(host);
    QVERIFY(host->port() != 0);
    net::OpenError error = net::OpenError::None;
    auto guest = net::Session::join(kLoopback, host->port(), 4271, "Guest\r\nname", &error);
    QVERIFY2(guest, qPrintable(QString::number(int(error))));
    QSignalSpy hostReady(host.get(), &net::Session::established);
    QSignalSpy guestReady(guest.get(), &net::Session::established);
    QVERIFY(guestReady.wait(3000));
    QTRY_COMPARE_WITH_TIMEOUT(hostReady.size(), 1, 3000);
    for (const net::Session *s : {host.get(), guest.get()}) {
        const net::Agreement &a = s->agreement();
        QCOMPARE(a.hostName, terms().name);
        QCOMPARE(a.guestName, QByteArray("Guest  name"));
        QCOMPARE(a.court, net::Court::Sand);
        QCOMPARE(a.swingDelay, 7);
        QCOMPARE(a.firstServer, 1);
        QVERIFY(a.roundTripMs >= 0 && a.roundTripMs < 1000);
    }
    QCOMPARE(host->agreement().role, net::Role::Host);
    QCOMPARE(guest->agreement().role, net::Role::Guest);
}

void TestNetSession::refusals_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("hostThere");
    QTest::addColumn<bool>("seatTaken");
    QTest::addColumn<net::Trouble>("trouble");
    const int v = net::kProtocolVersion;
    QTest::newRow("wrong code") << 1234 << v << true << false << net::Trouble::WrongCode;
    QTest::newRow("other version") << 4271 << v + 1 << true << false << net::Trouble::OtherVersion;
    QTest::newRow("no host") << 4271 << v << false << false << net::Trouble::NoHost;
    QTest::newRow("second guest") << 4271 << v << true << true << net::Trouble::AlreadyGuest;
    QTest::newRow("second guest, wrong code") << 1234 << v << true << true << net::Trouble::AlreadyGuest;
}

void TestNetSession::refusals() {
    QFETCH(int, code);
    QFETCH(int, version);
    QFETCH(bool, hostThere);
    QFETCH(bool, seatTaken);
    QFETCH(net::Trouble, trouble);
    auto host = openHost();
    QVERIFY(host);
    const std::uint16_t port = host->port();
    if (!hostThere) host.reset();
    std::unique_ptr<net::Session> first;
    if (seatTaken) {
        first = joinAt(port, 4271, "One");
        QVERIFY(bothIn(*host, *first));
    }
    // Callers in a row, each told at once: sooner than a caller that says nothing is sent away, and sooner
    // than its own patience for a host that is not there.
    for (int i = 0; i < (hostThere ? 3 : 1); ++i) {
        auto guest =
            joinAt(port, std::uint16_t(code), "Guest", {net::kCallerLimitMs, std::uint16_t(version)});
        QVERIFY(guest);
        QSignalSpy failed(guest.get(), &net::Session::failed);
        QSignalSpy established(guest.get(), &net::Session::established);
        QVERIFY(failed.wait(3000));
        QCOMPARE(failed.first().first().value<net::Trouble>(), trouble);
        QCOMPARE(established.size(), 0);
    }
    if (seatTaken) {
        QVERIFY(host->isEstablished() && first->isEstablished());
        QCOMPARE(host->agreement().guestName, QByteArray("One"));
    } else if (host) {
        // The host goes on waiting, and the right guest still gets in.
        QVERIFY(!host->isEstablished());
        auto right = joinAt(port, 4271, "Guest");
        QVERIFY(bothIn(*host, *right));
    }
}

void TestNetSession::guestGetsInPastStrangers_data() {
    QTest::addColumn<int>("silent");
    QTest::addColumn<int>("forgedPerTick");
    QTest::addColumn<int>("wrongCodes");
    // More of each than ENet's table at the host has places.
    QTest::newRow("callers that say nothing") << 12 << 0 << 0;
    QTest::newRow("forged connection requests") << 0 << 4 << 0;
    QTest::newRow("wrong codes") << 0 << 0 << 10;
    QTest::newRow("all at once") << 6 << 2 << 4;
}

void TestNetSession::guestGetsInPastStrangers() {
    QFETCH(int, silent);
    QFETCH(int, forgedPerTick);
    QFETCH(int, wrongCodes);
    auto host = openHost();
    QVERIFY(host);
    Strangers strangers(host->port(), silent, forgedPerTick, wrongCodes);
    QTest::qWait(300);  // long enough for them to fill every place
    if (forgedPerTick > 0) QVERIFY(strangers.answersUnheard > 0);
    auto guest = joinAt(host->port(), 4271, "Guest");
    QSignalSpy failed(guest.get(), &net::Session::failed);
    QVERIFY(bothIn(*host, *guest, net::kJoinTimeoutMs + 1000));
    QCOMPARE(failed.size(), 0);
    QCOMPARE(host->agreement().guestName, QByteArray("Guest"));
    // Once the seat is taken, the strangers are turned away and the match is left alone.
    QTest::qWait(300);
    QVERIFY(host->isEstablished() && guest->isEstablished());
    QCOMPARE(failed.size(), 0);
}

// A host that gives up its game after it answered the guest, before the guest's last word of the handshake
// reached it: the guest is told so, and never starts a match.
void TestNetSession::hostThatGivesUpIsToldSo() {
    auto host = openHost();
    QVERIFY(host);
    netpair::Relay relay(host->port());
    relay.keepGuestAfter(terms().name);  // the host's name travels in its Welcome
    auto guest = joinAt(relay.port(), 4271, "Guest");
    QSignalSpy failed(guest.get(), &net::Session::failed);
    QSignalSpy established(guest.get(), &net::Session::established);
    QTRY_VERIFY_WITH_TIMEOUT(relay.keptFromGuest() > 0, 3000);
    QVERIFY(!host->isEstablished());
    host.reset();
    QVERIFY(failed.wait(3000));
    QCOMPARE(failed.first().first().value<net::Trouble>(), net::Trouble::HostCancelled);
    QCOMPARE(established.size(), 0);
}

void TestNetSession::messagesTravelBothWays() {
    auto host = openHost();
    auto guest = joinAt(host->port(), 4271, "Guest");
    QSignalSpy hostGot(host.get(), &net::Session::received);
    QSignalSpy guestGot(guest.get(), &net::Session::received);
    QVERIFY(bothIn(*host, *guest));
    net::Inputs inputs;
    inputs.startTick = 3;
    inputs.keys = {net::PlayerKeys()};
    guest->send(inputs);
    guest->send(net::Pause{40});
    host->send(net::Checksum{30, 99});
    QTRY_COMPARE_WITH_TIMEOUT(hostGot.size(), 2, 3000);
    QTRY_COMPARE_WITH_TIMEOUT(guestGot.size(), 1, 3000);
    QVERIFY(guestGot.first().first().value<net::Message>() == net::Message(net::Checksum{30, 99}));
    QList<net::Message> got;
    for (const auto &args : hostGot) got << args.first().value<net::Message>();
    QVERIFY(got.contains(net::Message(inputs)));
    QVERIFY(got.contains(net::Message(net::Pause{40})));
}

void TestNetSession::partnerThatLeavesIsLost_data() {
    QTest::addColumn<bool>("onPurpose");  // the guest leaves as a match does, rather than just going
    QTest::newRow("its session gone") << false;
    QTest::newRow("left on purpose") << true;
}

void TestNetSession::partnerThatLeavesIsLost() {
    QFETCH(bool, onPurpose);
    auto host = openHost();
    net::OpenError error = net::OpenError::None;
    auto guest = net::Session::join(kLoopback, host->port(), 4271, "Guest", &error);
    QSignalSpy in(host.get(), &net::Session::established);
    QVERIFY(in.wait(3000));
    QSignalSpy lost(host.get(), &net::Session::failed);
    if (onPurpose) {
        QSignalSpy own(guest.get(), &net::Session::failed);
        guest->leave(net::kLeaveWaitMs);
        QVERIFY(own.isEmpty());
    }
    guest.reset();
    QVERIFY(lost.wait(5000));
    QCOMPARE(lost.first().first().value<net::Trouble>(), onPurpose ? net::Trouble::Left : net::Trouble::Lost);
}

// A host made of bare ENet that answers the handshake and then says nothing more, not even ENet's own
// acknowledgements: the guest hears silence and gives the partner up after the silence limit.
void TestNetSession::silentPartnerIsLost() {
    ENetAddress address{ENET_HOST_ANY, 0};
    ENetHost *mute = enet_host_create(&address, 1, 2, 0, 0);
    QVERIFY(mute);
    ENetAddress bound{};
    enet_socket_get_address(mute->socket, &bound);
    net::OpenError error = net::OpenError::None;
    auto guest = net::Session::join(kLoopback, bound.port, 1, "Guest", &error);
    QSignalSpy in(guest.get(), &net::Session::established);
    QSignalSpy lost(guest.get(), &net::Session::failed);
    bool welcomed = false;
    QElapsedTimer clock;
    clock.start();
    while (!welcomed && clock.elapsed() < 3000) {
        ENetEvent e;
        while (enet_host_service(mute, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto m = net::decode(e.packet->data, e.packet->dataLength);
                enet_packet_destroy(e.packet);
                if (m && std::holds_alternative<net::Hello>(*m)) {
                    for (const net::Message &say :
                         {net::Message(net::Welcome{net::kProtocolVersion, "Mute", "Guest", net::Court::Grass,
                                                    2, 0, 1, 1}),
                          net::Message(net::Start{})}) {
                        const QByteArray w = net::encode(say);
                        enet_peer_send(e.peer, 0,
                                       enet_packet_create(w.constData(), std::size_t(w.size()),
                                                          ENET_PACKET_FLAG_RELIABLE));
                    }
                    enet_host_flush(mute);
                    welcomed = true;
                }
            }
        }
        QTest::qWait(5);
    }
    QVERIFY(welcomed);
    QTRY_COMPARE_WITH_TIMEOUT(in.size(), 1, 2000);
    clock.restart();
    QVERIFY(lost.wait(net::kSilenceLimitMs + 3000));
    QCOMPARE(lost.first().first().value<net::Trouble>(), net::Trouble::Lost);
    QVERIFY(clock.elapsed() >= net::kSilenceLimitMs - 500);
    enet_host_destroy(mute);
}

void TestNetSession::floodLeavesTheSessionWorking() {
    auto host = openHost();
    auto guest = joinAt(host->port(), 4271, "Guest");
    QVERIFY(bothIn(*host, *guest));
    QSignalSpy hostGot(host.get(), &net::Session::received);
    QSignalSpy failed(host.get(), &net::Session::failed);
    // Garbage of every size, and packets that look like ENet's, from a stranger at the host's port.
    QUdpSocket stranger;
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 500; ++i) {
            QByteArray junk(int(rng() % 1400), '\0');
            for (char &c : junk) c = char(rng());
            stranger.writeDatagram(junk, QHostAddress::LocalHost, host->port());
        }
        QTest::qWait(5);
    }
    guest->send(net::Pause{7});
    QTRY_VERIFY_WITH_TIMEOUT(!hostGot.isEmpty(), 3000);
    QVERIFY(hostGot.first().first().value<net::Message>() == net::Message(net::Pause{7}));
    QVERIFY(host->isEstablished());
    QCOMPARE(failed.size(), 0);
}

void TestNetSession::beaconFindsTheHost() {
    const std::uint16_t port = freePort();
    net::BeaconListener listener(port);
    QVERIFY(listener.isListening());
    QSignalSpy changed(&listener, &net::BeaconListener::hostsChanged);
    // Junk at the beacon's port is not a host.
    QUdpSocket stranger;
    stranger.writeDatagram("ZNTB\x01", QHostAddress::LocalHost, port);
    // Started after the junk is sent. The port 27415 is only announced, nothing listens there; the
    // last argument is where the beacons go.
    net::BeaconSender sender(27415, "\xD5\xEE\xE7\xFF\xE8\xED", {kLoopback}, port);
    QVERIFY(changed.wait(3000));
    QCOMPARE(listener.hosts().size(), 1);
    const net::FoundHost &found = listener.hosts().first();
    QCOMPARE(found.address, kLoopback);
    // The port is the one named inside the beacon, not the one the datagram was sent from.
    QCOMPARE(found.port, 27415);
    QCOMPARE(found.name, QByteArray("\xD5\xEE\xE7\xFF\xE8\xED"));
    QCOMPARE(found.version, net::kProtocolVersion);
}

void TestNetSession::beaconListShowsReadableNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a name") << QByteArray("\xD5\xEE\xE7\xFF\xE8\xED") << true;
    QTest::newRow("markup, as text") << QByteArray("<b>Host</b>") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("spaces") << QByteArray("   ") << false;
    QTest::newRow("no-break spaces") << QByteArray("\xA0\xA0") << false;
    QTest::newRow("a byte the code page lacks") << QByteArray("Ho\x98st") << false;
    QTest::newRow("an invisible soft hyphen") << QByteArray("Ho\xADst") << false;
}

void TestNetSession::beaconListShowsReadableNames() {
    QFETCH(QByteArray, name);
    QFETCH(bool, shown);
    std::uint16_t port = 0;
    const auto listening = listenerOnFreePort(&port);
    QVERIFY(listening);
    const net::BeaconListener &listener = *listening;
    QUdpSocket sender;
    sender.writeDatagram(beaconBytes(27415, name), QHostAddress::LocalHost, port);
    // A host heard after it, so that by the time it is listed the first beacon was read too.
    sender.writeDatagram(beaconBytes(27416, "Next"), QHostAddress::LocalHost, port);
    QTRY_VERIFY_WITH_TIMEOUT(listed(listener, kLoopback, 27416), 3000);
    const net::FoundHost *found = listed(listener, kLoopback, 27415);
    QCOMPARE(found != nullptr, shown);
    if (found) QCOMPARE(found->name, name);
}

void TestNetSession::beaconFakesPushNoHostOff_data() {
    QTest::addColumn<int>("senders");
    QTest::addColumn<int>("gamesEach");
    QTest::newRow("fakes from many addresses") << 3 * net::kMaxFoundHosts << 1;
    QTest::newRow("many games from one address") << 1 << 4 * net::kMaxHostsPerSender;
    QTest::newRow("many games from many addresses") << net::kMaxFoundHosts << net::kMaxHostsPerSender + 2;
}

void TestNetSession::beaconFakesPushNoHostOff() {
    QFETCH(int, senders);
    QFETCH(int, gamesEach);
    std::uint16_t port = 0;
    const auto listening = listenerOnFreePort(&port);
    QVERIFY(listening);
    const net::BeaconListener &listener = *listening;
    // The real host, announcing from 127.0.0.1; the fakes from other loopback addresses.
    QUdpSocket real;
    const auto announce = [&] {
        real.writeDatagram(beaconBytes(27415, "Real"), QHostAddress::LocalHost, port);
    };
    announce();
    announce();
    QTRY_VERIFY_WITH_TIMEOUT(listed(listener, kLoopback, 27415), 3000);
    std::vector<std::unique_ptr<QUdpSocket>> fakes;
    for (int i = 0; i < senders; ++i) {
        auto s = std::make_unique<QUdpSocket>();
        if (!s->bind(QHostAddress(QStringLiteral("127.0.1.%1").arg(i + 1)), 0))
            QSKIP("this machine does not give the loopback network's other addresses");
        fakes.push_back(std::move(s));
    }
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; clock.elapsed() < 1500; ++round) {
        if (round % 5 == 0) announce();
        for (const auto &f : fakes)
            for (int g = 0; g < gamesEach; ++g)
                f->writeDatagram(beaconBytes(std::uint16_t(30000 + g), "Fake"), QHostAddress::LocalHost,
                                 port);
        QTest::qWait(50);
        QVERIFY2(listed(listener, kLoopback, 27415), qPrintable(QStringLiteral("round %1").arg(round)));
        QVERIFY(listener.hosts().size() <= net::kMaxFoundHosts);
        QHash<QString, int> perSender;
        for (const net::FoundHost &h : listener.hosts())
            QVERIFY(++perSender[h.address] <= net::kMaxHostsPerSender);
    }
    // The fakes took what room there was.
    QCOMPARE(listener.hosts().size(),
             qMin(net::kMaxFoundHosts, 1 + senders * qMin(gamesEach, net::kMaxHostsPerSender)));
}

// Gives the sockets an event loop without widgets, so the test needs no display.
QTEST_GUILESS_MAIN(TestNetSession)
#include "tst_net_session.moc"
