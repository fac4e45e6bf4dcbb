// The window «Сетевая игра»: what the address field reads (addresses, names, ports, invitations), the
// invitation the host copies, a host and a guest made by two windows finding each other and agreeing, the
// guest finding the host in the beacon's list, a computer's name looked up without holding the window, a
// refusal or a missing host told on the join page with what was typed kept, and «Отмена» closing the window
// and the port with it. No name here goes to a DNS server: names are answered by the test, and "localhost"
// only from the hosts file.

#include "app/netgamewindow.h"
#include "match/wording.h"
#include "tests/fixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using Fault = JoinAddress::Fault;
// Makes the enum usable as a test data column and in QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(JoinAddress::Fault)

namespace {

// Binding to port 0 lets the system choose a port. The socket closes on return, so the number
// comes back unbound and a window can open it itself.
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
    // Each setup draws its own beacon port, so windows from different setups don't share one by
    // default. A test that wants two windows to meet through the beacon has to copy the number
    // across.
    s.beaconPort = freePort();
    s.joinTimeoutMs = joinTimeoutMs;
    return s;
}

// A resolver played by the test: it keeps every question, and answers the ones it knows a moment later, as
// a real one does, unless the window has dropped the question by then.
struct FakeResolver {
    // One lookup as the window asked it. The context is held weakly, so a test can see when the
    // window has dropped the question, and the answer function is kept so that a test can call it
    // by hand at a moment of its own choosing.
    struct Question {
        QString name;
        QPointer<QObject> context;
        std::function<void(const QList<QHostAddress> &)> answer;
    };
    QList<Question> questions;
    // An empty list is not the same as nothing here: the empty list is an answer that names no
    // address, while nothing leaves the window waiting until its own time limit.
    std::optional<QStringList> answer;  // nothing: it never answers

    // The returned function holds a pointer to this resolver, so the resolver has to outlive the
    // window that uses it. The tests declare it before the window for that reason.
    NameLookup lookup() {
        return [this](const QString &name, QObject *context,
                      std::function<void(const QList<QHostAddress> &)> answerFn) {
            questions.append({name, context, answerFn});
            // The question is already recorded at this point, so a silent resolver still shows how
            // often it was asked.
            if (!answer) return;
            QList<QHostAddress> addresses;
            for (const QString &a : *answer) addresses << QHostAddress(a);
            // Tying the timer to the context means Qt drops the call if that object is destroyed
            // within the 10 ms. The function and the addresses are copied in because the locals
            // are gone by then.
            QTimer::singleShot(10, context, [answerFn, addresses] { answerFn(addresses); });
        };
    }
};

// Whether this machine names "localhost" in its hosts file, so that looking it up asks no DNS server.
bool localhostFromHostsFile() {
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (!hosts.open(QIODevice::ReadOnly)) return false;
    static const QRegularExpression line(QStringLiteral("^\\s*127\\.0\\.0\\.1\\s.*\\blocalhost\\b"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(hosts.readAll())).hasMatch();
}

// Gives a code that differs from the right one but still has four digits: 4821 becomes 4822, and
// 9999 wraps to 1000 instead of growing to 10000. The field therefore accepts it, and the refusal
// has to come from the host.
QString wrongCode(std::uint16_t code) {
    return QString::number(code == 9999 ? 1000 : code + 1);
}

}  // namespace

// The slots ending in _data supply the rows for the slot of the same name. Both windows of a pair
// live in this one thread, so a handshake moves on only while a test runs the event loop, as the
// waiting macros and the signal spies do.
class TestNetWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this once before the first test, so the variable is set before any window
    // exists.
    void initTestCase() { qputenv("ZINTRA_BEACON_TARGETS", "127.0.0.1"); }
    void addressFieldReads_data();
    void addressFieldReads();
    void invitationReadsBack_data();
    void invitationReadsBack();
    void copiedInvitationPastesIntoBothFields();
    void hostAndGuestAgree_data();
    void hostAndGuestAgree();
    void guestFindsTheHostOnTheList();
    void joinPageSaysWhatIsWrong_data();
    void joinPageSaysWhatIsWrong();
    void cancelAnswersWhileANameIsLookedUp();
    void refusalKeepsTheJoinPage_data();
    void refusalKeepsTheJoinPage();
    void cancelClosesThePort();
};

// In rows that expect a fault, the host, port and code columns are only fillers: the test stops
// after comparing the fault.
void TestNetWindow::addressFieldReads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("code");  // -1: none

    const int usual = net::kDefaultPort;
    QTest::newRow("address") << "192.168.1.20" << Fault::None << "192.168.1.20" << usual << -1;
    QTest::newRow("address and port")
        << " 192.168.1.20:27416 " << Fault::None << "192.168.1.20" << 27416 << -1;
    QTest::newRow("name") << "game-pc" << Fault::None << "game-pc" << usual << -1;
    // The dot that ends a fully qualified name stays part of the host, and 65535 is the highest
    // port a 16-bit number can hold.
    QTest::newRow("dotted name and port")
        << "friend.example.net.:65535" << Fault::None << "friend.example.net." << 65535 << -1;
    QTest::newRow("name in Cyrillic") << "сервер.local" << Fault::None << "сервер.local" << usual << -1;
    QTest::newRow("invitation") << "zintra://192.168.1.20/4821" << Fault::None << "192.168.1.20" << usual
                                << 4821;
    QTest::newRow("invitation with a port")
        << "zintra://192.168.1.20:27416/0042" << Fault::None << "192.168.1.20" << 27416 << 42;
    // The tab, the closing slash, the no-break space and the line end must all be shed, leaving
    // the same parts as a clean invitation.
    QTest::newRow("invitation from a chat") << "\t zintra://10.0.0.5:27416/4821/ \u00a0\r\n"
                                            << Fault::None << "10.0.0.5" << 27416 << 4821;
    // The scheme is recognised whatever its letter case.
    QTest::newRow("invitation by name") << "ZINTRA://game-pc/4821\n"
                                        << Fault::None << "game-pc" << usual << 4821;
    QTest::newRow("nothing") << " \r\n" << Fault::Empty << "" << usual << -1;
    QTest::newRow("a port alone") << ":27415" << Fault::Empty << "" << usual << -1;
    QTest::newRow("invitation without address") << "zintra:///4821" << Fault::Empty << "" << usual << -1;
    QTest::newRow("port 0") << "127.0.0.1:0" << Fault::BadPort << "" << usual << -1;
    QTest::newRow("port 99999") << "127.0.0.1:99999" << Fault::BadPort << "" << usual << -1;
    QTest::newRow("port of letters") << "game-pc:abc" << Fault::BadPort << "" << usual << -1;
    // Qt's own number conversion takes "+80" as 80, so this row holds the parser to digits alone.
    QTest::newRow("port with a sign") << "127.0.0.1:+80" << Fault::BadPort << "" << usual << -1;
    QTest::newRow("colon without port") << "127.0.0.1:" << Fault::BadPort << "" << usual << -1;
    QTest::newRow("invitation, port 99999")
        << "zintra://127.0.0.1:99999/4821" << Fault::BadPort << "" << usual << -1;
    QTest::newRow("invitation, short code")
        << "zintra://127.0.0.1/482" << Fault::BadCode << "" << usual << -1;
    QTest::newRow("invitation, code of letters")
        << "zintra://127.0.0.1/48a1" << Fault::BadCode << "" << usual << -1;
    // Several colons must be read as an IPv6 address, not as a host followed by a bad port.
    QTest::newRow("IPv6 address") << "fe80::1" << Fault::IPv6 << "" << usual << -1;
    QTest::newRow("IPv6 with a port") << "[::1]:27415" << Fault::IPv6 << "" << usual << -1;
    QTest::newRow("space in a name") << "game pc" << Fault::BadAddress << "" << usual << -1;
    // Text shaped like an IPv4 address with a part above 255 is a mistake, not a computer name to
    // be looked up.
    QTest::newRow("address mistyped") << "192.168.1.300" << Fault::BadAddress << "" << usual << -1;
    QTest::newRow("other scheme") << "http://game-pc/4821" << Fault::BadAddress << "" << usual << -1;
    QTest::newRow("user at host") << "player@game-pc" << Fault::BadAddress << "" << usual << -1;
}

void TestNetWindow::addressFieldReads() {
    QFETCH(QString, text);
    QFETCH(Fault, fault);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, code);
    const JoinAddress a = parseJoinAddress(text);
    QCOMPARE(a.fault, fault);
    if (fault != Fault::None) return;
    QCOMPARE(a.host, host);
    QCOMPARE(int(a.port), port);
    // The code is optional in the result. Since it is unsigned, -1 can stand for its absence
    // without meeting a real value, and 0042 compares as 42.
    QCOMPARE(a.code ? int(*a.code) : -1, code);
}

// The usual port is left out of the invitation and any other is written in. Reading the text back
// has to restore the port in both cases.
void TestNetWindow::invitationReadsBack_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("invitation");
    QTest::newRow("usual port") << "192.168.1.20" << int(net::kDefaultPort) << 4821
                                << "zintra://192.168.1.20/4821";
    QTest::newRow("other port") << "203.0.113.7" << 40000 << 1000 << "zintra://203.0.113.7:40000/1000";
    QTest::newRow("name") << "game-pc" << 27416 << 9999 << "zintra://game-pc:27416/9999";
}

void TestNetWindow::invitationReadsBack() {
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(int, code);
    QFETCH(QString, invitation);
    QCOMPARE(invitationText(address, std::uint16_t(port), std::uint16_t(code)), invitation);
    const JoinAddress a = parseJoinAddress(invitation);
    QCOMPARE(a.fault, Fault::None);
    QCOMPARE(a.host, address);
    QCOMPARE(int(a.port), port);
    QCOMPARE(a.code, std::optional<std::uint16_t>(std::uint16_t(code)));
}

// Follows one invitation from the host's page through the clipboard to the guest's two fields.
// Only the text is tested: the public address is made up for the test and nobody connects to it.
void TestNetWindow::copiedInvitationPastesIntoBothFields() {
    NetGameWindow host(setup("Host"));
    host.show();
    host.hostButton->click();
    const QString code = host.codeLabel->text();
    // Until another address is set, the invitation carries the first local address and the port
    // actually opened.
    QCOMPARE(host.invitation(),
             invitationText(NetGameWindow::localAddresses().first(), host.hostPort(), host.code()));
    QCOMPARE(host.invitationEdit->text(), host.invitation());
    // A router's public address and port, once something learns them.
    host.setInvitationAddress(QStringLiteral("203.0.113.7"), net::kDefaultPort);
    QCOMPARE(host.invitation(), QStringLiteral("zintra://203.0.113.7/") + code);
    // Emptied first, so that the comparison below can succeed only if the copy button filled the
    // clipboard.
    QGuiApplication::clipboard()->clear();
    host.copyButton->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), host.invitation());

    // What a chat program hands back: the line with spaces and a line end around it.
    QGuiApplication::clipboard()->setText(QStringLiteral("  ") + host.invitation() + QStringLiteral("\r\n"));
    NetGameWindow guest(setup("Guest"));
    guest.show();
    guest.joinButton->click();
    guest.addressEdit->paste();
    // One paste is split between the fields. The port is the usual one, so the address field shows
    // the address alone.
    QCOMPARE(guest.addressEdit->text(), QStringLiteral("203.0.113.7"));
    QCOMPARE(guest.codeEdit->text(), code);
    // The window's focusWidget() remembers which child was given the focus even when the window is
    // not active, so this doesn't depend on the desktop.
    QCOMPARE(guest.focusWidget(), guest.codeEdit);
}

void TestNetWindow::hostAndGuestAgree_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("invitation pasted") << "invitation";
    QTest::newRow("address typed") << "address";
    QTest::newRow("name, IPv6 first") << "name";
    QTest::newRow("localhost from the hosts file") << "localhost";
}

// Brings two windows to an agreement over loopback, by the way of entering the address that the
// row names, then checks that both sides hold the same terms and a live session.
void TestNetWindow::hostAndGuestAgree() {
    QFETCH(QString, how);
    // Without that entry the lookup could go out to a DNS server, so the row is skipped.
    if (how == u"localhost" && !localhostFromHostsFile()) QSKIP("the hosts file does not name localhost");
    FakeResolver resolver;
    // The IPv6 address comes first on purpose: the guest has to pass over it and join by the IPv4
    // one. Only the "name" row uses this resolver.
    resolver.answer = QStringList{QStringLiteral("::1"), QStringLiteral("127.0.0.1")};
    NetGameSetup guestSetup = setup("Guest");
    if (how == u"name") guestSetup.lookUpName = resolver.lookup();
    NetGameWindow host(setup("Host"));
    NetGameWindow guest(guestSetup);
    host.show();
    guest.show();
    // The spies are attached before any button is clicked, so no signal can be missed.
    QSignalSpy hostIn(&host, &NetGameWindow::established);
    QSignalSpy guestIn(&guest, &NetGameWindow::established);
    host.hostButton->click();
    // The pages are numbered 0 for the first choice, 1 for hosting and 2 for joining.
    QCOMPARE(host.pages->currentIndex(), 1);
    QCOMPARE(host.codeLabel->text(), QString::number(host.code()));
    QVERIFY(host.code() >= 1000 && host.code() <= 9999);
    QVERIFY(host.addressesLabel->text().contains(QStringLiteral("127.0.0.1")));
    QCOMPARE(host.portLabel->text(), QStringLiteral("Порт: %1").arg(host.hostPort()));
    guest.joinButton->click();
    QCOMPARE(guest.pages->currentIndex(), 2);
    const QString port = QString::number(host.hostPort());
    if (how == u"invitation") {
        // Points the invitation at loopback. Otherwise it would carry the first local address, and
        // the join would depend on this machine's network.
        host.setInvitationAddress(QStringLiteral("127.0.0.1"), host.hostPort());
        host.copyButton->click();
        guest.addressEdit->paste();
    } else {
        // In the "localhost" row the row's own word serves as the name to join.
        const QString name = how == u"address" ? QStringLiteral("127.0.0.1")
                             : how == u"name"  ? "game-pc"
                                               : how;
        guest.addressEdit->setText(name + u':' + port);
        guest.codeEdit->setText(host.codeLabel->text());
    }
    guest.connectButton->click();
    // The limit is longer than the 5000 ms the guest allows its join, so a join that fails by
    // timeout has already ended when this gives up.
    QVERIFY(guestIn.wait(8000));
    // The host's signal may have come during the guest's wait. A second wait() would look for a
    // new emission, so the count is polled instead.
    QTRY_COMPARE_WITH_TIMEOUT(hostIn.size(), 1, 3000);
    if (how == u"name") QCOMPARE(resolver.questions.size(), 1);
    const auto agreed = guestIn.first().first().value<net::Agreement>();
    QCOMPARE(agreed.role, net::Role::Guest);
    QCOMPARE(agreed.hostName, QByteArray("Host"));
    QCOMPARE(agreed.guestName, QByteArray("Guest"));
    QCOMPARE(agreed.court, net::Court::Sand);
    QCOMPARE(agreed.swingDelay, 4);
    // Who serves first is not set by the test, so the two sides are compared with each other
    // instead of with a fixed value.
    QCOMPARE(agreed.firstServer, hostIn.first().first().value<net::Agreement>().firstServer);
    QVERIFY(!host.isVisible() && !guest.isVisible());
    // Both windows are already hidden here, and the sessions they hand over must still be
    // connected.
    const auto hostSession = host.takeSession();
    const auto guestSession = guest.takeSession();
    QVERIFY(hostSession && hostSession->isEstablished());
    QVERIFY(guestSession && guestSession->isEstablished());
}

void TestNetWindow::guestFindsTheHostOnTheList() {
    // The name is given as six bytes, one for each letter, and the guest's list must show it as
    // «Хозяин».
    NetGameSetup hostSetup = setup("\xD5\xEE\xE7\xFF\xE8\xED");
    NetGameSetup guestSetup = setup("Guest");
    // Each setup drew its own beacon port. Without this copy the guest would listen where the host
    // does not announce itself.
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
    // Emitting the signal by hand stands in for a mouse click on the row. It fills in the address
    // with the port, since the port is not the usual one.
    guest.foundList->itemClicked(item);
    QCOMPARE(guest.addressEdit->text(), QStringLiteral("127.0.0.1:%1").arg(host.hostPort()));
}

// Rows with asked set to false are faults the window must find by itself, before any lookup
// starts. The answers column matters only where the resolver is asked.
void TestNetWindow::joinPageSaysWhatIsWrong_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("asked");    // whether the resolver is asked
    QTest::addColumn<bool>("answers");  // whether it answers then
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("status");
    const QStringList none;
    QTest::newRow("no address") << ""
                                << "1234" << false << true << none << "Введите адрес второго компьютера.";
    QTest::newRow("port 99999") << "127.0.0.1:99999"
                                << "1234" << false << true << none << "Неверный номер порта.";
    QTest::newRow("port 0") << "game-pc:0"
                            << "1234" << false << true << none << "Неверный номер порта.";
    QTest::newRow("mistyped address") << "192.168.1.300"
                                      << "1234" << false << true << none << "Неверный адрес: 192.168.1.300";
    QTest::newRow("IPv6 address") << "::1"
                                  << "1234" << false << true << none
                                  << "Сетевая игра идёт по IPv4: введите адрес IPv4 или имя компьютера.";
    // The address is fine here, yet the short code must stop the join before the name is looked
    // up.
    QTest::newRow("no code") << "game-pc"
                             << "12" << false << true << none << "Введите код из четырёх цифр.";
    // An answer with no addresses means that the name is unknown. The silent row at the end must
    // give a different message.
    QTest::newRow("name not found") << "game-pc"
                                    << "1234" << true << true << none
                                    << "Компьютер с таким именем не найден.";
    QTest::newRow("name with IPv6 alone")
        << "game-pc"
        << "1234" << true << true << QStringList{QStringLiteral("fe80::1"), QStringLiteral("2001:db8::7")}
        << "У этого компьютера есть только адрес IPv6, а сетевая игра идёт по IPv4.";
    QTest::newRow("resolver silent") << "friend.example.net"
                                     << "1234" << true << false << none
                                     << "Не удалось найти компьютер: сеть не отвечает.";
}

// Each row presses connect once, waits for its message, then checks that the page is ready for
// another try with the typed text untouched.
void TestNetWindow::joinPageSaysWhatIsWrong() {
    QFETCH(QString, address);
    QFETCH(QString, code);
    QFETCH(bool, asked);
    QFETCH(bool, answers);
    QFETCH(QStringList, answer);
    QFETCH(QString, status);
    BoxRecorder boxes;
    FakeResolver resolver;
    // Left unset, the resolver stays silent and the window's own time limit has to end the lookup.
    if (answers) resolver.answer = answer;
    NetGameSetup s = setup("Guest");
    s.lookUpName = resolver.lookup();
    // Short enough to keep the silent row quick, yet well above the 10 ms the resolver takes to
    // answer in the other rows.
    s.nameLookupMs = 300;
    NetGameWindow guest(s);
    guest.show();
    QSignalSpy cancelled(&guest, &NetGameWindow::cancelled);
    guest.joinButton->click();
    guest.addressEdit->setText(address);
    guest.codeEdit->setText(code);
    guest.connectButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(guest.joinStatus->text(), status, 3000);
    QCOMPARE(resolver.questions.size(), asked ? 1 : 0);
    QVERIFY(!guest.isLookingUp());
    QVERIFY(guest.connectButton->isEnabled());
    QCOMPARE(guest.pages->currentIndex(), 2);
    QCOMPARE(guest.addressEdit->text(), address);
    QCOMPARE(guest.codeEdit->text(), code);
    QVERIFY(cancelled.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
    // These rows recorded no question, so there is no stored answer to call.
    if (!asked) return;
    // An answer after the window has done with the question (a second one, or one too late) changes nothing.
    resolver.questions.first().answer({QHostAddress(QStringLiteral("127.0.0.1"))});
    QCOMPARE(guest.joinStatus->text(), status);
    // The late answer carries a usable IPv4 address, so a window that still listened to it would
    // have begun a join.
    QVERIFY(!guest.takeSession());
}

void TestNetWindow::cancelAnswersWhileANameIsLookedUp() {
    BoxRecorder boxes;
    FakeResolver resolver;  // it never answers by itself
    NetGameSetup s = setup("Guest");
    s.lookUpName = resolver.lookup();
    NetGameWindow guest(s);
    guest.show();
    QSignalSpy cancelled(&guest, &NetGameWindow::cancelled);
    QSignalSpy established(&guest, &NetGameWindow::established);
    guest.joinButton->click();
    guest.addressEdit->setText(QStringLiteral("game-pc"));
    guest.codeEdit->setText(QStringLiteral("1234"));
    guest.connectButton->click();
    // No waiting is needed: the question is put during the click itself.
    QCOMPARE(resolver.questions.size(), 1);
    QCOMPARE(resolver.questions.first().name, QStringLiteral("game-pc"));
    QVERIFY(guest.isLookingUp());
    QCOMPARE(guest.joinStatus->text(), QStringLiteral("Поиск компьютера…"));
    QVERIFY(!guest.connectButton->isEnabled());
    // The window goes on meanwhile: its events are handled, a second click asks nothing more.
    bool ticked = false;
    // A zero timer fires only when the event loop runs, so it would stay unfired if the lookup
    // blocked the window.
    QTimer::singleShot(0, &guest, [&] { ticked = true; });
    QTRY_VERIFY(ticked);
    // Calling click() on a disabled button does nothing. Enabling it by hand lets the second click
    // reach the window, which must itself refuse to ask again.
    guest.connectButton->setEnabled(true);
    guest.connectButton->click();
    QCOMPARE(resolver.questions.size(), 1);

    guest.cancelButton->click();
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(!guest.isVisible());
    QVERIFY(!guest.isLookingUp());
    // Polled because the context object need not be destroyed within the click. Once it is gone, a
    // timer tied to it can no longer deliver an answer.
    QTRY_VERIFY(resolver.questions.first().context.isNull());
    // An answer after «Отмена» is not acted on: no session, no call, no page.
    resolver.questions.first().answer({QHostAddress(QStringLiteral("127.0.0.1"))});
    // The stored function was called directly, without the timer that the context guards, so it is
    // the window that has to ignore it.
    QVERIFY(!guest.takeSession());
    QCOMPARE(guest.pages->currentIndex(), 0);
    // Lets the event loop run for a while, so that anything the late answer had queued would show
    // before the checks below.
    QTest::qWait(50);
    QVERIFY(established.isEmpty());
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestNetWindow::refusalKeepsTheJoinPage_data() {
    QTest::addColumn<QString>("why");
    QTest::newRow("wrong code") << "wrong code";
    QTest::newRow("no host") << "no host";
    QTest::newRow("host taken") << "host taken";
}

// Sets up a host that will refuse, or none at all, and checks that the guest stays on the join
// page with the reason shown and the fields as typed.
void TestNetWindow::refusalKeepsTheJoinPage() {
    QFETCH(QString, why);
    BoxRecorder boxes;
    // Held by pointer so that the "no host" row can destroy it. The port and the code are read
    // before that, because the guest still needs them.
    auto host = std::make_unique<NetGameWindow>(setup("Host"));
    host->hostButton->click();
    const std::uint16_t port = host->hostPort();
    const std::uint16_t code = host->code();
    std::unique_ptr<net::Session> first;
    if (why == u"no host") host.reset();
    if (why == u"host taken") {
        net::OpenError error = net::OpenError::None;
        // A bare session takes the guest's place before the window tries. It is declared outside
        // this block so that it still holds the place while the window is refused.
        first = net::Session::join(QStringLiteral("127.0.0.1"), port, code, "First", &error);
        QVERIFY(first);
        QSignalSpy in(first.get(), &net::Session::established);
        // This wait also runs the host window's side of the handshake, since both are in the same
        // thread.
        QVERIFY(in.wait(5000));
    }
    NetGameWindow guest(setup("Guest", why == u"no host" ? 600 : 5000));
    guest.show();
    QSignalSpy cancelled(&guest, &NetGameWindow::cancelled);
    QSignalSpy established(&guest, &NetGameWindow::established);
    guest.joinButton->click();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString typedCode = why == u"wrong code" ? wrongCode(code) : QString::number(code);
    guest.addressEdit->setText(address);
    guest.codeEdit->setText(typedCode);
    guest.connectButton->click();
    const net::Trouble trouble = why == u"wrong code" ? net::Trouble::WrongCode
                                 : why == u"no host"  ? net::Trouble::NoHost
                                                      : net::Trouble::AlreadyGuest;
    QTRY_COMPARE_WITH_TIMEOUT(guest.joinStatus->text(), troubleText(trouble), 8000);
    QVERIFY(guest.isVisible());
    QCOMPARE(guest.pages->currentIndex(), 2);
    QCOMPARE(guest.addressEdit->text(), address);
    QCOMPARE(guest.codeEdit->text(), typedCode);
    QVERIFY(guest.connectButton->isEnabled());
    // The field to mend has the focus, its text selected to be typed over.
    QLineEdit *mend = trouble == net::Trouble::WrongCode ? guest.codeEdit : guest.addressEdit;
    QCOMPARE(guest.focusWidget(), mend);
    // The whole text is selected, so the next key typed replaces it.
    QCOMPARE(mend->selectedText(), mend->text());
    QVERIFY(cancelled.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
    // Only this row still has a host waiting for a guest: in the others it is gone or its place is
    // taken.
    if (trouble != net::Trouble::WrongCode) return;
    // The right code after a wrong one joins the host that is still waiting.
    guest.codeEdit->setText(QString::number(code));
    guest.connectButton->click();
    QVERIFY(established.wait(8000));
    QVERIFY(guest.takeSession());
}

// Hosts twice on one port with «Отмена» between, then cancels from each page in turn.
void TestNetWindow::cancelClosesThePort() {
    NetGameSetup s = setup("Host");
    // A fixed port is needed here. With port 0 the second opening could get another number and
    // would prove nothing about the first being closed.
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
    // Getting the same number again shows that cancelling released the port, not merely that the
    // window was hidden.
    QCOMPARE(host.hostPort(), s.port);
    // «Отмена» on the first page and on the join page closes the window as well.
    host.cancelButton->click();
    host.show();
    host.cancelButton->click();
    host.show();
    host.joinButton->click();
    host.cancelButton->click();
    // One for each press: the first cancel above, then the host page, the first page and the join
    // page.
    QCOMPARE(cancelled.size(), 4);
}

// The windows and the clipboard need a full application object, which the guiless form of this
// macro does not create.
QTEST_MAIN(TestNetWindow)
#include "tst_net_window.moc"
