// Network play's messages: every kind survives its bytes, anything malformed is refused whole, names come
// out plain and cut to the name box's limit, and the fuzz target's seeds are the packets the game writes.

#include "app/optionswindow.h"
#include "net/beacon.h"
#include "net/protocol.h"
#include "tests/fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

// Runs messages through net::encode and net::decode and compares what comes back; the beacon has
// its own pair of functions and its own test. One table of messages feeds both the round trip and
// the test of cut and lengthened packets. The malformed packets are mostly sound ones with a byte
// changed at a fixed offset, so those rows depend on the order of fields on the wire. The metatype
// declared here lets a test table hold a net::Message in a column.
Q_DECLARE_METATYPE(net::Message)

namespace {

// Stops at the zero byte that ends the text, so "" gives a tick without keys.
net::PlayerKeys keys(const char *text) {
    net::PlayerKeys k;
    for (; *text; ++text) k.add(platform::AnsiChar(*text));
    return k;
}

// The numbers all differ, so two fields swapped by one side of the coding show up in the
// comparison. Four ticks from 120 cover 120 to 123, which puts the sender at tick 124.
net::Inputs rally() {
    net::Inputs in;
    in.startTick = 120;
    // No key, one key, a byte above 0x7F followed by a space, and a full tick of eight.
    in.keys = {keys(""), keys("a"), keys("\xF4 "), keys("adwsqzxc")};
    in.received = 118;
    in.tick = 124;
    // Negative, so that a sign lost on the way is noticed.
    in.advantage = -3;
    in.stamp = 50000;
    in.echo = 49950;
    in.echoAge = 7;
    return in;
}

// Works on its own copy, so one sound packet can serve many rows. The byte must already exist:
// this replaces and does not lengthen.
QByteArray withByte(QByteArray b, int at, char value) {
    b[at] = value;
    return b;
}

}  // namespace

class TestNetProtocol : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    // Qt Test finds a table by the _data suffix. Borrowing roundTrip's table means a kind added
    // there is also tested cut and lengthened.
    void everyShortenedOrLengthenedPacketIsRefused_data() { roundTrip_data(); }
    void everyShortenedOrLengthenedPacketIsRefused();
    void malformedFieldsAreRefused_data();
    void malformedFieldsAreRefused();
    void helloOfAnotherVersionGivesOnlyItsVersion();
    void namesArePlainAndCut();
    void nameLimitIsTheNameBoxs();
    void beacon();
    void seedsAreTheGamesOwnPackets();
};

void TestNetProtocol::roundTrip_data() {
    QTest::addColumn<net::Message>("message");
    QTest::newRow("hello") << net::Message(
        net::Hello{net::kProtocolVersion, 4271, "\xC8\xE3\xF0\xEE\xEA", 9});
    QTest::newRow("welcome") << net::Message(
        net::Welcome{net::kProtocolVersion, "Host", "Guest", net::Court::Sand, 10, 1, 9, 77});
    QTest::newRow("ready") << net::Message(net::Ready{77});
    QTest::newRow("start") << net::Message(net::Start{});
    QTest::newRow("refusal") << net::Message(net::Refusal{net::RefusalReason::AlreadyGuest, 1});
    QTest::newRow("pause") << net::Message(net::Pause{812});
    QTest::newRow("continue") << net::Message(net::Continue{0xFFFFFFFF});
    QTest::newRow("end") << net::Message(net::End{net::EndReason::Desync});
    QTest::newRow("inputs") << net::Message(rally());
    net::Inputs full;
    // The 64 ticks run from 0xFFFFFFBF to 0xFFFFFFFE, so start plus count is 0xFFFFFFFF and still
    // fits in 32 bits. One tick later would wrap to 0.
    full.startTick = 0xFFFFFFFFu - 64;
    // Both limits at once: 64 ticks of eight keys. The malformed rows go one past each, with 65
    // ticks and 9 keys.
    full.keys.assign(64, keys("12345678"));
    QTest::newRow("inputs, as many as a packet holds") << net::Message(full);
    QTest::newRow("checksum") << net::Message(net::Checksum{30, 0xFEDCBA9876543210ull});
    QTest::newRow("rematch") << net::Message(net::Rematch{true, 1});
}

void TestNetProtocol::roundTrip() {
    QFETCH(net::Message, message);
    const QByteArray bytes = net::encode(message);
    const auto back = net::decode(bytes);
    QVERIFY(back);
    QVERIFY(*back == message);
}

void TestNetProtocol::everyShortenedOrLengthenedPacketIsRefused() {
    QFETCH(net::Message, message);
    const QByteArray bytes = net::encode(message);
    // Starts at 0, so the empty packet is tried too. A message that could end early and still be
    // read would fail here.
    for (qsizetype n = 0; n < bytes.size(); ++n)
        if (net::decode(bytes.left(n)))
            QFAIL(qPrintable(QStringLiteral("a packet cut to %1 bytes is taken").arg(n)));
    // Adding a char appends one zero byte; decode must use up the packet exactly.
    QVERIFY(!net::decode(bytes + '\0'));
}

void TestNetProtocol::malformedFieldsAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray hello = net::encode(net::Hello{net::kProtocolVersion, 1, "ab", 1});
    const QByteArray welcome =
        net::encode(net::Welcome{net::kProtocolVersion, "a", "b", net::Court::Grass, 2, 0, 1, 1});
    net::Inputs one;
    one.keys = {keys("a")};
    const QByteArray inputs = net::encode(one);
    // Offset 24: the kind byte and the fixed fields come before the number of ticks. The byte
    // after it, 25, is the number of keys in the first tick.
    const int countAt = 1 + 4 + 4 + 4 + 1 + 4 + 4 + 2;
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    QTest::newRow("unknown kind") << QByteArray("\x00\x01\x00", 3);
    // The last kind is 0x0B, the rematch used further down.
    QTest::newRow("kind past the last") << QByteArray("\x0C\x01\x00\x00\x00", 5);
    // encode writes 10000 as it stands, so the refusal has to come from decode.
    QTest::newRow("code of five digits") << net::encode(net::Hello{net::kProtocolVersion, 10000, "ab", 1});
    // The name is the last field of a hello, so the final two bytes are its "ab".
    QTest::newRow("name with a line break") << withByte(hello, hello.size() - 1, '\n');
    QTest::newRow("name with DEL") << withByte(hello, hello.size() - 2, '\x7F');
    // Bytes 9 and 10 hold the name's length, low byte first: it now says 3 while two bytes follow.
    QTest::newRow("name longer than it says") << withByte(hello, 9, 3);
    // The length says 0x8000 and that many bytes really follow, so only the limit on names can
    // refuse this packet.
    QTest::newRow("name longer than the limit")
        << withByte(QByteArray("\x01\x00\x00\x01\x00\x01\x00\x00\x00\x00\x80", 11), 1,
                    char(net::kProtocolVersion)) +
               QByteArray(0x8000, 'a');
    QTest::newRow("court 3") << withByte(welcome, 3, 3);
    QTest::newRow("court 0") << withByte(welcome, 3, 0);
    // A delay of 10 passes in the round trip, so 11 is the first value too high.
    QTest::newRow("swing delay 11") << withByte(welcome, 4, 11);
    QTest::newRow("third first server") << withByte(welcome, 5, 2);
    // Unlike a hello, a welcome of another version is not read even in part.
    QTest::newRow("welcome of another version") << withByte(welcome, 1, char(net::kProtocolVersion + 1));
    QTest::newRow("refusal without reason") << QByteArray("\x04\x00\x01\x00", 4);
    QTest::newRow("refusal reason 4") << QByteArray("\x04\x04\x01\x00", 4);
    QTest::newRow("end reason 0") << QByteArray("\x07\x00", 2);
    QTest::newRow("rematch neither yes nor no") << QByteArray("\x0B\x02\x00", 3);
    QTest::newRow("rematch, third first server") << QByteArray("\x0B\x01\x02", 3);
    QTest::newRow("65 ticks") << withByte(inputs, countAt, 65);
    // Read as a signed char this is -1, which would slip under a check for more than 64.
    QTest::newRow("255 ticks") << withByte(inputs, countAt, char(255));
    QTest::newRow("9 keys in a tick") << withByte(inputs, countAt + 1, 9);
    // Bytes 1 to 4 are the start tick. At 0xFFFFFFFF, start plus one tick wraps to 0.
    QTest::newRow("ticks past the last tick") << withByte(
        withByte(withByte(withByte(inputs, 1, char(0xFF)), 2, char(0xFF)), 3, char(0xFF)), 4, char(0xFF));
}

void TestNetProtocol::malformedFieldsAreRefused() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!net::decode(bytes));
}

void TestNetProtocol::helloOfAnotherVersionGivesOnlyItsVersion() {
    // Version 7, low byte first, then 16 bytes that fit no hello. The test needs kProtocolVersion
    // to be something other than 7.
    const auto m = net::decode(QByteArray("\x01\x07\x00whatever follows", 19));
    QVERIFY(m);
    const auto *hello = std::get_if<net::Hello>(&*m);
    QVERIFY(hello);
    QCOMPARE(hello->version, 7);
    QVERIFY(hello->name.isEmpty());
    // Cut inside the version, so there is not even that to give.
    QVERIFY(!net::decode(QByteArray("\x01\x07", 2)));
}

void TestNetProtocol::namesArePlainAndCut() {
    // The part before the x's is 13 bytes, so the name is 13 over the limit. decode refuses a line
    // break, so the cleaning has to happen in encode.
    const QByteArray sent = "<b>a</b>\r\nb\tc" + QByteArray(net::kMaxNameBytes, 'x');
    const auto back = net::decode(net::encode(net::Hello{net::kProtocolVersion, 1, sent, 1}));
    QVERIFY(back);
    const QByteArray name = std::get<net::Hello>(*back).name;
    QCOMPARE(name.size(), net::kMaxNameBytes);
    // Markup is just text; only the bytes that would break a line or the text become spaces.
    QVERIFY(name.startsWith("<b>a</b>  b c"));
}

void TestNetProtocol::nameLimitIsTheNameBoxs() {
    Game g;
    g.dir.writeSettings(defaultSettings());
    options().show();
    // A box that took more would let a player type a name that the partner sees cut.
    QCOMPARE(options().player1NameEdit->maxLength(), net::kMaxNameBytes);
}

void TestNetProtocol::beacon() {
    const net::BeaconData b{net::kProtocolVersion, 27415, "\xD5\xEE\xE7\xFF\xE8\xED"};
    const QByteArray bytes = net::encodeBeacon(b);
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    QCOMPARE(net::decodeBeacon(data, std::size_t(bytes.size())), std::optional(b));
    // The same buffer is passed with a shorter length, so decodeBeacon must go by the length it is
    // given.
    for (qsizetype n = 0; n < bytes.size(); ++n) QVERIFY(!net::decodeBeacon(data, std::size_t(n)));
    const QByteArray longer = bytes + 'x';
    QVERIFY(!net::decodeBeacon(reinterpret_cast<const std::uint8_t *>(longer.constData()),
                               std::size_t(longer.size())));
    // A long name is cut to what a beacon carries.
    const QByteArray big = net::encodeBeacon({1, 1, QByteArray(200, 'n')});
    const auto cut =
        net::decodeBeacon(reinterpret_cast<const std::uint8_t *>(big.constData()), std::size_t(big.size()));
    QVERIFY(cut);
    QCOMPARE(cut->name.size(), net::kBeaconNameBytes);
}

void TestNetProtocol::seedsAreTheGamesOwnPackets() {
    const QDir seeds(QStringLiteral(ZINTRA_SOURCE_DIR "/fuzz/corpus/fuzz_packet"));
    const QStringList files = seeds.entryList(QDir::Files);
    // A missing folder lists no files, and the loop below would then pass without testing
    // anything.
    QVERIFY(files.size() >= 10);
    for (const QString &f : files) {
        QFile file(seeds.filePath(f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Beacons are not net::Message packets and need their own decoder.
        if (f == QLatin1String("beacon")) {
            QVERIFY(net::decodeBeacon(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      std::size_t(bytes.size())));
            continue;
        }
        const auto m = net::decode(bytes);
        QVERIFY2(m, qPrintable(f));
        // Only the version of that hello survives decoding, so its bytes cannot be written back.
        if (f != QLatin1String("hello-other-version")) QVERIFY2(net::encode(*m) == bytes, qPrintable(f));
    }
}

QTEST_MAIN(TestNetProtocol)
#include "tst_net_protocol.moc"
