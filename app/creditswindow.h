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

    platform::DecoratedLabel *acLabel1, *acLabel2, *acLabel3, *acLabel4, *acLabel5, *acLabel6;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QPushButton *BitBtn1 = nullptr;
    platform::LinkLabel *acURLLabel1;
    platform::DecoratedLabel *acLabel7;
    QLabel *Label7;

    void BitBtn1Click();
    void setVisible(bool visible) override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void build();
};
