// The players' figures: crisp pixel art, 65 x 17, seen from above. Every pose is drawn once, for player 1
// holding the racket on the right and facing up; the other three figures are mirror images of it. The light
// always comes from the top left of the screen, whatever the mirroring, so the shading is worked out in
// screen coordinates.

#include "pictures.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace pictures {

namespace {

constexpr int kWidth = 65;
constexpr int kHeight = 17;

struct Palette {
    QColor shirtLight, shirt, shirtDark;
};

const QColor kSkinLight(246, 204, 162);
const QColor kSkin(226, 170, 124);
const QColor kSkinDark(176, 118, 80);
const QColor kHair(54, 34, 22);
const QColor kHairLight(104, 72, 44);
const QColor kFrame(32, 32, 40);
const QColor kFrameLight(120, 124, 140);
const QColor kStrings(238, 236, 214);
const QColor kGrip(244, 244, 240);
const QColor kGripDark(170, 170, 166);

const Palette kBlue{QColor(96, 156, 250), QColor(36, 92, 214), QColor(18, 46, 132)};
const Palette kRed{QColor(246, 96, 84), QColor(214, 38, 38), QColor(122, 18, 24)};

// Where the arms and the racket are in one pose, in the coordinates of player 1 with the racket on the right:
// x to the right, y downwards (player 1's back), in pixels, a pixel's centre at +0.5.
struct Pose {
    QPointF racketHand;
    double racketAngle;  // degrees, 0 = pointing right, positive = turning towards the player's back
    QPointF freeHand;
};

const Pose kPoses[3] = {
    {{47.5, 8.8}, 0.0, {17.5, 9.2}},     // at rest: arms spread, racket held out to the side
    {{46.5, 7.6}, 38.0, {20.0, 5.6}},    // drawn back: racket head behind, the free arm points at the ball
    {{47.0, 6.0}, 192.0, {19.0, 11.6}},  // swung through: racket in front of the body and across it
};

const QPointF kBody(32.5, 9.0);
const double kBodyRX = 8.2, kBodyRY = 4.3;
const QPointF kHead(32.5, 8.0);
const double kHeadR = 3.5;
const QPointF kRightShoulder(39.0, 8.8);
const QPointF kLeftShoulder(26.0, 8.8);
const double kArmR = 1.05, kSleeveR = 1.55, kSleeveLength = 2.6, kHandR = 1.35;
const double kGripLength = 3.2, kGripR = 0.8;
const double kRacketA = 4.6, kRacketB = 3.7, kFrameWidth = 1.05;

// Distance from p to the segment a-b, and where along it (0..1) the nearest point lies.
double segmentDistance(QPointF p, QPointF a, QPointF b, double *along = nullptr) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (along) *along = t;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// Renders one figure pixel by pixel. `flipX` mirrors left and right, `flipY` top and bottom.
class Figure {
  public:
    Figure(const Pose &pose, const Palette &palette, bool flipX, bool flipY)
        : pose_(pose), palette_(palette), flipX_(flipX), flipY_(flipY) {}

    std::optional<QColor> colourAt(int sx, int sy) const {
        const double x = (flipX_ ? kWidth - 1 - sx : sx) + 0.5;
        const double y = (flipY_ ? kHeight - 1 - sy : sy) + 0.5;
        const QPointF p(x, y);
        // From the top down: what is nearest the eye wins.
        // A racket swung in front of the body is over the shoulders; the shirt shows through its strings.
        if (auto c = head(p)) return c;
        if (auto c = hand(p, pose_.racketHand)) return c;
        if (auto c = racket(p, sx, sy)) return c;
        if (auto c = body(p)) return c;
        if (auto c = hand(p, pose_.freeHand)) return c;
        if (auto c = arm(p, kRightShoulder, pose_.racketHand)) return c;
        return arm(p, kLeftShoulder, pose_.freeHand);
    }

  private:
    // A local offset turned into screen directions, for the light.
    QPointF toScreen(QPointF d) const { return QPointF(flipX_ ? -d.x() : d.x(), flipY_ ? -d.y() : d.y()); }
    // > 0 on the side away from the light (bottom right of the screen), < 0 towards it.
    double shadeSide(QPointF localNormal) const {
        const QPointF n = toScreen(localNormal);
        return n.x() * 0.55 + n.y() * 0.83;
    }

    std::optional<QColor> head(QPointF p) const {
        const QPointF d = p - kHead;
        const double r = std::hypot(d.x(), d.y()) / kHeadR;
        if (r > 1.0) return std::nullopt;
        // The face is turned forwards (up for player 1): from above only the brow and the ears show.
        if (d.y() < -0.62 * kHeadR && std::abs(d.x()) < 0.75 * kHeadR) return kSkin;
        if (std::abs(d.x()) > 0.8 * kHeadR && std::abs(d.y()) < 0.3 * kHeadR) return kSkinDark;
        const double side = shadeSide(d / kHeadR);
        if (side < -0.35 && r > 0.25) return kHairLight;
        return kHair;
    }

    std::optional<QColor> body(QPointF p) const {
        const QPointF n((p.x() - kBody.x()) / kBodyRX, (p.y() - kBody.y()) / kBodyRY);
        // A superellipse: square enough at the shoulders to read as a torso rather than a lens.
        const double r = std::pow(std::pow(std::abs(n.x()), 2.6) + std::pow(std::abs(n.y()), 2.6), 1.0 / 2.6);
        if (r > 1.0) return std::nullopt;
        const double side = shadeSide(n);
        if (r > 0.72 && side > 0.2) return palette_.shirtDark;
        if (side < -0.3 && r > 0.4) return palette_.shirtLight;
        return palette_.shirt;
    }

    std::optional<QColor> arm(QPointF p, QPointF shoulder, QPointF handAt) const {
        double along = 0;
        const double dist = segmentDistance(p, shoulder, handAt, &along);
        const double length = std::hypot(handAt.x() - shoulder.x(), handAt.y() - shoulder.y());
        if (along * length < kSleeveLength && dist <= kSleeveR) return palette_.shirt;
        if (dist > kArmR) return std::nullopt;
        // Which side of the arm the pixel is on, to light one edge and shade the other.
        const QPointF dir = (handAt - shoulder) / length;
        const QPointF normal(-dir.y(), dir.x());
        const double offset = QPointF::dotProduct(p - shoulder, normal);
        return shadeSide(normal * (offset >= 0 ? 1.0 : -1.0)) > 0 ? kSkinDark : kSkin;
    }

    std::optional<QColor> hand(QPointF p, QPointF at) const {
        const QPointF d = p - at;
        const double r = std::hypot(d.x(), d.y());
        if (r > kHandR) return std::nullopt;
        return shadeSide(d) > 0.6 ? kSkinDark : kSkinLight;
    }

    std::optional<QColor> racket(QPointF p, int sx, int sy) const {
        const double angle = pose_.racketAngle * std::numbers::pi / 180.0;
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF across(-dir.y(), dir.x());
        const QPointF gripEnd = pose_.racketHand + dir * kGripLength;
        double along = 0;
        if (segmentDistance(p, pose_.racketHand - dir * 0.6, gripEnd, &along) <= kGripR)
            return along < 0.2 ? kGripDark : kGrip;
        const QPointF centre = gripEnd + dir * (kRacketA - 0.4);
        const QPointF d = p - centre;
        const double u = QPointF::dotProduct(d, dir);
        const double v = QPointF::dotProduct(d, across);
        const double outer = std::hypot(u / kRacketA, v / kRacketB);
        if (outer > 1.0) return std::nullopt;
        const double inner = std::hypot(u / (kRacketA - kFrameWidth), v / (kRacketB - kFrameWidth));
        if (inner > 1.0) {
            // The frame catches the light on the side that faces it.
            const QPointF normal = (u / kRacketA) * dir + (v / kRacketB) * across;
            return shadeSide(normal) < -0.45 ? kFrameLight : kFrame;
        }
        // The string bed: a grid of strings with the ground showing through its holes.
        if (sx % 2 == 1 && sy % 2 == 1) return std::nullopt;
        return kStrings;
    }

    const Pose &pose_;
    const Palette &palette_;
    bool flipX_, flipY_;
};

}  // namespace

QImage figurePicture(Player player, Side racket, int phase) {
    const bool two = player == Player::Two;
    // Player 1's base pose holds the racket on the right; player 2 is player 1 turned to face down.
    const Figure figure(kPoses[phase], two ? kRed : kBlue, racket == Side::Left, two);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(image.rect(), QColor::fromRgb(kFigureBackground));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (const auto colour = figure.colourAt(x, y)) painter.fillRect(x, y, 1, 1, *colour);
    painter.end();
    return image;
}

}  // namespace pictures
