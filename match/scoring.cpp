// A point, a game and a match ending.

#include "app/Titul.h"
#include "match/Game.h"
#include "match/schet.h"
#include "platform/core/messages.h"
#include "platform/core/quote.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The score panel's cell of a player in a game; none outside games 1 to 3.
QLabel *scoreCell(int player, int game) {
    switch (game) {
        case 1:
            return player == 1 ? Form5->Label3 : Form5->Label4;
        case 2:
            return player == 1 ? Form5->Label5 : Form5->Label6;
        case 3:
            return player == 1 ? Form5->Label8 : Form5->Label7;
        default:
            return nullptr;
    }
}

}  // namespace

void TForm2::resetRally() {
    spin = 0;
    ball.Left = 257;
    ballDX = 0;
    ballDY = 0;
    p1DX = 0;
    p2DX = 0;
    p1.Left = 230;
    p1.Top = 584;
    p2.Left = 230;
    p2.Top = 24;
}

void TForm2::scorePoint(int player) {
    // 1. Reset the rally; the ball's Top waits for the serve at the end.
    resetRally();
    // 2, 3. Count the point and show it.
    int &points = player == 1 ? points1 : points2;
    points = points + 1;
    if (QLabel *cell = scoreCell(player, gameNo)) cell->setText(QString::number(points));
    // 4, 5. Six points played end the game.
    pointsPlayed = pointsPlayed + 1;
    if (pointsPlayed == 6) {
        if (points1 > points2) games1 = games1 + 1;
        if (points2 > points1) games2 = games2 + 1;
        if (points1 == points2) {
            games1 = games1 + 1;
            games2 = games2 + 1;
        }
        points1 = 0;
        points2 = 0;
        server = server + 1;
        if (server > 1) server = 0;
        pointsPlayed = 0;
        Timer1.setInterval(2000);
        Label1.Caption = QStringLiteral("Переход подачи");
        gameNo = gameNo + 1;
        Label2.Caption = QString::number(gameNo);
        if (gameNo > 3) {
            // The end of the match.
            Timer1.setInterval(0);
            if (games1 > games2)
                platform::ShowMessage(QStringLiteral("Игра окончена. Победил ") +
                                      platform::quoted(Form5->Label1->text()));
            else if (games2 > games1)
                platform::ShowMessage(QStringLiteral("Игра окончена. Победил ") +
                                      platform::quoted(Form5->Label2->text()));
            else
                platform::ShowMessage(QStringLiteral("Игра окончена. Победила дружба"));
            Form1->BitBtn1->setEnabled(false);
            points1 = 0;
            points2 = 0;
            games1 = 0;
            games2 = 0;
            server = 0;
            gameNo = 1;
            pointsPlayed = 0;
            close();
            Form1->show();
        }
    }
    // 6. The ball waits in front of the server.
    if (server == 0) {
        ball.Top = 568;
        Form5->RadioButton1->setChecked(true);
    } else {
        ball.Top = 40;
        Form5->RadioButton2->setChecked(true);
    }
}
