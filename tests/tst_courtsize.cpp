// The court at the sizes of «Размер окна» and full screen: where the court and the score panel stand, that
// a tick's repaint leaves nothing behind at any scale, and that the figures stay their very pixels at 2x.
// A program of its own, for a screen of 1920 x 1080.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using settings::WindowSize;

Q_DECLARE_METATYPE(settings::WindowSize)

namespace {

const QRect kScreen(0, 0, 1920, 1080);

// The first pixel in `r` that is not `colour`, if any.
std::optional<QPoint> firstNot(const QImage &image, const QRect &r, QRgb colour) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != colour) return QPoint(x, y);
    return std::nullopt;
}

// A match as the title starts it: the panel's show shows the court.
void startMatch() {
    played().bot = false;
    panel().show();
    QVERIFY(QTest::qWaitForWindowExposed(&courtWindow()));
    courtWindow().local().setInterval(0);
}

}  // namespace

class CourtSizeTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void placement_data();
    void placement();
    void repaintRectsCoverTheScaledItems_data();
    void repaintRectsCoverTheScaledItems();
    void sizeReadAtTheFirstShowAndKept_data();
    void sizeReadAtTheFirstShowAndKept();
    void fullScreenAndBack();
    void repaintLeavesNothingBehind_data();
    void repaintLeavesNothingBehind();
    void figuresAndBallAreBlocksAt2x();
    void panelCellsStandInTheirRows_data();
    void panelCellsStandInTheirRows();
    void namedZintraPanelAToolWindow();
};

void CourtSizeTest::placement_data() {
    QTest::addColumn<WindowSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("court");
    QTest::addColumn<QPoint>("panel");
    const QRect big(0, 0, 2560, 1440);
    const QRect withBar(0, 0, 1920, 1040);  // a taskbar along the bottom
    const double fit1080 = 1080.0 / 655;
    QTest::newRow("1x, as designed") << WindowSize::One << kScreen << 1.0 << QRect(272, 85, 529, 622)
                                     << QPoint(461, 52);
    QTest::newRow("1x stays on a small screen")
        << WindowSize::One << QRect(0, 0, 640, 480) << 1.0 << QRect(272, 85, 529, 622) << QPoint(461, 52);
    // Centred: the court and the panel above it, 794 x 983 at 1.5x and 1058 x 1310 at 2x.
    QTest::newRow("1.5x, 1920 x 1080")
        << WindowSize::OneAndHalf << kScreen << 1.5 << QRect(563, 98, 794, 933) << QPoint(847, 48);
    QTest::newRow("1.5x above a taskbar")
        << WindowSize::OneAndHalf << withBar << 1.5 << QRect(563, 78, 794, 933) << QPoint(847, 28);
    QTest::newRow("1.5x, 2560 x 1440")
        << WindowSize::OneAndHalf << big << 1.5 << QRect(883, 278, 794, 933) << QPoint(1167, 228);
    QTest::newRow("1.5x too large for 1366 x 768 gives way to the fit")
        << WindowSize::OneAndHalf << QRect(0, 0, 1366, 768) << 768.0 / 655 << QRect(373, 39, 620, 729)
        << QPoint(595, 0);
    QTest::newRow("2x, 2560 x 1440") << WindowSize::Two << big << 2.0 << QRect(751, 131, 1058, 1244)
                                     << QPoint(1129, 65);
    QTest::newRow("2x, 3840 x 2160") << WindowSize::Two << QRect(0, 0, 3840, 2160) << 2.0
                                     << QRect(1391, 491, 1058, 1244) << QPoint(1769, 425);
    QTest::newRow("2x on a second screen, right of the first")
        << WindowSize::Two << QRect(1920, 0, 2560, 1440) << 2.0 << QRect(2671, 131, 1058, 1244)
        << QPoint(3049, 65);
    QTest::newRow("2x too large gives way to the fit")
        << WindowSize::Two << kScreen << fit1080 << QRect(524, 54, 872, 1026) << QPoint(836, 0);
    QTest::newRow("screen, centred") << WindowSize::FitScreen << kScreen << fit1080
                                     << QRect(524, 54, 872, 1026) << QPoint(836, 0);
    QTest::newRow("screen below a panel at the top")
        << WindowSize::FitScreen << QRect(0, 40, 1920, 1040) << 1040.0 / 655 << QRect(540, 92, 840, 988)
        << QPoint(840, 40);
    QTest::newRow("screen, a wide one") << WindowSize::FitScreen << QRect(0, 0, 800, 1400) << 800.0 / 529
                                        << QRect(0, 254, 800, 941) << QPoint(286, 204);
}

// The court window's geometry for each size, and the panel centred above the court's own area.
void CourtSizeTest::placement() {
    QFETCH(WindowSize, size);
    QFETCH(QRect, available);
    QFETCH(double, scale);
    QFETCH(QRect, court);
    QFETCH(QPoint, panel);
    const court::Placement p = court::placeWindow(size, available);
    QVERIFY2(qAbs(p.scale - scale) < 2e-3, qPrintable(QString::number(p.scale)));
    QCOMPARE(p.window, court);
    const QSize panelSize(court::scaled(151, p.scale), court::scaled(36, p.scale));
    QCOMPARE(court::panelPlace(p.window, p.scale, panelSize), panel);
    // The court and the panel above it stand on the free area, centred, unless the size is 1x.
    if (size != WindowSize::One) {
        QVERIFY(available.contains(p.window));
        QVERIFY(available.contains(QRect(panel, panelSize)));
        const QRect block(QPoint(p.window.left(), panel.y()), p.window.bottomRight());
        QVERIFY(qAbs((block.left() - available.left()) - (available.right() - block.right())) <= 1);
        QVERIFY(qAbs((block.top() - available.top()) - (available.bottom() - block.bottom())) <= 1);
    }
}

void CourtSizeTest::repaintRectsCoverTheScaledItems_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("1x") << 1.0 << QPoint();
    QTest::newRow("1.5x") << 1.5 << QPoint();
    QTest::newRow("2x") << 2.0 << QPoint();
    QTest::newRow("screen") << 1080.0 / 655 << QPoint();
    QTest::newRow("full screen") << 1080.0 / 655 << QPoint(524, 54);
}

// The window pixels of an item are its exact scaled box rounded outward, never less (a trail) and less than
// one pixel more on each side (a repaint larger than it needs); whole factors map exactly.
void CourtSizeTest::repaintRectsCoverTheScaledItems() {
    QFETCH(double, scale);
    QFETCH(QPoint, origin);
    const court::View view{scale, origin};
    const QList<QRect> items{{257, 568, 11, 11}, {-24, 584, 65, 17}, {488, 24, 65, 17},
                             {1, 1, 1, 1},       {513, 311, 11, 11}, {95, 255, 335, 56}};
    for (const QRect &item : items) {
        const QRectF exact(item.x() * scale + origin.x(), item.y() * scale + origin.y(), item.width() * scale,
                           item.height() * scale);
        const QRect w = view.toWindow(item);
        QVERIFY(QRectF(w).contains(exact));
        QVERIFY(w.width() < exact.width() + 2 && w.height() < exact.height() + 2);
        if (scale == 1 || scale == 2) QCOMPARE(QRectF(w), exact);
    }
    QVERIFY(view.toWindow(QRect(10, 10, 0, 0)).isEmpty());
}

void CourtSizeTest::sizeReadAtTheFirstShowAndKept_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("court");
    QTest::addColumn<QRect>("panelAt");
    QTest::newRow("no file") << QByteArray() << QRect(272, 85, 529, 622) << QRect(461, 52, 151, 36);
    QTest::newRow("1") << QByteArray("size=1\n") << QRect(272, 85, 529, 622) << QRect(461, 52, 151, 36);
    QTest::newRow("junk") << QByteArray("size=3\n\x01\xff=") << QRect(272, 85, 529, 622)
                          << QRect(461, 52, 151, 36);
    QTest::newRow("1.5") << QByteArray("bot=easy\nsize=1.5\n") << QRect(563, 98, 794, 933)
                         << QRect(847, 48, 227, 54);
    QTest::newRow("2") << QByteArray("size=2\n") << QRect(524, 54, 872, 1026) << QRect(836, 0, 249, 59);
    QTest::newRow("screen") << QByteArray("size=screen\n") << QRect(524, 54, 872, 1026)
                            << QRect(836, 0, 249, 59);
}

// The size in zintra-extra.ini takes effect when the court is first shown, and stays for the run: a file
// changed later waits for the next start.
void CourtSizeTest::sizeReadAtTheFirstShowAndKept() {
    QFETCH(QByteArray, file);
    QFETCH(QRect, court);
    QFETCH(QRect, panelAt);
    Game g;
    if (!file.isEmpty()) writeBytes(g.dir.file(settings::kExtrasFileName), file);
    startMatch();
    QCOMPARE(courtWindow().geometry(), court);
    QCOMPARE(panel().geometry(), panelAt);

    writeBytes(g.dir.file(settings::kExtrasFileName), "size=1.5\n");
    courtWindow().hide();
    panel().hide();
    startMatch();
    QCOMPARE(courtWindow().geometry(), court);
    QCOMPARE(panel().geometry(), panelAt);
}

// F11 puts the court full screen, centred on black with the panel above it; F11 again brings back the
// window as it was. The key is no binding's: the match goes on as it stood.
void CourtSizeTest::fullScreenAndBack() {
    Game g;
    writeBytes(g.dir.file(settings::kExtrasFileName), "size=1.5\n");
    startMatch();
    const QRect windowed = courtWindow().geometry();
    const int p1DX = played().sides[0].dx;
    QTest::keyClick(&courtWindow(), Qt::Key_F11);
    QVERIFY(courtWindow().fullScreenCourt());
    QCOMPARE(courtWindow().geometry(), kScreen);
    QCOMPARE(courtWindow().courtOnScreen(), QRect(524, 54, 872, 1026));
    QCOMPARE(panel().geometry(), QRect(836, 0, 249, 59));
    const QImage shown = courtWindow().grab().toImage();
    QCOMPARE(shown.pixel(10, 540), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(1910, 540), qRgb(0, 0, 0));
    QVERIFY(shown.pixel(700, 540) != qRgb(0, 0, 0));
    QVERIFY(courtOnScreenIsWhole());

    QTest::keyClick(&courtWindow(), Qt::Key_F11);
    QVERIFY(!courtWindow().fullScreenCourt());
    QCOMPARE(courtWindow().geometry(), windowed);
    QCOMPARE(panel().geometry(), QRect(847, 48, 227, 54));
    QCOMPARE(played().sides[0].dx, p1DX);
    QVERIFY(courtOnScreenIsWhole());
}

void CourtSizeTest::repaintLeavesNothingBehind_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("1x") << 1.0 << false;
    QTest::newRow("1.5x") << 1.5 << false;
    QTest::newRow("2x") << 2.0 << false;
    QTest::newRow("screen") << 1080.0 / 655 << false;
    QTest::newRow("full screen") << 1.0 << true;
}

// At every scale the window after a run of ticks, each repainting only what changed, shows what a whole
// paint shows: no trail of the ball, a figure or a caption where they were.
void CourtSizeTest::repaintLeavesNothingBehind() {
    QFETCH(double, scale);
    QFETCH(bool, fullScreen);
    Game g;
    startMatch();
    courtWindow().placeAt({scale, QRect(QPoint(0, 0), court::View{scale, {}}.courtRect().size())});
    if (fullScreen) courtWindow().setFullScreen(true);
    played().ball.Left = 60;
    played().ball.Top = 500;
    played().ballDX = 7;
    played().ballDY = -9;
    played().spin = 3;
    played().sides[0].dx = 10;
    played().sides[1].dx = -10;
    played().animDelay = 1;
    courtWindow().syncView();
    QVERIFY(courtOnScreenIsWhole());
    for (int tick = 1; tick <= 45; ++tick) {
        if (tick == 5) courtWindow().player1Name.Caption = QStringLiteral("НИН");
        if (tick == 20)
            courtWindow().local().apply([&](Match &m, MatchOutside &out) { rules::startSwing(m, 1, out); });
        if (tick == 30) courtWindow().player2Name.Caption = QStringLiteral("Совсем другое имя");
        courtWindow().timerTick();
        courtWindow().local().setInterval(0);
        if (tick == 15) {
            courtWindow().serviceMessage.Caption = QStringLiteral("Переход подачи");
            courtWindow().syncView();
        }
        QVERIFY2(courtOnScreenIsWhole(), qPrintable(QStringLiteral("tick %1").arg(tick)));
    }
}

// At 2x the court is its 2x picture pixel for pixel, and each pixel of a figure and of the ball a 2 x 2
// block of exactly its colour, as at 1x.
void CourtSizeTest::figuresAndBallAreBlocksAt2x() {
    Game g;
    startMatch();
    const QImage one = courtWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    courtWindow().placeAt({2, QRect(QPoint(0, 0), QSize(1058, 1244))});
    const QImage two = courtWindow().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(two.size(), QSize(1058, 1244));

    const QRect bare(2 * 300, 2 * 380, 2 * 100, 2 * 80);
    QImage picture = QImage(QStringLiteral(":/court_sand@2x.jpg")).convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    QCOMPARE(two.copy(bare), picture.copy(bare));

    const FigurePicture &figure =
        played().sides[0].racketRight.Visible ? played().sides[0].racketRight : played().sides[0].racketLeft;
    // Only the figure's drawn pixels: the transparent ones show the court.
    const QImage bitmap = courtWindow().figureImage(figure.Picture.figure());
    int drawn = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (qAlpha(bitmap.pixel(x, y)) == 0) continue;
            ++drawn;
            const QPoint at(figure.Left + x, figure.Top + y);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    QCOMPARE(two.pixel(2 * at.x() + dx, 2 * at.y() + dy), one.pixel(at));
        }
    QVERIFY(drawn > 100);
    // The ball's outline and hatch: every pixel that is the ball's colour at 1x is a block of it at 2x.
    const QRect ball = played().ball.rect();
    int ballPixels = 0;
    for (int y = ball.top(); y <= ball.bottom(); ++y)
        for (int x = ball.left(); x <= ball.right(); ++x) {
            const QRgb c = one.pixel(x, y);
            if (c != qRgb(255, 255, 0) && c != qRgb(255, 255, 128)) continue;
            ++ballPixels;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) QCOMPARE(two.pixel(2 * x + dx, 2 * y + dy), c);
        }
    QVERIFY(ballPixels > 20);
}

void CourtSizeTest::panelCellsStandInTheirRows_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("screen, 1080 high") << 1080.0 / 655;
    QTest::newRow("screen, 1440 high") << 1440.0 / 655;
}

// Each score cell covers only its row's blue, never the box round the score or the line between the rows;
// the digits of a row stand on one line, as tall in both rows.
void CourtSizeTest::panelCellsStandInTheirRows() {
    QFETCH(double, scale);
    Game g;
    panel().setScale(scale);
    const QRgb blue = panel().palette().color(QPalette::Window).rgb();
    QList<QLabel *> cells;
    for (int player = 1; player <= 2; ++player)
        for (int game = 1; game <= 3; ++game) cells.append(panel().cell(player, game));
    for (QLabel *c : cells) c->hide();
    const QImage under = panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QLabel *c : cells) c->show();
    const QImage shown = panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<std::pair<int, int>> digitRows;  // a row's digits from top to bottom
    for (int player = 1; player <= 2; ++player)
        for (int game = 1; game <= 3; ++game) {
            const QRect cell = panel().cell(player, game)->geometry();
            const std::optional<QPoint> cut = firstNot(under, cell, blue);
            QVERIFY2(!cut, qPrintable(QStringLiteral("player %1, game %2 covers (%3, %4)")
                                          .arg(player)
                                          .arg(game)
                                          .arg(cut ? cut->x() : 0)
                                          .arg(cut ? cut->y() : 0)));
            int top = cell.bottom() + 1, bottom = cell.top() - 1;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (firstNot(shown, QRect(cell.left(), y, cell.width(), 1), blue)) {
                    top = std::min(top, y);
                    bottom = y;
                }
            QVERIFY(top < bottom);
            if (game == 1) digitRows.append({top, bottom});
            QCOMPARE(std::pair(top, bottom), digitRows.last());
        }
    QCOMPARE(digitRows[1].second - digitRows[1].first, digitRows[0].second - digitRows[0].first);
}

// A taskbar and a window switcher name the court by the game's title; the panel is a tool window.
void CourtSizeTest::namedZintraPanelAToolWindow() {
    Game g;
    QCOMPARE(courtWindow().windowTitle(), QStringLiteral("Zintra"));
    QCOMPARE(panel().windowType(), Qt::Tool);
}

int main(int argc, char **argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1920, "height": 1080,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    CourtSizeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_courtsize.moc"
