// The floor for start-up: a bare Qt window showing the title picture stretched to 489 x 377, nothing else.
// Built twice: bare_title is Qt alone; bare_title_audio also links SDL2_mixer and opens the SDL sound
// output at start, as a game that opened it at start-up would.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#ifdef ZINTRA_FLOOR_AUDIO
#include <SDL.h>
#include <SDL_mixer.h>
#endif

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
#ifdef ZINTRA_FLOOR_AUDIO
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Like the game: where no sound device opens, the silent driver.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512);
        }
    }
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
