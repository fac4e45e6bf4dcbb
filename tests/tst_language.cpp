// The windows in Russian and in English: Russian until «Язык» in the options says English, English in every
// window at once when it is saved and from the next start, Russian again exactly as before when it is
// chosen back; and in either language no text is cut by the control it stands in.

#include "app/creditswindow.h"
#include "app/helpdialog.h"
#include "app/language.h"
#include "app/netgamewindow.h"
#include "app/newmatchdialog.h"
#include "app/optionswindow.h"
#include "app/titlewindow.h"
#include "app/windows.h"
#include "match/courtview.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "match/wording.h"
#include "platform/ui/labels.h"
#include "settings/extras.h"
#include "settings/keynames.h"
#include "tests/fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <functional>
#include <memory>

using settings::Language;

Q_DECLARE_METATYPE(settings::Language)

namespace {

const QString kExtras = QStringLiteral("zintra-extra.ini");

// Where a widget stands, for the messages: its class and its text.
QString where(const QWidget *w, const QString &text) {
    return QStringLiteral("%1 «%2»").arg(QString::fromLatin1(w->metaObject()->className()), text);
}

QString comboItemsText(const QComboBox *box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items.join(u'|');
}

// Every text a window and its controls show a player, the window's title and the tooltips too, each with
// the control it belongs to: what changes with the language, and what must come back when it comes back.
QStringList shownTexts(QWidget *window) {
    QStringList out{QStringLiteral("title: ") + window->windowTitle()};
    QList<QWidget *> all = window->findChildren<QWidget *>();
    all.prepend(window);
    for (QWidget *w : all) {
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w)) text = l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) text = b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w)) text = g->title();
        if (auto *d = qobject_cast<platform::DecoratedLabel *>(w)) text = d->caption();
        if (auto *c = qobject_cast<QComboBox *>(w)) text = comboItemsText(c);
        if (auto *e = qobject_cast<QLineEdit *>(w)) text = e->placeholderText();
        if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i) text += t->tabText(i) + u'|';
        if (!text.isEmpty()) out << where(w, text);
        if (!w->toolTip().isEmpty()) out << where(w, QStringLiteral("tooltip: ") + w->toolTip());
    }
    return out;
}

// The texts that are not the game's words: what the player typed or the settings file holds, and each
// language by its own name.
bool notTheGamesWords(const QString &shown) {
    return shown.contains(u"Русский|English");
}

QStringList cyrillicIn(const QStringList &texts) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList out;
    for (const QString &t : texts)
        if (t.contains(cyrillic) && !notTheGamesWords(t)) out << t;
    return out;
}

// What a control cannot show of its text: a line too wide or too many lines for the room the style leaves
// it, a control standing out of its parent or over a sibling.
class CutFinder {
  public:
    QStringList cuts;

    void check(QWidget *window) {
        QList<QWidget *> all = window->findChildren<QWidget *>();
        for (QWidget *w : all) checkWidget(w);
        // On the score panel a long name runs under the score cells by design.
        if (!qobject_cast<ScorePanel *>(window))
            for (QWidget *w : all) checkSiblings(w);
    }

  private:
    void cut(const QWidget *w, const QString &text, const QString &why) {
        cuts << where(w, text) + u": " + why;
    }

    // Text in a font against the room for it: each line as wide as the font advances over it, and the lines
    // of a text of several one below the other.
    void fits(const QWidget *w, const QString &text, const QFont &font, const QRect &room) {
        const QFontMetrics fm(font);
        const QStringList lines = text.split(u'\n');
        int width = 0;
        for (const QString &line : lines) width = std::max(width, fm.horizontalAdvance(line));
        const int height = int(lines.size()) * fm.lineSpacing() - fm.leading();
        if (width > room.width())
            cut(w, text, QStringLiteral("needs %1 pixels across, has %2").arg(width).arg(room.width()));
        if (lines.size() > 1 && height > room.height())
            cut(w, text, QStringLiteral("needs %1 pixels down, has %2").arg(height).arg(room.height()));
    }

    static bool hasText(const QWidget *w) {
        if (auto *l = qobject_cast<const QLabel *>(w)) return !l->text().isEmpty();
        if (auto *b = qobject_cast<const QAbstractButton *>(w)) return !b->text().isEmpty();
        if (auto *g = qobject_cast<const QGroupBox *>(w)) return !g->title().isEmpty();
        if (auto *d = qobject_cast<const platform::DecoratedLabel *>(w)) return !d->caption().isEmpty();
        return qobject_cast<const QComboBox *>(w) || qobject_cast<const QTabBar *>(w) ||
               qobject_cast<const platform::LinkLabel *>(w);
    }

    void checkWidget(QWidget *w) {
        if (!hasText(w)) return;
        if (w->parentWidget() && !w->isWindow() && !w->parentWidget()->rect().contains(w->geometry()))
            cut(w, shownTexts(w).value(1), QStringLiteral("stands out of its parent"));
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap()) {
                if (l->heightForWidth(l->width()) > l->height())
                    cut(w, l->text(),
                        QStringLiteral("wraps to %1 pixels in %2")
                            .arg(l->heightForWidth(l->width()))
                            .arg(l->height()));
            } else {
                fits(w, l->text(), l->font(), l->contentsRect());
            }
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            fits(w, b->text(), b->font(), b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A radio button or a check box: the room its style leaves beside the mark.
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const auto contents = qobject_cast<QRadioButton *>(b) ? QStyle::SE_RadioButtonContents
                                                                  : QStyle::SE_CheckBoxContents;
            fits(w, b->text(), b->font(), b->style()->subElementRect(contents, &opt, b));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            opt.textAlignment = g->alignment();
            opt.lineWidth = 1;
            const QRect label =
                g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            if (!g->rect().contains(label)) cut(w, g->title(), QStringLiteral("title runs past the frame"));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            opt.editable = c->isEditable();
            opt.frame = c->hasFrame();
            const QRect field =
                c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
            for (int i = 0; i < c->count(); ++i) fits(w, c->itemText(i), c->font(), field);
        } else if (auto *d = qobject_cast<platform::DecoratedLabel *>(w)) {
            if (d->sizeHint().width() > d->width() || d->sizeHint().height() > d->height())
                cut(w, d->caption(), QStringLiteral("wider than its place"));
        }
        if (auto *bar = qobject_cast<QTabBar *>(w)) {
            const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                QRect room = tab.adjusted(0, 0, -space, 0);
                fits(w, bar->tabText(i), bar->font(), room);
                if (tab.right() >= bar->width() || bar->geometry().right() >= bar->parentWidget()->width())
                    cut(w, bar->tabText(i), QStringLiteral("tab runs past the pages"));
            }
        }
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->placeholderText().isEmpty()) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.lineWidth =
                e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
            fits(w, e->placeholderText(), e->font(),
                 e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).adjusted(2, 0, -2, 0));
        }
    }

    // Controls with text never stand over one another: a caption grown in one language would cover its
    // neighbour.
    void checkSiblings(QWidget *w) {
        if (!hasText(w) || w->isWindow() || w->isHidden()) return;
        for (QObject *o : w->parentWidget()->children()) {
            auto *other = qobject_cast<QWidget *>(o);
            if (!other || other <= w || other->isHidden() || other->isWindow() || !hasText(other)) continue;
            if (w->geometry().intersects(other->geometry()))
                cut(w, shownTexts(w).value(1), QStringLiteral("overlaps ") + shownTexts(other).value(1));
        }
    }
};

QStringList cutsIn(QWidget *window) {
    CutFinder finder;
    finder.check(window);
    return finder.cuts;
}

// Every language change has reached every window.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

// The options' «Язык» set and saved with «Применить».
void chooseInOptions(Language language) {
    options().show();
    options().pages->setCurrentWidget(options().extrasPage);
    options().languageBox->setCurrentIndex(int(language));
    options().applyClicked();
    settle();
}

QList<QWidget *> gameWindows() {
    // Built as the first show builds them, so that every control is there to be looked at.
    options().build();
    credits().show();
    credits().hide();
    return {&title(), &newMatch(), &options(), &credits(), &courtWindow(), &panel()};
}

QStringList everyText() {
    QStringList out;
    for (QWidget *w : gameWindows()) out << shownTexts(w);
    return out;
}

std::uint16_t freePort() {
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// Names are answered here, none by a DNS server: "nowhere" is not found, "six" has only an IPv6 address and
// "silent" is never answered.
NetGameSetup netSetup() {
    NetGameSetup s;
    s.name = "Host";
    s.port = 0;
    s.beaconPort = freePort();
    s.nameLookupMs = 200;
    s.lookUpName = [](const QString &name, QObject *,
                      std::function<void(const QList<QHostAddress> &addresses)> answer) {
        if (name == u"nowhere") answer({});
        if (name == u"six") answer({QHostAddress(QStringLiteral("::1"))});
    };
    return s;
}

// Brings «Сетевая игра» to a state its status lines word; false when the join page never got its answer.
bool bringTo(NetGameWindow &w, const QString &state, std::uint16_t port) {
    w.show();
    if (state.startsWith(u"host")) {
        w.startHosting();
        net::RouterOutcome router;
        if (state.contains(u"copied")) {
            w.copyInvitation();
            router.state = net::PortState::NotOpened;
        } else {
            router.state = net::PortState::Opened;
            router.publicPort = 40001;
            router.addressNotPublic = true;
        }
        w.showRouter(router);
    } else if (state.startsWith(u"join")) {
        w.openJoinPage();
        w.addressEdit->setText(state.contains(u"mistyped") ? QStringLiteral("1.2.3.400")
                                                           : QStringLiteral("127.0.0.1:%1").arg(port));
        w.codeEdit->setText(QStringLiteral("1234"));
        w.connectToHost();
        return QTest::qWaitFor([&w] { return w.connectButton->isEnabled(); }, 5000);
    }
    return true;
}

// What the window shows, its code (drawn anew by each window) left out.
QStringList netWindowTexts(NetGameWindow &w) {
    QStringList texts = shownTexts(&w);
    if (w.code()) texts.replaceInStrings(QStringLiteral("«%1»").arg(w.code()), QStringLiteral("«code»"));
    return texts;
}

}  // namespace

class TstLanguage : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { qputenv("ZINTRA_BEACON_TARGETS", "127.0.0.1"); }
    void chosenInTheOptions();
    void fromTheStart_data();
    void fromTheStart();
    void keyNames_data();
    void keyNames();
    void noTextCut_data();
    void noTextCut();
    void netWindowTextsFit_data();
    void netWindowTextsFit();
    void netWindowFollowsTheLanguage_data();
    void netWindowFollowsTheLanguage();
};

// Russian without the line; English in every window once saved, the settings file untouched; Russian
// again, every text exactly as it was.
void TstLanguage::chosenInTheOptions() {
    Game g;
    QCOMPARE(languageInUse(), Language::Russian);
    const QByteArray settingsBefore = g.dir.read(QStringLiteral("zintra.ini"));
    const QStringList russian = everyText();
    QCOMPARE(title().newMatchButton->text(), QStringLiteral("Новая игра"));
    QCOMPARE(options().languageBox->currentIndex(), int(Language::Russian));

    chooseInOptions(Language::English);
    QCOMPARE(languageInUse(), Language::English);
    QVERIFY(g.dir.read(kExtras).contains("language=en\n"));
    QCOMPARE(g.dir.read(QStringLiteral("zintra.ini")), settingsBefore);
    QCOMPARE(title().newMatchButton->text(), QStringLiteral("New game"));
    QCOMPARE(title().resumeButton->text(), QStringLiteral("Resume"));
    QCOMPARE(newMatch().botChoice->text(), QStringLiteral("Play the bot"));
    QCOMPARE(options().windowTitle(), QStringLiteral("Options"));
    QCOMPARE(options().pages->tabText(3), QStringLiteral("Extras"));
    QCOMPARE(options().languageLabel->caption(), QStringLiteral("Language:"));
    QCOMPARE(options().mirrorLabel->text(), QStringLiteral("Mirror"));
    QCOMPARE(comboItemsText(options().botStrengthBox), QStringLiteral("Perfect|Strong|Medium|Easy|Beginner"));
    QCOMPARE(credits().programmingRole->caption(), QStringLiteral("Programming:"));
    QCOMPARE(credits().programmingName->text(), QStringLiteral("Zintra"));
    QCOMPARE(panel().name(1), QStringLiteral("Player 1"));
    QCOMPARE(courtWindow().player2Name.Caption, QStringLiteral("Player 2"));
    // The choice stays what was saved, and the page keeps the rest of what it showed.
    QCOMPARE(options().extras().language, Language::English);
    QCOMPARE(options().extras().bot, settings::BotStrength::Exact);
    const QStringList english = everyText();
    QVERIFY2(cyrillicIn(english).isEmpty(), qPrintable(cyrillicIn(english).join(u'\n')));

    chooseInOptions(Language::Russian);
    QCOMPARE(languageInUse(), Language::Russian);
    QVERIFY(g.dir.read(kExtras).contains("language=ru\n"));
    // The same texts on the same controls; a page shown since stands elsewhere among its siblings.
    QStringList again = everyText();
    QStringList before = russian;
    again.sort();
    before.sort();
    QCOMPARE(again, before);
    QVERIFY(g.boxes.boxes.isEmpty());
}

void TstLanguage::fromTheStart_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("newMatch");
    QTest::newRow("English") << QByteArray("language=en\n") << "New game";
    QTest::newRow("Russian") << QByteArray("language=ru\n") << "Новая игра";
    QTest::newRow("an unknown language") << QByteArray("language=de\n") << "Новая игра";
    QTest::newRow("no line") << QByteArray("bot=easy\n") << "Новая игра";
}

// The windows are made in the saved language, the captions of a match too.
void TstLanguage::fromTheStart() {
    QFETCH(QByteArray, line);
    QFETCH(QString, newMatch);
    Game g;
    writeBytes(g.dir.file(kExtras), line);
    destroyWindows();
    createWindows();
    QCOMPARE(title().newMatchButton->text(), newMatch);
    const bool english = newMatch == u"New game";
    courtWindow().carryOut({MatchEventKind::ServiceChange, 1});
    QCOMPARE(courtWindow().serviceMessage.Caption,
             english ? QStringLiteral("Change of service") : QStringLiteral("Переход подачи"));
    courtWindow().showNames(QStringLiteral("Андрей"), QStringLiteral("Ольга"));
    courtWindow().carryOut({MatchEventKind::MatchOver, 0});
    QCOMPARE(g.boxes.texts(), QStringList{english ? QStringLiteral("Game over. It's a draw")
                                                  : QStringLiteral("Игра окончена. Победила дружба")});
    g.boxes.clear();
    courtWindow().carryOut({MatchEventKind::MatchOver, 2});
    QCOMPARE(g.boxes.texts(), QStringList{english ? QStringLiteral("Game over. The winner is Ольга")
                                                  : QStringLiteral("Игра окончена. Победил Ольга")});
    QCOMPARE(troubleText(net::Trouble::Lost),
             english ? QStringLiteral("The connection is lost") : QStringLiteral("Соединение потеряно"));
    QCOMPARE(refusalText(ReplayRefusal::Broken),
             english ? QStringLiteral("The replay is damaged.") : QStringLiteral("Запись повреждена."));
    // The names stay as typed when the language changes under them; the caption goes with it.
    useLanguage(english ? Language::Russian : Language::English);
    settle();
    QCOMPARE(courtWindow().player2Name.Caption, QStringLiteral("Ольга"));
    QCOMPARE(panel().name(2), QStringLiteral("Ольга"));
    QCOMPARE(courtWindow().serviceMessage.Caption,
             english ? QStringLiteral("Переход подачи") : QStringLiteral("Change of service"));
}

void TstLanguage::keyNames_data() {
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Russian") << Language::Russian
                             << QStringList{"Стрелка вверх", ". (точка)", "Пробел", "Enter", "w"};
    QTest::newRow("English") << Language::English
                             << QStringList{"Up arrow", ". (full stop)", "Space", "Enter", "w"};
}

// The keys are named in the language in use, in the help as everywhere.
void TstLanguage::keyNames() {
    QFETCH(Language, language);
    QFETCH(QStringList, names);
    Game g;
    useLanguage(language);
    using settings::KeyRole;
    QCOMPARE((QStringList{settings::keyName(KeyRole::Up, '!'), settings::keyName(KeyRole::Hit, '.'),
                          settings::keyName(KeyRole::Hit, ' '), settings::keyName(KeyRole::Hit, '^'),
                          settings::keyName(KeyRole::Up, 'w')}),
             names);
    HelpDialog help(nullptr);
    // Player 1's up key is the up arrow in the shipped settings.
    QCOMPARE(help.keyLabels[0]->text(), names[0]);
}

void TstLanguage::noTextCut_data() {
    QTest::addColumn<Language>("language");
    QTest::newRow("Russian") << Language::Russian;
    QTest::newRow("English") << Language::English;
}

// Every window as it shows, every page of the options, the help with and without its file, the court's
// captions.
void TstLanguage::noTextCut() {
    QFETCH(Language, language);
    Game g;
    useLanguage(language);
    settle();
    QStringList cuts;
    for (QWidget *w : gameWindows()) {
        w->show();
        cuts << cutsIn(w);
        w->hide();
    }
    for (bool withFile : {true, false}) {
        if (!withFile) QVERIFY(QFile::remove(g.dir.file(QStringLiteral("zintra.ini"))));
        HelpDialog help(nullptr);
        help.show();
        cuts << cutsIn(&help);
    }
    courtWindow().carryOut({MatchEventKind::ServiceChange, 1});
    const QRect court(QPoint(), court::kCourtSize);
    for (const TextLabel *l :
         {&courtWindow().serviceMessage, &courtWindow().player1Name, &courtWindow().player2Name})
        if (!court.contains(l->textRect())) cuts << l->Caption + QStringLiteral(": runs off the court");
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
}

void TstLanguage::netWindowTextsFit_data() {
    noTextCut_data();
}

// «Сетевая игра» on each of its pages, with every text its status lines can show.
void TstLanguage::netWindowTextsFit() {
    QFETCH(Language, language);
    Game g;
    useLanguage(language);
    QStringList cuts;
    const auto look = [&cuts](NetGameWindow &w, int page) {
        w.pages->setCurrentIndex(page);
        cuts << cutsIn(&w);
    };
    {
        NetGameWindow host(netSetup());
        host.show();
        look(host, 0);
        host.startHosting();
        QCOMPARE(host.pages->currentIndex(), 1);
        look(host, 1);
        host.copyInvitation();
        look(host, 1);
        host.cancel();
    }
    NetGameWindow guest(netSetup());
    guest.show();
    guest.openJoinPage();
    const struct {
        const char *address;
        const char *code;
    } typed[] = {
        {"", "1234"},          {"host:0", "1234"}, {"zintra://1.2.3.4/12", ""},
        {"1.2.3.400", "1234"}, {"[::1]", "1234"},  {"127.0.0.1", "12"},
        {"nowhere", "1234"},   {"six", "1234"},    {"silent", "1234"},
    };
    for (const auto &t : typed) {
        guest.addressEdit->setText(QString::fromLatin1(t.address));
        guest.codeEdit->setText(QString::fromLatin1(t.code));
        guest.connectToHost();
        QVERIFY(!guest.joinStatus->text().isEmpty());
        look(guest, 2);
    }
    // The silent name's wait runs out.
    QTRY_VERIFY(!guest.isLookingUp());
    look(guest, 2);
    for (net::Trouble trouble :
         {net::Trouble::WrongCode, net::Trouble::OtherVersion, net::Trouble::AlreadyGuest,
          net::Trouble::NoHost, net::Trouble::Lost, net::Trouble::HostCancelled}) {
        guest.joinStatus->setText(troubleText(trouble));
        look(guest, 2);
    }
    // A call under way, to a port where nobody answers on this machine.
    guest.addressEdit->setText(QStringLiteral("127.0.0.1:%1").arg(freePort()));
    guest.codeEdit->setText(QStringLiteral("1234"));
    guest.connectToHost();
    QVERIFY(!guest.connectButton->isEnabled());
    look(guest, 2);
    guest.cancel();
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
}

void TstLanguage::netWindowFollowsTheLanguage_data() {
    QTest::addColumn<Language>("from");
    QTest::addColumn<QString>("state");
    for (const Language from : {Language::Russian, Language::English})
        for (const char *state : {"first page", "host page, copied, router not opened",
                                  "host page, router behind a provider's NAT", "join page, mistyped address",
                                  "join page, no host answers"})
            QTest::addRow("from %s, %s", from == Language::Russian ? "Russian" : "English", state)
                << from << QString::fromLatin1(state);
}

// «Сетевая игра» open while the language changes: every caption and every status line in the other language
// at once, each line worded from what it said, just as a window opened in that language words it.
void TstLanguage::netWindowFollowsTheLanguage() {
    QFETCH(Language, from);
    QFETCH(QString, state);
    Game g;
    const Language to = from == Language::Russian ? Language::English : Language::Russian;
    if (from != languageInUse()) chooseInOptions(from);
    NetGameSetup setup = netSetup();
    setup.port = freePort();  // for the host, and for the guest a port where nobody answers
    setup.joinTimeoutMs = 300;
    const auto statusLines = [](const NetGameWindow &w) {
        return QStringList{w.portLabel->text(), w.hostStatus->text(), w.routerLabel->text(),
                           w.joinStatus->text()};
    };
    auto window = std::make_unique<NetGameWindow>(setup);
    QVERIFY(bringTo(*window, state, setup.port));
    const QStringList linesBefore = statusLines(*window);

    chooseInOptions(to);
    const QStringList shown = netWindowTexts(*window);
    const QStringList lines = statusLines(*window);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!linesBefore[i].isEmpty()) QVERIFY2(lines[i] != linesBefore[i], qPrintable(lines[i]));
    if (to == Language::English)
        QVERIFY2(cyrillicIn(shown).isEmpty(), qPrintable(cyrillicIn(shown).join(u'\n')));
    window.reset();  // its port, for the next one

    NetGameWindow fresh(setup);
    QVERIFY(bringTo(fresh, state, setup.port));
    QCOMPARE(shown, netWindowTexts(fresh));
    QVERIFY(g.boxes.boxes.isEmpty());
}

QTEST_MAIN(TstLanguage)
#include "tst_language.moc"
