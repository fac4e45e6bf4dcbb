#pragma once

// The score panel above the court: names, the points of each game, who serves.

#include <QFont>
#include <QList>
#include <QRect>
#include <QWidget>

class QFrame;
class QLabel;
class QRadioButton;
class QStyle;
class QWindow;

class ScorePanel : public QWidget {
    Q_OBJECT
  public:
    ScorePanel();
    ~ScorePanel() override;

    QLabel *player1Name;
    QLabel *player2Name;  // player 2's or the bot's
    // The points of each player in each game: a row per player, a column per game.
    QLabel *game1Player1;
    QLabel *game1Player2;
    QLabel *game2Player1;
    QLabel *game2Player2;
    QLabel *game3Player1;
    QLabel *game3Player2;
    QRadioButton *player1Serves;
    QRadioButton *player2Serves;

    // The cell of a player (1, 2) in a game (1 to 3); none outside them.
    QLabel *cell(int player, int game) const;
    void showNames(const QString &player1, const QString &player2);
    QString name(int player) const;
    void showPoints(int player, int game, int points);
    // Every cell back to 0.
    void clearPoints();
    void markServer(int player);

    void shown();
    // Until the names are shown, "player 1" and "player 2" in the language in use.
    void retranslate();
    // Stands centred above the court wherever and however large it is shown, at the court's scale, and in
    // front of it.
    void placeAbove(const QRect &courtOnScreen, qreal scale, QWindow *court);
    // The panel and its controls drawn `scale` times their own size; 1 is the panel as designed.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }

  Q_SIGNALS:
    // The panel is showing: the court it stands above comes with it.
    void showing();

  protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    // Each control's own place and font, which every scale is taken from.
    struct Design {
        QWidget *widget;
        QRect geometry;
        QFont font;
        bool fixedSize;
    };
    // The box round the score and the line between its two rows.
    QFrame *box_ = nullptr;
    QFrame *divider_ = nullptr;
    // Each cell inside its row, clear of the box and the line, however the scaled lengths round.
    void fitCellsToRows();
    QList<Design> design_;
    qreal scale_ = 1;
    QStyle *marks_ = nullptr;
    bool named_ = false;  // names were shown: they stay as typed
};
