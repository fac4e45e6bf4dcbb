#pragma once

// The options dialog: edits every setting of the settings file.

#include <QWidget>

class TForm3 : public QWidget {
    Q_OBJECT
  public:
    TForm3();
    ~TForm3() override;

    void FormClose();

  protected:
    void closeEvent(QCloseEvent *event) override;
};

extern TForm3 *Form3;
