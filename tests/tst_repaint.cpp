// The court repaints only what changed in a tick; what is on screen must still be the whole picture.

#include "match/Game.h"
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
        Form2->screen()->grabWindow(Form2->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = Form2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == whole;
}

}  // namespace

void TstRepaint::shownCourtEqualsFullPaint() {
    Game g;
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->Timer1.setInterval(0);
    // A spinning ball crossing the court, both figures walking so that they turn, a message and new names.
    Form2->ball.Left = 60;
    Form2->ball.Top = 500;
    Form2->ballDX = 7;
    Form2->ballDY = -9;
    Form2->spin = 3;
    Form2->p1DX = 10;
    Form2->p2DX = -10;
    Form2->anm.Caption = QStringLiteral("1");
    Form2->syncView();  // as every handler that changes the court does at its end
    QVERIFY(onScreenIsWhole());
    for (int tick = 1; tick <= 45; ++tick) {
        if (tick == 5) Form2->ln1.Caption = QStringLiteral("НИН");
        if (tick == 10) Form2->ln1.Caption = QStringLiteral("ИНИ");  // the same extent, another text
        if (tick == 20) Form2->StartSwing(1);
        if (tick == 30) Form2->ln2.Caption = QStringLiteral("Совсем другое имя");
        Form2->Timer1Timer();
        Form2->Timer1.setInterval(0);
        if (tick == 15) {
            Form2->Label1.Caption = QStringLiteral("Переход подачи");
            Form2->syncView();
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
    Form2->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    Form2->Timer1.setInterval(0);
    Form2->ln1.Caption = letter.repeated(10'000'000);
    Form2->ln2.Caption = letter.repeated(10'000'000);
    Form2->syncView();
    QVERIFY(Form2->ln1.shown().text().size() < 10'000);
    QVERIFY(Form2->ln1.textRect().right() < 3 * Form2->width());
    const QImage whole = Form2->grab().toImage();
    QVERIFY(onScreenIsWhole());

    Form2->ln1.Caption = letter.repeated(600);
    Form2->ln2.Caption = letter.repeated(600);
    Form2->syncView();
    QCOMPARE(Form2->grab().toImage(), whole);
}

QTEST_MAIN(TstRepaint)

#include "tst_repaint.moc"
