// The floor for a running match: a bare frameless window of 529 x 622 that paints a court picture and two
// 65 x 17 figures walking across it at the tick rate, repainting only where they were and are.

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#ifdef ZINTRA_FLOOR_AUDIO
#include "silent_output.h"
#endif

namespace {

class Court : public QWidget {
  public:
    Court() {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(529, 622);
        move(272, 85);
        // Qt no longer clears the background, so paintEvent has to cover each exposed pixel with
        // the court itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        court_ = QPixmap(QStringLiteral(":/court_sand.jpg"));
        for (auto *f : {&fig1_, &fig2_}) {
            QImage img(QStringLiteral(":/figures/p1.bmp"));
            img = img.convertToFormat(QImage::Format_ARGB32);
            // The bottom left pixel gives the background colour; each pixel equal to it becomes 0,
            // fully transparent, which needs the alpha channel of ARGB32.
            const QRgb key = img.pixel(0, img.height() - 1);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == key) img.setPixel(x, y, 0);
            *f = QPixmap::fromImage(img);
        }
        // Qt's default coarse timer may stray by 5 % of the interval.
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(15);
    }

  protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter p(this);
        // Source and target rectangles are the same, so the court is copied unscaled, and only
        // where exposed.
        for (const QRect &r : event->region()) p.drawPixmap(r, court_, r);
        p.drawPixmap(x1_, 584, fig1_);
        p.drawPixmap(x2_, 24, fig2_);
    }

  private:
    void step() {
        // The old places are marked before the move, or the figures would leave trails; Qt merges
        // these updates into one paint.
        update(x1_, 584, 65, 17);
        update(x2_, 24, 65, 17);
        x1_ += dx_;
        x2_ -= dx_;
        // x1_ + x2_ stays 460, so one test turns both: at x1_ = 490, x2_ is -30.
        if (x1_ <= -24 || x1_ >= 488) dx_ = -dx_;
        update(x1_, 584, 65, 17);
        update(x2_, 24, 65, 17);
    }
    QPixmap court_, fig1_, fig2_;
    QTimer timer_;
    int x1_ = 230, x2_ = 230, dx_ = 10;
};

}  // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
#ifdef ZINTRA_FLOOR_AUDIO
    floor_audio::openSilentOutput();
#endif
    // Its pixmaps need the QApplication to exist first.
    Court court;
    court.show();
    return QApplication::exec();
}
