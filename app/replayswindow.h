#pragma once

// «Записи»: the replays in replays/, the newest first, each with when it was played, the two names, what
// it came to in games, the kind of match and how long it lasted; any of them can be watched, kept under a
// name of the player's own (which pruning never removes) or deleted. A page of its own, «Итоги», shows the
// results kept for each kind of opponent.
//
// What a replay came to is known only by playing it through, which a thread of the window's own does, the
// newest first, once for each file as long as its name, size and time stay the same: the list shows at once,
// and its rows fill in as their files are read. A damaged file or another version's shows as such.

#include "rules/replay.h"
#include "rules/replaysummary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <variant>

class QLabel;
class QPushButton;
class QTabWidget;
class QThread;
class QTreeWidget;
class QTreeWidgetItem;

// The file a replay is kept as under a name the player typed: the plain text made a safe file name in
// replays/ (no path separator, no control character, no leading dot, not too long for the file system),
// with .zrp after it, and never one of the names the game prunes. Nothing when nothing of it is left.
std::optional<QString> keptReplayFileName(const QString &typed);

class ReplaysWindow : public QWidget {
    Q_OBJECT
  public:
    // Never more rows than this, the newest: a folder of thousands of files lists, and reads, the newest.
    static constexpr int kMaxListed = 500;

    using Reading = std::variant<ReplaySummary, ReplayRefusal>;
    struct Entry {
        QString fileName;  // in replays/
        qint64 size = 0;
        qint64 modifiedMs = 0;        // since the epoch
        std::optional<Reading> read;  // nothing while it is being read
    };

    ReplaysWindow();
    ~ReplaysWindow() override;

    // Built at the first show, as everything on them starts from the files then.
    QTabWidget *pages = nullptr;
    QTreeWidget *list = nullptr;  // «Записи»
    QPushButton *playButton = nullptr;
    QPushButton *keepButton = nullptr;  // «Сохранить как…»
    QPushButton *deleteButton = nullptr;
    QLabel *listNote = nullptr;      // why nothing can be watched now, or that the list is cut
    QTreeWidget *results = nullptr;  // «Итоги»
    QLabel *resultsNote = nullptr;
    QPushButton *closeButton = nullptr;

    // The rows as listed, each with what is known of its file.
    const QList<Entry> &entries() const { return entries_; }
    bool allRead() const;
    // The folder and the results file read again; what is known of a file that has not changed is kept.
    void refresh();
    // While a match waits for «Продолжить», a replay would take its court: none is watched then.
    void setMatchWaiting(bool waiting);

    void playClicked();
    void keepClicked();
    void deleteClicked();
    // Renames a listed replay to the file a typed name gives (keptReplayFileName); a box says why not.
    bool keep(const QString &fileName, const QString &typed);
    // Deletes a listed replay once the player agrees.
    bool remove(const QString &fileName);
    void setVisible(bool visible) override;

  Q_SIGNALS:
    // The replay to watch: the court plays it, and the list comes back after it.
    void playWanted(const QString &path);
    // The window was closed.
    void closed();

  protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    struct Known {
        qint64 size = 0;
        qint64 modifiedMs = 0;
        Reading read;
    };
    void build();
    void retranslate();
    void fillList();
    void fillRow(QTreeWidgetItem *item, const Entry &entry) const;
    void fillResults();
    void updateButtons();
    const Entry *selected() const;
    void startReading(const QList<Entry> &unread);
    void stopReading();
    void received(const Entry &entry);
    QString kindText(const ReplaySummary &s) const;
    QString strengthText(settings::BotStrength strength) const;
    QString refusalWord(ReplayRefusal refusal) const;
    QString whenText(const Entry &entry) const;

    QList<Entry> entries_;
    qsizetype filesInFolder_ = 0;
    QHash<QString, Known> known_;
    bool matchWaiting_ = false;
    QThread *reader_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stopReader_;
};
