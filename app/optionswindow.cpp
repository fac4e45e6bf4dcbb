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

OptionsWindow::OptionsWindow() : Timer1([this] { Timer1Timer(); }, 1000) {
    setWindowTitle(QStringLiteral("Опции"));
    platform::styleAsToolWindow(this, 353, 396);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    // Hidden, its ticks would only turn names into codes in boxes nobody sees: they are made up for at the
    // next show.
    Timer1.sleep([this](qint64) { Timer1Timer(); });
}

// The controls are built when the dialog is first shown, or first needed: nothing of them can be seen
// before, and they start with the layout's values whenever they are built.
void OptionsWindow::build() {
    if (PageControl1) return;
    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 353, 361);
    PageControl1->setUsesScrollButtons(false);
    buildGeneralPage();
    buildControlPage();
    buildMultimediaPage();
    buildExtrasPage();
    PageControl1->setCurrentWidget(TabSheet1);
    buildButtons();
}

void OptionsWindow::setVisible(bool visible) {
    if (visible) build();
    QWidget::setVisible(visible);
}

OptionsWindow::~OptionsWindow() = default;

void OptionsWindow::buildGeneralPage() {
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Общие"));
    QWidget *page = TabSheet1;

    Image2 = makePicture(page, QStringLiteral("serve.png"), 262, 184, 76, 144);
    Image3 = makePicture(page, QStringLiteral("ball_on_line.png"), 198, 282, 58, 46);
    Image1 = makePicture(page, QStringLiteral("court_corner.png"), 8, 184, 98, 104);
    Image5 = makePicture(page, QStringLiteral("net_racket.png"), 128, 224, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    acLabel1 =
        makeDecoratedLabel(page, QStringLiteral("Имя игрока 1:"), labelFont, Qt::blue, QColor(128, 255, 255));
    acLabel1->place(144, 16);
    Edit1 = new QLineEdit(page);
    Edit1->setGeometry(16, 40, 313, 21);
    acLabel2 =
        makeDecoratedLabel(page, QStringLiteral("Имя игрока 2:"), labelFont, QColor(179, 0, 0), Qt::yellow);
    acLabel2->place(144, 72);
    Edit2 = new QLineEdit(page);
    Edit2->setGeometry(16, 96, 313, 21);
    acLabel3 = makeDecoratedLabel(page, QStringLiteral("Имя БОТа:"), labelFont,
                                  palette().color(QPalette::WindowText), Qt::yellow);
    acLabel3->place(144, 128);
    Edit3 = new QLineEdit(page);
    Edit3->setGeometry(16, 152, 313, 21);
    // A name is one line of the file, typed or pasted.
    for (QLineEdit *name : {Edit1, Edit2, Edit3}) name->setValidator(new OneLineValidator(name));
    acLabel9 = makeDecoratedLabel(page, QStringLiteral("Выбор корта:"), labelFont, Qt::yellow,
                                  palette().color(QPalette::ButtonText));
    acLabel9->place(136, 200);

    const QFont courtFont = platform::windowsFont(kArial, 16, platform::Italic);
    RadioButton1 = new QRadioButton(QStringLiteral("травяной корт"), page);
    RadioButton1->setGeometry(112, 256, 145, 17);
    RadioButton1->setFont(courtFont);
    setWindowColour(RadioButton1, QColor(48, 152, 96));
    RadioButton2 = new QRadioButton(QStringLiteral("песчаный корт"), page);
    RadioButton2->setGeometry(48, 296, 145, 17);
    RadioButton2->setFont(courtFont);
    setWindowColour(RadioButton2, QColor(255, 200, 0));
    for (QRadioButton *r : {RadioButton1, RadioButton2}) {
        QPalette pal = r->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        r->setPalette(pal);
    }
    RadioButton1->setChecked(true);
}

QComboBox *OptionsWindow::makeKeyBox(QWidget *page, int left, int top, bool strokeList,
                                     KeyPressHandler handler) {
    auto *box = new QComboBox(page);
    box->setEditable(true);
    box->setLineEdit(new KeyBoxEdit([this, handler](AnsiChar &key) { (this->*handler)(key); }));
    box->lineEdit()->setValidator(new OneLineValidator(box));
    // A typed character is the binding: never complete it to a list entry, never add it to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (strokeList) box->addItem(kEnterName);
    box->setEditText(kKeyBoxStart);
    box->setGeometry(left, top, 105, 21);
    return box;
}

void OptionsWindow::buildControlPage() {
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, QStringLiteral("Управление"));
    QWidget *page = TabSheet2;

    // The court plan lies under everything and follows the page's size.
    Image4 = new QLabel(page);
    Image4->setScaledContents(true);
    Image4->setPixmap(QPixmap::fromImage(platform::loadImage(QStringLiteral(":/options/court_plan.png"))));
    auto *fill = new QGridLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Image4, 0, 0);

    const QFont columnFont = platform::windowsFont(QStringLiteral("MS Sans Serif"), 13);
    const QColor highlighted = palette().color(QPalette::HighlightedText);
    acLabel4 = makeDecoratedLabel(page, QStringLiteral("Игрок 1:"), columnFont, Qt::black, highlighted);
    acLabel4->setBackground(Qt::blue);
    placeCentred(acLabel4, 32, 16, 73);
    acLabel5 = makeDecoratedLabel(page, QStringLiteral("Игрок 2:"), columnFont, Qt::black, highlighted);
    acLabel5->setBackground(Qt::red);
    placeCentred(acLabel5, 240, 16, 73);

    const QFont headingFont = platform::windowsFont(kArial, 15, platform::Bold);
    const QColor buttonText = palette().color(QPalette::ButtonText);
    acLabel6 = makeDecoratedLabel(page, QStringLiteral("Движения:"), headingFont, platform::clMoneyGreen,
                                  buttonText);
    acLabel7 = makeDecoratedLabel(page, QStringLiteral("Простые удары"), headingFont, platform::clMoneyGreen,
                                  buttonText);
    acLabel8 = makeDecoratedLabel(page, QStringLiteral("Крученые удары"), headingFont, platform::clMoneyGreen,
                                  buttonText);
    for (auto *l : {acLabel6, acLabel7, acLabel8}) l->setBackground(kGradientActiveCaption);
    placeCentred(acLabel6, 128, 24, 93);
    placeCentred(acLabel7, 112, 176, 125);
    placeCentred(acLabel8, 104, 256, 141);

    struct Row {
        QLabel **label;
        const char16_t *caption;
        int top;
        QComboBox **box1;
        KeyPressHandler handler1;
        QComboBox **box2;
        KeyPressHandler handler2;
        bool strokes;
    };
    const Row rows[] = {
        {&Label1, u"Вверх", 48, &cbb1, &OptionsWindow::cbb1KeyPress, &ccb1, &OptionsWindow::ccb1KeyPress,
         false},
        {&Label2, u"Вниз", 72, &cbb2, &OptionsWindow::cbb2KeyPress, &ccb2, &OptionsWindow::ccb2KeyPress,
         false},
        {&Label3, u"Влево", 96, &cbb3, &OptionsWindow::cbb3KeyPress, &ccb3, &OptionsWindow::ccb3KeyPress,
         false},
        {&Label4, u"Вправо", 120, &cbb4, &OptionsWindow::cbb4KeyPress, &ccb4, &OptionsWindow::ccb4KeyPress,
         false},
        {&Label5, u"Стоп", 144, &cbb41, &OptionsWindow::cbb41KeyPress, &ccb41, &OptionsWindow::ccb41KeyPress,
         true},
        {&Label6, u"Обычный", 200, &cbb5, &OptionsWindow::cbb5KeyPress, &ccb5, &OptionsWindow::ccb5KeyPress,
         true},
        {&Label7, u"Зеркальный", 224, &cbb6, &OptionsWindow::cbb6KeyPress, &ccb6,
         &OptionsWindow::ccb6KeyPress, true},
        {&Label8, u"Влево", 280, &cbb7, &OptionsWindow::cbb7KeyPress, &ccb7, &OptionsWindow::ccb7KeyPress,
         true},
        {&Label9, u"Вправо", 304, &cbb8, &OptionsWindow::cbb8KeyPress, &ccb8, &OptionsWindow::ccb8KeyPress,
         true},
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
        *row.box1 = makeKeyBox(page, 16, row.top, row.strokes, row.handler1);
        *row.box2 = makeKeyBox(page, 224, row.top, row.strokes, row.handler2);
    }
    QWidget *previous = nullptr;
    for (QComboBox *box : keyBoxes()) {
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
}

void OptionsWindow::buildMultimediaPage() {
    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, QStringLiteral("Мультимедиа"));
    QWidget *page = TabSheet3;

    Image7 = makePicture(page, QStringLiteral("racket_sound.png"), 144, 4, 193, 46);
    Image6 = makePicture(page, QStringLiteral("scoreboard.png"), 8, 146, 329, 180);

    CheckBox1 = new QCheckBox(QStringLiteral("Звуки в игре"), page);
    CheckBox1->setGeometry(8, 16, 121, 17);
    CheckBox1->setFont(platform::windowsFont(kArial, 15, platform::Bold | platform::Italic));
    setWindowColour(CheckBox1, QColor(0, 128, 128));
    CheckBox1->setChecked(true);

    GroupBox1 = new QGroupBox(QStringLiteral("Задержка анимаций игры"), page);
    GroupBox1->setGeometry(8, 56, 329, 81);
    GroupBox1->setFont(platform::windowsFont(kArial, 15, platform::Bold | platform::Italic));
    setWindowColour(GroupBox1, QColor(64, 128, 128));

    tb1 = new QSlider(Qt::Horizontal, GroupBox1);
    tb1->setGeometry(8, 16, 313, 33);
    tb1->setRange(0, 10);
    tb1->setPageStep(2);
    tb1->setTickPosition(QSlider::TicksBelow);
    tb1->setTickInterval(1);
    tb1->setValue(2);
    tb1->setToolTip(QStringLiteral("Чем больше значение - тем медленнее анимация"));
    connect(tb1, &QSlider::valueChanged, this, &OptionsWindow::tb1Change);

    Edit4 = new QLineEdit(QStringLiteral("2"), GroupBox1);
    Edit4->setGeometry(288, 48, 25, 24);
    Edit4->setFont(platform::windowsFont(kArial, 13, platform::Bold));
    Edit4->setReadOnly(true);
    Edit4->setEnabled(false);
    // Greyed, but still easy to read.
    QPalette shown = Edit4->palette();
    shown.setColor(QPalette::Disabled, QPalette::Text, QColor(72, 72, 72));
    Edit4->setPalette(shown);
}

void OptionsWindow::buildExtrasPage() {
    TabSheet4 = new QWidget;
    PageControl1->addTab(TabSheet4, QStringLiteral("Дополнительно"));
    QWidget *page = TabSheet4;

    Image8 = makePicture(page, QStringLiteral("net_racket.png"), 112, 296, 122, 28);

    const QFont labelFont = platform::windowsFont(kArial, 15, platform::Bold | platform::Italic);
    const QColor text = palette().color(QPalette::WindowText);
    acLabel10 = makeDecoratedLabel(page, QStringLiteral("Сила бота:"), labelFont, text, Qt::yellow);
    acLabel10->place(16, 18);
    ComboBox1 = new QComboBox(page);
    ComboBox1->addItems({QStringLiteral("Точный"), QStringLiteral("Сильный"), QStringLiteral("Средний"),
                         QStringLiteral("Лёгкий")});
    ComboBox1->setGeometry(176, 16, 153, 21);

    GroupBox2 = new QGroupBox(QStringLiteral("Громкость"), page);
    GroupBox2->setGeometry(8, 56, 329, 81);
    GroupBox2->setFont(labelFont);
    setWindowColour(GroupBox2, QColor(64, 128, 128));
    tb2 = new QSlider(Qt::Horizontal, GroupBox2);
    tb2->setGeometry(8, 16, 313, 33);
    tb2->setRange(0, settings::kMaxVolume);
    tb2->setSingleStep(1);
    tb2->setPageStep(10);
    tb2->setTickPosition(QSlider::TicksBelow);
    tb2->setTickInterval(10);
    tb2->setValue(settings::kMaxVolume);
    connect(tb2, &QSlider::valueChanged, this, &OptionsWindow::tb2Change);
    Edit5 = new QLineEdit(GroupBox2);
    Edit5->setGeometry(264, 48, 49, 24);
    Edit5->setFont(platform::windowsFont(kArial, 13, platform::Bold));
    Edit5->setAlignment(Qt::AlignRight);
    Edit5->setReadOnly(true);
    Edit5->setEnabled(false);
    Edit5->setPalette(Edit4->palette());

    acLabel11 = makeDecoratedLabel(page, QStringLiteral("Размер окна:"), labelFont, text, Qt::yellow);
    acLabel11->place(16, 162);
    ComboBox2 = new QComboBox(page);
    ComboBox2->addItems({QStringLiteral("1×"), QStringLiteral("1,5×"), QStringLiteral("2×"),
                         QStringLiteral("По размеру экрана")});
    ComboBox2->setGeometry(176, 160, 153, 21);
    Label10 = new QLabel(QStringLiteral("Размер окна меняется при следующем запуске."), page);
    Label10->setTextFormat(Qt::PlainText);
    Label10->setGeometry(16, 188, 313, 17);

    BitBtn5 = new QPushButton(QStringLiteral("Как играть"), page);
    BitBtn5->setGeometry(16, 232, 105, 25);
    connect(BitBtn5, &QPushButton::clicked, this, &OptionsWindow::BitBtn5Click);
    tb2Change();
}

void OptionsWindow::buildButtons() {
    BitBtn2 = makeButton(this, QStringLiteral("ОК"), 5, 81);
    BitBtn3 = makeButton(this, QStringLiteral("Отмена"), 93, 89);
    BitBtn4 = makeButton(this, QStringLiteral("Применить"), 189, 75);
    BitBtn1 = makeButton(this, QStringLiteral("По умолчанию"), 269, 82);
    BitBtn1->setToolTip(QStringLiteral("Выставить все установки по умолчанию"));
    connect(BitBtn2, &QPushButton::clicked, this, &OptionsWindow::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &OptionsWindow::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &OptionsWindow::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &OptionsWindow::BitBtn1Click);
}

settings::Extras OptionsWindow::extras() const {
    return {settings::BotStrength(ComboBox1->currentIndex()), tb2->value(),
            settings::WindowSize(ComboBox2->currentIndex())};
}

void OptionsWindow::showExtras(const settings::Extras &extras) {
    ComboBox1->setCurrentIndex(int(extras.bot));
    tb2->setValue(extras.volume);
    ComboBox2->setCurrentIndex(int(extras.size));
}

std::array<QComboBox *, 18> OptionsWindow::keyBoxes() const {
    return {cbb1, cbb2, cbb3, cbb4, cbb41, cbb5, cbb6, cbb7, cbb8,
            ccb1, ccb2, ccb3, ccb4, ccb41, ccb5, ccb6, ccb7, ccb8};
}

void OptionsWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // What the sleeping timer's ticks would have done is done before the dialog can be seen: names turned
    // into codes once for any number of ticks, since a second turn finds nothing more to turn.
    Timer1.wake();
    FormShow();
}

void OptionsWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) Timer1.sleep([this](qint64) { Timer1Timer(); });
}

// Every way of closing (ОК, Отмена, the close box) ends here; nothing is saved by closing itself.
void OptionsWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    FormClose();
}

// Lines 1 to 21 of the working list into the names and the key boxes, whole and unchanged.
void OptionsWindow::fillNamesAndKeys() {
    Edit1->setText(Memo2[settings::index(settings::kPlayer1Name)]);
    Edit2->setText(Memo2[settings::index(settings::kPlayer2Name)]);
    Edit3->setText(Memo2[settings::index(settings::kBotName)]);
    const auto boxes = keyBoxes();
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        boxes[i]->setEditText(Memo2[settings::index(settings::kFirstKeyLine + i)]);
}

void OptionsWindow::FormShow() {
    platform::guarded(this, __func__, [this] {
        Memo2.Clear();
        Memo2.LoadFromFile(settings::kFileName);
        fillNamesAndKeys();
        const QString court = Memo2[settings::index(settings::kCourt)];
        if (court == settings::kGrass) RadioButton1->setChecked(true);
        if (court == settings::kSand) RadioButton2->setChecked(true);
        const QString sound = Memo2[settings::index(settings::kSound)];
        if (sound == settings::kSoundOn) CheckBox1->setChecked(true);
        if (sound == settings::kSoundOff) CheckBox1->setChecked(false);
        // The track bar clamps the value into its range; Edit4 then shows what it took.
        tb1->setValue(platform::StrToInt(Memo2[settings::index(settings::kDelay)]));
        Edit4->setText(QString::number(tb1->value()));
    });
    // A file of its own, whatever zintra.ini holds; it never fails, and what it lacks is the defaults.
    platform::guarded(this, __func__, [this] { showExtras(settings::loadExtras()); });
}

void OptionsWindow::FormClose() {
    platform::guarded(this, __func__, [this] { Q_EMIT titleWanted(); });
}

// Names become codes only in the boxes of their own rows; everything else is left as typed.
void OptionsWindow::Timer1Timer() {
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

void OptionsWindow::tb1Change() {
    platform::guarded(this, __func__, [this] { Edit4->setText(QString::number(tb1->value())); });
}

void OptionsWindow::tb2Change() {
    platform::guarded(this, __func__, [this] { Edit5->setText(QString::number(tb2->value()) + u" %"); });
}

void OptionsWindow::BitBtn5Click() {
    platform::guarded(this, __func__, [this] { showHelp(this); });
}

// The 24 lines, from the controls as they stand: names and keys are written as typed.
void OptionsWindow::save() {
    Memo2.Clear();
    Memo2.Add(Edit1->text());
    Memo2.Add(Edit2->text());
    Memo2.Add(Edit3->text());
    for (QComboBox *box : keyBoxes()) Memo2.Add(box->currentText());
    Memo2.Add(RadioButton1->isChecked() ? settings::kGrass : settings::kSand);
    Memo2.Add(CheckBox1->isChecked() ? settings::kSoundOn : settings::kSoundOff);
    Memo2.Add(Edit4->text());
    settings::writeSettings(settings::kFileName, Memo2.lines());
    const settings::Extras chosen = extras();
    if (const auto reason = settings::saveExtras(chosen))
        platform::fail(QStringLiteral("Cannot create file %1. %2")
                           .arg(platform::quoted(settings::kExtrasFileName), *reason));
    platform::setSoundVolume(chosen.volume);
}

void OptionsWindow::BitBtn2Click() {
    platform::guarded(this, __func__, [this] {
        save();
        close();
    });
}

void OptionsWindow::BitBtn4Click() {
    platform::guarded(this, __func__, [this] { save(); });
}

void OptionsWindow::BitBtn3Click() {
    platform::guarded(this, __func__, [this] { close(); });
}

void OptionsWindow::BitBtn1Click() {
    platform::guarded(this, __func__, [this] {
        Memo2.Clear();
        Memo2.LoadFromFile(settings::kDefaultsFileName);
        fillNamesAndKeys();
    });
}

// Typing into a key box: the box is emptied and then takes the character, so it holds just that one.
#define ZINTRA_KEY_BOX_HANDLER(box)                                                 \
    void OptionsWindow::box##KeyPress(AnsiChar &) {                                 \
        platform::guarded(this, __func__, [this] { box->setEditText(QString()); }); \
    }
ZINTRA_KEY_BOX_HANDLER(cbb1)
ZINTRA_KEY_BOX_HANDLER(cbb2)
ZINTRA_KEY_BOX_HANDLER(cbb3)
ZINTRA_KEY_BOX_HANDLER(cbb4)
ZINTRA_KEY_BOX_HANDLER(cbb41)
ZINTRA_KEY_BOX_HANDLER(cbb5)
ZINTRA_KEY_BOX_HANDLER(cbb6)
ZINTRA_KEY_BOX_HANDLER(cbb7)
ZINTRA_KEY_BOX_HANDLER(cbb8)
ZINTRA_KEY_BOX_HANDLER(ccb1)
ZINTRA_KEY_BOX_HANDLER(ccb2)
ZINTRA_KEY_BOX_HANDLER(ccb3)
ZINTRA_KEY_BOX_HANDLER(ccb4)
ZINTRA_KEY_BOX_HANDLER(ccb41)
ZINTRA_KEY_BOX_HANDLER(ccb5)
ZINTRA_KEY_BOX_HANDLER(ccb6)
ZINTRA_KEY_BOX_HANDLER(ccb7)
ZINTRA_KEY_BOX_HANDLER(ccb8)
#undef ZINTRA_KEY_BOX_HANDLER
