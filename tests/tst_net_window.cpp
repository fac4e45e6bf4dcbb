// The window «Сетевая игра»: a host and a guest made by two windows find each other and agree, the guest
// finds the host in the beacon's list, a refusal or a missing host gives its box and closes the window, and
// «Отмена» closes it and the port with it.

#include "app/netgamewindow.h"
#include "tests/fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUdpSocket>

namespace {

std::uint16_t freePort() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// A join waits long enough for a handshake on a loaded machine; only a host that is not there is waited for
// briefly, so that its row is quick.
NetGameSetup setup(const char *name, int joinTimeoutMs = 5000) {
    NetGameSetup s;
    s.name = name;
    s.court = net::Court::Sand;
    s.swingDelay = 4;
    s.port = 0;  // any free port: tests run side by side
    s.beaconPort = freePort();
    s.joinTimeoutMs = joinTimeoutMs;
    return s;
}

}  // namespace

class TestNetWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { qputenv("ZINTRA_BEACON_TARGETS", "127.0.0.1"); }
    void hostAndGuestAgree();
    void guestFindsTheHostOnTheList();
    void troubleGivesItsBoxAndCloses_data();
    void troubleGivesItsBoxAndCloses();
    void cancelClosesThePort();
};

void TestNetWindow::hostAndGuestAgree() {
    NetGameWindow host(setup("Host"));
    NetGameWindow guest(setup("Guest"));
    host.show();
    guest.show();
    QSignalSpy hostIn(&host, &NetGameWindow::established);
    QSignalSpy guestIn(&guest, &NetGameWindow::established);
    host.hostButton->click();
    QCOMPARE(host.pages->currentIndex(), 1);
    QCOMPARE(host.codeLabel->text(), QString::number(host.code()));
    QVERIFY(host.code() >= 1000 && host.code() <= 9999);
    QVERIFY(host.addressesLabel->text().contains(QStringLiteral("127.0.0.1")));
    QCOMPARE(host.portLabel->text(), QStringLiteral("Порт: %1").arg(host.hostPort()));
    guest.joinButton->click();
    QCOMPARE(guest.pages->currentIndex(), 2);
    guest.addressEdit->setText(QStringLiteral("127.0.0.1:%1").arg(host.hostPort()));
    guest.codeEdit->setText(host.codeLabel->text());
    guest.connectButton->click();
    QVERIFY(guestIn.wait(8000));
    QTRY_COMPARE_WITH_TIMEOUT(hostIn.size(), 1, 3000);
    const auto agreed = guestIn.first().first().value<net::Agreement>();
    QCOMPARE(agreed.role, net::Role::Guest);
    QCOMPARE(agreed.hostName, QByteArray("Host"));
    QCOMPARE(agreed.guestName, QByteArray("Guest"));
    QCOMPARE(agreed.court, net::Court::Sand);
    QCOMPARE(agreed.swingDelay, 4);
    QCOMPARE(agreed.firstServer, hostIn.first().first().value<net::Agreement>().firstServer);
    QVERIFY(!host.isVisible() && !guest.isVisible());
    const auto hostSession = host.takeSession();
    const auto guestSession = guest.takeSession();
    QVERIFY(hostSession && hostSession->isEstablished());
    QVERIFY(guestSession && guestSession->isEstablished());
}

void TestNetWindow::guestFindsTheHostOnTheList() {
    NetGameSetup hostSetup = setup("\xD5\xEE\xE7\xFF\xE8\xED");
    NetGameSetup guestSetup = setup("Guest");
    guestSetup.beaconPort = hostSetup.beaconPort;
    NetGameWindow host(hostSetup);
    NetGameWindow guest(guestSetup);
    guest.show();
    guest.joinButton->click();
    host.show();
    host.hostButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(guest.foundList->count(), 1, 3000);
    QListWidgetItem *item = guest.foundList->item(0);
    QVERIFY(item->text().startsWith(QStringLiteral("Хозяин — 127.0.0.1")));
    guest.foundList->itemClicked(item);
    QCOMPARE(guest.addressEdit->text(), QStringLiteral("127.0.0.1:%1").arg(host.hostPort()));
}

void TestNetWindow::troubleGivesItsBoxAndCloses_data() {
    QTest::addColumn<bool>("hostThere");
    QTest::addColumn<bool>("rightCode");
    QTest::addColumn<QString>("box");
    QTest::newRow("wrong code") << true << false << net::troubleText(net::Trouble::WrongCode);
    QTest::newRow("no host") << false << true << net::troubleText(net::Trouble::NoHost);
}

void TestNetWindow::troubleGivesItsBoxAndCloses() {
    QFETCH(bool, hostThere);
    QFETCH(bool, rightCode);
    QFETCH(QString, box);
    BoxRecorder boxes;
    auto host = std::make_unique<NetGameWindow>(setup("Host"));
    host->hostButton->click();
    const std::uint16_t port = host->hostPort();
    const std::uint16_t code = host->code();
    if (!hostThere) host.reset();
    NetGameWindow guest(setup("Guest", hostThere ? 5000 : 600));
    guest.show();
    QSignalSpy cancelled(&guest, &NetGameWindow::cancelled);
    guest.joinButton->click();
    guest.addressEdit->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    guest.codeEdit->setText(QString::number(rightCode ? code : (code == 9999 ? 1000 : code + 1)));
    guest.connectButton->click();
    QVERIFY(cancelled.wait(8000));
    QCOMPARE(boxes.texts(), QStringList{box});
    QVERIFY(!guest.isVisible());
    QVERIFY(!guest.takeSession());
}

void TestNetWindow::cancelClosesThePort() {
    NetGameSetup s = setup("Host");
    s.port = freePort();
    NetGameWindow host(s);
    host.show();
    QSignalSpy cancelled(&host, &NetGameWindow::cancelled);
    host.hostButton->click();
    QCOMPARE(host.hostPort(), s.port);
    host.cancelButton->click();
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(!host.isVisible());
    // The port is free again: hosting once more opens it.
    host.show();
    QCOMPARE(host.pages->currentIndex(), 0);
    host.hostButton->click();
    QCOMPARE(host.hostPort(), s.port);
    // «Отмена» on the first page and on the join page closes the window as well.
    host.cancelButton->click();
    host.show();
    host.cancelButton->click();
    host.show();
    host.joinButton->click();
    host.cancelButton->click();
    QCOMPARE(cancelled.size(), 4);
}

QTEST_MAIN(TestNetWindow)
#include "tst_net_window.moc"
