// The court repaints only what changed in a tick; what is on screen must still be the whole picture.

#include "match/courtwindow.h"
#include "tests/fixture.h"

#include <QScreen>
#include <QTest>

class TstRepaint : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void shownCourtEqualsFullPaint();
    void longNamesShowTheirStart_data();
    void longNamesShowTheirStart();
};

namespace {

// What the window shows now, from its backing store, against the court painted whole.
bool onScreenIsWhole() {
    QCoreApplication::processEvents();
    const QImage shown =
        courtWindow().screen()->grabWindow(courtWindow().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = courtWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == whole;
}

}  // namespace

void TstRepaint::shownCourtEqualsFullPaint() {
    Game g;
    courtWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&courtWindow()));
    courtWindow().local().setInterval(0);
    // A spinning ball crossing the court, both figures walking so that they turn, a message and new names.
    played().ball.Left = 60;
    played().ball.Top = 500;
    played().ballDX = 7;
    played().ballDY = -9;
    played().spin = 3;
    played().sides[0].dx = 10;
    played().sides[1].dx = -10;
    played().animDelay = 1;
    courtWindow().syncView();  // as every handler that changes the court does at its end
    QVERIFY(onScreenIsWhole());
    for (int tick = 1; tick <= 45; ++tick) {
        if (tick == 5) courtWindow().player1Name.Caption = QStringLiteral("НИН");
        if (tick == 10) courtWindow().player1Name.Caption = QStringLiteral("ИНИ");  // the same extent, another text
        if (tick == 20) courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::startSwing(m, 1, out); });
        if (tick == 30) courtWindow().player2Name.Caption = QStringLiteral("Совсем другое имя");
        courtWindow().timerTick();
        courtWindow().local().setInterval(0);
        if (tick == 15) {
            courtWindow().serviceMessage.Caption = QStringLiteral("Переход подачи");
            courtWindow().syncView();
        }
        QVERIFY2(onScreenIsWhole(), qPrintable(QStringLiteral("tick %1").arg(tick)));
    }
}

void TstRepaint::longNamesShowTheirStart_data() {
    QTest::addColumn<QString>("letter");
    QTest::newRow("Latin") << QStringLiteral("A");
    QTest::newRow("Cyrillic") << QStringLiteral("Ж");
    QTest::newRow("narrow") << QStringLiteral("i");
}

// A name of ten million letters looks on the court as its first few hundred do, and only those are laid out.
void TstRepaint::longNamesShowTheirStart() {
    QFETCH(QString, letter);
    Game g;
    courtWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&courtWindow()));
    courtWindow().local().setInterval(0);
    courtWindow().player1Name.Caption = letter.repeated(10'000'000);
    courtWindow().player2Name.Caption = letter.repeated(10'000'000);
    courtWindow().syncView();
    QVERIFY(courtWindow().player1Name.shown().text().size() < 10'000);
    QVERIFY(courtWindow().player1Name.textRect().right() < 3 * courtWindow().width());
    const QImage whole = courtWindow().grab().toImage();
    QVERIFY(onScreenIsWhole());

    courtWindow().player1Name.Caption = letter.repeated(600);
    courtWindow().player2Name.Caption = letter.repeated(600);
    courtWindow().syncView();
    QCOMPARE(courtWindow().grab().toImage(), whole);
}

QTEST_MAIN(TstRepaint)

#include "tst_repaint.moc"
