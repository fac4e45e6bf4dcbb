// A point, a game and a match ending.

#include "rules/match.h"

#include <algorithm>

void rules::resetRally(Match &m) {
    m.spin = 0;
    m.ball.Left = 257;
    m.ballDX = 0;
    m.ballDY = 0;
    for (Side &side : m.sides) side.dx = 0;
    for (int i = 0; i < 2; ++i) {
        FigurePicture &figure = m.sides[std::size_t(i)].racketRight;
        figure.Left = 230;
        figure.Top = kSideGeometry[i].homeTop;
    }
}

void rules::scorePoint(Match &m, int player, MatchOutside &out) {
    // 1. Reset the rally; the ball's Top waits for the serve at the end.
    resetRally(m);
    // 2, 3. Count the point and show it.
    Side &one = m.sides[0];
    Side &two = m.sides[1];
    int &points = m.sides[std::size_t(player - 1)].points;
    points = points + 1;
    out.happen(m, {MatchEventKind::ScoreCell, std::uint8_t(player),
                   std::uint8_t(std::clamp(m.gameNo, 0, 255)), points});
    // 4, 5. Six points played end the game.
    m.pointsPlayed = m.pointsPlayed + 1;
    if (m.pointsPlayed == 6) {
        if (one.points > two.points) one.games = one.games + 1;
        if (two.points > one.points) two.games = two.games + 1;
        if (one.points == two.points) {
            one.games = one.games + 1;
            two.games = two.games + 1;
        }
        one.points = 0;
        two.points = 0;
        m.server = m.server + 1;
        if (m.server > 1) m.server = 0;
        m.pointsPlayed = 0;
        setInterval(m, kServeWaitMs, out);
        out.happen(m, {MatchEventKind::ServiceChange, 1});
        m.serviceChange = true;
        m.gameNo = m.gameNo + 1;
        out.happen(m, {MatchEventKind::GameShown, 0, 0, m.gameNo});
        m.gameShown = m.gameNo;
        if (m.gameNo > 3) {
            // The end of the match.
            setInterval(m, 0, out);
            const std::uint8_t winner = one.games > two.games ? 1 : two.games > one.games ? 2 : 0;
            // The games go with it: they are gone from the value just below.
            out.happen(m, {MatchEventKind::MatchOver, winner, std::uint8_t(std::clamp(one.games, 0, 255)),
                           std::clamp(two.games, 0, 255)});
            out.happen(m, {MatchEventKind::ResumeOff});
            one.points = 0;
            two.points = 0;
            one.games = 0;
            two.games = 0;
            m.server = 0;
            m.gameNo = 1;
            m.pointsPlayed = 0;
            out.happen(m, {MatchEventKind::CourtClosed});
            out.happen(m, {MatchEventKind::TitleShown});
        }
    }
    // 6. The ball waits in front of the server.
    const int server = m.server == 0 ? 0 : 1;
    m.ball.Top = kSideGeometry[server].serveTop;
    out.happen(m, {MatchEventKind::ServerMark, std::uint8_t(server + 1)});
}
