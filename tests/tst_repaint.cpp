// A name far too long for the court: only its start is laid out, and the court shows it whole. (That a
// tick's partial repaint leaves the whole picture on screen, at every size, is the court-size test's.)

#include "match/courtwindow.h"
#include "tests/fixture.h"

#include <QTest>

class TstRepaint : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void longNamesShowTheirStart_data();
    void longNamesShowTheirStart();
};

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
    QVERIFY(courtOnScreenIsWhole());

    courtWindow().player1Name.Caption = letter.repeated(600);
    courtWindow().player2Name.Caption = letter.repeated(600);
    courtWindow().syncView();
    QCOMPARE(courtWindow().grab().toImage(), whole);
}

QTEST_MAIN(TstRepaint)

#include "tst_repaint.moc"
