// The keys of a network match: each side's own player 1 keys become the agreed characters of its player,
// the guest's directions turned round as its court is; a key bound several times gives every role it has.

#include "rules/netkeys.h"

#include <QTest>

using platform::AnsiChar;
using settings::KeyBindings;

namespace {

// Player 1's nine bindings as a settings file gives them (translated), the rest unused.
KeyBindings own(const char *nine) {
    KeyBindings k{};
    for (int i = 0; i < settings::kKeysPerPlayer; ++i) k[std::size_t(i)] = AnsiChar(nine[i]);
    return k;
}

QByteArray agreed(AnsiChar c, const KeyBindings &keys, int localPlayer) {
    QByteArray out;
    for (const AnsiChar k : netplay::agreedKeys(c, keys, localPlayer)) out += char(k);
    return out;
}

// The arrows as the match reads them, after the settings' codes.
constexpr char kUp = 'H', kDown = 'P', kLeft = 'K', kRight = 'M';

}  // namespace

class TestNetKeys : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void theAgreedSetIsTheShippedDefaults();
    void translated_data();
    void translated();
};

void TestNetKeys::theAgreedSetIsTheShippedDefaults() {
    const KeyBindings &k = netplay::agreedBindings();
    const QByteArray expected = QByteArray() + kUp + kDown + kLeft + kRight + "/.,;'" + "wsadxeqzc";
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(k.data()), int(k.size())), expected);
}

void TestNetKeys::translated_data() {
    QTest::addColumn<QByteArray>(
        "bindings");  // this side's player 1: up down left right stop hit mirror spins
    QTest::addColumn<int>("localPlayer");
    QTest::addColumn<QByteArray>("pressed");   // one key per character
    QTest::addColumn<QByteArray>("expected");  // the agreed characters of each, joined by '|'

    const QByteArray arrows = QByteArray() + kUp + kDown + kLeft + kRight + "/.,;'";
    const QByteArray letters = "ikjl m,uo";
    // The host plays player 1 as it sees it: its keys become player 1's agreed ones, role for role.
    QTest::newRow("host, default keys")
        << arrows << 0 << arrows
        << (QByteArray() + kUp + '|' + kDown + '|' + kLeft + '|' + kRight + "|/|.|,|;|'");
    QTest::newRow("host, own letters")
        << letters << 0 << letters
        << (QByteArray() + kUp + '|' + kDown + '|' + kLeft + '|' + kRight + "|/|.|,|;|'");
    // The guest plays player 2 from the far end: up (to the net on its screen) is down the court, left is
    // right, and the spins change places; stop and the strokes stay.
    QTest::newRow("guest, default keys") << arrows << 1 << arrows << QByteArray("s|w|d|a|x|e|q|c|z");
    QTest::newRow("guest, own letters") << letters << 1 << letters << QByteArray("s|w|d|a|x|e|q|c|z");
    // A key that is none of this side's player 1 keys is nothing, even a player 2 key of the agreed set.
    QTest::newRow("guest, an agreed key it does not hold")
        << arrows << 1 << QByteArray("wq") << QByteArray("|");
    QTest::newRow("host, player 2's keys") << arrows << 0 << QByteArray("ae") << QByteArray("|");
    // One key bound to several roles gives all of them, in the order the court tests its bindings.
    QTest::newRow("host, left and mirror on one key")
        << QByteArray("ikjl mjuo") << 0 << QByteArray("j") << (QByteArray() + kLeft + ',');
    QTest::newRow("guest, left and mirror on one key")
        << QByteArray("ikjl mjuo") << 1 << QByteArray("j") << QByteArray("dq");
    QTest::newRow("guest, one key for every role")
        << QByteArray("aaaaaaaaa") << 1 << QByteArray("a") << QByteArray("daxwsezcq");
}

void TestNetKeys::translated() {
    QFETCH(QByteArray, bindings);
    QFETCH(int, localPlayer);
    QFETCH(QByteArray, pressed);
    QFETCH(QByteArray, expected);
    const KeyBindings keys = own(bindings.constData());
    QByteArrayList got;
    for (const char c : pressed) got << agreed(AnsiChar(c), keys, localPlayer);
    QCOMPARE(got.join('|'), expected);
}

QTEST_APPLESS_MAIN(TestNetKeys)
#include "tst_netkeys.moc"
