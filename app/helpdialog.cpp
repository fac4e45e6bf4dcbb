/*
 * Lays out the help as a table of keys above a block of text. The constructor reads the settings
 * file, creates the labels, mostly empty, and calls retranslate, which fills in the wording; a
 * language change runs retranslate again without rereading the file. The label arrays and the text
 * tables above them share their indices, so an entry added to one needs its partner in the other.
 */
#include "app/helpdialog.h"

#include "platform/core/quote.h"
#include "platform/text/linelist.h"
#include "platform/ui/fonts.h"
#include "settings/keylines.h"
#include "settings/keynames.h"
#include "settings/layout.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows of the keys' table, in the order of a player's nine key lines.
const char *const kRows[settings::kKeysPerPlayer] = {
    QT_TRANSLATE_NOOP("HelpDialog", "Шаг вверх"),
    QT_TRANSLATE_NOOP("HelpDialog", "Шаг вниз"),
    QT_TRANSLATE_NOOP("HelpDialog", "Влево"),
    QT_TRANSLATE_NOOP("HelpDialog", "Вправо"),
    QT_TRANSLATE_NOOP("HelpDialog", "Стоп"),
    QT_TRANSLATE_NOOP("HelpDialog", "Обычный удар"),
    QT_TRANSLATE_NOOP("HelpDialog", "Зеркальный удар"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крученый влево"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крученый вправо"),
};

// One heading for each table column: the action, player 1, player 2 and the controller. The count
// must match headings_, which retranslate walks by index.
const char *const kHeadings[4] = {
    QT_TRANSLATE_NOOP("HelpDialog", "Клавиши"),
    QT_TRANSLATE_NOOP("HelpDialog", "Игрок 1 (внизу)"),
    QT_TRANSLATE_NOOP("HelpDialog", "Игрок 2 (вверху)"),
    QT_TRANSLATE_NOOP("HelpDialog", "Контроллер 1 (игрок 1)"),
};

// What the first game controller does for player 1 in each row, the pause last; the second does the same
// for player 2.
const char *const kPadRows[settings::kKeysPerPlayer + 1] = {
    QT_TRANSLATE_NOOP("HelpDialog", "Крестовина или левый стик вверх"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крестовина или левый стик вниз"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крестовина или левый стик влево"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крестовина или левый стик вправо"),
    QT_TRANSLATE_NOOP("HelpDialog", "Крестовина или стик в середину"),
    QT_TRANSLATE_NOOP("HelpDialog", "A"),
    QT_TRANSLATE_NOOP("HelpDialog", "B"),
    QT_TRANSLATE_NOOP("HelpDialog", "Левый бампер"),
    QT_TRANSLATE_NOOP("HelpDialog", "Правый бампер"),
    QT_TRANSLATE_NOOP("HelpDialog", "Start"),
};

// The macro only marks the text for translation and leaves it in Russian; the lookup happens in
// retranslate through tr(kText). The line breaks are part of the text, as the label does not wrap
// it.
const char kText[] = QT_TRANSLATE_NOOP(
    "HelpDialog",
    "Влево и вправо фигура идёт сама, пока её не остановят «Стоп» или другая сторона;\n"
    "вверх и вниз она делает шаг на каждое нажатие.\n"
    "\n"
    "Удар достаёт мяч, только когда мяч рядом с фигурой: не дальше одного шага\n"
    "выше или ниже неё и не левее и не правее её самой. Иначе ракетка бьёт мимо.\n"
    "\n"
    "Обычный удар: мяч летит от того места ракетки, которым его встретили:\n"
    "от середины фигуры прямо, от краёв под углом, от самого края под самым острым.\n"
    "Зеркальный удар: мяч летит обратно тем же путём, каким прилетел.\n"
    "Крученый влево и крученый вправо: как обычный, но мяч в полёте уходит\n"
    "влево или вправо.\n"
    "\n"
    "На табло над кортом справа от счёта два белых кружка: кружок с точкой\n"
    "стоит у того, кто подаёт. Мяч ждёт его удара.\n"
    "Гейм — шесть розыгрышей, матч — три гейма.\n"
    "\n"
    "Буквы различают строчные и заглавные: при включённом Caps Lock строчные не действуют.\n"
    "В игре с ботом клавиши игрока 2 не действуют.\n"
    "\n"
    "Escape: пауза и меню, где «Продолжить» возвращает в матч.\n"
    "F1: эта справка; пока она открыта, матч ждёт.\n"
    "F9: выключить или включить звук.\n"
    "F11: корт во весь экран и обратно.");

// Passing an empty text is usual here: retranslate supplies the words later.
QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    // Names and keys come from a file: shown as typed, never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

HelpDialog::HelpDialog(QWidget *parent) : QDialog(parent) {
    setFont(platform::windowsFont(QStringLiteral("Arial"), 13));

    platform::LineList lines;
    // The names and the keys come from two separate reads, each with its own failure: without
    // lines the names stay blank, and without keys_ the key cells show "?" and a notice appears.
    const bool haveLines = lines.TryLoadFromFile(settings::kFileName);
    keys_ = settings::readStoredKeys(settings::kFileName);

    // Row 0 holds the headings, row 1 the names, rows 2 to 10 the nine keys and row 11 the pause.
    // Column 0 names the action, columns 1 and 2 are the players and column 3 is the controller.
    auto *table = new QGridLayout;
    table->setHorizontalSpacing(24);
    const QFont bold = platform::windowsFont(QStringLiteral("Arial"), 13, platform::Bold);
    for (int column = 0; column < int(headings_.size()); ++column) {
        QLabel *l = plainLabel(QString(), this);
        l->setFont(bold);
        headings_[std::size_t(column)] = l;
        table->addWidget(l, 0, column);
    }
    // A name of any length is cut, so the window stays on the screen.
    const auto name = [&](int line) {
        // The lines are indexed only after a successful load, so a missing file gives an empty
        // name.
        return haveLines ? platform::quoted(lines[settings::index(line)]) : QString();
    };
    name1 = plainLabel(name(settings::kPlayer1Name), this);
    name2 = plainLabel(name(settings::kPlayer2Name), this);
    table->addWidget(name1, 1, 1);
    table->addWidget(name2, 1, 2);
    for (int row = 0; row < settings::kKeysPerPlayer; ++row) {
        rows_[std::size_t(row)] = plainLabel(QString(), this);
        table->addWidget(rows_[std::size_t(row)], row + 2, 0);
        for (int player = 0; player < 2; ++player) {
            // Player 1 takes indices 0 to 8 and player 2 takes 9 to 17, the order of the key lines
            // in the settings. Row 5 of player 2 is 1 * 9 + 5 = 14.
            const int i = player * settings::kKeysPerPlayer + row;
            QLabel *l = plainLabel(QString(), this);
            keyLabels[std::size_t(i)] = l;
            table->addWidget(l, row + 2, player + 1);
        }
    }
    // The pause, Escape for either player, below the keys of the file.
    pauseRow_ = plainLabel(QString(), this);
    table->addWidget(pauseRow_, settings::kKeysPerPlayer + 2, 0);
    for (int player = 0; player < 2; ++player)
        table->addWidget(plainLabel(QStringLiteral("Escape"), this), settings::kKeysPerPlayer + 2,
                         player + 1);
    // There is one more controller row than there are keys, so the last one lands in row 11 beside
    // the pause.
    for (int row = 0; row < int(padLabels.size()); ++row) {
        padLabels[std::size_t(row)] = plainLabel(QString(), this);
        table->addWidget(padLabels[std::size_t(row)], row + 2, 3);
    }

    text = plainLabel(QString(), this);

    auto *buttons = new QDialogButtonBox(this);
    close_ = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    close_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(table);
    layout->addSpacing(8);
    // The notice is created only when the keys could not be read, and its place is above the long
    // text. retranslate therefore has to test unread_ before using it.
    if (!keys_) {
        unread_ = plainLabel(QString(), this);
        layout->addWidget(unread_);
    }
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Sized to what it says, and no larger or smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This comes last because retranslate writes through the label pointers set above.
    retranslate();
}

// Rewrites the words in place. The player names and the "Escape" cells are left out, as they read
// the same in both languages.
void HelpDialog::retranslate() {
    setWindowTitle(tr("Как играть"));
    for (std::size_t column = 0; column < headings_.size(); ++column)
        headings_[column]->setText(tr(kHeadings[column]));
    for (std::size_t row = 0; row < rows_.size(); ++row) rows_[row]->setText(tr(kRows[row]));
    pauseRow_->setText(tr("Пауза"));
    for (std::size_t row = 0; row < padLabels.size(); ++row) padLabels[row]->setText(tr(kPadRows[row]));
    // The index i runs over both players' keys and picks the same entry in keyLabels and keys_.
    // roleOfKey tells keyName which kind of key line it is naming.
    for (int i = 0; i < settings::kKeyLineCount; ++i)
        keyLabels[std::size_t(i)]->setText(
            keys_ ? settings::keyName(settings::roleOfKey(i), (*keys_)[std::size_t(i)])
                  : QStringLiteral("?"));
    if (unread_) unread_->setText(tr("Файл настроек zintra.ini не прочитан."));
    text->setText(tr(kText));
    close_->setText(tr("Закрыть"));
}

void HelpDialog::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

// The dialog lives on the stack, so each call reads the settings file afresh and shows the keys as
// they are stored at that moment.
void showHelp(QWidget *parent) {
    HelpDialog help(parent);
    help.exec();
}
