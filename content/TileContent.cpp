#include "content/TileContent.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"

namespace fs = std::filesystem;
using namespace halcyx;

namespace kyvcontent {

namespace {

// Screen pixels per map unit of the default projection: 6 across and 3 down per
// unit along x or z, 7.5 up per unit of height.
constexpr float AcrossPerUnit = 6.0f;
constexpr float DownPerUnit = 3.0f;
constexpr float UpPerUnit = 7.5f;

// Flag bits the searches and the view read.
constexpr uint16_t Ethereal = 0x0001;
constexpr uint16_t Window = 0x0004;
constexpr uint16_t Cover = 0x0008;
constexpr uint16_t Climbable = 0x0010;
constexpr uint16_t Trellis = 0x0800;
constexpr uint16_t ExitGrid = 0x0100;

enum TileType : uint8_t { Wall = 0, Floor = 1, Object = 2, Stair = 3, Roof = 4 };
enum Material : uint8_t { Stone = 0, Gravel = 1, Metal = 2, Wood = 3, Water = 4 };

struct TileSpec {
    const char* file;
    uint8_t x, y, z;
    uint8_t type;
    uint8_t material;
    uint16_t flags;
    Rgba colour;
    int32_t frames; // animation frames (1: still)
    const char*
        mark; // "" plain, "bars" grid, "rungs" ladder, "pane" window, "lattice" trellis, "steps" stair, "cross" damaged
};

// The picture of a box of the sizes, with the anchor on its projected minimum corner.
struct BoxPicture {
    int32_t width;
    int32_t height;
    float anchorX;
    float anchorY;
};

BoxPicture boxPicture(const TileSpec& s)
{
    const float w = AcrossPerUnit * static_cast<float>(s.x + s.z);
    const float h = DownPerUnit * static_cast<float>(s.x + s.z) + UpPerUnit * static_cast<float>(s.y);
    return BoxPicture{static_cast<int32_t>(std::ceil(w)) + 1, static_cast<int32_t>(std::ceil(h)) + 1,
                      AcrossPerUnit * static_cast<float>(s.z), std::ceil(h)};
}

// The screen point of a map offset from the box's minimum corner.
std::pair<float, float> at(const BoxPicture& p, float dx, float dy, float dz)
{
    return {p.anchorX + AcrossPerUnit * (dx - dz), p.anchorY - DownPerUnit * (dx + dz) - UpPerUnit * dy};
}

Rgba shade(Rgba c, float f)
{
    return Rgba{std::min(c.r * f, 255.0f), std::min(c.g * f, 255.0f), std::min(c.b * f, 255.0f), c.a};
}

// Paints the three visible faces of the box (top, the faces at minimum x and z) and the tile's marks.
Canvas paintTile(const TileSpec& s)
{
    const BoxPicture p = boxPicture(s);
    Canvas canvas(p.width, p.height);
    const float a = s.x, b = s.y, c = s.z;
    const float alpha = (s.flags & Window) ? 150.0f : 255.0f;
    const Rgba base = withAlpha(s.colour, alpha);
    canvas.polygon({at(p, 0, 0, 0), at(p, a, 0, 0), at(p, a, b, 0), at(p, 0, b, 0)}, shade(base, 0.8f));
    canvas.polygon({at(p, 0, 0, 0), at(p, 0, 0, c), at(p, 0, b, c), at(p, 0, b, 0)}, shade(base, 0.6f));
    const Rgba top = shade(base, 1.1f);
    canvas.polygon({at(p, 0, b, 0), at(p, a, b, 0), at(p, a, b, c), at(p, 0, b, c)}, top);
    const Rgba ink = hex(0x202020);
    const std::string mark = s.mark;
    if (mark == "bars" || mark == "lattice") {
        for (int i = 1; i < 6; ++i) {
            const float t = static_cast<float>(i) / 6.0f;
            auto [x0, y0] = at(p, a * t, b, 0);
            auto [x1, y1] = at(p, a * t, b, c);
            canvas.line(x0, y0, x1, y1, 1.0f, ink);
            auto [u0, v0] = at(p, 0, b, c * t);
            auto [u1, v1] = at(p, a, b, c * t);
            canvas.line(u0, v0, u1, v1, 1.0f, ink);
        }
    } else if (mark == "rungs" || mark == "steps") {
        const int n = std::max(2, static_cast<int>(s.y) / 3);
        for (int i = 1; i <= n; ++i) {
            const float h = b * static_cast<float>(i) / static_cast<float>(n + 1);
            auto [x0, y0] = at(p, 0, h, 0);
            auto [x1, y1] = at(p, a, h, 0);
            canvas.line(x0, y0, x1, y1, 1.5f, ink);
        }
    } else if (mark == "pane") {
        auto [x0, y0] = at(p, a / 2, 0, 0);
        auto [x1, y1] = at(p, a / 2, b, 0);
        canvas.line(x0, y0, x1, y1, 1.0f, ink);
    } else if (mark == "cross") {
        canvas.line(0, 0, static_cast<float>(p.width - 1), static_cast<float>(p.height - 1), 2.0f, hex(0xFF00FF));
        canvas.line(static_cast<float>(p.width - 1), 0, 0, static_cast<float>(p.height - 1), 2.0f, hex(0xFF00FF));
    }
    canvas.clearTransparent();
    return canvas;
}

bool writeTile(const fs::path& folder, const TileSpec& s)
{
    const BoxPicture p = boxPicture(s);
    RefPtr<Tile> tile =
        makeRef<Tile>(s.x, s.y, s.z, Point{static_cast<int32_t>(p.anchorX), static_cast<int32_t>(p.anchorY)},
                      Point{p.width, p.height}, s.material);
    tile->type = s.type;
    tile->flags = s.flags;
    // One picture for every frame: the frames of an animated tile bob by their
    // offsets, so that all of them share the picture's palette.
    RefPtr<Image32> picture = paintTile(s).toImage();
    RefPtr<ImageZAR> zar = ImageZAR::constructFromImage(picture.get(), 0);
    if (!zar)
        return false;
    RefPtr<TileData> data = makeRef<TileData>(zar.get(), 0, 0);
    const int32_t bob[] = {1, 2, 1, 0};
    for (int32_t frame = 1; frame < s.frames; ++frame)
        data->addImage(zar.get(), 0, bob[(frame - 1) % 4]);
    RefPtr<File> file = createFile(folder / s.file);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    return tile->write(out) && data->write(out) && !out.failed();
}

} // namespace

int generateTiles(const GeneratorContext& context)
{
    const TileSpec tiles[] = {
        {"SPECIAL_no_tile.til", 6, 1, 6, Floor, Stone, 0, hex(0xFF00FF), 1, "bars"},
        {"SPECIAL_corrupt_tile.til", 6, 1, 6, Floor, Stone, 0, hex(0xFFFF00), 1, "cross"},
        {"floor_stone.til", 6, 1, 6, Floor, Stone, 0, hex(0x8C8C84), 1, ""},
        {"floor_wood.til", 6, 1, 6, Floor, Wood, 0, hex(0x9A6A3A), 1, ""},
        {"wall_x.til", 1, 12, 6, Wall, Stone, 0, hex(0xB0A890), 1, ""},
        {"wall_z.til", 6, 12, 1, Wall, Stone, 0, hex(0xB0A890), 1, ""},
        {"post.til", 1, 12, 1, Object, Wood, 0, hex(0x6A4A2A), 1, ""},
        {"roof.til", 6, 1, 6, Roof, Wood, 0, hex(0xA03828), 1, ""},
        {"stair.til", 6, 6, 6, Stair, Stone, Climbable, hex(0x9C9488), 1, "steps"},
        {"window_z.til", 6, 12, 1, Wall, Stone, Window, hex(0x88B8D8), 1, "pane"},
        {"trellis.til", 6, 12, 1, Wall, Wood, Trellis, hex(0x5C8C3C), 1, "lattice"},
        {"cover.til", 6, 3, 2, Object, Stone, Cover, hex(0x7C7468), 1, ""},
        {"ladder.til", 4, 12, 1, Object, Wood, Climbable, hex(0x8A6A40), 1, "rungs"},
        {"exit_grid.til", 6, 1, 6, Floor, Metal, Ethereal | ExitGrid, hex(0x40A040), 1, "bars"},
        {"water.til", 6, 1, 6, Floor, Water, 0, hex(0x2A5A9A), 4, ""},
        // The editor's tile palette filters by the direction tag in front of ".til".
        {"floor_slate_NE.til", 6, 1, 6, Floor, Stone, 0, hex(0x6C7480), 1, ""},
        {"floor_slate_SE.til", 6, 1, 6, Floor, Stone, 0, hex(0x747C88), 1, ""},
        {"floor_slate_SW.til", 6, 1, 6, Floor, Stone, 0, hex(0x7C8490), 1, ""},
        {"floor_slate_NW.til", 6, 1, 6, Floor, Stone, 0, hex(0x848C98), 1, ""},
        {"wall_brick_NE.til", 6, 12, 1, Wall, Stone, 0, hex(0x9A4A30), 1, ""},
        {"wall_brick_SE.til", 1, 12, 6, Wall, Stone, 0, hex(0x9A4A30), 1, ""},
        {"wall_brick_SW.til", 6, 12, 1, Wall, Stone, 0, hex(0x8A4028), 1, ""},
        {"wall_brick_NW.til", 1, 12, 6, Wall, Stone, 0, hex(0x8A4028), 1, ""},
    };
    const fs::path folder = context.output / "core" / "tiles";
    for (const TileSpec& s : tiles)
        if (!writeTile(folder, s))
            return fail(std::string("cannot write the tile ") + s.file);
    // The new-level dialog's fill tile sets: the picks of the editor's tile palette, one path a line.
    const fs::path sets = context.output / "core" / "tile sets" / "floors";
    if (!writeFile(sets / "stone.tse", std::string("SavedTileSetV1.0\ntiles/floor_stone.til\ntiles/floor_wood.til\n")) ||
        !writeFile(sets / "slate.tse",
                   std::string("SavedTileSetV1.0\ntiles/floor_slate_NE.til\ntiles/floor_slate_SE.til\n"
                               "tiles/floor_slate_SW.til\ntiles/floor_slate_NW.til\n")))
        return fail("cannot write the floor tile sets");
    // The world editor's clips: a walled stone corner in the current form, and a wooden
    // floor strip in the older one, whose names carry a four-character prefix.
    const fs::path clips = context.output / "core" / "editor" / "clips";
    if (!writeFile(clips / "stone_corner.clp",
                   std::string("SavedClipV1.4\r\n"
                               "Integer3( 0, 127, 0 ) \"tiles/floor_stone.til\"\r\n"
                               "Integer3( 6, 127, 0 ) \"tiles/floor_stone.til\"\r\n"
                               "Integer3( 0, 128, 0 ) \"tiles/wall_x.til\"\r\n"
                               "Integer3( 1, 128, 0 ) \"tiles/wall_z.til\"\r\n")) ||
        !writeFile(clips / "wood_strip.clp", std::string("SavedClipV1.3\r\n"
                                                         "Integer3( 0, 127, 0 ) \"././tiles/floor_wood.til\"\r\n"
                                                         "Integer3( 6, 127, 0 ) \"././tiles/floor_wood.til\"\r\n"
                                                         "Integer3( 12, 127, 0 ) \"././tiles/floor_wood.til\"\r\n")))
        return fail("cannot write the editor's clips");
    // The file browsers' row icons.
    Canvas folderIcon(16, 14);
    folderIcon.fill(0, 2, 7, 4, hex(0xD8B048));
    folderIcon.fill(0, 4, 16, 14, hex(0xE8C858));
    folderIcon.frame(0, 4, 16, 14, hex(0x806020));
    Canvas fileIcon(12, 14);
    fileIcon.fill(0, 0, 12, 14, hex(0xF4F4F0));
    fileIcon.frame(0, 0, 12, 14, hex(0x505050));
    for (int32_t y = 4; y < 12; y += 3)
        fileIcon.fill(2, y, 10, y + 1, hex(0x8090A0));
    const fs::path misc = context.output / "core" / "gui" / "misc";
    if (!writeZar(misc / "folder.zar", *folderIcon.toImage()) || !writeZar(misc / "file.zar", *fileIcon.toImage()))
        return fail("cannot write the folder and file icons");
    return 0;
}

} // namespace kyvcontent
