#include "app/newmatchdialog.h"

#include "app/menucolours.h"
#include "match/courtwindow.h"
#include "match/scorepanel.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"
#include "rules/replay.h"
#include "rules/start.h"
#include "settings/extras.h"
#include "settings/layout.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

NewMatchDialog::NewMatchDialog(CourtWindow &court, ScorePanel &panel, const settings::SettingsLines &settings)
    : court_(court), panel_(panel), settings_(settings) {
    // One row more than the two choices of a match on one computer: «По сети».
    platform::styleAsToolWindow(this, 219, 141);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    setAutoFillBackground(true);
    setBackground(this, kSandColour);

    picture = new QLabel(this);
    picture->setGeometry(128, 8, 89, 57);
    picture->setPixmap(QPixmap::fromImage(platform::loadImage(QStringLiteral(":/ngam.png"))));
    const QFont choiceFont = platform::windowsFont(QStringLiteral("MS Sans Serif"), 16);
    twoPlayersChoice = new QRadioButton(this);
    twoPlayersChoice->setGeometry(0, 16, 129, 17);
    twoPlayersChoice->setFont(choiceFont);
    botChoice = new QRadioButton(this);
    botChoice->setGeometry(0, 48, 121, 17);
    botChoice->setFont(choiceFont);
    // The focus starts on the choice made, not on the first one.
    botChoice->setFocus();
    botChoice->setChecked(true);
    networkChoice = new QRadioButton(this);
    networkChoice->setGeometry(0, 80, 121, 17);
    networkChoice->setFont(choiceFont);
    playButton = new QPushButton(this);
    playButton->setGeometry(24, 112, 75, 25);
    cancelButton = new QPushButton(this);
    cancelButton->setGeometry(136, 112, 75, 25);
    playButton->setDefault(true);
    platform::showFocusPlainly(this);
    connect(playButton, &QPushButton::clicked, this, &NewMatchDialog::playClicked);
    connect(cancelButton, &QPushButton::clicked, this, &NewMatchDialog::cancelClicked);
    retranslate();
}

NewMatchDialog::~NewMatchDialog() = default;

void NewMatchDialog::retranslate() {
    setWindowTitle(tr("Выбор соперника"));
    twoPlayersChoice->setText(tr("Два игрока"));
    botChoice->setText(tr("Игра с ботом"));
    networkChoice->setText(tr("По сети"));
    playButton->setText(tr("Играть"));
    cancelButton->setText(tr("Отмена"));
}

void NewMatchDialog::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void NewMatchDialog::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) shown();
}

// Enter starts the match unless it is on «Отмена».
void NewMatchDialog::keyPressEvent(QKeyEvent *event) {
    if (!platform::pressOnEnter(event, this, playButton)) QWidget::keyPressEvent(event);
}

void NewMatchDialog::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    closed();
}

void NewMatchDialog::shown() {
    platform::guarded(this, __func__, [this] {
        const QString court = settings_.line(settings::kCourt);
        if (court == settings::kGrass) setBackground(this, kGrassColour);
        if (court == settings::kSand) setBackground(this, kSandColour);
    });
}

void NewMatchDialog::playClicked() {
    if (networkChoice->isChecked()) {
        platform::guarded(this, __func__, [this] {
            hide();
            Q_EMIT networkWanted();
        });
        return;
    }
    platform::guarded(this, __func__, [this] { startLocalMatch(); });
    court_.syncView();
}

// The court shows first, reading the keys as every showing of it does; what the settings do not set
// anew (a court, a sound or a delay line that makes no sense) stays as the last match left it.
void NewMatchDialog::startLocalMatch() {
    // The device opens during the two seconds before the first serve.
    platform::openSoundOutput();
    Q_EMIT resumeAvailable(true);
    panel_.show();
    court_.show();
    panel_.clearPoints();
    const int r = platform::Random(100);
    const Match &last = court_.local().value();
    MatchSetup setup;
    setup.base = last;
    setup.keys = {last.sides[0].keys, last.sides[1].keys};
    setup.bot = botChoice->isChecked();
    // The bot's chances start from the generator's seed as the draw left it, without another draw.
    setup.strength = settings::loadExtras().bot;
    setup.botSeed = platform::RandSeed;
    setup.randSeed = platform::RandSeed;
    setup.server = r < 50 ? 0 : 1;
    panel_.markServer(setup.server + 1);
    // Names are shown as they are written, whole.
    court_.showNames(settings_.line(settings::kPlayer1Name),
                     settings_.line(setup.bot ? settings::kBotName : settings::kPlayer2Name));
    const QString court = settings_.line(settings::kCourt);
    if (court == settings::kGrass) court_.showCourt(true);
    if (court == settings::kSand) court_.showCourt(false);
    const QString sound = settings_.line(settings::kSound);
    setup.soundOn = last.soundOn;
    if (sound == settings::kSoundOn) setup.soundOn = true;
    if (sound == settings::kSoundOff) setup.soundOn = false;
    // A delay that is no decimal integer would fail every tick; like the other unknown values it leaves
    // the setting as it was.
    setup.animDelay = platform::parseInt(settings_.line(settings::kDelay)).value_or(last.animDelay);
    setup.animDelayValid = last.animDelayValid || platform::parseInt(settings_.line(settings::kDelay));
    hide();
    ReplaySetup recordAs;
    recordAs.kind = ReplayKind::Local;
    recordAs.version = replayProgramVersion();
    recordAs.name1 = court_.player1Name.Caption;
    recordAs.name2 = court_.player2Name.Caption;
    recordAs.grass = court_.grassCourt.Visible;
    court_.local().start(setup, recordAs);
    court_.showCapsNote();
}

void NewMatchDialog::cancelClicked() {
    platform::guarded(this, __func__, [this] { close(); });
}

void NewMatchDialog::closed() {
    platform::guarded(this, __func__, [this] { Q_EMIT titleWanted(); });
}
