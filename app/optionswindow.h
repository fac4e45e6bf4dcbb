#pragma once

// The options dialog: edits every setting of the settings file.

#include "platform/core/timer.h"
#include "platform/text/cp1251.h"
#include "platform/text/linelist.h"
#include "settings/extras.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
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

    QTabWidget *pages = nullptr;  // with everything on it, built at the first show (build())

    // "Общие"
    QWidget *generalPage;
    QLabel *servePicture;
    QLabel *ballOnLinePicture;
    QLabel *courtCornerPicture;
    QLabel *netRacketPicture;
    platform::DecoratedLabel *player1NameLabel;
    QLineEdit *player1NameEdit;
    platform::DecoratedLabel *player2NameLabel;
    QLineEdit *player2NameEdit;
    platform::DecoratedLabel *botNameLabel;
    QLineEdit *botNameEdit;
    platform::DecoratedLabel *courtLabel;
    QRadioButton *grassCourtChoice;
    QRadioButton *sandCourtChoice;

    // "Управление": a key box of each player in every row, one row a role.
    QWidget *controlsPage;
    QLabel *courtPlanPicture;
    platform::DecoratedLabel *player1Heading;
    platform::DecoratedLabel *player2Heading;
    platform::DecoratedLabel *movesHeading;
    platform::DecoratedLabel *strokesHeading;
    platform::DecoratedLabel *spinStrokesHeading;
    // The rows' captions, between the two columns.
    QLabel *upLabel, *downLabel, *leftLabel, *rightLabel, *stopLabel, *hitLabel, *mirrorLabel, *spinLeftLabel,
        *spinRightLabel;
    QComboBox *player1UpBox, *player1DownBox, *player1LeftBox, *player1RightBox, *player1StopBox,
        *player1HitBox, *player1MirrorBox, *player1SpinLeftBox, *player1SpinRightBox;
    QComboBox *player2UpBox, *player2DownBox, *player2LeftBox, *player2RightBox, *player2StopBox,
        *player2HitBox, *player2MirrorBox, *player2SpinLeftBox, *player2SpinRightBox;
    QLabel *keyNameLine;  // under the boxes: the key of the box with the focus by its name, shown only then

    // "Мультимедиа"
    QWidget *soundPage;
    QLabel *scoreboardPicture;
    QLabel *racketSoundPicture;
    QCheckBox *soundCheckBox;  // sound effects
    QGroupBox *swingDelayGroup;
    QSlider *swingDelaySlider;  // the stroke-animation delay
    QLineEdit *swingDelayEdit;  // shows the slider's position; what is saved

    // "Дополнительно": the settings of zintra-extra.ini.
    QWidget *extrasPage;
    QLabel *extrasNetRacketPicture;
    platform::DecoratedLabel *botStrengthLabel;
    QComboBox *botStrengthBox;  // «Сила бота», in the order of settings::BotStrength
    QGroupBox *volumeGroup;
    QSlider *volumeSlider;  // «Громкость», in per cent
    QLineEdit *volumeEdit;  // shows the slider's position
    platform::DecoratedLabel *windowSizeLabel;
    QComboBox *windowSizeBox;  // «Размер окна», in the order of settings::WindowSize
    QLabel *windowSizeNote;    // when a new size takes effect
    QPushButton *helpButton;   // «Как играть»
    platform::DecoratedLabel *languageLabel;
    QComboBox *languageBox;  // «Язык», in the order of settings::Language

    QPushButton *okButton;        // "ОК"
    QPushButton *cancelButton;    // "Отмена"
    QPushButton *applyButton;     // "Применить"
    QPushButton *defaultsButton;  // "По умолчанию"

    platform::LineList workingLines;  // the working list of lines, never shown
    platform::Timer keyNameTimer;     // turns the key names in the boxes into their codes

    // Builds the controls once; showing the dialog does it first.
    void build();
    // The captions in the language in use.
    void retranslate();
    void setVisible(bool visible) override;

    // The key boxes in the order of their settings lines.
    std::array<QComboBox *, 18> keyBoxes() const;
    // What the page "Дополнительно" holds, and the page set to values.
    settings::Extras extras() const;
    void showExtras(const settings::Extras &extras);

    // Handlers.
    void shown();
    void closed();
    void keyNameTimerTick();
    void swingDelayChanged();
    void volumeChanged();
    void helpClicked();
    void defaultsClicked();
    void okClicked();
    void cancelClicked();
    void applyClicked();
    // A key pressed in a key box, before the box sees it; true when it was taken.
    bool keyPressed(QComboBox *box, const QKeyEvent &event);
    // Why the keys as they stand cannot be saved, if they cannot.
    std::optional<QString> keysRefused();

  Q_SIGNALS:
    void titleWanted();

  protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void buildGeneralPage();
    void buildControlsPage();
    void buildSoundPage();
    void buildExtrasPage();
    void buildButtons();
    QComboBox *makeKeyBox(QWidget *page, int left, int top, bool strokeList);
    void fillNamesAndKeys();
    bool keysAccepted();
    void save();
    int keyIndex(const QComboBox *box) const;
    QString keyNameOf(int i) const;
    QString keyPlace(int i) const;
    void showKeyName(QComboBox *box, const QString &refused = {});

    QComboBox *namedBox = nullptr;  // the key box whose key the name line names
};
