// On a dense screen (device pixel ratio 2) the court and the title are drawn from their 2x pictures, while
// the figures stay the very pixels of their bitmaps, each drawn as a 2 x 2 block. A program of its own,
// since the ratio is chosen once per process.

#include "app/titlewindow.h"
#include "match/courtwindow.h"
#include "tests/fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The court as its paint draws it, in the screen's own pixels.
QImage courtOnScreen() {
    const QPixmap painted = courtWindow().grab();
    if (painted.devicePixelRatio() != 2.0) return {};
    QImage image = painted.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    return image;
}

// Share of the 2 x 2 blocks of `r` (in the picture's pixels) whose four pixels are not all alike: none in a
// picture scaled up by two.
double unevenBlocks(const QImage &image, const QRect &r) {
    int uneven = 0, blocks = 0;
    for (int y = r.top(); y + 1 <= r.bottom(); y += 2)
        for (int x = r.left(); x + 1 <= r.right(); x += 2) {
            const QRgb a = image.pixel(x, y);
            uneven +=
                a != image.pixel(x + 1, y) || a != image.pixel(x, y + 1) || a != image.pixel(x + 1, y + 1);
            ++blocks;
        }
    return double(uneven) / blocks;
}

}  // namespace

class DenseScreenTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void courtFromItsOwnPixelsFiguresAsBlocks_data();
    void courtFromItsOwnPixelsFiguresAsBlocks();
    void titleFromItsOwnPixels();
};

void DenseScreenTest::courtFromItsOwnPixelsFiguresAsBlocks_data() {
    QTest::addColumn<bool>("grass");
    QTest::addColumn<QString>("source");
    QTest::newRow("sand") << false << ":/court_sand@2x.jpg";
    QTest::newRow("grass") << true << ":/court_grass@2x.jpg";
}

void DenseScreenTest::courtFromItsOwnPixelsFiguresAsBlocks() {
    QFETCH(bool, grass);
    QFETCH(QString, source);
    Game g;
    QCOMPARE(courtWindow().devicePixelRatioF(), 2.0);
    courtWindow().grassCourt.Visible = grass;
    courtWindow().sandCourt.Visible = !grass;
    courtWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&courtWindow()));
    courtWindow().local().setInterval(0);
    const QImage shown = courtOnScreen();
    QCOMPARE(shown.size(), QSize(1058, 1244));

    // A stretch of court with nothing on it is the 2x picture itself, pixel for pixel, and no scaled copy.
    const QRect bare(2 * 300, 2 * 380, 2 * 100, 2 * 80);
    QImage picture = QImage(source).convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    QCOMPARE(shown.copy(bare), picture.copy(bare));
    QVERIFY(unevenBlocks(shown, bare) > 0.5);

    // Player 1's figure: each drawn pixel of its bitmap is a 2 x 2 block of exactly its colour.
    const QImage figure = courtWindow().figureImage(played().sides[0].racketRight.Picture.figure());
    int drawn = 0;
    for (int y = 0; y < figure.height(); ++y)
        for (int x = 0; x < figure.width(); ++x) {
            if (qAlpha(figure.pixel(x, y)) == 0) continue;
            ++drawn;
            const QPoint at(2 * (played().sides[0].racketRight.Left + x), 2 * (played().sides[0].racketRight.Top + y));
            const QImage block = shown.copy(QRect(at, QSize(2, 2)));
            QImage expected(2, 2, QImage::Format_RGB32);
            expected.fill(figure.pixel(x, y) | 0xFF000000u);
            QCOMPARE(block, expected);
        }
    QVERIFY(drawn > 100);
    courtWindow().hide();
}

// The title picture is held once, at the size it is shown in the screen's pixels, from the 2x source.
void DenseScreenTest::titleFromItsOwnPixels() {
    Game g;
    const QPixmap held = title().picture->pixmap();
    QCOMPARE(held.devicePixelRatio(), 2.0);
    QCOMPARE(held.size(), QSize(978, 754));
    QCOMPARE(title().picture->size(), QSize(489, 377));
    const QImage expected = QImage(QStringLiteral(":/title@2x.jpg"))
                                .scaled(978, 754, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(held.toImage().convertToFormat(QImage::Format_RGB32), expected);
}

int main(int argc, char **argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    DenseScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dense_screen.moc"
