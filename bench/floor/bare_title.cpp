// The floor for start-up: a bare Qt window showing the title picture stretched to 489 x 377, nothing else.
// With --audio it also opens the SDL sound output, as a game that opened it at start-up would.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

int main(int argc, char *argv[]) {
    const bool audio = argc > 1 && std::strcmp(argv[1], "--audio") == 0;
    QApplication app(argc, argv);
    if (audio) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Like the game: where no sound device opens, the silent driver.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512);
        }
    }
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
