#pragma once

// The new-match dialog: the choice of opponent, and the start of a match.

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

class TForm4 : public QWidget {
    Q_OBJECT
  public:
    TForm4();
    ~TForm4() override;

    QLabel *Image1;
    QRadioButton *RadioButton1;  // "Два игрока"
    QRadioButton *RadioButton2;  // "Игра с ботом"
    QRadioButton *RadioButton3;  // «По сети»: opens «Сетевая игра»
    QPushButton *BitBtn1;        // "Играть"
    QPushButton *BitBtn2;        // "Отмена"

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
};

extern TForm4 *Form4;
