#pragma once

// The title window: the menu every road leads back to, and the holder of two pieces of shared state.

#include "platform/text/linelist.h"
#include "platform/ui/hidden.h"

#include <QWidget>

class QLabel;
class QPushButton;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    TForm1();
    ~TForm1() override;

    QPushButton *BitBtn1;                // "Продолжить": enabled while a match can be resumed
    QPushButton *BitBtn2;                // "Новая игра"
    QPushButton *BitBtn3;                // "Выход"
    QPushButton *BitBtn4;                // "Опции"
    platform::HiddenCheckBox CheckBox1;  // player 2 is the bot
    platform::LineList Memo1;            // the settings file's lines, reloaded at every show
    QLabel *Image1;
    QPushButton *BitBtn5;  // "Создатели"

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void FormShow();
    void BitBtn4Click();
    void BitBtn5Click();

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // F1 opens «Как играть».
    void keyPressEvent(QKeyEvent *event) override;
};

extern TForm1 *Form1;
