// The floor for start-up: a bare Qt window showing the title picture stretched to 489 x 377, nothing else.
// Built twice: bare_title is Qt alone; bare_title_audio also links SDL and opens its sound output at start,
// as a game that opened it at start-up would.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#ifdef ZINTRA_FLOOR_AUDIO
#include "silent_output.h"
#endif

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
#ifdef ZINTRA_FLOOR_AUDIO
    floor_audio::openSilentOutput();
#endif
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zintra"));
    window.setFixedSize(489, 377);
    QLabel picture(&window);
    picture.setGeometry(0, 0, 489, 377);
    picture.setScaledContents(true);
    picture.setPixmap(QPixmap(QStringLiteral(":/title.jpg")));
    window.show();
    return QApplication::exec();
}
