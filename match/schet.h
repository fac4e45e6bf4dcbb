#pragma once

// The score panel above the court: names, the points of each game, who serves.

#include <QWidget>

class QLabel;
class QRadioButton;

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

  protected:
    void showEvent(QShowEvent *event) override;
};

extern TForm5 *Form5;
