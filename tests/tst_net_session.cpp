// The connection over real ENet on the loopback address: the handshake agrees on the terms, each refusal
// reaches the guest as its own trouble, a host that is not there or falls silent is noticed, and a flood at
// the port leaves the session working.

#include "net/beacon.h"
#include "net/session.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <enet/enet.h>

#include <random>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

net::HostTerms terms() {
    return {"\xD5\xEE\xE7\xFF\xE8\xED", net::Court::Sand, 7, 1};
}

struct Pair {
    std::unique_ptr<net::Session> host, guest;
};

std::unique_ptr<net::Session> openHost(std::uint16_t code = 4271) {
    QString error;
    auto host = net::Session::host(0, code, terms(), &error);
    if (!host) qWarning() << error;
    return host;
}

// A free UDP port on the loopback address, for a beacon of a test's own.
std::uint16_t freePort() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

}  // namespace

class TestNetSession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<net::Trouble>(); }
    void handshakeAgreesOnTheTerms();
    void refusals_data();
    void refusals();
    void secondGuestIsRefused();
    void messagesTravelBothWays();
    void partnerThatLeavesIsLost_data();
    void partnerThatLeavesIsLost();
    void silentPartnerIsLost();
    void floodLeavesTheSessionWorking();
    void beaconFindsTheHost();
};

void TestNetSession::handshakeAgreesOnTheTerms() {
    auto host = openHost();
    QVERIFY(host);
    QVERIFY(host->port() != 0);
    QString error;
    auto guest = net::Session::join(kLoopback, host->port(), 4271, "Guest\r\nname", &error);
    QVERIFY2(guest, qPrintable(error));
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
    QTest::addColumn<net::Trouble>("trouble");
    QTest::newRow("wrong code") << 1234 << int(net::kProtocolVersion) << true << net::Trouble::WrongCode;
    QTest::newRow("other version") << 4271 << int(net::kProtocolVersion) + 1 << true
                                   << net::Trouble::OtherVersion;
    QTest::newRow("no host") << 4271 << int(net::kProtocolVersion) << false << net::Trouble::NoHost;
}

void TestNetSession::refusals() {
    QFETCH(int, code);
    QFETCH(int, version);
    QFETCH(bool, hostThere);
    QFETCH(net::Trouble, trouble);
    auto host = openHost();
    QVERIFY(host);
    const std::uint16_t port = host->port();
    if (!hostThere) host.reset();
    QString error;
    auto guest = net::Session::join(kLoopback, port, std::uint16_t(code), "Guest", &error,
                                    {800, std::uint16_t(version)});
    QVERIFY(guest);
    QSignalSpy failed(guest.get(), &net::Session::failed);
    QSignalSpy established(guest.get(), &net::Session::established);
    QVERIFY(failed.wait(3000));
    QCOMPARE(failed.first().first().value<net::Trouble>(), trouble);
    QCOMPARE(established.size(), 0);
    if (host) {
        // The host goes on waiting, and the right guest still gets in.
        QVERIFY(!host->isEstablished());
        auto right = net::Session::join(kLoopback, port, 4271, "Guest", &error);
        QSignalSpy ok(right.get(), &net::Session::established);
        QVERIFY(ok.wait(3000));
    }
}

void TestNetSession::secondGuestIsRefused() {
    auto host = openHost();
    QString error;
    auto first = net::Session::join(kLoopback, host->port(), 4271, "One", &error);
    QSignalSpy firstIn(first.get(), &net::Session::established);
    QVERIFY(firstIn.wait(3000));
    auto second = net::Session::join(kLoopback, host->port(), 4271, "Two", &error);
    QSignalSpy refused(second.get(), &net::Session::failed);
    QVERIFY(refused.wait(3000));
    QCOMPARE(refused.first().first().value<net::Trouble>(), net::Trouble::AlreadyGuest);
    QCOMPARE(host->agreement().guestName, QByteArray("One"));
}

void TestNetSession::messagesTravelBothWays() {
    auto host = openHost();
    QString error;
    auto guest = net::Session::join(kLoopback, host->port(), 4271, "Guest", &error);
    QSignalSpy hostGot(host.get(), &net::Session::received);
    QSignalSpy guestGot(guest.get(), &net::Session::received);
    QSignalSpy in(host.get(), &net::Session::established);
    QVERIFY(in.wait(3000));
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
    QString error;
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
    QString error;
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
                    const QByteArray w = net::encode(
                        net::Welcome{net::kProtocolVersion, "Mute", "Guest", net::Court::Grass, 2, 0, 1, 1});
                    enet_peer_send(
                        e.peer, 0,
                        enet_packet_create(w.constData(), std::size_t(w.size()), ENET_PACKET_FLAG_RELIABLE));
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
    QString error;
    auto guest = net::Session::join(kLoopback, host->port(), 4271, "Guest", &error);
    QSignalSpy in(host.get(), &net::Session::established);
    QVERIFY(in.wait(3000));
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
    net::BeaconSender sender(27415, "\xD5\xEE\xE7\xFF\xE8\xED", {kLoopback}, port);
    QVERIFY(changed.wait(3000));
    QCOMPARE(listener.hosts().size(), 1);
    const net::FoundHost &found = listener.hosts().first();
    QCOMPARE(found.address, kLoopback);
    QCOMPARE(found.port, 27415);
    QCOMPARE(found.name, QByteArray("\xD5\xEE\xE7\xFF\xE8\xED"));
    QCOMPARE(found.version, net::kProtocolVersion);
}

QTEST_GUILESS_MAIN(TestNetSession)
#include "tst_net_session.moc"
