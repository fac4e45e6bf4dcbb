#include "app/optionswindow.h"

#include "app/helpdialog.h"
#include "app/language.h"
#include "app/onelinevalidator.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/messages.h"
#include "platform/core/quote.h"
#include "platform/input/keychar.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/colours.h"
#include "platform/ui/fonts.h"
#include "platform/ui/labels.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"
#include "settings/keylines.h"
#include "settings/keynames.h"
#include "settings/layout.h"
#include "settings/oneline.h"
#include "settings/writer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The system colours the dialog is drawn in.
const QColor kGradientActiveCaption(185, 209, 234);

const QString kArial = QStringLiteral("Arial");

// What a key box shows until the first show fills it from the file.
const QString kKeyBoxStart = QStringLiteral("Стрелка вправо");
const QString kEnterName = QStringLiteral("Enter");
const QString kTabName = QStringLiteral("Tab");

// The code a movement line stores for the arrow of its own direction; no other line can hold an arrow.
platform::AnsiChar arrowCode(settings::KeyRole role) {
    switch (role) {
        case settings::KeyRole::Up:
            return '!';
        case settings::KeyRole::Down:
            return '@';
        case settings::KeyRole::Left:
            return '~';
        default:
            return '%';
    }
}

std::optional<settings::KeyRole> arrowOf(int key) {
    switch (key) {
        case Qt::Key_Up:
            return settings::KeyRole::Up;
        case Qt::Key_Down:
            return settings::KeyRole::Down;
        case Qt::Key_Left:
            return settings::KeyRole::Left;
        case Qt::Key_Right:
            return settings::KeyRole::Right;
        default:
            return std::nullopt;
    }
}

// The character the file keeps of a key line: the first, as the match reads it (an empty line reads as 13).
platform::AnsiChar firstChar(const QString &line) {
    if (line.isEmpty()) return 13;
    return platform::charToCp1251(line[0]).value_or(platform::AnsiChar('?'));
}

bool isMovement(settings::KeyRole role) {
    return role <= settings::KeyRole::Right;
}

// The line edit of a key box, and the box itself: both hand every key press to the dialog first, so a key
// binds however it arrives, and the box's own keys (the arrows step through its list) never act.
class KeyBoxEdit : public QLineEdit {
  public:
    explicit KeyBoxEdit(std::function<bool(const QKeyEvent &)> onKeyPress)
        : onKeyPress_(std::move(onKeyPress)) {}

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (onKeyPress_(*event))
            event->accept();
        else
            QLineEdit::keyPressEvent(event);
    }

  private:
    std::function<bool(const QKeyEvent &)> onKeyPress_;
};

class KeyBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<bool(const QKeyEvent &)> onKeyPress;

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (onKeyPress && onKeyPress(*event))
            event->accept();
        else
            QComboBox::keyPressEvent(event);
    }
};

// A solid ground of its own; buttons would otherwise fill with the button colour.
void setWindowColour(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
}

// Its caption comes with the others (retranslate()).
platform::DecoratedLabel *makeDecoratedLabel(QWidget *parent, const QFont &font, const QColor &colour,
                                             const QColor &highlight) {
    auto *l = new platform::DecoratedLabel(QString(), parent);
    l->setCaptionFont(font);
    l->setColor(colour);
    l->setHighlight(highlight);
    l->setShadow(platform::clGrayText);
    return l;
}

// A centred heading of fixed width and the height of its text.
void placeCentred(platform::DecoratedLabel *l, int left, int top, int width) {
    l->setCentered(true);
    l->place(left, top, width, l->sizeHint().height());
}

QLabel *makePicture(QWidget *parent, const QString &file, int left, int top, int width, int height) {
    auto *l = new QLabel(parent);
    l->setGeometry(left, top, width, height);
    // The pictures are drawn at twice their size, so they stay sharp on dense screens.
    l->setScaledContents(true);
    l->setPixmap(QPixmap::fromImage(platform::loadImage(QStringLiteral(":/options/") + file)));
    return l;
}

QPushButton *makeButton(QWidget *parent, int left, int width) {
    auto *b = new QPushButton(parent);
    b->setGeometry(left, 368, width, 25);
    return b;
}

// The rows of «Управление»: a caption between the two columns of key boxes, each where its row stands.
struct KeyRow {
    QLabel *OptionsWindow::*label;
    const char *caption;
    int top;
    QComboBox *OptionsWindow::*box1;
    QComboBox *OptionsWindow::*box2;
    bool strokes;
};
const KeyRow kKeyRows[] = {
    {&OptionsWindow::upLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Вверх"), 48, &OptionsWindow::player1UpBox,
     &OptionsWindow::player2UpBox, false},
    {&OptionsWindow::downLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Вниз"), 72,
     &OptionsWindow::player1DownBox, &OptionsWindow::player2DownBox, false},
    {&OptionsWindow::leftLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Влево"), 96,
     &OptionsWindow::player1LeftBox, &OptionsWindow::player2LeftBox, false},
    {&OptionsWindow::rightLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Вправо"), 120,
     &OptionsWindow::player1RightBox, &OptionsWindow::player2RightBox, false},
    {&OptionsWindow::stopLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Стоп"), 144,
     &OptionsWindow::player1StopBox, &OptionsWindow::player2StopBox, true},
    {&OptionsWindow::hitLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Обычный"), 200,
     &OptionsWindow::player1HitBox, &OptionsWindow::player2HitBox, true},
    {&OptionsWindow::mirrorLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Зеркальный"), 224,
     &OptionsWindow::player1MirrorBox, &OptionsWindow::player2MirrorBox, true},
    {&OptionsWindow::spinLeftLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Влево"), 272,
     &OptionsWindow::player1SpinLeftBox, &OptionsWindow::player2SpinLeftBox, true},
    {&OptionsWindow::spinRightLabel, QT_TRANSLATE_NOOP("OptionsWindow", "Вправо"), 296,
     &OptionsWindow::player1SpinRightBox, &OptionsWindow::player2SpinRightBox, true},
};

}  // namespace

OptionsWindow::OptionsWindow() : keyNameTimer([this] { keyNameTimerTick(); }, 1000) {
    platform::styleAsToolWindow(this, 353, 396);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    // Hidden, its ticks would only turn names into codes in boxes nobody sees: they are made up for at the
    // next show.
    keyNameTimer.sleep([this](qint64) { keyNameTimerTick(); });
    retranslate();
}

// The controls are built when the dialog is first shown, or first needed: nothing of them can be seen
// before, and they start with the layout's values whenever they are built.
void OptionsWindow::build() {
    if (pages) return;
    pages = new QTabWidget(this);
    pages->setGeometry(0, 0, 353, 361);
    pages->setUsesScrollButtons(false);
    buildGeneralPage();
    buildControlsPage();
    buildSoundPage();
    buildExtrasPage();
    pages->setCurrentWidget(generalPage);
    buildButtons();
    retranslate();
}

void OptionsWindow::setVisible(bool visible) {
    if (visible) build();
    QWidget::setVisible(visible);
}

OptionsWindow::~OptionsWindow() {
    // The key boxes give up the focus as they go, after this window has stopped being one.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void OptionsWindow::buildGeneralPage() {
    generalPage = new QWidget;
    pages->addTab(generalPage, QString());
    QWidget *page = generalPage;

    servePicture = makePicture(page, QStringLiteral("serve.png"), 262, 184, 76, 144);
    ballOnLinePicture = makePicture(page, QStringLiteral("ball_on_line.png"), 198, 282, 58, 46);
    courtCornerPicture = makePicture(page, QStringLiteral("court_corner.png"), 8, 184, 98, 104);
    netRacketPicture = makePicture(page, QStringLiteral("net_racket.png"), 128, 224, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    player1NameLabel = makeDecoratedLabel(page, labelFont, Qt::blue, QColor(128, 255, 255));
    player1NameLabel->place(144, 16);
    player1NameEdit = new QLineEdit(page);
    player1NameEdit->setGeometry(16, 40, 313, 21);
    player2NameLabel = makeDecoratedLabel(page, labelFont, QColor(179, 0, 0), Qt::yellow);
    player2NameLabel->place(144, 72);
    player2NameEdit = new QLineEdit(page);
    player2NameEdit->setGeometry(16, 96, 313, 21);
    botNameLabel = makeDecoratedLabel(page, labelFont, palette().color(QPalette::WindowText), Qt::yellow);
    botNameLabel->place(144, 128);
    botNameEdit = new QLineEdit(page);
    botNameEdit->setGeometry(16, 152, 313, 21);
    // A name is one line of the file, typed or pasted.
    for (QLineEdit *name : {player1NameEdit, player2NameEdit, botNameEdit})
        name->setValidator(new OneLineValidator(name));
    courtLabel = makeDecoratedLabel(page, labelFont, Qt::yellow, palette().color(QPalette::ButtonText));
    courtLabel->place(136, 200);

    const QFont courtFont = platform::windowsFont(kArial, 16, platform::Italic);
    grassCourtChoice = new QRadioButton(page);
    grassCourtChoice->setGeometry(112, 256, 145, 17);
    grassCourtChoice->setFont(courtFont);
    setWindowColour(grassCourtChoice, QColor(48, 152, 96));
    sandCourtChoice = new QRadioButton(page);
    sandCourtChoice->setGeometry(48, 296, 145, 17);
    sandCourtChoice->setFont(courtFont);
    setWindowColour(sandCourtChoice, QColor(255, 200, 0));
    for (QRadioButton *r : {grassCourtChoice, sandCourtChoice}) {
        QPalette pal = r->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        r->setPalette(pal);
    }
    grassCourtChoice->setChecked(true);
}

QComboBox *OptionsWindow::makeKeyBox(QWidget *page, int left, int top, bool strokeList) {
    auto *box = new KeyBox(page);
    box->onKeyPress = [this, box](const QKeyEvent &event) { return keyPressed(box, event); };
    box->setEditable(true);
    box->setLineEdit(new KeyBoxEdit(box->onKeyPress));
    box->lineEdit()->setValidator(new OneLineValidator(box));
    // A pressed key is the binding: never complete it to a list entry, never add it to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (strokeList) box->addItem(kEnterName);
    box->setEditText(kKeyBoxStart);
    box->setGeometry(left, top, 105, 21);
    // The key's name follows every change of the box that has the focus, a tick's too.
    connect(box, &QComboBox::editTextChanged, this, [this, box] {
        if (box == namedBox) showKeyName(box);
    });
    return box;
}

void OptionsWindow::buildControlsPage() {
    controlsPage = new QWidget;
    pages->addTab(controlsPage, QString());
    QWidget *page = controlsPage;

    // The court plan lies under everything and follows the page's size.
    courtPlanPicture = new QLabel(page);
    courtPlanPicture->setScaledContents(true);
    courtPlanPicture->setPixmap(
        QPixmap::fromImage(platform::loadImage(QStringLiteral(":/options/court_plan.png"))));
    auto *fill = new QGridLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(courtPlanPicture, 0, 0);

    const QFont columnFont = platform::windowsFont(QStringLiteral("MS Sans Serif"), 13);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    player1Heading = makeDecoratedLabel(page, columnFont, Qt::black, highlighted);
    player1Heading->setBackground(Qt::blue);
    placeCentred(player1Heading, 32, 16, 73);
    player2Heading = makeDecoratedLabel(page, columnFont, Qt::black, highlighted);
    player2Heading->setBackground(Qt::red);
    placeCentred(player2Heading, 240, 16, 73);

    const QFont headingFont = platform::windowsFont(kArial, 15, platform::Bold);
    const QColor buttonText = palette().color(QPalette::ButtonText);
    movesHeading = makeDecoratedLabel(page, headingFont, platform::clMoneyGreen, buttonText);
    strokesHeading = makeDecoratedLabel(page, headingFont, platform::clMoneyGreen, buttonText);
    spinStrokesHeading = makeDecoratedLabel(page, headingFont, platform::clMoneyGreen, buttonText);
    for (auto *l : {movesHeading, strokesHeading, spinStrokesHeading})
        l->setBackground(kGradientActiveCaption);
    placeCentred(movesHeading, 128, 24, 93);
    placeCentred(strokesHeading, 112, 176, 125);
    // The spin strokes stand a little higher than the others, leaving room for the key's name under them.
    placeCentred(spinStrokesHeading, 104, 250, 141);

    const QFont rowFont = platform::windowsFont(kArial, 15, platform::Bold);
    for (const KeyRow &row : kKeyRows) {
        auto *label = new QLabel(page);
        label->setTextFormat(Qt::PlainText);
        label->setFont(rowFont);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(pal);
        setWindowColour(label, kGradientActiveCaption);
        this->*row.label = label;
        this->*row.box1 = makeKeyBox(page, 16, row.top, row.strokes);
        this->*row.box2 = makeKeyBox(page, 224, row.top, row.strokes);
    }
    QWidget *previous = nullptr;
    for (QComboBox *box : keyBoxes()) {
        if (previous) setTabOrder(previous, box);
        previous = box;
    }

    // The boxes hold the file's codes; this line says which key the box with the focus holds.
    keyNameLine = new QLabel(page);
    keyNameLine->setTextFormat(Qt::PlainText);
    keyNameLine->setAlignment(Qt::AlignCenter);
    setWindowColour(keyNameLine, kGradientActiveCaption);
    keyNameLine->setGeometry(16, 319, 313, 16);
    keyNameLine->hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const auto boxes = keyBoxes();
        const auto it = std::find_if(boxes.cbegin(), boxes.cend(), [now](QComboBox *box) {
            return now && (now == box || now == box->lineEdit());
        });
        if (it != boxes.cend())
            showKeyName(*it);
        else if (now && isAncestorOf(now)) {
            namedBox = nullptr;
            keyNameLine->hide();
        }
    });
}

void OptionsWindow::buildSoundPage() {
    soundPage = new QWidget;
    pages->addTab(soundPage, QString());
    QWidget *page = soundPage;

    racketSoundPicture = makePicture(page, QStringLiteral("racket_sound.png"), 144, 4, 193, 46);
    scoreboardPicture = makePicture(page, QStringLiteral("scoreboard.png"), 8, 146, 329, 180);

    soundCheckBox = new QCheckBox(page);
    soundCheckBox->setGeometry(8, 16, 121, 17);
    soundCheckBox->setFont(platform::windowsFont(kArial, 15, platform::Bold | platform::Italic));
    setWindowColour(soundCheckBox, QColor(0, 128, 128));
    soundCheckBox->setChecked(true);

    swingDelayGroup = new QGroupBox(page);
    swingDelayGroup->setGeometry(8, 56, 329, 81);
    swingDelayGroup->setFont(platform::windowsFont(kArial, 15, platform::Bold | platform::Italic));
    setWindowColour(swingDelayGroup, QColor(64, 128, 128));

    swingDelaySlider = new QSlider(Qt::Horizontal, swingDelayGroup);
    swingDelaySlider->setGeometry(8, 16, 313, 33);
    swingDelaySlider->setRange(0, 10);
    swingDelaySlider->setPageStep(2);
    swingDelaySlider->setTickPosition(QSlider::TicksBelow);
    swingDelaySlider->setTickInterval(1);
    swingDelaySlider->setValue(2);
    connect(swingDelaySlider, &QSlider::valueChanged, this, &OptionsWindow::swingDelayChanged);

    swingDelayEdit = new QLineEdit(QStringLiteral("2"), swingDelayGroup);
    swingDelayEdit->setGeometry(288, 48, 25, 24);
    swingDelayEdit->setFont(platform::windowsFont(kArial, 13, platform::Bold));
    swingDelayEdit->setReadOnly(true);
    swingDelayEdit->setEnabled(false);
    // Greyed, but still easy to read.
    QPalette greyed = swingDelayEdit->palette();
    greyed.setColor(QPalette::Disabled, QPalette::Text, QColor(72, 72, 72));
    swingDelayEdit->setPalette(greyed);
}

void OptionsWindow::buildExtrasPage() {
    extrasPage = new QWidget;
    pages->addTab(extrasPage, QString());
    QWidget *page = extrasPage;

    extrasNetRacketPicture = makePicture(page, QStringLiteral("net_racket.png"), 112, 296, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    const QColor text = palette().color(QPalette::WindowText);
    botStrengthLabel = makeDecoratedLabel(page, labelFont, text, Qt::yellow);
    botStrengthLabel->place(16, 18);
    botStrengthBox = new QComboBox(page);
    // The items' words come with the other captions, in the order of settings::BotStrength.
    botStrengthBox->addItems(QStringList(5));
    botStrengthBox->setGeometry(176, 16, 153, 21);

    volumeGroup = new QGroupBox(page);
    volumeGroup->setGeometry(8, 56, 329, 81);
    volumeGroup->setFont(labelFont);
    setWindowColour(volumeGroup, QColor(64, 128, 128));
    volumeSlider = new QSlider(Qt::Horizontal, volumeGroup);
    volumeSlider->setGeometry(8, 16, 313, 33);
    volumeSlider->setRange(0, settings::kMaxVolume);
    volumeSlider->setSingleStep(1);
    volumeSlider->setPageStep(10);
    volumeSlider->setTickPosition(QSlider::TicksBelow);
    volumeSlider->setTickInterval(10);
    volumeSlider->setValue(settings::kMaxVolume);
    connect(volumeSlider, &QSlider::valueChanged, this, &OptionsWindow::volumeChanged);
    volumeEdit = new QLineEdit(volumeGroup);
    volumeEdit->setGeometry(264, 48, 49, 24);
    volumeEdit->setFont(platform::windowsFont(kArial, 13, platform::Bold));
    volumeEdit->setAlignment(Qt::AlignRight);
    volumeEdit->setReadOnly(true);
    volumeEdit->setEnabled(false);
    volumeEdit->setPalette(swingDelayEdit->palette());

    windowSizeLabel = makeDecoratedLabel(page, labelFont, text, Qt::yellow);
    windowSizeLabel->place(16, 162);
    windowSizeBox = new QComboBox(page);
    windowSizeBox->addItems(QStringList(4));  // in the order of settings::WindowSize
    windowSizeBox->setGeometry(176, 160, 153, 21);
    windowSizeNote = new QLabel(page);
    windowSizeNote->setTextFormat(Qt::PlainText);
    windowSizeNote->setGeometry(16, 188, 313, 17);

    languageLabel = makeDecoratedLabel(page, labelFont, text, Qt::yellow);
    languageLabel->place(16, 218);
    languageBox = new QComboBox(page);
    // Each language by its own name, whichever is in use.
    languageBox->addItems({QStringLiteral("Русский"), QStringLiteral("English")});
    languageBox->setGeometry(176, 216, 153, 21);

    helpButton = new QPushButton(page);
    helpButton->setGeometry(16, 256, 105, 25);
    connect(helpButton, &QPushButton::clicked, this, &OptionsWindow::helpClicked);
    volumeChanged();
}

void OptionsWindow::buildButtons() {
    okButton = makeButton(this, 5, 81);
    cancelButton = makeButton(this, 93, 89);
    applyButton = makeButton(this, 189, 75);
    defaultsButton = makeButton(this, 269, 82);
    connect(okButton, &QPushButton::clicked, this, &OptionsWindow::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &OptionsWindow::cancelClicked);
    connect(applyButton, &QPushButton::clicked, this, &OptionsWindow::applyClicked);
    connect(defaultsButton, &QPushButton::clicked, this, &OptionsWindow::defaultsClicked);
}

void OptionsWindow::retranslate() {
    setWindowTitle(tr("Опции"));
    if (!pages) return;
    pages->setTabText(pages->indexOf(generalPage), tr("Общие"));
    player1NameLabel->setCaption(tr("Имя игрока 1:"));
    player2NameLabel->setCaption(tr("Имя игрока 2:"));
    botNameLabel->setCaption(tr("Имя БОТа:"));
    courtLabel->setCaption(tr("Выбор корта:"));
    grassCourtChoice->setText(tr("травяной корт"));
    sandCourtChoice->setText(tr("песчаный корт"));

    pages->setTabText(pages->indexOf(controlsPage), tr("Управление"));
    player1Heading->setCaption(tr("Игрок 1:"));
    player2Heading->setCaption(tr("Игрок 2:"));
    movesHeading->setCaption(tr("Движения:"));
    strokesHeading->setCaption(tr("Простые удары"));
    spinStrokesHeading->setCaption(tr("Крученые удары"));
    for (const KeyRow &row : kKeyRows) {
        QLabel *label = this->*row.label;
        label->setText(tr(row.caption));
        // Each label is as wide as its caption and stands in the middle between the two columns.
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        label->setGeometry(174 - width / 2, row.top + 2, width, 17);
    }
    if (namedBox) showKeyName(namedBox);

    pages->setTabText(pages->indexOf(soundPage), tr("Мультимедиа"));
    soundCheckBox->setText(tr("Звуки в игре"));
    swingDelayGroup->setTitle(tr("Задержка анимаций игры"));
    swingDelaySlider->setToolTip(tr("Чем больше значение - тем медленнее анимация"));

    pages->setTabText(pages->indexOf(extrasPage), tr("Дополнительно"));
    botStrengthLabel->setCaption(tr("Сила бота:"));
    const char *const bots[] = {QT_TR_NOOP("Точный"), QT_TR_NOOP("Сильный"), QT_TR_NOOP("Средний"),
                                QT_TR_NOOP("Лёгкий"), QT_TR_NOOP("Новичок")};
    for (int i = 0; i < int(std::size(bots)); ++i) botStrengthBox->setItemText(i, tr(bots[i]));
    volumeGroup->setTitle(tr("Громкость"));
    windowSizeLabel->setCaption(tr("Размер окна:"));
    const char *const sizes[] = {QT_TR_NOOP("1×"), QT_TR_NOOP("1,5×"), QT_TR_NOOP("2×"),
                                 QT_TR_NOOP("По размеру экрана")};
    for (int i = 0; i < 4; ++i) windowSizeBox->setItemText(i, tr(sizes[i]));
    windowSizeNote->setText(tr("Размер окна меняется при следующем запуске."));
    helpButton->setText(tr("Как играть"));
    languageLabel->setCaption(tr("Язык:"));

    okButton->setText(tr("ОК"));
    cancelButton->setText(tr("Отмена"));
    applyButton->setText(tr("Применить"));
    defaultsButton->setText(tr("По умолчанию"));
    defaultsButton->setToolTip(tr("Выставить все установки по умолчанию"));
}

void OptionsWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

settings::Extras OptionsWindow::extras() const {
    return {settings::BotStrength(botStrengthBox->currentIndex()), volumeSlider->value(),
            settings::WindowSize(windowSizeBox->currentIndex()),
            settings::Language(languageBox->currentIndex())};
}

void OptionsWindow::showExtras(const settings::Extras &extras) {
    botStrengthBox->setCurrentIndex(int(extras.bot));
    volumeSlider->setValue(extras.volume);
    windowSizeBox->setCurrentIndex(int(extras.size));
    languageBox->setCurrentIndex(int(extras.language));
}

std::array<QComboBox *, 18> OptionsWindow::keyBoxes() const {
    return {player1UpBox,     player1DownBox,     player1LeftBox,     player1RightBox,     player1StopBox,
            player1HitBox,    player1MirrorBox,   player1SpinLeftBox, player1SpinRightBox, player2UpBox,
            player2DownBox,   player2LeftBox,     player2RightBox,    player2StopBox,      player2HitBox,
            player2MirrorBox, player2SpinLeftBox, player2SpinRightBox};
}

void OptionsWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // What the sleeping timer's ticks would have done is done before the dialog can be seen: names turned
    // into codes once for any number of ticks, since a second turn finds nothing more to turn.
    keyNameTimer.wake();
    shown();
}

void OptionsWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) keyNameTimer.sleep([this](qint64) { keyNameTimerTick(); });
}

// Every way of closing (ОК, Отмена, the close box) ends here; nothing is saved by closing itself.
void OptionsWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    closed();
}

// Lines 1 to 21 of the working list into the names and the key boxes, whole and unchanged.
void OptionsWindow::fillNamesAndKeys() {
    player1NameEdit->setText(workingLines[settings::index(settings::kPlayer1Name)]);
    player2NameEdit->setText(workingLines[settings::index(settings::kPlayer2Name)]);
    botNameEdit->setText(workingLines[settings::index(settings::kBotName)]);
    const auto boxes = keyBoxes();
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        boxes[i]->setEditText(workingLines[settings::index(settings::kFirstKeyLine + i)]);
}

void OptionsWindow::shown() {
    platform::guarded(this, __func__, [this] {
        workingLines.Clear();
        workingLines.LoadFromFile(settings::kFileName);
        fillNamesAndKeys();
        const QString court = workingLines[settings::index(settings::kCourt)];
        if (court == settings::kGrass) grassCourtChoice->setChecked(true);
        if (court == settings::kSand) sandCourtChoice->setChecked(true);
        const QString sound = workingLines[settings::index(settings::kSound)];
        if (sound == settings::kSoundOn) soundCheckBox->setChecked(true);
        if (sound == settings::kSoundOff) soundCheckBox->setChecked(false);
        // The slider clamps the value into its range; its box then shows what it took.
        swingDelaySlider->setValue(platform::StrToInt(workingLines[settings::index(settings::kDelay)]));
        swingDelayEdit->setText(QString::number(swingDelaySlider->value()));
    });
    // A file of its own, whatever zintra.ini holds; it never fails, and what it lacks is the defaults.
    platform::guarded(this, __func__, [this] { showExtras(settings::loadExtras()); });
}

void OptionsWindow::closed() {
    platform::guarded(this, __func__, [this] { Q_EMIT titleWanted(); });
}

// Names become codes only in the boxes of their own rows; everything else is left as typed.
void OptionsWindow::keyNameTimerTick() {
    build();
    platform::guarded(this, __func__, [this] {
        const auto boxes = keyBoxes();
        for (int i = 0; i < settings::kKeyLineCount; ++i) {
            QComboBox *box = boxes[i];
            const QString text = box->currentText();
            switch (settings::roleOfKey(i)) {
                case settings::KeyRole::Up:
                    if (text == u"Стрелка вверх") box->setEditText(QStringLiteral("!"));
                    break;
                case settings::KeyRole::Down:
                    if (text == u"Стрелка вниз") box->setEditText(QStringLiteral("@"));
                    break;
                case settings::KeyRole::Left:
                    if (text == u"Стрелка влево") box->setEditText(QStringLiteral("~"));
                    break;
                case settings::KeyRole::Right:
                    if (text == u"Стрелка вправо") box->setEditText(QStringLiteral("%"));
                    break;
                default:
                    if (text == kEnterName) box->setEditText(QStringLiteral("^"));
                    if (box->currentText() == kTabName) box->setEditText(QStringLiteral("$"));
                    break;
            }
        }
    });
}

void OptionsWindow::swingDelayChanged() {
    platform::guarded(this, __func__,
                      [this] { swingDelayEdit->setText(QString::number(swingDelaySlider->value())); });
}

void OptionsWindow::volumeChanged() {
    platform::guarded(this, __func__,
                      [this] { volumeEdit->setText(QString::number(volumeSlider->value()) + u" %"); });
}

void OptionsWindow::helpClicked() {
    platform::guarded(this, __func__, [this] { showHelp(this); });
}

// The 24 lines, from the controls as they stand: names and keys are written as typed.
void OptionsWindow::save() {
    workingLines.Clear();
    workingLines.Add(player1NameEdit->text());
    workingLines.Add(player2NameEdit->text());
    workingLines.Add(botNameEdit->text());
    for (QComboBox *box : keyBoxes()) workingLines.Add(box->currentText());
    workingLines.Add(grassCourtChoice->isChecked() ? settings::kGrass : settings::kSand);
    workingLines.Add(soundCheckBox->isChecked() ? settings::kSoundOn : settings::kSoundOff);
    workingLines.Add(swingDelayEdit->text());
    settings::writeSettings(settings::kFileName, workingLines.lines());
    const settings::Extras chosen = extras();
    if (const auto reason = settings::saveExtras(chosen))
        platform::fail(QStringLiteral("Cannot create file %1. %2")
                           .arg(platform::quoted(settings::kExtrasFileName), *reason));
    platform::setSoundVolume(chosen.volume);
    // Every window, this one too, speaks the chosen language from now on.
    useLanguage(chosen.language);
}

// Keys that cannot be saved save nothing at all, and the dialog stays open.
bool OptionsWindow::keysAccepted() {
    const auto why = keysRefused();
    if (why) platform::showBox({platform::BoxKind::Warning, platform::kAppTitle, *why});
    return !why;
}

void OptionsWindow::okClicked() {
    platform::guarded(this, __func__, [this] {
        if (!keysAccepted()) return;
        save();
        close();
    });
}

void OptionsWindow::applyClicked() {
    platform::guarded(this, __func__, [this] {
        if (keysAccepted()) save();
    });
}

void OptionsWindow::cancelClicked() {
    platform::guarded(this, __func__, [this] { close(); });
}

void OptionsWindow::defaultsClicked() {
    platform::guarded(this, __func__, [this] {
        workingLines.Clear();
        workingLines.LoadFromFile(settings::kDefaultsFileName);
        fillNamesAndKeys();
    });
}

int OptionsWindow::keyIndex(const QComboBox *box) const {
    const auto boxes = keyBoxes();
    return int(std::find(boxes.cbegin(), boxes.cend(), box) - boxes.cbegin());
}

// As the help will name it once saved: by the line's first character.
QString OptionsWindow::keyNameOf(int i) const {
    return settings::keyName(settings::roleOfKey(i), firstChar(keyBoxes()[std::size_t(i)]->currentText()));
}

QString OptionsWindow::keyPlace(int i) const {
    const char *const roles[settings::kKeysPerPlayer] = {
        QT_TR_NOOP("Вверх"),           QT_TR_NOOP("Вниз"),           QT_TR_NOOP("Влево"),
        QT_TR_NOOP("Вправо"),          QT_TR_NOOP("Стоп"),           QT_TR_NOOP("Обычный удар"),
        QT_TR_NOOP("Зеркальный удар"), QT_TR_NOOP("Крученый влево"), QT_TR_NOOP("Крученый вправо")};
    return tr("«%1» игрока %2")
        .arg(tr(roles[i % settings::kKeysPerPlayer]))
        .arg(i / settings::kKeysPerPlayer + 1);
}

void OptionsWindow::showKeyName(QComboBox *box, const QString &refused) {
    namedBox = box;
    const int i = keyIndex(box);
    const QString name =
        box->currentText().isEmpty() ? tr("Клавиша не задана") : tr("Клавиша: %1").arg(keyNameOf(i));
    keyNameLine->setText(refused.isEmpty() ? name : tr("В этой строке не сохранить: %1").arg(refused));
    keyNameLine->show();
}

// A pressed key replaces the binding whole. Tab moves on, Escape keeps the binding, the editing shortcuts
// edit; a key the line
// cannot hold (an arrow away from its own movement line, Enter on a movement line, a character that is a
// code here or that the code page lacks) is said so on the name line, the binding kept. False leaves the
// press to the box.
bool OptionsWindow::keyPressed(QComboBox *box, const QKeyEvent &event) {
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if (key == Qt::Key_Escape || key == Qt::Key_Delete) return true;
    // The editing keys still edit: a key's name pasted is turned into its code by the timer.
    for (const auto edit : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut,
                            QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (event.matches(edit)) return false;
    const settings::KeyRole role = settings::roleOfKey(keyIndex(box));
    std::optional<AnsiChar> stored;
    QString refused;
    if (const auto arrow = arrowOf(key)) {
        if (*arrow == role)
            stored = arrowCode(role);
        else
            refused = settings::keyName(*arrow, arrowCode(*arrow));
    } else if (const auto c = platform::keyChar(event)) {
        if (*c == 13)
            stored = isMovement(role) ? std::nullopt : std::optional<AnsiChar>('^');
        else if (settings::translateKeyCode(role, *c) == *c)
            stored = *c;
        if (!stored) refused = *c == 13 ? kEnterName : QString(platform::charFromCp1251(*c));
    } else if (event.text().isEmpty()) {
        return false;  // types nothing: Home, F1, a modifier alone
    } else {
        refused = event.text();
    }
    platform::guarded(this, __func__, [&] {
        if (stored)
            box->setEditText(QString(platform::charFromCp1251(*stored)));
        else
            showKeyName(box, refused);
    });
    return true;
}

// What keeps the keys from being saved: a box left empty, or one key in two boxes (the match reads a key by
// the line's first character, the arrows' codes as the arrows). The first such box gets the focus.
std::optional<QString> OptionsWindow::keysRefused() {
    const auto boxes = keyBoxes();
    std::optional<QString> why;
    int at = -1;
    for (int i = 0; i < settings::kKeyLineCount && !why; ++i) {
        const QString text = boxes[std::size_t(i)]->currentText();
        if (text.isEmpty()) {
            why = tr("Не задана клавиша: %1.").arg(keyPlace(i));
            at = i;
        }
    }
    const auto keyOf = [&](int i) {
        return settings::translateKeyCode(settings::roleOfKey(i),
                                          firstChar(boxes[std::size_t(i)]->currentText()));
    };
    for (int i = 0; i < settings::kKeyLineCount && !why; ++i)
        for (int j = i + 1; j < settings::kKeyLineCount && !why; ++j)
            if (keyOf(i) == keyOf(j)) {
                why =
                    tr("Клавиша «%1» назначена дважды: %2 и %3.").arg(keyNameOf(i), keyPlace(i), keyPlace(j));
                at = j;
            }
    if (why) {
        pages->setCurrentWidget(controlsPage);
        boxes[std::size_t(at)]->setFocus();
    }
    return why;
}
