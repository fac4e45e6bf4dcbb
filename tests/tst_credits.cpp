// The credits window: opened modally from the menu, where it stands, how it closes, what it credits, and
// how its contact link looks at rest and under the mouse.

#include "app/creditswindow.h"
#include "app/titlewindow.h"
#include "platform/ui/labels.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What the credits window was like while its modal showing ran.
struct WhileOpen {
    // The flags start false, so if the modal showing never runs, the tests that check them fail
    // instead of passing on leftovers.
    bool visible = false;
    bool modal = false;
    bool blocksTheMenu = false;
    QPoint pos;
};

// Clicks "Создатели" and, from inside the modal showing, records the window and then runs `leave` to close
// it.
WhileOpen openCredits(const std::function<void()> &leave) {
    WhileOpen seen;
    // Queued before the click because the click does not return while the modal window runs its
    // own event loop; the zero timer fires inside that loop. Capturing `seen` and `leave` by
    // reference works since both outlive the nested loop.
    QTimer::singleShot(0, &credits(), [&] {
        seen.visible = credits().isVisible();
        seen.modal = credits().isModal();
        seen.blocksTheMenu = QApplication::activeModalWidget() == &credits();
        seen.pos = credits().pos();
        // The callback must end the modal showing, or the click below would never return.
        leave();
    });
    // Returns only once the window is closed, so `seen` is filled in by the time it is handed
    // back.
    QTest::mouseClick(title().creditsButton, Qt::LeftButton);
    return seen;
}

// Hands the widget an enter event directly, so the test does not depend on where the real pointer
// is. Delivery is synchronous: the hover state can be checked on the next line.
void sendEnter(QWidget *w) {
    QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &e);
}

void sendLeave(QWidget *w) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

class CreditsTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensModallyAndCloses_data();
    void opensModallyAndCloses();
    void escapeDoesNotClose();
    void reopensWhereItWasLeft();
    void rowsPairRolesWithTheTeam_data();
    void rowsPairRolesWithTheTeam();
    void contactLink();
};

// The flag picks the way out: true clicks the window's own button, false calls close() as the
// close box would.
void CreditsTest::opensModallyAndCloses_data() {
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Класная игруха") << true;
    QTest::newRow("close box") << false;
}

void CreditsTest::opensModallyAndCloses() {
    QFETCH(bool, byButton);
    Game g;
    title().show();
    // Taken before the credits open, to show afterwards that the modal showing did not shift the
    // menu.
    const QPoint menuAt = title().pos();
    const WhileOpen seen = openCredits([byButton] {
        if (byButton)
            QTest::mouseClick(credits().closeButton, Qt::LeftButton);
        else
            credits().close();
    });
    QVERIFY(seen.visible);
    QVERIFY(seen.modal);
    QVERIFY(seen.blocksTheMenu);
    QCOMPARE(seen.pos, QPoint(413, 194));
    QVERIFY(!credits().isVisible());
    // Both ways out give the same result, so a caller cannot tell them apart by it.
    QCOMPARE(credits().result(), int(QDialog::Rejected));
    // The menu is as it was, and usable again.
    QVERIFY(title().isVisible());
    QCOMPARE(title().pos(), menuAt);
    // Null means no modal window is left to block input to the menu.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(credits().closeButton->text(), QStringLiteral("Класная игруха"));
    QVERIFY(g.boxes.boxes.isEmpty());
}

// Only the button and the close box close the credits.
void CreditsTest::escapeDoesNotClose() {
    Game g;
    title().show();
    bool openAfterEscape = false;
    const WhileOpen seen = openCredits([&] {
        // Escape goes to the window and then to its button, since a key press normally reaches the
        // focused child first and could be handled there.
        QTest::keyClick(&credits(), Qt::Key_Escape);
        QTest::keyClick(credits().closeButton, Qt::Key_Escape);
        // Must be read in here, before the button is clicked: after openCredits returns, the
        // window is hidden whether Escape closed it or not.
        openAfterEscape = credits().isVisible();
        credits().closeButton->click();
    });
    QVERIFY(seen.visible);
    QVERIFY(openAfterEscape);
    QVERIFY(!credits().isVisible());
    QVERIFY(title().isVisible());
}

void CreditsTest::reopensWhereItWasLeft() {
    Game g;
    title().show();
    // The menu is moved away first, so the unchanged first position below shows that the credits
    // are not placed relative to it.
    title().move(10, 10);
    const WhileOpen first = openCredits([] {
        // Moved while open and then closed; the second opening has to come up at this point, not
        // at 413, 194 again.
        credits().move(300, 120);
        credits().closeButton->click();
    });
    QCOMPARE(first.pos, QPoint(413, 194));
    const WhileOpen second = openCredits([] { credits().closeButton->click(); });
    QVERIFY(second.visible);
    QCOMPARE(second.pos, QPoint(300, 120));
}

void CreditsTest::rowsPairRolesWithTheTeam_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("top");
    // Rows are 32 pixels apart starting at 8, so row n has its top at 8 + 32 * (n - 1); row 7
    // gives 8 + 192 = 200.
    QTest::newRow("1") << 1 << QStringLiteral("Идея:") << 8;
    QTest::newRow("2") << 2 << QStringLiteral("Программирование:") << 40;
    QTest::newRow("3") << 3 << QStringLiteral("Оформление:") << 72;
    QTest::newRow("4") << 4 << QStringLiteral("Звук:") << 104;
    QTest::newRow("5") << 5 << QStringLiteral("Прорисовка:") << 136;
    QTest::newRow("6") << 6 << QStringLiteral("Анимация:") << 168;
    QTest::newRow("7") << 7 << QStringLiteral("Поиск рисунков:") << 200;
}

// Each role sits beside its name on one line, and every role goes to the team, never to a person.
void CreditsTest::rowsPairRolesWithTheTeam() {
    QFETCH(int, row);
    QFETCH(int, top);
    Game g;
    // Shown without the modal loop, so the checks can run straight on in the test body.
    credits().show();
    // This list and the next must keep the same order as the data rows, because a role and its
    // name are paired only by index.
    const QList<platform::DecoratedLabel *> roles{
        credits().ideaRole,    credits().programmingRole, credits().designRole,       credits().soundRole,
        credits().drawingRole, credits().animationRole,   credits().pictureSearchRole};
    const QList<QLabel *> names{
        credits().ideaName,    credits().programmingName, credits().designName,       credits().soundName,
        credits().drawingName, credits().animationName,   credits().pictureSearchName};
    // Rows count from 1, the lists from 0.
    const platform::DecoratedLabel *role = roles[row - 1];
    const QLabel *name = names[row - 1];
    // QTEST fetches the "role" column itself, which is why it is not fetched at the top.
    QTEST(role->caption(), "role");
    QCOMPARE(role->y(), top);
    QCOMPARE(name->y(), top);
    QVERIFY(name->x() > role->x());
    QCOMPARE(name->text(), QStringLiteral("Zintra"));
    // Plain text keeps the label from reading the name as markup.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    QVERIFY(name->isVisibleTo(&credits()));
    credits().hide();
}

void CreditsTest::contactLink() {
    Game g;
    credits().show();
    platform::LinkLabel *link = credits().contactLink;
    QCOMPARE(link->pos(), QPoint(64, 232));
    QVERIFY(link->caption().endsWith(QStringLiteral("@example.org")));
    QCOMPARE(link->target().scheme(), QStringLiteral("mailto"));
    // The visible text is the very address the link opens, so the two cannot drift apart.
    QCOMPARE(link->target().path(), link->caption());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    // Run before the mouse enters and again after it leaves, so leaving has to undo the colour,
    // the bold and the italic together.
    const auto checkAtRest = [link] {
        QVERIFY(!link->isHovered());
        QCOMPARE(link->currentColor(), QColor(255, 0, 255));
        QVERIFY(link->currentFont().bold());
        QVERIFY(link->currentFont().italic());
        QVERIFY(link->currentFont().underline());
    };
    checkAtRest();
    sendEnter(link);
    QVERIFY(link->isHovered());
    QCOMPARE(link->currentColor(), QColor(255, 0, 0));
    // Under the mouse the underline stays while bold and italic go, and the colour turns from
    // magenta to red.
    QVERIFY(link->currentFont().underline());
    QVERIFY(!link->currentFont().bold());
    QVERIFY(!link->currentFont().italic());
    QCOMPARE(link->currentFont().pixelSize(), 16);
    sendLeave(link);
    checkAtRest();
    credits().hide();
}

// The moc output is included below because a Q_OBJECT class defined in a .cpp file has no header
// for moc to process.
QTEST_MAIN(CreditsTest)
#include "tst_credits.moc"
