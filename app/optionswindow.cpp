#include "app/optionswindow.h"

#include "app/helpdialog.h"
#include "app/onelinevalidator.h"
#include "platform/core/errors.h"
#include "platform/core/integers.h"
#include "platform/core/quote.h"
#include "platform/input/keychar.h"
#include "platform/sound/waveplayer.h"
#include "platform/ui/colours.h"
#include "platform/ui/fonts.h"
#include "platform/ui/labels.h"
#include "platform/ui/picture.h"
#include "platform/ui/windowstyle.h"
#include "settings/layout.h"
#include "settings/oneline.h"
#include "settings/writer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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

// The character a key press types into a key box, if any. Keys that type nothing (arrows, function keys,
// Delete) and Tab, which moves the focus, give none.
std::optional<platform::AnsiChar> typedChar(const QKeyEvent &event) {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return std::nullopt;
        default:
            break;
    }
    if (event.text().isEmpty()) return std::nullopt;
    // A character the code page lacks would be saved as '?'.
    return platform::keyChar(event).value_or(platform::AnsiChar('?'));
}

// The line edit of a key box: the box passes typed keys on to it, so the handler sees them however they
// arrive, and always before the edit takes the character.
class KeyBoxEdit : public QLineEdit {
  public:
    explicit KeyBoxEdit(std::function<void(platform::AnsiChar &)> onKeyPress)
        : onKeyPress_(std::move(onKeyPress)) {}

  protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (const auto c = typedChar(*event)) {
            platform::AnsiChar key = *c;
            onKeyPress_(key);
        }
        QLineEdit::keyPressEvent(event);
    }

  private:
    std::function<void(platform::AnsiChar &)> onKeyPress_;
};

// A solid ground of its own; buttons would otherwise fill with the button colour.
void setWindowColour(QWidget *w, const QColor &c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setBackgroundRole(QPalette::Window);
    w->setAutoFillBackground(true);
}

platform::DecoratedLabel *makeDecoratedLabel(QWidget *parent, const QString &caption, const QFont &font,
                                             const QColor &colour, const QColor &highlight) {
    auto *l = new platform::DecoratedLabel(caption, parent);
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

QPushButton *makeButton(QWidget *parent, const QString &caption, int left, int width) {
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(left, 368, width, 25);
    return b;
}

}  // namespace

OptionsWindow::OptionsWindow() : keyNameTimer([this] { keyNameTimerTick(); }, 1000) {
    setWindowTitle(QStringLiteral("Опции"));
    platform::styleAsToolWindow(this, 353, 396);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    // Hidden, its ticks would only turn names into codes in boxes nobody sees: they are made up for at the
    // next show.
    keyNameTimer.sleep([this](qint64) { keyNameTimerTick(); });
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
}

void OptionsWindow::setVisible(bool visible) {
    if (visible) build();
    QWidget::setVisible(visible);
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::buildGeneralPage() {
    generalPage = new QWidget;
    pages->addTab(generalPage, QStringLiteral("Общие"));
    QWidget *page = generalPage;

    servePicture = makePicture(page, QStringLiteral("serve.png"), 262, 184, 76, 144);
    ballOnLinePicture = makePicture(page, QStringLiteral("ball_on_line.png"), 198, 282, 58, 46);
    courtCornerPicture = makePicture(page, QStringLiteral("court_corner.png"), 8, 184, 98, 104);
    netRacketPicture = makePicture(page, QStringLiteral("net_racket.png"), 128, 224, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    player1NameLabel =
        makeDecoratedLabel(page, QStringLiteral("Имя игрока 1:"), labelFont, Qt::blue, QColor(128, 255, 255));
    player1NameLabel->place(144, 16);
    player1NameEdit = new QLineEdit(page);
    player1NameEdit->setGeometry(16, 40, 313, 21);
    player2NameLabel =
        makeDecoratedLabel(page, QStringLiteral("Имя игрока 2:"), labelFont, QColor(179, 0, 0), Qt::yellow);
    player2NameLabel->place(144, 72);
    player2NameEdit = new QLineEdit(page);
    player2NameEdit->setGeometry(16, 96, 313, 21);
    botNameLabel = makeDecoratedLabel(page, QStringLiteral("Имя БОТа:"), labelFont,
                                      palette().color(QPalette::WindowText), Qt::yellow);
    botNameLabel->place(144, 128);
    botNameEdit = new QLineEdit(page);
    botNameEdit->setGeometry(16, 152, 313, 21);
    // A name is one line of the file, typed or pasted.
    for (QLineEdit *name : {player1NameEdit, player2NameEdit, botNameEdit})
        name->setValidator(new OneLineValidator(name));
    courtLabel = makeDecoratedLabel(page, QStringLiteral("Выбор корта:"), labelFont, Qt::yellow,
                                    palette().color(QPalette::ButtonText));
    courtLabel->place(136, 200);

    const QFont courtFont = platform::windowsFont(kArial, 16, platform::Italic);
    grassCourtChoice = new QRadioButton(QStringLiteral("травяной корт"), page);
    grassCourtChoice->setGeometry(112, 256, 145, 17);
    grassCourtChoice->setFont(courtFont);
    setWindowColour(grassCourtChoice, QColor(48, 152, 96));
    sandCourtChoice = new QRadioButton(QStringLiteral("песчаный корт"), page);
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
    auto *box = new QComboBox(page);
    box->setEditable(true);
    box->setLineEdit(new KeyBoxEdit([this, box](AnsiChar &key) { keyTyped(box, key); }));
    box->lineEdit()->setValidator(new OneLineValidator(box));
    // A typed character is the binding: never complete it to a list entry, never add it to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (strokeList) box->addItem(kEnterName);
    box->setEditText(kKeyBoxStart);
    box->setGeometry(left, top, 105, 21);
    return box;
}

void OptionsWindow::buildControlsPage() {
    controlsPage = new QWidget;
    pages->addTab(controlsPage, QStringLiteral("Управление"));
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
    player1Heading = makeDecoratedLabel(page, QStringLiteral("Игрок 1:"), columnFont, Qt::black, highlighted);
    player1Heading->setBackground(Qt::blue);
    placeCentred(player1Heading, 32, 16, 73);
    player2Heading = makeDecoratedLabel(page, QStringLiteral("Игрок 2:"), columnFont, Qt::black, highlighted);
    player2Heading->setBackground(Qt::red);
    placeCentred(player2Heading, 240, 16, 73);

    const QFont headingFont = platform::windowsFont(kArial, 15, platform::Bold);
    const QColor buttonText = palette().color(QPalette::ButtonText);
    movesHeading = makeDecoratedLabel(page, QStringLiteral("Движения:"), headingFont, platform::clMoneyGreen,
                                      buttonText);
    strokesHeading = makeDecoratedLabel(page, QStringLiteral("Простые удары"), headingFont,
                                        platform::clMoneyGreen, buttonText);
    spinStrokesHeading = makeDecoratedLabel(page, QStringLiteral("Крученые удары"), headingFont,
                                            platform::clMoneyGreen, buttonText);
    for (auto *l : {movesHeading, strokesHeading, spinStrokesHeading})
        l->setBackground(kGradientActiveCaption);
    placeCentred(movesHeading, 128, 24, 93);
    placeCentred(strokesHeading, 112, 176, 125);
    placeCentred(spinStrokesHeading, 104, 256, 141);

    struct Row {
        QLabel **label;
        const char16_t *caption;
        int top;
        QComboBox **box1;
        QComboBox **box2;
        bool strokes;
    };
    const Row rows[] = {
        {&upLabel, u"Вверх", 48, &player1UpBox, &player2UpBox, false},
        {&downLabel, u"Вниз", 72, &player1DownBox, &player2DownBox, false},
        {&leftLabel, u"Влево", 96, &player1LeftBox, &player2LeftBox, false},
        {&rightLabel, u"Вправо", 120, &player1RightBox, &player2RightBox, false},
        {&stopLabel, u"Стоп", 144, &player1StopBox, &player2StopBox, true},
        {&hitLabel, u"Обычный", 200, &player1HitBox, &player2HitBox, true},
        {&mirrorLabel, u"Зеркальный", 224, &player1MirrorBox, &player2MirrorBox, true},
        {&spinLeftLabel, u"Влево", 280, &player1SpinLeftBox, &player2SpinLeftBox, true},
        {&spinRightLabel, u"Вправо", 304, &player1SpinRightBox, &player2SpinRightBox, true},
    };
    const QFont rowFont = platform::windowsFont(kArial, 15, platform::Bold);
    const QFontMetrics rowMetrics(rowFont);
    for (const Row &row : rows) {
        auto *label = new QLabel(QString::fromUtf16(row.caption), page);
        label->setTextFormat(Qt::PlainText);
        label->setFont(rowFont);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(pal);
        setWindowColour(label, kGradientActiveCaption);
        // Each label is as wide as its caption and stands in the middle between the two columns.
        const int width = rowMetrics.horizontalAdvance(label->text());
        label->setGeometry(174 - width / 2, row.top + 2, width, 17);
        *row.label = label;
        *row.box1 = makeKeyBox(page, 16, row.top, row.strokes);
        *row.box2 = makeKeyBox(page, 224, row.top, row.strokes);
    }
    QWidget *previous = nullptr;
    for (QComboBox *box : keyBoxes()) {
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
}

void OptionsWindow::buildSoundPage() {
    soundPage = new QWidget;
    pages->addTab(soundPage, QStringLiteral("Мультимедиа"));
    QWidget *page = soundPage;

    racketSoundPicture = makePicture(page, QStringLiteral("racket_sound.png"), 144, 4, 193, 46);
    scoreboardPicture = makePicture(page, QStringLiteral("scoreboard.png"), 8, 146, 329, 180);

    soundCheckBox = new QCheckBox(QStringLiteral("Звуки в игре"), page);
    soundCheckBox->setGeometry(8, 16, 121, 17);
    soundCheckBox->setFont(platform::windowsFont(kArial, 15, platform::Bold | platform::Italic));
    setWindowColour(soundCheckBox, QColor(0, 128, 128));
    soundCheckBox->setChecked(true);

    swingDelayGroup = new QGroupBox(QStringLiteral("Задержка анимаций игры"), page);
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
    swingDelaySlider->setToolTip(QStringLiteral("Чем больше значение - тем медленнее анимация"));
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
    pages->addTab(extrasPage, QStringLiteral("Дополнительно"));
    QWidget *page = extrasPage;

    extrasNetRacketPicture = makePicture(page, QStringLiteral("net_racket.png"), 112, 296, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    const QColor text = palette().color(QPalette::WindowText);
    botStrengthLabel = makeDecoratedLabel(page, QStringLiteral("Сила бота:"), labelFont, text, Qt::yellow);
    botStrengthLabel->place(16, 18);
    botStrengthBox = new QComboBox(page);
    botStrengthBox->addItems({QStringLiteral("Точный"), QStringLiteral("Сильный"), QStringLiteral("Средний"),
                              QStringLiteral("Лёгкий"), QStringLiteral("Новичок")});
    botStrengthBox->setGeometry(176, 16, 153, 21);

    volumeGroup = new QGroupBox(QStringLiteral("Громкость"), page);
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

    windowSizeLabel = makeDecoratedLabel(page, QStringLiteral("Размер окна:"), labelFont, text, Qt::yellow);
    windowSizeLabel->place(16, 162);
    windowSizeBox = new QComboBox(page);
    windowSizeBox->addItems({QStringLiteral("1×"), QStringLiteral("1,5×"), QStringLiteral("2×"),
                             QStringLiteral("По размеру экрана")});
    windowSizeBox->setGeometry(176, 160, 153, 21);
    windowSizeNote = new QLabel(QStringLiteral("Размер окна меняется при следующем запуске."), page);
    windowSizeNote->setTextFormat(Qt::PlainText);
    windowSizeNote->setGeometry(16, 188, 313, 17);

    helpButton = new QPushButton(QStringLiteral("Как играть"), page);
    helpButton->setGeometry(16, 232, 105, 25);
    connect(helpButton, &QPushButton::clicked, this, &OptionsWindow::helpClicked);
    volumeChanged();
}

void OptionsWindow::buildButtons() {
    okButton = makeButton(this, QStringLiteral("ОК"), 5, 81);
    cancelButton = makeButton(this, QStringLiteral("Отмена"), 93, 89);
    applyButton = makeButton(this, QStringLiteral("Применить"), 189, 75);
    defaultsButton = makeButton(this, QStringLiteral("По умолчанию"), 269, 82);
    defaultsButton->setToolTip(QStringLiteral("Выставить все установки по умолчанию"));
    connect(okButton, &QPushButton::clicked, this, &OptionsWindow::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &OptionsWindow::cancelClicked);
    connect(applyButton, &QPushButton::clicked, this, &OptionsWindow::applyClicked);
    connect(defaultsButton, &QPushButton::clicked, this, &OptionsWindow::defaultsClicked);
}

settings::Extras OptionsWindow::extras() const {
    return {settings::BotStrength(botStrengthBox->currentIndex()), volumeSlider->value(),
            settings::WindowSize(windowSizeBox->currentIndex())};
}

void OptionsWindow::showExtras(const settings::Extras &extras) {
    botStrengthBox->setCurrentIndex(int(extras.bot));
    volumeSlider->setValue(extras.volume);
    windowSizeBox->setCurrentIndex(int(extras.size));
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
}

void OptionsWindow::okClicked() {
    platform::guarded(this, __func__, [this] {
        save();
        close();
    });
}

void OptionsWindow::applyClicked() {
    platform::guarded(this, __func__, [this] { save(); });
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

// Typing into a key box: the box is emptied and then takes the character, so it holds just that one.
void OptionsWindow::keyTyped(QComboBox *box, AnsiChar &) {
    platform::guarded(this, __func__, [box] { box->setEditText(QString()); });
}
