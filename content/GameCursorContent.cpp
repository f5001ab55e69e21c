/*
 * Draws the game's mouse cursors in memory and writes them as ZAR pictures, with a text table that
 * ties each key to a picture and a hot spot. Each picture function starts from a fresh transparent
 * image, paints on it with a few shared helpers and returns it. entries() gathers the pictures
 * with their names and hot spots. generateGameCursors() walks that list once, saving each picture
 * and adding its table row, and writes the table last.
 */
#include "content/GameCursorContent.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"

using namespace halcyx;

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

// The coordinates in the functions below are fixed for a 32 x 32 image, so changing this value
// alone would resize the image but not what is drawn on it.
constexpr int32_t side = 32;
const Color32 clear = Color32::rgb(0, 0, 0, 0);
const Color32 ink = Color32::rgb(16, 12, 10);
const Color32 brass = Color32::rgb(222, 184, 96);
const Color32 moss = Color32::rgb(96, 200, 88);
const Color32 ember = Color32::rgb(226, 64, 40);
const Color32 amber = Color32::rgb(244, 150, 40);
const Color32 sky = Color32::rgb(96, 170, 240);
const Color32 bone = Color32::rgb(240, 236, 224);

RefPtr<Image32> blank()
{
    return transparentImage(side, side);
}

// A filled shape with a dark rim one pixel wide around it.
void shape(Image& image, const std::vector<Point>& corners, Color32 colour)
{
    fillPolygon(image, corners, ink, nullptr);
    // Shrink toward the centroid for the coloured body.
    double cx = 0, cy = 0;
    for (const Point& p : corners) {
        cx += p.x;
        cy += p.y;
    }
    cx /= corners.size();
    cy /= corners.size();
    std::vector<Point> inner;
    for (const Point& p : corners) {
        const double dx = cx - p.x, dy = cy - p.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Each corner moves 1.5 pixels toward the centre and is rounded. In cross(), centred on
        // (16, 16), the corner (4, 8) is 14.42 away and moves to (5.25, 8.83), so (5, 9). A corner
        // within 2 pixels of the centre stays put, which also avoids a division by zero.
        const double step = length > 2.0 ? 1.5 / length : 0.0;
        inner.push_back(Point{static_cast<int32_t>(std::lround(p.x + dx * step)),
                              static_cast<int32_t>(std::lround(p.y + dy * step))});
    }
    fillPolygon(image, inner, colour, nullptr);
}

void ring(Image& image, const Rect& rect, Color32 colour)
{
    drawEllipse(image, rect, ink, false, nullptr);
    drawEllipse(image, Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, colour, false, nullptr);
    drawEllipse(image, Rect{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2}, ink, false, nullptr);
}

void bar(Image& image, Point from, Point to, Color32 colour)
{
    for (int d = -1; d <= 1; ++d) {
        // The three lines lie side by side along x for a steep bar and along y for a flat one;
        // shifted lengthwise they would cover each other. A bar at exactly 45 degrees, as in
        // forbidden(), counts as flat.
        const bool across = std::abs(to.x - from.x) < std::abs(to.y - from.y);
        const Point shift = across ? Point{d, 0} : Point{0, d};
        drawLine(image, Point{from.x + shift.x, from.y + shift.y}, Point{to.x + shift.x, to.y + shift.y},
                 d == 0 ? colour : ink, nullptr);
    }
}

// An arrow pointing along (dx, dy), one of the eight directions, tip near the edge.
RefPtr<Image32> arrow(int dx, int dy, Color32 colour)
{
    RefPtr<Image32> image = blank();
    // (ux, uy) is the unit vector of the direction and (px, py) the same turned by a right angle,
    // so one set of corners serves all eight arrows. The direction must not be (0, 0), since its
    // length is the divisor.
    const double length = std::sqrt(double(dx * dx + dy * dy));
    const double ux = dx / length, uy = dy / length;
    const double px = -uy, py = ux;
    // Turns arrow coordinates into pixels around 15.5, the middle of 0 to 31. For the direction
    // (1, 0), at(14, 0) is (29.5, 15.5), rounded to (30, 16).
    auto at = [&](double along, double across) {
        return Point{static_cast<int32_t>(std::lround(15.5 + ux * along + px * across)),
                     static_cast<int32_t>(std::lround(15.5 + uy * along + py * across))};
    };
    shape(*image, {at(14, 0), at(2, 11), at(2, 4), at(-12, 4), at(-12, -4), at(2, -4), at(2, -11)}, colour);
    return image;
}

// The hot spot of an edge arrow: its tip.
Point arrowTip(int dx, int dy)
{
    // Must keep the same centre and direction as arrow(), but goes out 13 instead of 14. For (1,
    // 0) that gives (29, 16), one pixel behind the tip corner (30, 16); on a diagonal both round
    // to the same pixel, such as (6, 6) for up-left.
    const double length = std::sqrt(double(dx * dx + dy * dy));
    return Point{static_cast<int32_t>(std::lround(15.5 + dx / length * 13)),
                 static_cast<int32_t>(std::lround(15.5 + dy / length * 13))};
}

// A small ring with four ticks: the hit chance reads beside it, right of the
// lower tick and below the right one, and hides none of it.
RefPtr<Image32> crosshair(Color32 colour)
{
    RefPtr<Image32> image = blank();
    ring(*image, Rect{11, 11, 21, 21}, colour);
    bar(*image, Point{16, 1}, Point{16, 10}, colour);
    bar(*image, Point{16, 22}, Point{16, 31}, colour);
    bar(*image, Point{1, 16}, Point{10, 16}, colour);
    bar(*image, Point{22, 16}, Point{31, 16}, colour);
    return image;
}

RefPtr<Image32> hand()
{
    RefPtr<Image32> image = blank();
    shape(*image,
          {{6, 12},
           {10, 4},
           {13, 4},
           {13, 12},
           {15, 2},
           {18, 2},
           {18, 12},
           {20, 4},
           {23, 4},
           {23, 14},
           {26, 10},
           {28, 12},
           {24, 26},
           {10, 28},
           {6, 20}},
          bone);
    return image;
}

RefPtr<Image32> star(Color32 colour)
{
    RefPtr<Image32> image = blank();
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, alternating between the outer and the inner radius. The
        // angle starts at -90 degrees because y grows downward: i = 0 is the top point (16, 2),
        // and i = 5 is the notch straight below the centre at (16, 22).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double radius = i % 2 == 0 ? 14.0 : 6.0;
        corners.push_back(Point{static_cast<int32_t>(std::lround(16 + radius * std::cos(angle))),
                                static_cast<int32_t>(std::lround(16 + radius * std::sin(angle)))});
    }
    shape(*image, corners, colour);
    return image;
}

RefPtr<Image32> gear()
{
    RefPtr<Image32> image = blank();
    // The discs go from large to small, since each is painted over the one before.
    drawEllipse(*image, Rect{4, 4, 28, 28}, ink, true, nullptr);
    drawEllipse(*image, Rect{6, 6, 26, 26}, brass, true, nullptr);
    drawEllipse(*image, Rect{11, 11, 21, 21}, ink, true, nullptr);
    drawEllipse(*image, Rect{13, 13, 19, 19}, clear, true, nullptr);
    return image;
}

// A marker on the ground: a diamond with a shadow.
RefPtr<Image32> groundMark(Color32 colour, int count)
{
    RefPtr<Image32> image = blank();
    for (int i = 0; i < count; ++i) {
        // A single mark sits in the middle. For three, the centres are (8, 20), (16, 10) and (24,
        // 20), so the marks overlap and the later ones cover the earlier. A fourth would be
        // centred at x 32, outside the image.
        const int cx = count == 1 ? 16 : 8 + i * 8;
        const int cy = count == 1 ? 16 : (i == 1 ? 10 : 20);
        shape(*image, {{cx, cy - 7}, {cx + 7, cy}, {cx, cy + 7}, {cx - 7, cy}}, colour);
    }
    return image;
}

RefPtr<Image32> chevrons(Color32 colour)
{
    RefPtr<Image32> image = blank();
    shape(*image, {{2, 4}, {14, 16}, {2, 28}, {2, 22}, {8, 16}, {2, 10}}, colour);
    shape(*image, {{14, 4}, {26, 16}, {14, 28}, {14, 22}, {20, 16}, {14, 10}}, colour);
    return image;
}

RefPtr<Image32> cross(Color32 colour)
{
    RefPtr<Image32> image = blank();
    shape(*image,
          {{4, 8},
           {8, 4},
           {16, 12},
           {24, 4},
           {28, 8},
           {20, 16},
           {28, 24},
           {24, 28},
           {16, 20},
           {8, 28},
           {4, 24},
           {12, 16}},
          colour);
    return image;
}

RefPtr<Image32> forbidden()
{
    RefPtr<Image32> image = blank();
    ring(*image, Rect{3, 3, 29, 29}, ember);
    ring(*image, Rect{4, 4, 28, 28}, ember);
    bar(*image, Point{8, 8}, Point{24, 24}, ember);
    return image;
}

RefPtr<Image32> brackets()
{
    RefPtr<Image32> image = blank();
    // h and v point from each corner into the picture. The corner (29, 2) with -1 and 1 gets arms
    // to (21, 2) and (29, 10). Starting at 2 and 29 leaves room for the bar's rim.
    for (const auto& [corner, h, v] : {std::tuple{Point{2, 2}, 1, 1}, std::tuple{Point{29, 2}, -1, 1},
                                       std::tuple{Point{2, 29}, 1, -1}, std::tuple{Point{29, 29}, -1, -1}}) {
        bar(*image, corner, Point{corner.x + 8 * h, corner.y}, moss);
        bar(*image, corner, Point{corner.x, corner.y + 8 * v}, moss);
    }
    return image;
}

RefPtr<Image32> bubble()
{
    RefPtr<Image32> image = blank();
    drawEllipse(*image, Rect{2, 3, 30, 23}, ink, true, nullptr);
    drawEllipse(*image, Rect{4, 5, 28, 21}, bone, true, nullptr);
    // The tail comes after the ellipses so that it overlaps the bubble's lower edge. Its tip at
    // (5, 29) is what the speech cursor points with: entries() sets the hot spot to (5, 28).
    shape(*image, {{8, 18}, {14, 20}, {5, 29}}, bone);
    for (int x : {10, 16, 22})
        drawRect(*image, Rect{x - 1, 12, x + 2, 15}, ink, true, nullptr);
    return image;
}

RefPtr<Image32> fourWay()
{
    RefPtr<Image32> image = blank();
    shape(*image, {{16, 1},  {22, 8},  {18, 8},  {18, 14}, {24, 14}, {24, 10}, {31, 16}, {24, 22},
                   {24, 18}, {18, 18}, {18, 24}, {22, 24}, {16, 31}, {10, 24}, {14, 24}, {14, 18},
                   {8, 18},  {8, 22},  {1, 16},  {8, 10},  {8, 14},  {14, 14}, {14, 8},  {10, 8}},
          bone);
    return image;
}

RefPtr<Image32> ladder(bool up)
{
    RefPtr<Image32> image = blank();
    bar(*image, Point{4, 2}, Point{4, 29}, brass);
    bar(*image, Point{13, 2}, Point{13, 29}, brass);
    // Rungs at y 6, 13, 20 and 27. They follow the rails and start on the left rail's inner rim at
    // x 5, so the brass of rail and rung meets.
    for (int y = 6; y < 29; y += 7)
        bar(*image, Point{5, y}, Point{12, y}, brass);
    if (up)
        shape(*image, {{24, 2}, {31, 12}, {27, 12}, {27, 28}, {21, 28}, {21, 12}, {17, 12}}, moss);
    else
        shape(*image, {{24, 29}, {31, 19}, {27, 19}, {27, 3}, {21, 3}, {21, 19}, {17, 19}}, moss);
    return image;
}

RefPtr<Image32> vehicle(bool in)
{
    RefPtr<Image32> image = blank();
    drawRect(*image, Rect{1, 10, 20, 26}, ink, true, nullptr);
    drawRect(*image, Rect{2, 11, 19, 25}, sky, true, nullptr);
    drawEllipse(*image, Rect{3, 22, 10, 29}, ink, true, nullptr);
    drawEllipse(*image, Rect{12, 22, 19, 29}, ink, true, nullptr);
    // The arrow is drawn over the body. Going in, its tip is at x 17, inside the body's right
    // edge; going out, the same outline is mirrored about x 24 and the tip is at x 31.
    if (in)
        shape(*image, {{31, 14}, {24, 14}, {24, 10}, {17, 17}, {24, 24}, {24, 20}, {31, 20}}, moss);
    else
        shape(*image, {{17, 14}, {24, 14}, {24, 10}, {31, 17}, {24, 24}, {24, 20}, {17, 20}}, amber);
    return image;
}

// One row of the table. The picture name has no folder and no extension, and it serves both as
// file name and as reference in the table, so it must be unique.
struct Entry {
    std::string key;
    std::string picture;
    RefPtr<Image32> image;
    Point hotSpot;
};

std::vector<Entry> entries()
{
    const Point centre{16, 16};
    std::vector<Entry> list = {
        {"cursor_hand", "hand", hand(), {14, 14}},
        {"cursor_skill", "skill", star(brass), centre},
        {"cursor_use", "use", gear(), centre},
        {"cursor_attack", "attack", crosshair(ember), centre},
        {"cursor_attackFriendly", "attack_friendly", crosshair(amber), centre},
        {"cursor_move", "move", groundMark(moss, 1), centre},
        {"cursor_moveFormation", "move_formation", groundMark(moss, 3), centre},
        {"cursor_run", "run", chevrons(moss), centre},
        {"cursor_moveBad", "move_bad", cross(ember), centre},
        {"cursor_cancelUse", "cancel_use", forbidden(), centre},
        {"cursor_select", "select", brackets(), centre},
        {"cursor_speech", "speech", bubble(), {5, 28}},
        {"cursor_drag", "drag", fourWay(), centre},
        {"cursor_climbUp", "climb_up", ladder(true), centre},
        {"cursor_climbDown", "climb_down", ladder(false), centre},
        {"cursor_vehicleIn", "vehicle_in", vehicle(true), centre},
        {"cursor_vehicleOut", "vehicle_out", vehicle(false), centre},
    };
    // Edge scrolling: 0 up-left, then clockwise to 7 left.
    const std::array<Point, 8> directions = {{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
    // The index becomes part of the key and of the file name, so the order of the directions is
    // fixed: 2, for example, is up-right and gives cursor_scroll2 and scroll2.
    for (int i = 0; i < 8; ++i) {
        const Point d = directions[i];
        list.push_back({"cursor_scroll" + std::to_string(i), "scroll" + std::to_string(i), arrow(d.x, d.y, brass),
                        arrowTip(d.x, d.y)});
    }
    return list;
}

} // namespace

// Stops at the first file that cannot be written and returns the 1 from fail(). Pictures saved
// before that stay on disk, but the table is not written.
int generateGameCursors(const GeneratorContext& context)
{
    const fs::path stage = context.output / spriteArchiveStage / "gui/cursors/game";
    std::string table = "// The game's cursors: Cursor( picture , Point( hot spot x, hot spot y ) )\n";
    for (const Entry& entry : entries()) {
        const fs::path path = stage / (entry.picture + ".zar");
        if (!writeZar(path, *entry.image))
            return fail("cannot write " + path.string());
        // The reference leaves out the staging folder and the ".zar" ending. The first row reads:
        // cursor_hand = {Cursor( gui/cursors/game/hand , Point( 14, 14 ) )}
        table += entry.key + " = {Cursor( gui/cursors/game/" + entry.picture + " , Point( " +
            std::to_string(entry.hotSpot.x) + ", " + std::to_string(entry.hotSpot.y) + " ) )}\n";
    }
    const fs::path tablePath = context.output / "core/gui/cursors.cfg";
    if (!writeFile(tablePath, table))
        return fail("cannot write " + tablePath.string());
    return 0;
}

} // namespace kyvcontent
