#pragma once

// The options dialog: edits every setting of the settings file.

#include "platform/core/timer.h"
#include "platform/text/cp1251.h"
#include "platform/text/linelist.h"
#include "settings/extras.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace platform {
class DecoratedLabel;
}

class OptionsWindow : public QWidget {
    Q_OBJECT
  public:
    using AnsiChar = platform::AnsiChar;

    OptionsWindow();
    ~OptionsWindow() override;

    QTabWidget *PageControl1 = nullptr;  // with everything on it, built at the first show (build())

    // "Общие"
    QWidget *TabSheet1;
    QLabel *Image2;
    QLabel *Image3;
    QLabel *Image1;
    QLabel *Image5;
    platform::DecoratedLabel *acLabel1;
    QLineEdit *Edit1;  // player 1's name
    platform::DecoratedLabel *acLabel2;
    QLineEdit *Edit2;  // player 2's name
    platform::DecoratedLabel *acLabel3;
    QLineEdit *Edit3;  // the bot's name
    platform::DecoratedLabel *acLabel9;
    QRadioButton *RadioButton1;  // grass court
    QRadioButton *RadioButton2;  // sand court

    // "Управление": the key boxes of player 1 (cbb) and player 2 (ccb), row by row.
    QWidget *TabSheet2;
    QLabel *Image4;
    platform::DecoratedLabel *acLabel4;
    platform::DecoratedLabel *acLabel5;
    platform::DecoratedLabel *acLabel6;
    platform::DecoratedLabel *acLabel7;
    platform::DecoratedLabel *acLabel8;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9;
    QComboBox *cbb1, *cbb2, *cbb3, *cbb4, *cbb41, *cbb5, *cbb6, *cbb7, *cbb8;
    QComboBox *ccb1, *ccb2, *ccb3, *ccb4, *ccb41, *ccb5, *ccb6, *ccb7, *ccb8;

    // "Мультимедиа"
    QWidget *TabSheet3;
    QLabel *Image6;
    QLabel *Image7;
    QCheckBox *CheckBox1;  // sound effects
    QGroupBox *GroupBox1;
    QSlider *tb1;      // the stroke-animation delay
    QLineEdit *Edit4;  // shows tb1's position; what is saved

    // "Дополнительно": the settings of zintra-extra.ini.
    QWidget *TabSheet4;
    QLabel *Image8;
    platform::DecoratedLabel *acLabel10;
    QComboBox *ComboBox1;  // «Сила бота», in the order of settings::BotStrength
    QGroupBox *GroupBox2;
    QSlider *tb2;      // «Громкость», in per cent
    QLineEdit *Edit5;  // shows tb2's position
    platform::DecoratedLabel *acLabel11;
    QComboBox *ComboBox2;  // «Размер окна», in the order of settings::WindowSize
    QLabel *Label10;       // when a new size takes effect
    QPushButton *BitBtn5;  // «Как играть»

    QPushButton *BitBtn2;  // "ОК"
    QPushButton *BitBtn3;  // "Отмена"
    QPushButton *BitBtn4;  // "Применить"
    QPushButton *BitBtn1;  // "По умолчанию"

    platform::LineList Memo2;  // the working list of lines, never shown
    platform::Timer Timer1;

    // Builds the controls once; showing the dialog does it first.
    void build();
    void setVisible(bool visible) override;

    // The key boxes in the order of their settings lines.
    std::array<QComboBox *, 18> keyBoxes() const;
    // What the page "Дополнительно" holds, and the page set to values.
    settings::Extras extras() const;
    void showExtras(const settings::Extras &extras);

    // Handlers.
    void FormShow();
    void FormClose();
    void Timer1Timer();
    void tb1Change();
    void tb2Change();
    void BitBtn5Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    // A character typed into a key box, before the box takes it.
    void cbb1KeyPress(AnsiChar &Key);
    void cbb2KeyPress(AnsiChar &Key);
    void cbb3KeyPress(AnsiChar &Key);
    void cbb4KeyPress(AnsiChar &Key);
    void cbb41KeyPress(AnsiChar &Key);
    void cbb5KeyPress(AnsiChar &Key);
    void cbb6KeyPress(AnsiChar &Key);
    void cbb7KeyPress(AnsiChar &Key);
    void cbb8KeyPress(AnsiChar &Key);
    void ccb1KeyPress(AnsiChar &Key);
    void ccb2KeyPress(AnsiChar &Key);
    void ccb3KeyPress(AnsiChar &Key);
    void ccb4KeyPress(AnsiChar &Key);
    void ccb41KeyPress(AnsiChar &Key);
    void ccb5KeyPress(AnsiChar &Key);
    void ccb6KeyPress(AnsiChar &Key);
    void ccb7KeyPress(AnsiChar &Key);
    void ccb8KeyPress(AnsiChar &Key);

  Q_SIGNALS:
    void titleWanted();

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    using KeyPressHandler = void (OptionsWindow::*)(AnsiChar &);

    void buildGeneralPage();
    void buildControlPage();
    void buildMultimediaPage();
    void buildExtrasPage();
    void buildButtons();
    QComboBox *makeKeyBox(QWidget *page, int left, int top, bool strokeList, KeyPressHandler handler);
    void fillNamesAndKeys();
    void save();
};
