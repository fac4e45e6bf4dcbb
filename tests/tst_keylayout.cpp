// Keys in any keyboard layout: which layouts count as Latin, and which character a physical key gives the
// match, from real keymaps compiled from the system's XKB files as setxkbmap would name them. The key
// events carry what X gives: the keycode, the modifiers with the active layout in bits 13-14, and the text
// the active layout types.

#include "platform/input/keyinput.h"
#include "platform/input/keylayout.h"

#include <QKeyEvent>
#include <QTest>

#include <xkbcommon/xkbcommon.h>

using platform::AnsiChar;

namespace {

constexpr unsigned kShift = 1;
constexpr unsigned kLock = 2;

struct Keymap {
    xkb_context *ctx = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap *keymap = nullptr;
    explicit Keymap(const QByteArray &layouts) {
        const xkb_rule_names names{nullptr, nullptr, layouts.constData(), "", nullptr};
        keymap = xkb_keymap_new_from_names(ctx, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    ~Keymap() {
        xkb_keymap_unref(keymap);
        xkb_context_unref(ctx);
    }
    xkb_keycode_t key(const QByteArray &name) const {
        return xkb_keymap_key_by_name(keymap, name.constData());
    }
    // The text the key types in that layout with those modifiers, as Qt puts it into the key event.
    QString text(xkb_keycode_t kc, unsigned layout, unsigned mods) const {
        xkb_state *state = xkb_state_new(keymap);
        xkb_state_update_mask(state, mods, 0, 0, 0, 0, layout);
        const char32_t c = xkb_state_key_get_utf32(state, kc);
        xkb_state_unref(state);
        return c ? QString::fromUcs4(&c, 1) : QString();
    }
};

QString shown(std::optional<AnsiChar> c) {
    if (!c) return QStringLiteral("none");
    return QString(platform::charFromCp1251(*c));
}

}  // namespace

class TstKeyLayout : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void latinLayouts_data();
    void latinLayouts();
    void characters_data();
    void characters();
    void keymapChangesAreFollowed();
};

// Latin or not, from the letters each layout's keys type.
void TstKeyLayout::latinLayouts_data() {
    QTest::addColumn<QByteArray>("layouts");
    QTest::addColumn<QList<bool>>("latin");
    QTest::newRow("us") << QByteArray("us") << QList<bool>{true};
    QTest::newRow("ru") << QByteArray("ru") << QList<bool>{false};
    QTest::newRow("us,ru") << QByteArray("us,ru") << QList<bool>{true, false};
    QTest::newRow("ru,de") << QByteArray("ru,de") << QList<bool>{false, true};
    QTest::newRow("de, with its umlauts") << QByteArray("de") << QList<bool>{true};
    QTest::newRow("fr, azerty") << QByteArray("fr") << QList<bool>{true};
    QTest::newRow("tr, with its dotless i") << QByteArray("tr") << QList<bool>{true};
    QTest::newRow("cz, letters on the digit row") << QByteArray("cz") << QList<bool>{true};
    QTest::newRow("ua,gr,il") << QByteArray("ua,gr,il") << QList<bool>{false, false, false};
}

void TstKeyLayout::latinLayouts() {
    QFETCH(QByteArray, layouts);
    QFETCH(QList<bool>, latin);
    const auto l = platform::KeyLayouts::fromNames(layouts.constData());
    QVERIFY(l);
    QCOMPARE(l->layoutCount(), latin.size());
    for (int i = 0; i < latin.size(); ++i)
        QVERIFY2(l->isLatin(i) == latin[i], qPrintable(QString::number(i)));
}

// One physical key, named as XKB names it (AD02 is the key that types w on US QWERTY), pressed in the
// active layout of the list, with a non-ASCII binding or none.
void TstKeyLayout::characters_data() {
    QTest::addColumn<QByteArray>("layouts");
    QTest::addColumn<int>("active");
    QTest::addColumn<QByteArray>("keyName");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("qtKey");      // for keys Qt names by their key code; 0 for a typing key
    QTest::addColumn<QString>("types");  // what the active layout types; checked against the keymap
    QTest::addColumn<QString>("bound");  // a binding's character of the active layout, if any
    QTest::addColumn<QString>("gives");
    const int shift = int(kShift);
    QTest::newRow("us: W") << QByteArray("us") << 0 << QByteArray("AD02") << 0 << 0 << "w"
                           << ""
                           << "w";
    QTest::newRow("ru alone: W") << QByteArray("ru") << 0 << QByteArray("AD02") << 0 << 0 << "ц"
                                 << ""
                                 << "w";
    QTest::newRow("us,ru on ru: W") << QByteArray("us,ru") << 1 << QByteArray("AD02") << 0 << 0 << "ц"
                                    << ""
                                    << "w";
    QTest::newRow("us,ru on us: W") << QByteArray("us,ru") << 0 << QByteArray("AD02") << 0 << 0 << "w"
                                    << ""
                                    << "w";
    QTest::newRow("ru: / is the stop") << QByteArray("ru") << 0 << QByteArray("AB10") << 0 << 0 << "."
                                       << ""
                                       << "/";
    QTest::newRow("us,ru on ru: /") << QByteArray("us,ru") << 1 << QByteArray("AB10") << 0 << 0 << "."
                                    << ""
                                    << "/";
    QTest::newRow("ru: . strikes") << QByteArray("ru") << 0 << QByteArray("AB09") << 0 << 0 << "ю"
                                   << ""
                                   << ".";
    QTest::newRow("ru: ' of player 1") << QByteArray("ru") << 0 << QByteArray("AC11") << 0 << 0 << "э"
                                       << ""
                                       << "'";
    QTest::newRow("ru: D with в bound") << QByteArray("ru") << 0 << QByteArray("AC03") << 0 << 0 << "в"
                                        << "в"
                                        << "в";
    QTest::newRow("ru: D with ф bound") << QByteArray("ru") << 0 << QByteArray("AC03") << 0 << 0 << "в"
                                        << "ф"
                                        << "d";
    QTest::newRow("ru: shifted W") << QByteArray("ru") << 0 << QByteArray("AD02") << shift << 0 << "Ц"
                                   << ""
                                   << "W";
    QTest::newRow("ru: W with Caps Lock")
        << QByteArray("ru") << 0 << QByteArray("AD02") << int(kLock) << 0 << "Ц"
        << ""
        << "W";
    QTest::newRow("ru: Ц bound, w typed") << QByteArray("ru") << 0 << QByteArray("AD02") << 0 << 0 << "ц"
                                          << "Ц"
                                          << "w";
    QTest::newRow("ru: shifted /") << QByteArray("ru") << 0 << QByteArray("AB10") << shift << 0 << ","
                                   << ""
                                   << "?";
    QTest::newRow("ru: digit") << QByteArray("ru") << 0 << QByteArray("AE01") << 0 << 0 << "1"
                               << ""
                               << "1";
    QTest::newRow("ru,de on ru: the first Latin layout's z")
        << QByteArray("ru,de") << 0 << QByteArray("AD06") << 0 << 0 << "н"
        << ""
        << "z";
    QTest::newRow("de: Z types z") << QByteArray("de") << 0 << QByteArray("AD06") << 0 << 0 << "z"
                                   << ""
                                   << "z";
    QTest::newRow("de: where US has z") << QByteArray("de") << 0 << QByteArray("AB01") << 0 << 0 << "y"
                                        << ""
                                        << "y";
    QTest::newRow("de: / types -") << QByteArray("de") << 0 << QByteArray("AB10") << 0 << 0 << "-"
                                   << ""
                                   << "-";
    QTest::newRow("gr: W, a letter the code page lacks")
        << QByteArray("gr") << 0 << QByteArray("AD02") << 0 << 0 << "ς"
        << ""
        << "w";
    for (const char *layouts : {"us", "ru"}) {
        const QByteArray l(layouts);
        QTest::addRow("%s: Return", layouts)
            << l << 0 << QByteArray("RTRN") << 0 << int(Qt::Key_Return) << "\r"
            << ""
            << "\r";
        QTest::addRow("%s: Tab", layouts) << l << 0 << QByteArray("TAB") << 0 << int(Qt::Key_Tab) << "\t"
                                          << ""
                                          << "\t";
        QTest::addRow("%s: Escape", layouts)
            << l << 0 << QByteArray("ESC") << 0 << int(Qt::Key_Escape) << "\x1b"
            << ""
            << "\x1b";
        QTest::addRow("%s: Backspace", layouts)
            << l << 0 << QByteArray("BKSP") << 0 << int(Qt::Key_Backspace) << "\b"
            << ""
            << "\b";
        QTest::addRow("%s: up", layouts) << l << 0 << QByteArray("UP") << 0 << int(Qt::Key_Up) << ""
                                         << ""
                                         << "H";
        QTest::addRow("%s: right", layouts) << l << 0 << QByteArray("RGHT") << 0 << int(Qt::Key_Right) << ""
                                            << ""
                                            << "M";
        QTest::addRow("%s: Delete", layouts)
            << l << 0 << QByteArray("DELE") << 0 << int(Qt::Key_Delete) << "\x7f"
            << ""
            << "none";
    }
}

void TstKeyLayout::characters() {
    QFETCH(QByteArray, layouts);
    QFETCH(int, active);
    QFETCH(QByteArray, keyName);
    QFETCH(int, mods);
    QFETCH(int, qtKey);
    QFETCH(QString, types);
    QFETCH(QString, bound);
    const Keymap keymap(layouts);
    QVERIFY(keymap.keymap);
    const xkb_keycode_t kc = keymap.key(keyName);
    QVERIFY(kc != XKB_KEYCODE_INVALID);
    const QString text = keymap.text(kc, unsigned(active), unsigned(mods));
    QCOMPARE(text, types);

    const std::optional<AnsiChar> binding = bound.isEmpty() ? std::nullopt : platform::charToCp1251(bound[0]);
    platform::KeyInput input([](AnsiChar) {}, [&](AnsiChar c) { return binding && c == *binding; });
    input.setSources({[&] { return platform::KeyLayouts::fromNames(layouts.constData()); },
                      [] { return std::nullopt; }, [] { return 0; }, [](bool) {}});
    const unsigned state = unsigned(mods) | unsigned(active) << 13;
    const auto qtMods = mods & int(kShift) ? Qt::ShiftModifier : Qt::NoModifier;
    const QKeyEvent event(QEvent::KeyPress, qtKey ? qtKey : int(Qt::Key_unknown), qtMods, kc, 0, state, text);
    QTEST(shown(input.characterOf(event)), "gives");
}

// setxkbmap while the game runs: a note of the change, or a layout the old keymap does not have, makes
// the keymap be read again.
void TstKeyLayout::keymapChangesAreFollowed() {
    QByteArray current = "us";
    int changes = 0;
    int reads = 0;
    platform::KeyInput input([](AnsiChar) {}, [](AnsiChar) { return false; });
    input.setSources({[&] {
                          ++reads;
                          return platform::KeyLayouts::fromNames(current.constData());
                      },
                      [] { return std::nullopt; }, [&] { return changes; }, [](bool) {}});
    const Keymap ru("ru");
    const xkb_keycode_t w = ru.key("AD02");
    const auto press = [&](unsigned layout) {
        const QKeyEvent e(QEvent::KeyPress, int(Qt::Key_unknown), Qt::NoModifier, w, 0, layout << 13,
                          ru.text(w, 0, 0));
        return shown(input.characterOf(e));
    };
    // The text is ц throughout: the keymap alone decides.
    QCOMPARE(press(0), QStringLiteral("ц"));  // us: a Latin layout keeps what it types
    QCOMPARE(press(0), QStringLiteral("ц"));
    QCOMPARE(reads, 1);
    current = "ru";
    ++changes;
    QCOMPARE(press(0), QStringLiteral("w"));
    QCOMPARE(reads, 2);
    current = "us,ru";  // no note yet, but the press is in the second layout
    QCOMPARE(press(1), QStringLiteral("w"));
    QCOMPARE(reads, 3);
    // A layout that the keymap read afresh still lacks is not worth a read at every key.
    QCOMPARE(press(2), QStringLiteral("ц"));
    QCOMPARE(press(2), QStringLiteral("ц"));
    QCOMPARE(reads, 4);
    // Getting the keys back reads the keymap again, then and not at the first key after it.
    current = "us";
    input.focusIn();
    QCOMPARE(reads, 5);
    QCOMPARE(press(0), QStringLiteral("ц"));
    QCOMPARE(reads, 5);
}

QTEST_MAIN(TstKeyLayout)
#include "tst_keylayout.moc"
