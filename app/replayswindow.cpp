/*
 * Shows the replays folder as a list that can be played, renamed and deleted from, beside a page
 * of match results. A refresh lists the files by name, size and time at once, reuses the readings
 * it already has for unchanged files, and gives the rest to one background thread. That thread
 * sends each reading back to the window's thread, which fills in its row and remembers it in
 * known_. Row i of the list stands for entries_[i], and the buttons follow the entry that is
 * current. The old thread has to be stopped before another is started and before the window goes.
 */
#include "app/replayswindow.h"

#include "platform/core/errors.h"
#include "platform/core/messages.h"
#include "platform/ui/fonts.h"
#include "platform/ui/windowstyle.h"
#include "settings/results.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A relative path, so it is looked up from the current directory of the process.
const QString kReplaysFolder = QStringLiteral("replays");
constexpr qsizetype kMaxKeptNameBytes = 200;  // with ".zrp" and "_", well inside the 255 of a file name
constexpr int kListWindowWidth = 640;
constexpr int kListWindowHeight = 400;

// The order must match the header labels set in retranslate(). The When column also carries the
// file name as user data, by which a row is traced back to its entry.
enum ListColumn { kWhenColumn, kPlayersColumn, kScoreColumn, kKindColumn, kLengthColumn };

// Cuts down to whole seconds and has no hours: 65900 ms is 65 s and gives "1:05", while an hour
// gives "60:00".
QString minutesAndSeconds(qint64 ms) {
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Besides the punctuation that file systems refuse, this catches control characters and the
// Unicode line and paragraph separators, which would break a name over lines.
bool unsafeInFileName(QChar c) {
    const QChar::Category category = c.category();
    return c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
           c == u'>' || c == u'|' || category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// What a listed file is read to, off the window's thread: nothing when told to stop meanwhile.
std::optional<ReplaysWindow::Reading> readListed(const QString &path, const std::atomic<bool> &stop) {
    // The stop flag is not looked at while the file is being loaded, only during the summary that
    // follows, so a stop can take as long as one load.
    auto file = readReplayFile(path);
    // A refusal counts as a reading like any other: it is shown in the row and remembered, so a
    // bad file is not read again until it changes.
    if (const auto *refusal = std::get_if<ReplayRefusal>(&file)) return *refusal;
    // Relaxed order is enough here, as the flag only says "stop" and no other data is passed along
    // with it.
    std::optional<ReplaySummary> summary =
        summarizeReplay(std::get<Replay>(file), [&stop] { return stop.load(std::memory_order_relaxed); });
    if (!summary) return std::nullopt;
    return *summary;
}

}  // namespace

// Turns what the player typed into a file name with the extension, or into nothing when no usable
// character is left: "a/b" gives "a_b.zrp", and "..." gives nothing. The steps run in order, since
// a later one cleans up after an earlier one.
std::optional<QString> keptReplayFileName(const QString &typed) {
    QString name;
    for (const QChar c : typed) name += unsafeInFileName(c) ? u'_' : c;
    // Whatever cannot be a file name's UTF-8 (a lone surrogate) becomes the replacement character.
    name = QString::fromUtf8(name.toUtf8()).trimmed();
    // No hidden file, and neither "." nor "..".
    while (name.startsWith(u'.') || name.startsWith(u' ')) name.remove(0, 1);
    // An extension typed by the player is taken off first, in either case of letters, so that
    // "final.ZRP" ends as "final.zrp" and not with two extensions.
    if (name.endsWith(QStringLiteral(".zrp"), Qt::CaseInsensitive)) name.chop(4);
    // The limit is in UTF-8 bytes but the cutting goes by UTF-16 units: 150 Cyrillic letters are
    // 300 bytes and are cut to 100 letters. If the cut splits a surrogate pair, the half left at
    // the end goes too.
    while (name.toUtf8().size() > kMaxKeptNameBytes || (!name.isEmpty() && name.back().isHighSurrogate()))
        name.chop(1);
    // Cutting off the extension or the tail can bare a space at the end, as in "final .zrp", so
    // the name is trimmed once more before the test for emptiness.
    name = name.trimmed();
    if (name.isEmpty()) return std::nullopt;
    const QString file = name + QStringLiteral(".zrp");
    // A name of the pattern that isPrunedReplayName() knows would be taken for one the player did
    // not choose, so it gets an underscore before the extension.
    return isPrunedReplayName(file) ? name + QStringLiteral("_.zrp") : file;
}

ReplaysWindow::ReplaysWindow() {
    platform::styleAsToolWindow(this, kListWindowWidth, kListWindowHeight);
    platform::centreOnScreen(this);
    setFont(platform::windowsFont(QStringLiteral("MS Sans Serif"), 11));
    // The pages do not exist yet, so this sets the window title and nothing else.
    retranslate();
}

// The reading thread holds a pointer to this window and posts to it, so it must have ended before
// the members are destroyed.
ReplaysWindow::~ReplaysWindow() {
    stopReading();
}

// The controls are made before the window appears, and the folder is read after it, so the rows
// come in while the window is already on screen. Each call with true reads the folder again.
void ReplaysWindow::setVisible(bool visible) {
    if (visible) build();
    QWidget::setVisible(visible);
    if (visible) refresh();
}

void ReplaysWindow::build() {
    // Non-null pages marks the window as built, which makes further calls from setVisible() and
    // refresh() harmless.
    if (pages) return;
    pages = new QTabWidget(this);
    // Leaves a strip of 36 pixels at the bottom for the close button, which belongs to the window
    // and so stays in view on both pages.
    pages->setGeometry(0, 0, kListWindowWidth, kListWindowHeight - 36);

    auto *listPage = new QWidget;
    list = new QTreeWidget(listPage);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    list->setColumnCount(5);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(kPlayersColumn, QHeaderView::Stretch);
    // Widths of their own, not measured from the rows: each row filled in would measure them all again.
    const QFontMetrics metrics(list->font());
    // Each sample is a wide text for its column, and 12 pixels are added to its width. The columns
    // stay adjustable by hand, for texts that turn out longer.
    const std::pair<int, const char16_t *> widest[] = {{kWhenColumn, u"00.00.0000 00:00 — Финал"},
                                                       {kScoreColumn, u"0:0 (прерван) "},
                                                       {kKindColumn, u"С ботом: Сильный "},
                                                       {kLengthColumn, u"00:00 "}};
    for (const auto &[column, text] : widest) {
        list->header()->setSectionResizeMode(column, QHeaderView::Interactive);
        list->header()->resizeSection(column, metrics.horizontalAdvance(QString::fromUtf16(text)) + 12);
    }
    playButton = new QPushButton(listPage);
    keepButton = new QPushButton(listPage);
    deleteButton = new QPushButton(listPage);
    listNote = new QLabel(listPage);
    listNote->setTextFormat(Qt::PlainText);
    listNote->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(playButton);
    buttons->addWidget(keepButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(list);
    listLayout->addWidget(listNote);
    listLayout->addLayout(buttons);
    pages->addTab(listPage, QString());

    auto *resultsPage = new QWidget;
    results = new QTreeWidget(resultsPage);
    results->setRootIsDecorated(false);
    results->setSelectionMode(QAbstractItemView::NoSelection);
    results->setColumnCount(5);
    results->header()->setStretchLastSection(false);
    results->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c) results->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    resultsNote = new QLabel(resultsPage);
    resultsNote->setTextFormat(Qt::PlainText);
    auto *resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->addWidget(results);
    resultsLayout->addWidget(resultsNote);
    pages->addTab(resultsPage, QString());

    closeButton = new QPushButton(this);
    closeButton->setGeometry(kListWindowWidth - 88, kListWindowHeight - 31, 80, 25);

    connect(playButton, &QPushButton::clicked, this, &ReplaysWindow::playClicked);
    connect(keepButton, &QPushButton::clicked, this, &ReplaysWindow::keepClicked);
    connect(deleteButton, &QPushButton::clicked, this, &ReplaysWindow::deleteClicked);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(list, &QTreeWidget::currentItemChanged, this, &ReplaysWindow::updateButtons);
    // Activating a row goes past the Play button, which is why playClicked() checks for itself
    // whether that button is enabled.
    connect(list, &QTreeWidget::itemActivated, this, &ReplaysWindow::playClicked);
    // Until this call the tabs, headers and buttons have no text. It also fills both pages, the
    // list from whatever entries_ holds by now.
    retranslate();
}

void ReplaysWindow::retranslate() {
    setWindowTitle(tr("Записи"));
    if (!pages) return;
    pages->setTabText(0, tr("Записи"));
    pages->setTabText(1, tr("Итоги"));
    list->setHeaderLabels({tr("Когда"), tr("Игроки"), tr("Счёт"), tr("Игра"), tr("Длина")});
    results->setHeaderLabels({tr("Соперник"), tr("Победы"), tr("Ничьи"), tr("Поражения"), tr("Очки")});
    playButton->setText(tr("Смотреть"));
    keepButton->setText(tr("Сохранить как…"));
    deleteButton->setText(tr("Удалить"));
    closeButton->setText(tr("Закрыть"));
    // The rows hold translated words too, such as the kind of game and the reason for a refusal,
    // so they are made anew along with the captions.
    fillList();
    fillResults();
}

void ReplaysWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void ReplaysWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    // Rows not read by now stay without a reading. The next showing refreshes the list and starts
    // on them again.
    stopReading();
    platform::guarded(this, __func__, [this] { Q_EMIT closed(); });
}

// True for an empty list as well. A refused file counts as read.
bool ReplaysWindow::allRead() const {
    return std::all_of(entries_.begin(), entries_.end(), [](const Entry &e) { return e.read.has_value(); });
}

// The flag is kept even before the controls exist, and the first fillList() then takes it into
// account. Refilling the list renews both the note and the state of the buttons.
void ReplaysWindow::setMatchWaiting(bool waiting) {
    matchWaiting_ = waiting;
    if (pages) fillList();
}

void ReplaysWindow::refresh() {
    build();
    // startReading() overwrites the pointers to the thread and its stop flag, so the previous
    // thread has to be finished and deleted first.
    stopReading();
    // The newest first; of one time, the game's names sort by the moment to the millisecond. The times are
    // taken once, as numbers: a local time compared is converted anew, and each conversion looks at the
    // system's time zone file.
    struct Listed {
        QFileInfo info;
        qint64 modifiedMs;
    };
    std::vector<Listed> files;
    for (const QFileInfo &info :
         QDir(kReplaysFolder).entryInfoList({QStringLiteral("*.zrp")}, QDir::Files, QDir::Unsorted))
        files.push_back({info, info.lastModified().toMSecsSinceEpoch()});
    std::sort(files.begin(), files.end(), [](const Listed &a, const Listed &b) {
        return a.modifiedMs != b.modifiedMs ? a.modifiedMs > b.modifiedMs
                                            : a.info.fileName() > b.info.fileName();
    });
    // Counts the whole folder, including the files past kMaxListed, so that fillList() can say how
    // many of them are shown.
    filesInFolder_ = files.size();
    entries_.clear();
    QList<Entry> unread;
    QHash<QString, Known> stillThere;
    for (const Listed &file : files) {
        // The files are sorted by now, so the limit drops the oldest ones.
        if (entries_.size() >= kMaxListed) break;
        Entry e{file.info.fileName(), file.info.size(), file.modifiedMs, std::nullopt};
        const auto known = known_.constFind(e.fileName);
        // A reading is reused only if name, size and modification time all agree. A file
        // overwritten under the same name is therefore read again.
        if (known != known_.cend() && known->size == e.size && known->modifiedMs == e.modifiedMs) {
            e.read = known->read;
            stillThere.insert(e.fileName, *known);
        } else {
            unread.append(e);
        }
        entries_.append(e);
    }
    // Replacing the table forgets files that have gone, changed or fallen past the limit, so it
    // cannot grow without end. Files now being read are added back by received().
    known_ = stillThere;
    fillList();
    fillResults();
    startReading(unread);
}

// Expects that no thread is running, which refresh() sees to by calling stopReading() first.
void ReplaysWindow::startReading(const QList<Entry> &unread) {
    if (unread.isEmpty()) return;
    // Each thread gets a flag of its own, shared between it and the window, so a stop meant for an
    // old thread can never reach a new one.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stopReader_ = stop;
    // Made absolute here, on the window's thread, so that the reader does not depend on the
    // current directory while it runs.
    const QString folder = QDir(kReplaysFolder).absolutePath();
    // The list is captured by value: the thread works on its own copy and never touches entries_
    // or known_, which therefore need no lock.
    reader_ = QThread::create([this, unread, stop, folder] {
        for (Entry e : unread) {
            e.read = readListed(QDir(folder).filePath(e.fileName), *stop);
            // No reading means that a stop was asked for, so the remaining files are left as well.
            if (!e.read) return;
            // Handed to the window's thread, which drops it if the window has gone meanwhile.
            QMetaObject::invokeMethod(
                this, [this, e] { received(e); }, Qt::QueuedConnection);
        }
    });
    reader_->start(QThread::LowPriority);
}

// Blocks until the thread has ended, and does nothing if there is none. Readings it had already
// posted can still arrive afterwards, and received() copes with them.
void ReplaysWindow::stopReading() {
    if (!reader_) return;
    // The flag has to be set before the wait, or the wait would last until every remaining file
    // was read. A QThread must not be deleted while it runs, so the deletion comes last.
    stopReader_->store(true);
    reader_->wait();
    delete reader_;
    reader_ = nullptr;
}

// Runs on the window's thread, once for each file read. The entry must hold a reading, and the
// thread posts no others.
void ReplaysWindow::received(const Entry &entry) {
    // A reading that a refresh overtook still holds for a file that has not changed since.
    known_.insert(entry.fileName, {entry.size, entry.modifiedMs, *entry.read});
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        // The entry is looked up afresh, since a refresh may have reordered the list after the
        // thread got its copy. If the file has changed or gone, no row matches and none is
        // altered.
        if (entries_[i].fileName != entry.fileName || entries_[i].size != entry.size ||
            entries_[i].modifiedMs != entry.modifiedMs)
            continue;
        entries_[i].read = entry.read;
        // The index works for both because fillList() adds the rows in the order of entries_ and
        // the widget does not sort them.
        if (QTreeWidgetItem *item = list->topLevelItem(int(i))) fillRow(item, entries_[i]);
    }
    updateButtons();
}

QString ReplaysWindow::strengthText(settings::BotStrength strength) const {
    switch (strength) {
        case settings::BotStrength::Exact:
            return tr("Точный");
        case settings::BotStrength::Strong:
            return tr("Сильный");
        case settings::BotStrength::Medium:
            return tr("Средний");
        case settings::BotStrength::Easy:
            return tr("Лёгкий");
        case settings::BotStrength::Beginner:
            return tr("Новичок");
    }
    return {};
}

QString ReplaysWindow::kindText(const ReplaySummary &s) const {
    switch (s.opponent) {
        case ReplayOpponent::TwoPlayers:
            return tr("Два игрока");
        case ReplayOpponent::Bot:
            return tr("С ботом: %1").arg(strengthText(s.strength));
        case ReplayOpponent::Network:
            return tr("По сети");
    }
    return {};
}

QString ReplaysWindow::refusalWord(ReplayRefusal refusal) const {
    switch (refusal) {
        case ReplayRefusal::OtherVersion:
            return tr("другая версия");
        case ReplayRefusal::TooLarge:
            return tr("слишком велика");
        case ReplayRefusal::Unreadable:
            return tr("не читается");
        // Shares its word with the fallback below, so a value the switch does not name also reads
        // as damaged.
        case ReplayRefusal::Broken:
            break;
    }
    return tr("повреждена");
}

QString ReplaysWindow::whenText(const Entry &entry) const {
    const QString when =
        QDateTime::fromMSecsSinceEpoch(entry.modifiedMs).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // A replay kept under a name of its own shows it.
    if (isPrunedReplayName(entry.fileName)) return when;
    // Both texts go in with one arg() call, which replaces the markers in a single pass, so a "%1"
    // inside a file name stays as it is.
    return tr("%1 — %2").arg(when, QFileInfo(entry.fileName).completeBaseName());
}

// Serves new rows and rows already on screen: received() calls it again once the reading is there.
// So each branch sets the text of every column, and nothing of an earlier state remains.
void ReplaysWindow::fillRow(QTreeWidgetItem *item, const Entry &e) const {
    item->setData(kWhenColumn, Qt::UserRole, e.fileName);
    item->setText(kWhenColumn, whenText(e));
    // What a column is too narrow for shows whole when pointed at.
    item->setToolTip(kWhenColumn, whenText(e));
    if (!e.read) {
        item->setText(kPlayersColumn, QString());
        // The dots stand for a file not read yet.
        item->setText(kScoreColumn, QStringLiteral("…"));
        item->setText(kKindColumn, QString());
        item->setText(kLengthColumn, QString());
        return;
    }
    if (const auto *refusal = std::get_if<ReplayRefusal>(&*e.read)) {
        item->setText(kPlayersColumn, QString());
        item->setText(kScoreColumn, refusalWord(*refusal));
        item->setText(kKindColumn, QString());
        item->setText(kLengthColumn, QString());
        return;
    }
    const ReplaySummary &s = std::get<ReplaySummary>(*e.read);
    item->setText(kPlayersColumn, tr("%1 — %2").arg(s.setup.name1, s.setup.name2));
    item->setToolTip(kPlayersColumn, item->text(kPlayersColumn));
    const QString games = QStringLiteral("%1:%2").arg(s.games[0]).arg(s.games[1]);
    // A mismatch outranks the score, since the score of such a replay cannot be relied on.
    // Otherwise a finished match shows "2:1" and an unfinished one the same figures with a word
    // that it was broken off.
    item->setText(kScoreColumn, s.mismatch       ? tr("повреждена")
                                : s.score.over() ? games
                                                 : tr("%1 (прерван)").arg(games));
    item->setText(kKindColumn, kindText(s));
    item->setText(kLengthColumn, minutesAndSeconds(s.lengthMs));
}

void ReplaysWindow::fillList() {
    if (!list) return;
    // Has to be asked before the list is cleared. After a refresh entries_ is already the new one,
    // so a file that has gone gives an empty name here.
    const QString current = selected() ? selected()->fileName : QString();
    list->clear();
    QList<QTreeWidgetItem *> items;
    for (const Entry &e : entries_) {
        auto *item = new QTreeWidgetItem;
        fillRow(item, e);
        items.append(item);
    }
    list->addTopLevelItems(items);
    for (qsizetype i = 0; i < entries_.size(); ++i)
        if (entries_[i].fileName == current) list->setCurrentItem(items[i]);
    // With the former row gone, as after a deletion, the newest replay becomes current, so a list
    // with rows always has a current one.
    if (!list->currentItem() && !items.isEmpty()) list->setCurrentItem(items.first());
    QStringList notes;
    if (entries_.isEmpty()) notes << tr("Записей нет: каждый сыгранный матч записывается сам.");
    if (filesInFolder_ > entries_.size())
        notes << tr("Показаны %1 новейших записей из %2.").arg(entries_.size()).arg(filesInFolder_);
    if (matchWaiting_) notes << tr("Матч не окончен: смотреть записи можно после него.");
    listNote->setText(notes.join(u'\n'));
    listNote->setVisible(!notes.isEmpty());
    updateButtons();
}

// Loads the results anew each time, so matches finished since the last showing are counted.
void ReplaysWindow::fillResults() {
    if (!results) return;
    results->clear();
    QList<settings::ResultRow> rows = settings::loadResults().rows;
    // Two players first, then the bot from the exact one down, then the partners by name.
    const auto rank = [](const settings::ResultRow &r) {
        return r.opponent.kind == settings::Opponent::Kind::TwoPlayers ? 0
               : r.opponent.kind == settings::Opponent::Kind::Bot      ? 1 + int(r.opponent.strength)
                                                                       : 10;
    };
    // Rows equal in both rank and name keep the order in which they were loaded.
    std::stable_sort(rows.begin(), rows.end(),
                     [&rank](const settings::ResultRow &a, const settings::ResultRow &b) {
                         if (rank(a) != rank(b)) return rank(a) < rank(b);
                         return QString::localeAwareCompare(a.opponent.name, b.opponent.name) < 0;
                     });
    for (const settings::ResultRow &r : rows) {
        auto *item = new QTreeWidgetItem;
        switch (r.opponent.kind) {
            case settings::Opponent::Kind::TwoPlayers:
                item->setText(0, tr("Два игрока"));
                break;
            case settings::Opponent::Kind::Bot:
                item->setText(0, tr("Бот: %1").arg(strengthText(r.opponent.strength)));
                break;
            case settings::Opponent::Kind::Network:
                item->setText(0, tr("По сети: %1").arg(r.opponent.name));
                break;
        }
        item->setText(1, QString::number(r.won));
        item->setText(2, QString::number(r.drawn));
        item->setText(3, QString::number(r.lost));
        item->setText(4, QStringLiteral("%1:%2").arg(r.pointsFor).arg(r.pointsAgainst));
        for (int c = 1; c < 5; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        results->addTopLevelItem(item);
    }
    resultsNote->setText(rows.isEmpty()
                             ? tr("Сыгранных матчей пока нет.")
                             : tr("Очки: выигранные и проигранные; за одной клавиатурой — игрока 1."));
}

// Points into entries_, so the result holds only until the list is next refreshed. Null if the
// list is not built, has no current row, or its file is no longer among the entries.
const ReplaysWindow::Entry *ReplaysWindow::selected() const {
    if (!list || !list->currentItem()) return nullptr;
    const QString name = list->currentItem()->data(kWhenColumn, Qt::UserRole).toString();
    for (const Entry &e : entries_)
        if (e.fileName == name) return &e;
    return nullptr;
}

void ReplaysWindow::updateButtons() {
    if (!list) return;
    const Entry *e = selected();
    const auto *summary = e && e->read ? std::get_if<ReplaySummary>(&*e->read) : nullptr;
    // An unread, refused or mismatching replay can be neither played nor kept, but it can be
    // deleted. A waiting match blocks playing alone.
    const bool playable = summary && !summary->mismatch;
    playButton->setEnabled(playable && !matchWaiting_);
    keepButton->setEnabled(playable);
    deleteButton->setEnabled(e != nullptr);
}

void ReplaysWindow::playClicked() {
    platform::guarded(this, __func__, [this] {
        const Entry *e = selected();
        if (!e || !playButton->isEnabled()) return;
        Q_EMIT playWanted(QDir(kReplaysFolder).filePath(e->fileName));
    });
}

void ReplaysWindow::keepClicked() {
    platform::guarded(this, __func__, [this] {
        const Entry *e = selected();
        if (!e) return;
        // Copied, because the dialog below runs an event loop and keep() refreshes the list, after
        // which the entry may no longer exist.
        const QString fileName = e->fileName;
        // A replay that already has its own name offers that name for editing. One with a name of
        // the game's starts empty and gets a suggestion from the players and the time.
        QString typed = isPrunedReplayName(fileName) ? QString() : QFileInfo(fileName).completeBaseName();
        if (const auto *s = e->read ? std::get_if<ReplaySummary>(&*e->read) : nullptr; s && typed.isEmpty())
            typed = tr("%1 — %2, %3")
                        .arg(s->setup.name1, s->setup.name2,
                             QDateTime::fromMSecsSinceEpoch(e->modifiedMs)
                                 .toString(QStringLiteral("dd.MM.yyyy HH-mm")));
        QInputDialog ask(this);
        ask.setWindowTitle(tr("Сохранить как"));
        ask.setLabelText(tr("Под своим названием запись хранится, пока её не удалят:"));
        ask.setOkButtonText(tr("ОК"));
        ask.setCancelButtonText(tr("Отмена"));
        ask.setTextValue(typed);
        // Asked again until the name is one a file can take, or the player gives up.
        while (ask.exec() == QDialog::Accepted && !keep(fileName, ask.textValue())) {
        }
    });
}

// True ends the dialog, false has it asked again after a message that says why. Renames the file
// instead of copying it, so the old name disappears from the list.
bool ReplaysWindow::keep(const QString &fileName, const QString &typed) {
    const std::optional<QString> name = keptReplayFileName(typed);
    if (!name) {
        platform::showBox({platform::BoxKind::Warning, tr("Сохранить как"),
                           tr("В названии не осталось ничего, чем можно назвать файл.")});
        return false;
    }
    // The name was left as it is: there is nothing to rename, and the test below would take the
    // file itself for a clash.
    if (*name == fileName) return true;
    const QDir dir(kReplaysFolder);
    const QString to = dir.filePath(*name);
    // exists() follows links and is false for a link whose target is missing, so links are asked
    // about separately.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        platform::showBox(
            {platform::BoxKind::Warning, tr("Сохранить как"),
             tr("Запись «%1» уже есть: выберите другое название.").arg(QFileInfo(*name).completeBaseName())});
        return false;
    }
    QFile file(dir.filePath(fileName));
    if (!file.rename(to)) {
        platform::showBox({platform::BoxKind::Warning, tr("Сохранить как"),
                           tr("Запись не переименовывается: %1").arg(file.errorString())});
        return false;
    }
    // What was read of it holds under its new name.
    if (const auto known = known_.constFind(fileName); known != known_.cend()) {
        // Renaming changes neither size nor modification time, so the refresh below finds this
        // record under the new name and need not read the file again.
        known_.insert(*name, *known);
        known_.remove(fileName);
    }
    refresh();
    // fillList() looked for the old name, did not find it and went to the first row, so the
    // renamed replay is made current here.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(kWhenColumn, Qt::UserRole).toString() == *name)
            list->setCurrentItem(list->topLevelItem(i));
    return true;
}

void ReplaysWindow::deleteClicked() {
    platform::guarded(this, __func__, [this] {
        if (const Entry *e = selected()) remove(e->fileName);
    });
}

// True only once the file is really gone. A name that is not listed, a refusal by the player and a
// failed deletion all give false and leave the list as it was.
bool ReplaysWindow::remove(const QString &fileName) {
    const auto at = std::find_if(entries_.cbegin(), entries_.cend(),
                                 [&fileName](const Entry &e) { return e.fileName == fileName; });
    if (at == entries_.cend()) return false;
    if (!platform::askOkCancel(tr("Удалить запись от %1?").arg(whenText(*at)), tr("Удаление"))) return false;
    QFile file(QDir(kReplaysFolder).filePath(fileName));
    if (!file.remove()) {
        platform::showBox({platform::BoxKind::Warning, tr("Удаление"),
                           tr("Запись не удаляется: %1").arg(file.errorString())});
        return false;
    }
    // Must come before the refresh: deleteClicked() passes a reference to the name inside an
    // entry, and refresh() clears the entries.
    known_.remove(fileName);
    refresh();
    return true;
}
