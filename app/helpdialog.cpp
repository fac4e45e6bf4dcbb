#include "app/helpdialog.h"

#include "platform/core/quote.h"
#include "platform/text/linelist.h"
#include "platform/ui/fonts.h"
#include "settings/keylines.h"
#include "settings/keynames.h"
#include "settings/layout.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows of the keys' table, in the order of a player's nine key lines.
constexpr const char16_t *kRows[settings::kKeysPerPlayer] = {
    u"Шаг вверх",    u"Шаг вниз",        u"Влево",          u"Вправо",          u"Стоп",
    u"Обычный удар", u"Зеркальный удар", u"Крученый влево", u"Крученый вправо",
};

const char16_t kText[] =
    u"Влево и вправо фигура идёт сама, пока её не остановят «Стоп» или другая сторона;\n"
    u"вверх и вниз она делает шаг на каждое нажатие.\n"
    u"\n"
    u"Удар достаёт мяч, только когда мяч рядом с фигурой: не дальше одного шага\n"
    u"выше или ниже неё и не левее и не правее её самой. Иначе ракетка бьёт мимо.\n"
    u"\n"
    u"Обычный удар: мяч летит от того места ракетки, которым его встретили:\n"
    u"от середины фигуры прямо, от краёв под углом, от самого края под самым острым.\n"
    u"Зеркальный удар: мяч летит обратно тем же путём, каким прилетел.\n"
    u"Крученый влево и крученый вправо: как обычный, но мяч в полёте уходит\n"
    u"влево или вправо.\n"
    u"\n"
    u"На табло над кортом справа от счёта два белых кружка: кружок с точкой\n"
    u"стоит у того, кто подаёт. Мяч ждёт его удара.\n"
    u"Гейм — шесть розыгрышей, матч — три гейма.\n"
    u"\n"
    u"Буквы различают строчные и заглавные: при включённом Caps Lock строчные не действуют.\n"
    u"В игре с ботом клавиши игрока 2 не действуют.\n"
    u"\n"
    u"Escape: пауза и меню, где «Продолжить» возвращает в матч.\n"
    u"F1: эта справка; пока она открыта, матч ждёт.\n"
    u"F9: выключить или включить звук.\n"
    u"F11: корт во весь экран и обратно.";

QLabel *plainLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    // Names and keys come from a file: shown as typed, never as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

HelpDialog::HelpDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Как играть"));
    setFont(platform::windowsFont(QStringLiteral("Arial"), 13));

    platform::LineList lines;
    const bool haveLines = lines.TryLoadFromFile(settings::kFileName);
    const std::optional<settings::KeyBindings> keys = settings::readStoredKeys(settings::kFileName);

    auto *table = new QGridLayout;
    table->setHorizontalSpacing(24);
    const QFont bold = platform::windowsFont(QStringLiteral("Arial"), 13, platform::Bold);
    const auto heading = [&](const QString &caption, int column) {
        QLabel *l = plainLabel(caption, this);
        l->setFont(bold);
        table->addWidget(l, 0, column);
    };
    heading(QStringLiteral("Клавиши"), 0);
    heading(QStringLiteral("Игрок 1 (внизу)"), 1);
    heading(QStringLiteral("Игрок 2 (вверху)"), 2);
    // A name of any length is cut, so the window stays on the screen.
    const auto name = [&](int line) {
        return haveLines ? platform::quoted(lines[settings::index(line)]) : QString();
    };
    name1 = plainLabel(name(settings::kPlayer1Name), this);
    name2 = plainLabel(name(settings::kPlayer2Name), this);
    table->addWidget(name1, 1, 1);
    table->addWidget(name2, 1, 2);
    for (int row = 0; row < settings::kKeysPerPlayer; ++row) {
        table->addWidget(plainLabel(QString::fromUtf16(kRows[row]), this), row + 2, 0);
        for (int player = 0; player < 2; ++player) {
            const int i = player * settings::kKeysPerPlayer + row;
            const QString key = keys ? settings::keyName(settings::roleOfKey(i), (*keys)[std::size_t(i)])
                                     : QStringLiteral("?");
            QLabel *l = plainLabel(key, this);
            keyLabels[std::size_t(i)] = l;
            table->addWidget(l, row + 2, player + 1);
        }
    }

    text = plainLabel(QString::fromUtf16(kText), this);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(table);
    layout->addSpacing(8);
    if (!keys) layout->addWidget(plainLabel(QStringLiteral("Файл настроек zintra.ini не прочитан."), this));
    layout->addWidget(text);
    layout->addWidget(buttons);
    // Sized to what it says, and no larger or smaller.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void showHelp(QWidget *parent) {
    HelpDialog help(parent);
    help.exec();
}
