/*
 * Starts a new match from the dialog's choice of opponent. FormShow colours the dialog by the
 * court setting, and BitBtn1Click either hands over to the network window or fills Form5 and Form2
 * for a match on this computer. All settings are read as text lines from Form1's memo, so Form1
 * must exist before the dialog is shown. Starting a match hides the dialog, whereas cancelling
 * closes it, and only closing brings Form1 back.
 */
#include "match/ngam.h"

#include "app/Titul.h"
#include "match/Game.h"
#include "match/netplay.h"
#include "match/schet.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/random.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/fonts.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"
#include "settings/extras.h"
#include "settings/layout.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TForm4 *Form4 = nullptr;

namespace {

const QColor kGrassColour(0, 128, 0);
const QColor kSandColour(200, 175, 4);

// The memo is read anew at each call, so a setting changed there counts from the next match or the
// next showing of the dialog.
QString settingsLine(int line) {
    return Form1->Memo1[settings::index(line)];
}

void setBackground(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

}  // namespace

TForm4::TForm4() {
    setWindowTitle(QStringLiteral("Выбор соперника"));
    // One row more than the two choices of a match on one computer: «По сети».
    platform::styleAsToolWindow(this, 219, 141);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    setAutoFillBackground(true);
    setBackground(this, kSandColour);

    Image1 = new QLabel(this);
    Image1->setGeometry(128, 8, 89, 57);
    Image1->setPixmap(QPixmap::fromImage(platform::loadImage(QStringLiteral(":/ngam.png"))));
    const QFont choiceFont = platform::windowsFont(QStringLiteral("MS Sans Serif"), 16);
    RadioButton1 = new QRadioButton(QStringLiteral("Два игрока"), this);
    RadioButton1->setGeometry(0, 16, 129, 17);
    RadioButton1->setFont(choiceFont);
    RadioButton2 = new QRadioButton(QStringLiteral("Игра с ботом"), this);
    RadioButton2->setGeometry(0, 48, 121, 17);
    RadioButton2->setFont(choiceFont);
    // Radio buttons under one parent exclude each other, and one is checked from the start, so
    // BitBtn1Click can treat "neither network nor bot" as two players.
    RadioButton2->setChecked(true);
    RadioButton3 = new QRadioButton(QStringLiteral("По сети"), this);
    RadioButton3->setGeometry(0, 80, 121, 17);
    RadioButton3->setFont(choiceFont);
    BitBtn1 = new QPushButton(QStringLiteral("Играть"), this);
    BitBtn1->setGeometry(24, 112, 75, 25);
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setGeometry(136, 112, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
}

TForm4::~TForm4() {
    // The global is cleared only if it still points here, so destroying another instance leaves it
    // alone.
    if (Form4 == this) Form4 = nullptr;
}

void TForm4::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; only a show made by the program rereads the court.
    if (!event->spontaneous()) FormShow();
}

void TForm4::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    FormClose();
}

void TForm4::FormShow() {
    platform::guarded(this, __func__, [this] {
        // A court that is neither grass nor sand keeps the present colour, which is the
        // constructor's sand until a known value has been seen.
        const QString court = settingsLine(settings::kCourt);
        if (court == settings::kGrass) setBackground(this, kGrassColour);
        if (court == settings::kSand) setBackground(this, kSandColour);
    });
}

void TForm4::BitBtn1Click() {
    // This branch must return by itself: falling through would also start a local match behind the
    // network window.
    if (RadioButton3->isChecked()) {
        platform::guarded(this, __func__, [this] {
            hide();
            netplay::openNetworkGame();
        });
        return;
    }
    platform::guarded(this, __func__, [this] {
        // The device opens during the two seconds before the first serve.
        platform::openSoundOutput();
        Form1->BitBtn1->setEnabled(true);
        // Set before the names are filled in, because the choice between the bot's name and the
        // second player's reads it back below.
        Form1->CheckBox1.Checked = RadioButton2->isChecked();
        Form5->show();
        Form2->show();
        for (QLabel *cell :
             {Form5->Label3, Form5->Label4, Form5->Label5, Form5->Label6, Form5->Label7, Form5->Label8})
            cell->setText(QStringLiteral("0"));
        const int r = platform::Random(100);
        // The bot's chances start from the generator's seed as the draw left it, without another draw.
        Form2->botMind.start(settings::loadExtras().bot, platform::RandSeed);
        Form2->ball.Left = 257;
        Form2->Label2.Caption = QStringLiteral("1");
        // A draw of 49 gives server 0 and the ball at 568; a draw of 50 gives server 1 and the
        // ball at 40. The server has to be known before resetRally places the ball at that end.
        if (r < 50) {
            Form5->RadioButton1->setChecked(true);
            Form2->server = 0;
            Form2->ball.Top = 568;
        } else {
            Form5->RadioButton2->setChecked(true);
            Form2->server = 1;
            Form2->ball.Top = 40;
        }
        // The ball rests at the server's end and the figures stand at home, as after every point.
        Form2->resetRally();
        // Names are shown as they are written, whole.
        const QString name1 = settingsLine(settings::kPlayer1Name);
        const QString name2 =
            settingsLine(Form1->CheckBox1.Checked ? settings::kBotName : settings::kPlayer2Name);
        Form5->Label1->setText(name1);
        Form2->ln1.Caption = name1;
        Form5->Label2->setText(name2);
        Form2->ln2.Caption = name2;
        const QString court = settingsLine(settings::kCourt);
        // Both pictures are switched together so that one court shows at a time; the two known
        // values are tested separately and other text changes neither.
        if (court == settings::kGrass) {
            Form2->Image1.Visible = true;
            Form2->Image2.Visible = false;
        }
        if (court == settings::kSand) {
            Form2->Image2.Visible = true;
            Form2->Image1.Visible = false;
        }
        const QString sound = settingsLine(settings::kSound);
        if (sound == settings::kSoundOn) Form2->sound.Checked = true;
        if (sound == settings::kSoundOff) Form2->sound.Checked = false;
        // A delay that is no decimal integer would fail every tick; like the other unknown values it
        // leaves the setting as it was.
        const QString delay = settingsLine(settings::kDelay);
        if (platform::parseInt(delay)) Form2->anm.Caption = delay;
        Form2->points1 = 0;
        Form2->points2 = 0;
        Form2->pointsPlayed = 0;
        Form2->games1 = 0;
        Form2->games2 = 0;
        Form2->gameNo = 1;
        Form2->Timer1.setInterval(2000);
        hide();
        // Recording begins last, when the server, ball, scores and bot are set, since a recording
        // keeps its starting match and replays from it.
        Form2->startRecording();
    });
    Form2->syncView();
}

void TForm4::BitBtn2Click() {
    // close() rather than hide(), because Form1 is shown again from closeEvent; hiding would leave
    // the player without the title.
    platform::guarded(this, __func__, [this] { close(); });
}

void TForm4::FormClose() {
    platform::guarded(this, __func__, [] { Form1->show(); });
}
