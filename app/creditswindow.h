#pragma once

// The credits window, shown modally from the title menu.

#include <QDialog>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace platform {
class DecoratedLabel;
class LinkLabel;
}  // namespace platform

class CreditsWindow : public QDialog {
    Q_OBJECT
  public:
    CreditsWindow();
    ~CreditsWindow() override;

    // Each role, and who took it on beside it.
    platform::DecoratedLabel *ideaRole, *programmingRole, *designRole, *drawingRole, *animationRole,
        *pictureSearchRole;
    QLabel *ideaName, *programmingName, *designName, *drawingName, *animationName, *pictureSearchName;
    QPushButton *closeButton = nullptr;  // «Класная игруха»
    platform::LinkLabel *contactLink;    // the team's mail address
    platform::DecoratedLabel *soundRole;
    QLabel *soundName;

    void closeClicked();
    void setVisible(bool visible) override;
    // The title, the roles and the button in the language in use; the names stay as they are.
    void retranslate();

  protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void build();
};
