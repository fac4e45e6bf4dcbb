#pragma once

// The score panel above the court: names, the points of each game, who serves.

#include <QFont>
#include <QList>
#include <QRect>
#include <QWidget>

class QLabel;
class QRadioButton;
class QStyle;

class TForm5 : public QWidget {
    Q_OBJECT
  public:
    TForm5();
    ~TForm5() override;

    QLabel *Label1;              // player 1's name
    QLabel *Label2;              // player 2's or the bot's name
    QLabel *Label3;              // game 1, player 1
    QLabel *Label4;              // game 1, player 2
    QLabel *Label5;              // game 2, player 1
    QLabel *Label6;              // game 2, player 2
    QLabel *Label8;              // game 3, player 1
    QLabel *Label7;              // game 3, player 2
    QRadioButton *RadioButton1;  // player 1 serves
    QRadioButton *RadioButton2;  // player 2 serves

    void FormShow();
    // Stands centred above the court wherever and however large it is shown, at the court's scale.
    void placeAboveCourt();
    // The panel and its controls drawn `scale` times their own size; 1 is the panel as designed.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // Each control's own place and font, which every scale is taken from.
    struct Design {
        QWidget *widget;
        QRect geometry;
        QFont font;
        bool fixedSize;
    };
    QList<Design> design_;
    qreal scale_ = 1;
    QStyle *marks_ = nullptr;
};

extern TForm5 *Form5;
