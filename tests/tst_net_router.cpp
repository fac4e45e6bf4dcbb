// The home router's answers are outside input: the checks take an address only when it is written strictly
// and call it public only when it is one, take ports only in 1..65535, keep the UPnP control address on the
// local network and a NAT-PMP grant to the port asked. The host page words each outcome, and its invitation
// takes the public address. The real router
// daemon behind a NAT is tests/router_namespaces.sh.

#include "app/netgamewindow.h"
#include "net/router.h"
#include "net/routeranswers.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <string_view>

namespace {

// Hands router answers, written out as table rows, to the checks in net, then shows made-up
// outcomes on the host page and reads the line and the invitation it words. No router is asked
// anything: the one net::Router built directly is switched off, and the page's own stays off
// through the environment. Rows hold QByteArray and reach the checks through this view with their
// full length, so a zero byte inside a text is seen and does not end it. The view owns nothing, so
// the bytes must outlive it.
std::string_view view(const QByteArray &bytes) {
    return std::string_view(bytes.constData(), bytes.size());
}

}  // namespace

class TestNetRouter : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test calls this before the first test, so the variable is set by the time a window starts
    // hosting.
    void initTestCase() { qputenv("ZINTRA_BEACON_TARGETS", "127.0.0.1"); }
    void addresses_data();
    void addresses();
    void ports_data();
    void ports();
    void answerTextEndsInItsBuffer();
    void controlUrls_data();
    void controlUrls();
    void upnpMappingMustBeOurs_data();
    void upnpMappingMustBeOurs();
    void natPmpGrants_data();
    void natPmpGrants();
    void natPmpAddressIsOnlyFromItsAnswer();
    void offAsksNothing();
    void hostPageWordsTheOutcome_data();
    void hostPageWordsTheOutcome();
};

// A text that cannot be read has false in both columns; the last one is then not looked at.
void TestNetRouter::addresses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("isPublic");
    QTest::newRow("public") << QByteArray("11.22.33.1") << true << true;
    // Multicast starts at 224, so a first octet of 223 is the highest that can still be public.
    QTest::newRow("public, high octets") << QByteArray("223.255.254.9") << true << true;
    // The /12 block holds second octets 16 to 31. This row and the next stand just outside it, at
    // 32 and 15; the private rows below stand on its two ends.
    QTest::newRow("just past 172.16/12") << QByteArray("172.32.0.1") << true << true;
    QTest::newRow("just before 172.16/12") << QByteArray("172.15.255.255") << true << true;
    // The shared range 100.64/10 holds second octets 64 to 127, so 128 is the first one outside.
    QTest::newRow("just past the shared range") << QByteArray("100.128.0.1") << true << true;
    QTest::newRow("private 10") << QByteArray("10.1.2.3") << true << false;
    QTest::newRow("private 172.16") << QByteArray("172.16.0.1") << true << false;
    QTest::newRow("private 172.31") << QByteArray("172.31.255.255") << true << false;
    QTest::newRow("private 192.168") << QByteArray("192.168.1.1") << true << false;
    // Carriers use this range between their own NAT and the customer, so a port opened on the home
    // router is still not reachable from the internet.
    QTest::newRow("shared, a provider's NAT") << QByteArray("100.64.12.7") << true << false;
    QTest::newRow("loopback") << QByteArray("127.0.0.1") << true << false;
    QTest::newRow("link-local") << QByteArray("169.254.3.4") << true << false;
    QTest::newRow("this network") << QByteArray("0.0.0.0") << true << false;
    QTest::newRow("documentation") << QByteArray("203.0.113.9") << true << false;
    // The range is 198.18/15, which takes in 198.19 as well.
    QTest::newRow("benchmarking") << QByteArray("198.19.0.1") << true << false;
    QTest::newRow("multicast") << QByteArray("239.255.255.250") << true << false;
    QTest::newRow("broadcast") << QByteArray("255.255.255.255") << true << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("three parts") << QByteArray("11.22.33") << false << false;
    QTest::newRow("five parts") << QByteArray("11.22.33.1.5") << false << false;
    QTest::newRow("octet past 255") << QByteArray("11.22.33.256") << false << false;
    QTest::newRow("four digits") << QByteArray("11.22.33.0001") << false << false;
    // A reader that takes 011 as octal gets 9, so the same text would name two different hosts.
    // Refusing it leaves one reading.
    QTest::newRow("leading zero, read as octal elsewhere") << QByteArray("011.22.33.1") << false << false;
    QTest::newRow("empty part") << QByteArray("11..33.1") << false << false;
    QTest::newRow("space before") << QByteArray(" 11.22.33.1") << false << false;
    QTest::newRow("newline after") << QByteArray("11.22.33.1\n") << false << false;
    QTest::newRow("sign") << QByteArray("+11.22.33.1") << false << false;
    QTest::newRow("hexadecimal") << QByteArray("0x0b.22.33.1") << false << false;
    QTest::newRow("with a prefix length") << QByteArray("11.22.33.1/24") << false << false;
    QTest::newRow("with a port") << QByteArray("11.22.33.1:27415") << false << false;
    QTest::newRow("IPv6") << QByteArray("2001:db8::1") << false << false;
    QTest::newRow("a name") << QByteArray("router.example") << false << false;
    QTest::newRow("markup") << QByteArray("<b>11.22.33.1</b>") << false << false;
    // Eleven bytes are given by count. Read as a C string, the text would end after "11.22".
    QTest::newRow("a NUL inside") << QByteArray("11.22\0.33.1", 11) << false << false;
    QTest::newRow("long") << QByteArray(200, '1') << false << false;
}

void TestNetRouter::addresses() {
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    QFETCH(bool, isPublic);
    const auto address = net::readIPv4(view(text));
    QCOMPARE(address.has_value(), read);
    // A refused text has no address to classify or write back.
    if (!address) return;
    QCOMPARE(net::isPublicIPv4(*address), isPublic);
    char again[16];
    // The reader takes one spelling per address, so writing the number out again must give the
    // same text. QByteArray reads up to a zero byte, so formatIPv4 has to put one at the end.
    QCOMPARE(QByteArray(net::formatIPv4(*address, again).data()), text);
}

void TestNetRouter::ports_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("port");  // 0: refused
    QTest::newRow("the game's") << QByteArray("27415") << 27415;
    QTest::newRow("lowest") << QByteArray("1") << 1;
    QTest::newRow("highest") << QByteArray("65535") << 65535;
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("past the highest") << QByteArray("65536") << 0;
    // The digits alone would give 27415, but no port needs six of them.
    QTest::newRow("six digits") << QByteArray("027415") << 0;
    QTest::newRow("leading zero") << QByteArray("08080") << 0;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0;
    QTest::newRow("sign") << QByteArray("+80") << 0;
    QTest::newRow("space before") << QByteArray(" 80") << 0;
    QTest::newRow("trailing text") << QByteArray("27415x") << 0;
    // This is 4294967296 + 27415: a sum kept in 32 bits would wrap round to the game's own port
    // and look valid.
    QTest::newRow("wraps past 32 bits") << QByteArray("4294994711") << 0;
}

void TestNetRouter::ports() {
    QFETCH(QByteArray, text);
    QFETCH(int, port);
    const auto read = net::readPort(view(text));
    // A refusal becomes 0, which the table uses for it because no port may be 0.
    QCOMPARE(read.value_or(0), port);
}

void TestNetRouter::answerTextEndsInItsBuffer() {
    const char ended[16] = "11.22.33.1";
    // If nothing is returned, "?" makes the comparison fail with both texts shown, where reading
    // an empty optional would be undefined.
    QCOMPARE(net::answerText(ended, sizeof ended).value_or("?"), std::string_view("11.22.33.1"));
    // All sixteen bytes taken, no NUL: whatever lies after the buffer is not read.
    const char full[16] = {'1', '1', '.', '2', '2', '.', '3', '3', '.', '1', '1', '1', '1', '1', '1', '1'};
    QVERIFY(!net::answerText(full, sizeof full));
    // A NUL beyond kMaxAnswerText is too far, whatever the buffer.
    QByteArray longText(int(net::kMaxAnswerText) + 10, 'a');
    // The size counts the zero that QByteArray keeps after its data, so an end does exist inside
    // the buffer, ten bytes past the limit. Distance alone is the reason to refuse.
    QVERIFY(!net::answerText(longText.constData(), std::size_t(longText.size()) + 1));
    // A null pointer is refused even when the size claims sixteen bytes.
    QVERIFY(!net::answerText(nullptr, 16));
}

// Taken are plain http addresses with a numeric host on the local network, an optional port and a
// path. Most refused rows break one of these rules and keep the others.
void TestNetRouter::controlUrls_data() {
    QTest::addColumn<QByteArray>("url");
    QTest::addColumn<bool>("taken");
    QTest::newRow("miniupnpd's") << QByteArray("http://192.168.77.1:35607/ctl/IPConn") << true;
    QTest::newRow("without a port") << QByteArray("http://10.0.0.138/upnp/control/WANIPConn1") << true;
    // Local is not simply the opposite of public: link-local is taken here, while loopback below
    // is refused, though neither is public.
    QTest::newRow("link-local") << QByteArray("http://169.254.1.1:5000/ctl") << true;
    QTest::newRow("public host") << QByteArray("http://11.22.33.1:80/ctl") << false;
    QTest::newRow("loopback") << QByteArray("http://127.0.0.1:5000/ctl") << false;
    // A name would have to be looked up, and the lookup could lead anywhere; a numeric host can be
    // judged as it stands.
    QTest::newRow("a name") << QByteArray("http://router.lan/ctl") << false;
    QTest::newRow("https") << QByteArray("https://192.168.1.1/ctl") << false;
    QTest::newRow("another scheme") << QByteArray("file:///etc/passwd") << false;
    QTest::newRow("no path") << QByteArray("http://192.168.1.1") << false;
    QTest::newRow("port zero") << QByteArray("http://192.168.1.1:0/ctl") << false;
    // Text before an @ is a user name and not the host, so the host has to follow the slashes
    // directly.
    QTest::newRow("user before the host") << QByteArray("http://me@192.168.1.1/ctl") << false;
    QTest::newRow("space in the path") << QByteArray("http://192.168.1.1/ctl x") << false;
    // Put into an HTTP request as it is, this path would end the request line and add a header of
    // its own.
    QTest::newRow("line break in the path") << QByteArray("http://192.168.1.1/ctl\r\nHost: x") << false;
    // The address is sound apart from its 219 characters.
    QTest::newRow("too long") << QByteArray("http://192.168.1.1/") + QByteArray(200, 'a') << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestNetRouter::controlUrls() {
    QFETCH(QByteArray, url);
    QFETCH(bool, taken);
    QCOMPARE(net::isLocalControlUrl(view(url)), taken);
}

void TestNetRouter::upnpMappingMustBeOurs_data() {
    QTest::addColumn<QByteArray>("client");
    QTest::addColumn<QByteArray>("port");
    QTest::addColumn<bool>("ours");
    QTest::newRow("ours") << QByteArray("192.168.77.2") << QByteArray("27415") << true;
    QTest::newRow("another computer's") << QByteArray("192.168.77.3") << QByteArray("27415") << false;
    QTest::newRow("another port") << QByteArray("192.168.77.2") << QByteArray("27416") << false;
    // The space at the end makes the client unreadable as an address; it is not trimmed to match.
    QTest::newRow("garbage client") << QByteArray("192.168.77.2 ") << QByteArray("27415") << false;
    QTest::newRow("empty") << QByteArray() << QByteArray() << false;
}

void TestNetRouter::upnpMappingMustBeOurs() {
    QFETCH(QByteArray, client);
    QFETCH(QByteArray, port);
    QFETCH(bool, ours);
    // Our own address in these rows, compared as a number. A mapping counts as ours only when both
    // the client and the port match.
    const std::uint32_t us = *net::readIPv4("192.168.77.2");
    QCOMPARE(net::upnpMappingIsOurs(view(client), view(port), us, 27415), ours);
}

// Each row is a reply to the same request, private port 27415 for 3600 seconds. Lifetimes are
// unsigned because one row goes past the range of int.
void TestNetRouter::natPmpGrants_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("privatePort");
    QTest::addColumn<int>("publicPort");
    QTest::addColumn<uint>("lifetime");
    QTest::addColumn<int>("grantedPort");  // 0: refused
    QTest::addColumn<uint>("grantedLifetime");
    QTest::newRow("granted") << 1 << 0 << 27415 << 27415 << 3600u << 27415 << 3600u;
    // The router may choose another public port; the grant must carry that one, since partners
    // have to call it.
    QTest::newRow("another public port") << 1 << 0 << 27415 << 40001 << 3600u << 40001 << 3600u;
    QTest::newRow("shorter lease") << 1 << 0 << 27415 << 27415 << 600u << 27415 << 600u;
    // The grant takes the smaller of the time given and the time asked: 4000000000 becomes 3600,
    // while the 600 above stays 600.
    QTest::newRow("longer lease than asked") << 1 << 0 << 27415 << 27415 << 4000000000u << 27415 << 3600u;
    QTest::newRow("an address answer") << 0 << 0 << 27415 << 27415 << 3600u << 0 << 0u;
    // Type 1 answers a UDP mapping, 0 an address request and 2 a TCP mapping. The game needs UDP,
    // so the other two are refused even with all else in order.
    QTest::newRow("a TCP mapping") << 2 << 0 << 27415 << 27415 << 3600u << 0 << 0u;
    QTest::newRow("refused") << 1 << 2 << 27415 << 27415 << 3600u << 0 << 0u;
    // The private port tells which request is being answered, so a reply for 27416 is not ours.
    QTest::newRow("another private port") << 1 << 0 << 27416 << 27415 << 3600u << 0 << 0u;
    QTest::newRow("public port zero") << 1 << 0 << 27415 << 0 << 3600u << 0 << 0u;
    // In NAT-PMP a lifetime of zero goes with a deleted mapping, so it grants nothing.
    QTest::newRow("no time") << 1 << 0 << 27415 << 27415 << 0u << 0 << 0u;
}

void TestNetRouter::natPmpGrants() {
    QFETCH(int, type);
    QFETCH(int, result);
    QFETCH(int, privatePort);
    QFETCH(int, publicPort);
    QFETCH(uint, lifetime);
    QFETCH(int, grantedPort);
    QFETCH(uint, grantedLifetime);
    net::NatPmpReply reply;
    reply.type = std::uint16_t(type);
    reply.resultCode = std::uint16_t(result);
    reply.privatePort = std::uint16_t(privatePort);
    reply.publicPort = std::uint16_t(publicPort);
    reply.lifetimeSeconds = lifetime;
    const auto grant = net::checkNatPmpMapping(reply, 27415, 3600);
    // No grant is turned into zeros, which is how the refused rows are written.
    QCOMPARE(grant ? int(grant->publicPort) : 0, grantedPort);
    QCOMPARE(grant ? uint(grant->lifetimeSeconds) : 0u, grantedLifetime);
}

void TestNetRouter::natPmpAddressIsOnlyFromItsAnswer() {
    net::NatPmpReply reply;
    reply.address = *net::readIPv4("11.22.33.1");
    // A fresh reply has type 0 and result 0, so with an address filled in it is a good answer.
    // Each check below spoils one field.
    QCOMPARE(net::checkNatPmpAddress(reply).value_or(0), reply.address);
    reply.type = 1;
    QVERIFY(!net::checkNatPmpAddress(reply));
    // The type is put right again, so the result code alone causes the next refusal.
    reply.type = 0;
    reply.resultCode = 3;
    QVERIFY(!net::checkNatPmpAddress(reply));
}

void TestNetRouter::offAsksNothing() {
    net::RouterOptions off;
    off.ways = net::RouterWays::Off;
    net::Router router(27415, off);
    QSignalSpy changed(&router, &net::Router::changed);
    QCOMPARE(router.outcome().state, net::PortState::Off);
    QVERIFY(router.publicAddress().isEmpty());
    // Runs the event loop for a while, so that a change reported late would still reach the spy.
    QTest::qWait(50);
    QCOMPARE(changed.size(), 0);
    // The tests run with the router off, as the window's router takes it from the environment.
    QCOMPARE(net::RouterOptions::fromEnvironment().ways, net::RouterWays::Off);
}

// Rows are built from one outcome changed step by step. Each row takes a copy, so later changes
// leave it alone, but the order matters: a field set for one row stays set for the next until it
// is cleared.
void TestNetRouter::hostPageWordsTheOutcome_data() {
    QTest::addColumn<net::RouterOutcome>("outcome");
    QTest::addColumn<QString>("starts");  // what the line begins with; "" for an empty line
    QTest::addColumn<QStringList>("holds");
    QTest::addColumn<QStringList>("lacks");
    net::RouterOutcome o;
    o.state = net::PortState::Off;
    QTest::newRow("off") << o << QString() << QStringList() << QStringList();
    o.state = net::PortState::Asking;
    QTest::newRow("asking") << o << QStringLiteral("Роутер: просим открыть порт UDP") << QStringList()
                            << QStringList();
    o.state = net::PortState::Opened;
    o.way = net::RouterWay::NatPmp;
    // Differs from the port the page listens on, so a line that showed the local port would fail.
    o.publicPort = 40001;
    o.publicAddress = *net::readIPv4("11.22.33.1");
    QTest::newRow("opened, public") << o
                                    << QStringLiteral(
                                           "Роутер открыл порт. Адрес в интернете: 11.22.33.1:40001")
                                    << QStringList() << QStringList();
    // Without an address, addressNotPublic separates two cases: the router gave one that is not
    // public, or, in the row after, it gave none.
    o.publicAddress.reset();
    o.addressNotPublic = true;
    QTest::newRow("opened behind a provider's NAT")
        << o << QStringLiteral("Роутер открыл порт UDP 40001")
        << QStringList{QStringLiteral("не подключиться"), QStringLiteral("второй игрок")}
        << QStringList{QStringLiteral("Адрес в интернете")};
    o.addressNotPublic = false;
    QTest::newRow("opened, no address") << o << QStringLiteral("Роутер открыл порт UDP 40001")
                                        << QStringList{QStringLiteral("не сообщил")} << QStringList();
    // Clears the port and the way left over from the opened rows.
    o = {};
    o.state = net::PortState::NotOpened;
    // %PORT stands for the host's port, which is known only once the window hosts; the test fills
    // it in.
    QTest::newRow("not opened") << o << QStringLiteral("Роутер не открыл порт: откройте UDP %PORT")
                                << QStringList{QStringLiteral("пусть хостом будет второй игрок")}
                                << QStringList{QStringLiteral("Адрес в интернете")};
}

void TestNetRouter::hostPageWordsTheOutcome() {
    QFETCH(net::RouterOutcome, outcome);
    QFETCH(QString, starts);
    QFETCH(QStringList, holds);
    QFETCH(QStringList, lacks);
    NetGameSetup setup;
    // Port 0 lets the system pick a free one, so the test does not depend on 27415 being unused.
    // From here on the real port is read from hostPort().
    setup.port = 0;
    NetGameWindow window(setup);
    // Hosting starts here, and the checks that follow need the router and the port that come with
    // it.
    window.hostButton->click();
    QVERIFY(window.router());
    QCOMPARE(window.router()->port(), window.hostPort());
    // The router is off in the tests: the line stays empty until an outcome is shown.
    QVERIFY(window.routerLabel->text().isEmpty());
    // Hands the outcome to the page directly, in place of a router's answer.
    window.showRouter(outcome);
    const QString text = window.routerLabel->text();
    // replace() changes starts itself, which is harmless for the check of emptiness below: a text
    // with %PORT in it stays non-empty.
    QVERIFY2(text.startsWith(starts.replace(QStringLiteral("%PORT"), QString::number(window.hostPort()))),
             qPrintable(text));
    // Each text starts with "", so the check above says nothing for the row that expects an empty
    // line; this one does.
    QCOMPARE(text.isEmpty(), starts.isEmpty());
    for (const QString &h : holds) QVERIFY2(text.contains(h), qPrintable(text));
    for (const QString &l : lacks) QVERIFY2(!text.contains(l), qPrintable(text));
    QCOMPARE(window.routerLabel->textFormat(), Qt::PlainText);
    // The invitation sends a guest to the public address only while the router forwards to it.
    const bool toPublic = outcome.state == net::PortState::Opened && outcome.publicAddress;
    // Works both ways: the address must be there when the port is open and the address known, and
    // must be absent in the other rows.
    QCOMPARE(window.invitation().contains(QStringLiteral("11.22.33.1")), toPublic);
    if (toPublic)
        QVERIFY2(window.invitation().contains(QStringLiteral("11.22.33.1:40001")),
                 qPrintable(window.invitation()));
}

QTEST_MAIN(TestNetRouter)
#include "tst_net_router.moc"
