// A point, a game and a match ending.

#include "match/Game.h"

#include <algorithm>

void rules::resetRally(Match &m) {
    m.spin = 0;
    m.ball.Left = 257;
    m.ballDX = 0;
    m.ballDY = 0;
    m.p1DX = 0;
    m.p2DX = 0;
    m.p1.Left = 230;
    m.p1.Top = 584;
    m.p2.Left = 230;
    m.p2.Top = 24;
}

void rules::scorePoint(Match &m, int player, MatchOutside &out) {
    // 1. Reset the rally; the ball's Top waits for the serve at the end.
    resetRally(m);
    // 2, 3. Count the point and show it.
    int &points = player == 1 ? m.points1 : m.points2;
    points = points + 1;
    out.happen(m, {MatchEventKind::ScoreCell, std::uint8_t(player),
                   std::uint8_t(std::clamp(m.gameNo, 0, 255)), points});
    // 4, 5. Six points played end the game.
    m.pointsPlayed = m.pointsPlayed + 1;
    if (m.pointsPlayed == 6) {
        if (m.points1 > m.points2) m.games1 = m.games1 + 1;
        if (m.points2 > m.points1) m.games2 = m.games2 + 1;
        if (m.points1 == m.points2) {
            m.games1 = m.games1 + 1;
            m.games2 = m.games2 + 1;
        }
        m.points1 = 0;
        m.points2 = 0;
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
            const std::uint8_t winner = m.games1 > m.games2 ? 1 : m.games2 > m.games1 ? 2 : 0;
            out.happen(m, {MatchEventKind::MatchOver, winner});
            out.happen(m, {MatchEventKind::ResumeOff});
            m.points1 = 0;
            m.points2 = 0;
            m.games1 = 0;
            m.games2 = 0;
            m.server = 0;
            m.gameNo = 1;
            m.pointsPlayed = 0;
            out.happen(m, {MatchEventKind::CourtClosed});
            out.happen(m, {MatchEventKind::TitleShown});
        }
    }
    // 6. The ball waits in front of the server.
    if (m.server == 0) {
        m.ball.Top = 568;
        out.happen(m, {MatchEventKind::ServerMark, 1});
    } else {
        m.ball.Top = 40;
        out.happen(m, {MatchEventKind::ServerMark, 2});
    }
}

void TForm2::resetRally() {
    rules::resetRally(*this);
}

void TForm2::scorePoint(int player) {
    runLocal([this, player] { rules::scorePoint(*this, player, *this); });
}
