#pragma once
// A small map built in code, for the software render's tests, its benchmark
// and the demonstration tool until real maps exist: tiles (diamonds, an
// animated tile, square crates) with equal and unequal corner lights, a
// two-layer sprite with team-colour tints read back from a sprite file, a
// display with a back buffer in memory, and one fixed view of it all.
// Header only, so that the benchmark and the tool can use it as they are.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "halcyx/display/Display.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageDraw.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/render/RenderMap.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "halcyx/sprite/Sprite.h"

namespace halcyx::fixture {

constexpr int32_t ViewWidth = 800;
constexpr int32_t ViewHeight = 600;

// A display whose back buffer is a 32-bit image in memory.
class MemoryDisplay : public Display {
public:
    explicit MemoryDisplay(int32_t width = ViewWidth, int32_t height = ViewHeight)
        : backBuffer_(makeRef<Image32>(Size{width, height}))
    {
    }
    void destroy() override {}
    bool setMode(const DisplayMode&) override { return true; }
    bool setMode(int32_t, int32_t, int32_t) override { return true; }
    void getModes(std::vector<DisplayMode*>&) override {}
    WideString preferredRenderName(bool) const override { return WideString("software"); }
    bool acceptsRenderDevice(bool, RenderDevice*) const override { return true; }
    void attachRender(Render* render) override
    {
        attachedRender_ = render;
        ++attachCalls_;
    }
    Image* getBackBuffer() override { return backBuffer_.get(); }
    bool isReady() override { return true; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return false; }
    void lockBackBuffer() override { backBuffer_->beginAccess(); }
    void unlockBackBuffer() override { backBuffer_->endAccess(); }

    Image32& image() { return *backBuffer_; }
    // The render last attached (the software render attaches none) and how often.
    Render* attachedRender() const { return attachedRender_; }
    int32_t attachCalls() const { return attachCalls_; }

private:
    RefPtr<Image32> backBuffer_;
    Render* attachedRender_ = nullptr;
    int32_t attachCalls_ = 0;
};

// A file device serving read-only files from memory, names compared without case.
class MemoryFiles : public FileDevice {
public:
    void add(const std::string& name, const String& bytes) { files_[key(name)] = bytes; }
    void remove(const std::string& name) { files_.erase(key(name)); }
    RefPtr<File> open(const String& path, OpenMode mode) override
    {
        auto it = files_.find(key(path.c_str()));
        if (it == files_.end() || (mode & (openWrite | openAppend)) != 0)
            return nullptr;
        return makeRef<StringFile>(it->second);
    }
    bool exists(const String& path) override { return files_.count(key(path.c_str())) != 0; }

private:
    static std::string key(std::string name)
    {
        std::replace(name.begin(), name.end(), '\\', '/');
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    std::map<std::string, String> files_;
};

// One pixel of a picture made in code: palette index and alpha.
struct Texel {
    uint8_t index = 0;
    uint8_t alpha = 0;
};

// A w x h ZAR picture over the colours (padded to 256), pixel by pixel.
inline RefPtr<ImageZAR> makePicture(int32_t width, int32_t height, const std::vector<Color32>& colours,
                                    const std::function<Texel(int32_t x, int32_t y)>& pixel)
{
    RefPtr<Image8Pal> indices = makeRef<Image8Pal>(Size{width, height});
    RefPtr<Palette> palette = makeRef<Palette>();
    std::vector<Color32> all = colours;
    all.resize(256, Color32::rgb(0, 0, 0));
    palette->setColors(all);
    indices->setPalette(palette.get());
    RefPtr<Image8Gray> alpha = makeRef<Image8Gray>(Size{width, height});
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Texel t = pixel(x, y);
            indices->row(y)[x] = t.index;
            alpha->row(y)[x] = t.alpha;
        }
    }
    return ImageZAR::constructFromImageWithPalette(indices.get(), alpha.get(), 0);
}

// A picture of one colour (index 1) and one alpha everywhere.
inline RefPtr<ImageZAR> makeSolid(int32_t width, int32_t height, Color32 colour, uint8_t alpha = 255)
{
    return makePicture(width, height, {Color32::rgb(0, 0, 0), colour}, [alpha](int32_t, int32_t) {
        return Texel{1, alpha};
    });
}

// The map: a tile set whose files live in memory (tile 0 unused), and a sprite table.
class FixtureMap : public RenderMap {
public:
    FixtureMap() : tiles_(1), sprites_(1) {}

    // Adds a tile whose file holds the frames and offsets; returns its number.
    uint16_t addTile(const std::vector<RefPtr<ImageZAR>>& frames, const std::vector<Point>& offsets = {})
    {
        RefPtr<StringFile> file = makeRef<StringFile>(String());
        {
            BOStream out(file.get(), true);
            out.writeUInt(static_cast<uint32_t>(frames.size()));
            out.writeUInt(static_cast<uint32_t>(offsets.size()));
            for (const Point& p : offsets) {
                out.writeInt(p.x);
                out.writeInt(p.y);
            }
            for (const RefPtr<ImageZAR>& frame : frames)
                frame->write(out);
        }
        tiles_.push_back(TileFile{true, file->text()});
        return static_cast<uint16_t>(tiles_.size() - 1);
    }
    // Adds a tile whose file does not open.
    uint16_t addMissingTile()
    {
        tiles_.push_back(TileFile{false, String()});
        return static_cast<uint16_t>(tiles_.size() - 1);
    }
    // Adds a tile whose file breaks off after its counts.
    uint16_t addTruncatedTile()
    {
        RefPtr<StringFile> file = makeRef<StringFile>(String());
        {
            BOStream out(file.get(), true);
            out.writeUInt(1);
            out.writeUInt(0);
        }
        tiles_.push_back(TileFile{true, file->text()});
        return static_cast<uint16_t>(tiles_.size() - 1);
    }
    // Writes the sprite into the files under its name, reads it back without
    // pictures (as a map loads it) and puts it in the table; returns its number.
    uint16_t addSprite(Sprite& sprite, MemoryFiles& files)
    {
        RefPtr<StringFile> file = makeRef<StringFile>(String());
        {
            BOStream out(file.get(), true);
            sprite.write(out);
        }
        files.add(sprite.getName().toUtf8(), file->text());
        RefPtr<Sprite> loaded = makeRef<Sprite>(sprite.getName());
        BIStream in(makeRef<StringFile>(file->text()).detach(), false);
        loaded->read(in);
        sprites_.push_back(loaded);
        return static_cast<uint16_t>(sprites_.size() - 1);
    }
    // Leaves an empty entry in the sprite table.
    uint16_t addEmptySprite()
    {
        sprites_.emplace_back();
        return static_cast<uint16_t>(sprites_.size() - 1);
    }

    // How often each tile file was opened.
    int32_t opens(uint16_t tile) const { return tile < opens_.size() ? opens_[tile] : 0; }

    uint16_t tileCount() const override { return static_cast<uint16_t>(tiles_.size()); }
    BIStream openTileStream(uint16_t tile) override
    {
        if (opens_.size() <= tile)
            opens_.resize(size_t(tile) + 1);
        ++opens_[tile];
        if (tile >= tiles_.size() || !tiles_[tile].opens)
            return BIStream();
        return BIStream(makeRef<StringFile>(tiles_[tile].bytes).detach(), false);
    }
    RefPtr<RenderTileData> readTileData(BIStream& in) override
    {
        const uint32_t frames = in.readUInt();
        const uint32_t offsets = in.readUInt();
        if (in.failed() || !in.fits(uint64_t(offsets) * 8 + frames))
            return nullptr;
        RefPtr<RenderTileData> data = makeRef<RenderTileData>();
        for (uint32_t i = 0; i < offsets; ++i) {
            const int32_t x = in.readInt();
            const int32_t y = in.readInt();
            data->offsets().push_back(Point{x, y});
        }
        for (uint32_t i = 0; i < frames && !in.failed(); ++i) {
            RefPtr<ImageZAR> image = ImageZAR::constructEmpty();
            image->read(in);
            data->images().push_back(image);
        }
        return in.failed() ? nullptr : data;
    }
    uint32_t spriteCount() const override { return static_cast<uint32_t>(sprites_.size()); }
    Sprite* sprite(uint32_t number) const override
    {
        return number < sprites_.size() ? sprites_[number].get() : nullptr;
    }

private:
    struct TileFile {
        bool opens;
        String bytes;
    };
    std::vector<TileFile> tiles_;
    std::vector<RefPtr<Sprite>> sprites_;
    std::vector<int32_t> opens_;
};

// The soldier: one animation, one frame, two rotations (the second mirrored);
// layer 0 a body with soft edges and a shadow under the feet, layer 3 a
// white tabard for the team colour. Colours of layer 0: 1 skin, 2 cloth,
// 3 boots, 4 black (shadow), 5 white; of layer 3: 1 white, 2 light grey.
inline RefPtr<Sprite> makeSoldier(const std::string& fileName)
{
    const std::vector<Color32> body = {Color32::rgb(0, 0, 0),     Color32::rgb(230, 190, 150),
                                       Color32::rgb(70, 80, 110), Color32::rgb(60, 40, 20),
                                       Color32::rgb(0, 0, 0),     Color32::rgb(255, 255, 255)};
    const std::vector<Color32> tabard = {Color32::rgb(0, 0, 0), Color32::rgb(255, 255, 255),
                                         Color32::rgb(200, 200, 200)};
    auto bodyPixel = [](int32_t x, int32_t y) -> Texel {
        // 20 x 40: head, torso, legs; a shadow ellipse on the last rows.
        const int32_t cx = x * 2 - 19;
        if (y < 8) {
            const int32_t dy = y * 2 - 7;
            const int32_t r = cx * cx + dy * dy;
            if (r < 36)
                return Texel{1, 255};
            return r < 52 ? Texel{1, 120} : Texel{};
        }
        if (y < 26)
            return (cx > -13 && cx < 13) ? Texel{2, 255} : (cx > -15 && cx < 15 ? Texel{2, 90} : Texel{});
        if (y < 36) {
            const bool leg = (cx > -11 && cx < -1) || (cx > 1 && cx < 11);
            return leg ? Texel{static_cast<uint8_t>(y < 33 ? 2 : 3), 255} : Texel{};
        }
        const int32_t dy = (y - 37) * 4;
        return cx * cx + dy * dy < 260 ? Texel{4, 110} : Texel{};
    };
    auto tabardPixel = [](int32_t x, int32_t y) -> Texel {
        if (x == 0 || x == 11 || y == 11)
            return Texel{2, 200};
        return Texel{1, 255};
    };
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    animation->setName(String("stand"));
    animation->resize(1, 2);
    animation->palette(0).setColors(body);
    animation->palette(3).setColors(tabard);
    for (uint32_t rotation = 0; rotation < 2; ++rotation) {
        const bool mirrored = rotation == 1;
        SpriteCell& cell = *animation->cell(0, rotation);
        cell.extent = Rect{-10, -38, 10, 2};
        cell.layers[0].x = 0;
        cell.layers[0].y = 0;
        cell.layers[0].picture =
            makePicture(20, 40, body, [&](int32_t x, int32_t y) { return bodyPixel(mirrored ? 19 - x : x, y); });
        cell.layers[3].x = 4;
        cell.layers[3].y = 10;
        cell.layers[3].picture =
            makePicture(12, 12, tabard, [&](int32_t x, int32_t y) { return tabardPixel(mirrored ? 11 - x : x, y); });
    }
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(fileName.c_str()));
    sprite->addAnimation(animation.get());
    sprite->setSequenceFrame(0, 0, 0, WideString("stand"));
    return sprite;
}

// A light field over the screen: bright near (560, 220), dim far away;
// plain arithmetic only, so that it is the same on every machine.
inline ColorVector lightAt(int32_t x, int32_t y)
{
    const float dx = static_cast<float>(x - 560) / 360.0f;
    const float dy = static_cast<float>(y - 220) / 260.0f;
    float k = 1.0f - (dx * dx + dy * dy);
    k = k < 0.0f ? 0.0f : k;
    return ColorVector(0.35f + 0.85f * k, 0.35f + 0.75f * k, 0.40f + 0.5f * k);
}

// Everything one view draws, with stable storage for the records' pointers.
struct Scene {
    std::vector<TileRenderInfo> tiles;
    std::vector<SpriteRenderInfo> sprites;
    std::deque<CornerLights> lights;
    std::deque<SpriteTints> tints;
    struct Box {
        IntegerBox box;
        ColorVector colour;
        bool filled;
    };
    std::vector<Box> boxes;
    IsoProjection projection;
};

// Numbers of the fixture's tiles and sprite.
struct FixtureContent {
    uint16_t grass = 0;
    uint16_t stone = 0;
    uint16_t water = 0;   // two frames, each with its own offset
    uint16_t crate = 0;   // 32 x 32, white with a blue cross, opaque to the corners
    uint16_t missing = 0; // its file does not open
    uint16_t soldier = 0;
};

// The diamond of a 64 x 32 ground tile: inside, a soft edge, or outside.
inline uint8_t diamondAlpha(int32_t x, int32_t y)
{
    const float d = 1.0f -
        (std::abs(static_cast<float>(x) + 0.5f - 32.0f) / 32.0f +
         std::abs(static_cast<float>(y) + 0.5f - 16.0f) / 16.0f);
    if (d < 0.0f)
        return 0;
    return d < 0.07f ? 160 : 255;
}

// Makes the fixture's tiles and sprite in the map and the files.
inline FixtureContent makeContent(FixtureMap& map, MemoryFiles& files)
{
    FixtureContent c;
    const std::vector<Color32> greens = {Color32::rgb(0, 0, 0), Color32::rgb(56, 120, 40), Color32::rgb(72, 146, 52),
                                         Color32::rgb(92, 168, 60), Color32::rgb(64, 132, 46)};
    c.grass = map.addTile({makePicture(64, 32, greens, [](int32_t x, int32_t y) {
        return Texel{static_cast<uint8_t>(1 + ((x / 4 + y / 2 + (x * y) % 3) % 4)), diamondAlpha(x, y)};
    })});
    const std::vector<Color32> greys = {Color32::rgb(0, 0, 0), Color32::rgb(120, 118, 112), Color32::rgb(150, 146, 138),
                                        Color32::rgb(96, 94, 90)};
    c.stone = map.addTile({makePicture(64, 32, greys, [](int32_t x, int32_t y) {
        const bool joint = (y % 8 == 0) || ((x + (y / 8) * 8) % 16 == 0);
        return Texel{static_cast<uint8_t>(joint ? 3 : 1 + (x + y) % 2), diamondAlpha(x, y)};
    })});
    const std::vector<Color32> blues = {Color32::rgb(0, 0, 0), Color32::rgb(30, 70, 160), Color32::rgb(60, 110, 200),
                                        Color32::rgb(140, 180, 230)};
    std::vector<RefPtr<ImageZAR>> waves;
    for (int32_t phase = 0; phase < 2; ++phase) {
        waves.push_back(makePicture(64, 32, blues, [phase](int32_t x, int32_t y) {
            const int32_t w = (x + 2 * y + 6 * phase) % 12;
            return Texel{static_cast<uint8_t>(w == 0 ? 3 : (w < 6 ? 1 : 2)), diamondAlpha(x, y)};
        }));
    }
    c.water = map.addTile(waves, {Point{0, 1}, Point{0, 2}});
    c.crate =
        map.addTile({makePicture(32, 32, {Color32::rgb(0, 0, 0), Color32::rgb(255, 255, 255), Color32::rgb(0, 0, 255)},
                                 [](int32_t x, int32_t y) {
                                     const bool cross = x == y || x == 31 - y;
                                     return Texel{static_cast<uint8_t>(cross && x > 2 && x < 29 ? 2 : 1), 255};
                                 })});
    c.missing = map.addMissingTile();
    RefPtr<Sprite> soldier = makeSoldier("fixture/soldier.spr");
    c.soldier = map.addSprite(*soldier, files);
    return c;
}

// The fixed view: a 20 x 15 diamond grid of ground tiles (300 tiles) lit by
// the light field, 50 soldiers in five team colours (some faded, stippled,
// flashing or hit by light), four boxes, and on top three probe crates and
// a probe soldier in the top-left corner whose pixels the tests work out.
inline void makeScene(const FixtureContent& c, Scene& scene)
{
    // Record positions are relative to the view centre (400, 300).
    constexpr int32_t cx = ViewWidth / 2;
    constexpr int32_t cy = ViewHeight / 2;
    auto corners = [&](int32_t x, int32_t y, int32_t w, int32_t h) -> CornerLights* {
        scene.lights.push_back(
            CornerLights{lightAt(x, y), lightAt(x + w, y), lightAt(x + w, y + h), lightAt(x, y + h)});
        return &scene.lights.back();
    };
    for (int32_t j = 0; j < 15; ++j) {
        for (int32_t i = 0; i < 20; ++i) {
            TileRenderInfo t;
            t.tile = (i * 7 + j * 3) % 11 == 0 ? c.water : ((i + 2 * j) % 5 == 0 ? c.stone : c.grass);
            const int32_t sx = 352 + (i - j) * 32 - 64;
            const int32_t sy = (i + j) * 16 + 24;
            t.x = sx - cx;
            t.y = sy - cy;
            // A band of tiles lit evenly (one light for all four corners).
            if (j == 7) {
                const ColorVector l = lightAt(sx + 32, sy + 16);
                scene.lights.push_back(CornerLights{l, l, l, l});
                t.lights = &scene.lights.back();
            } else {
                t.lights = corners(sx, sy, 64, 32);
            }
            t.subdivide = (i + j) % 2 == 0;
            t.frame = static_cast<uint32_t>(i + j);
            t.hardEdges = i == 19;
            t.checker = i == 0 && j == 14;
            if (i == 10 && j == 3) {
                t.blendColour = ColorVector(1.0f, 0.9f, 0.2f);
                t.blendAmount = 0.4f;
            }
            scene.tiles.push_back(t);
        }
    }
    const ColorVector teams[5] = {ColorVector(1.0f, 0.15f, 0.1f), ColorVector(0.15f, 0.35f, 1.0f),
                                  ColorVector(0.2f, 0.9f, 0.2f), ColorVector(1.0f, 0.85f, 0.1f),
                                  ColorVector(0.8f, 0.2f, 0.9f)};
    for (int32_t n = 0; n < 50; ++n) {
        SpriteRenderInfo s;
        s.sprite = c.soldier;
        s.direction = static_cast<uint16_t>(n % 2);
        // Ten to a row, five rows, every other row shifted, a little jitter.
        const int32_t ax = 40 + (n % 10) * 74 + ((n / 10) % 2) * 30;
        const int32_t ay = 110 + (n / 10) * 95 + (n * 13) % 20;
        s.x = ax - cx;
        s.y = ay - cy;
        scene.tints.push_back(SpriteTints{});
        SpriteTints& tint = scene.tints.back();
        tint.layers[0] = SpriteTint{ColorVector(1.0f, 1.0f, 1.0f), 0.0f, 0.0f};
        tint.layers[3] = SpriteTint{teams[n % 5], 1.0f, n % 4 == 0 ? 0.5f : 0.0f};
        s.tints = &tint;
        const ColorVector l = lightAt(ax, ay - 20);
        scene.lights.push_back(CornerLights{l, l, l, l});
        s.lights = n % 6 == 5 ? nullptr : &scene.lights.back();
        s.opacity = n % 7 == 3 ? 0.5f : 1.0f;
        s.checker = n % 9 == 4;
        s.checkerPhase = n % 2 == 0;
        if (n % 11 == 6) {
            s.blendColour = ColorVector(1.0f, 1.0f, 1.0f);
            s.blendAmount = 0.3f;
        }
        scene.sprites.push_back(s);
    }
    scene.projection.setOrigin(Vector3(0.0f, 0.0f, 0.0f));
    scene.boxes.push_back(
        Scene::Box{IntegerBox{Integer3(-10, 0, -10), Integer3(10, 12, 10)}, ColorVector(1.0f, 1.0f, 0.0f), false});
    scene.boxes.push_back(
        Scene::Box{IntegerBox{Integer3(20, 0, -30), Integer3(34, 6, -16)}, ColorVector(0.2f, 0.8f, 1.0f), true});
    scene.boxes.push_back(
        Scene::Box{IntegerBox{Integer3(-40, 0, 10), Integer3(-30, 20, 18)}, ColorVector(1.0f, 0.4f, 0.2f), false});
    scene.boxes.push_back(
        Scene::Box{IntegerBox{Integer3(30, 0, 20), Integer3(40, 4, 40)}, ColorVector(0.9f, 0.9f, 0.9f), true});

    // Probe crates at screen (8, 8), (48, 8) and (88, 8); the probe soldier's
    // anchor at (140, 48), so its tabard's top-left pixel lands on (144, 58).
    TileRenderInfo even;
    even.tile = c.crate;
    even.x = 8 - cx;
    even.y = 8 - cy;
    scene.lights.push_back(CornerLights{ColorVector(0.5f, 0.5f, 0.5f), ColorVector(0.5f, 0.5f, 0.5f),
                                        ColorVector(0.5f, 0.5f, 0.5f), ColorVector(0.5f, 0.5f, 0.5f)});
    even.lights = &scene.lights.back();
    scene.tiles.push_back(even);
    TileRenderInfo uneven = even;
    uneven.x = 48 - cx;
    scene.lights.push_back(CornerLights{ColorVector(0.75f, 0.75f, 0.75f), ColorVector(0.25f, 0.25f, 0.25f),
                                        ColorVector(0.5f, 0.5f, 0.5f), ColorVector(1.0f, 1.0f, 1.0f)});
    uneven.lights = &scene.lights.back();
    scene.tiles.push_back(uneven);
    TileRenderInfo quarters = even;
    quarters.x = 88 - cx;
    quarters.subdivide = true;
    scene.lights.push_back(CornerLights{ColorVector(1.0f, 1.0f, 1.0f), ColorVector(0.0f, 0.0f, 0.0f),
                                        ColorVector(0.0f, 0.0f, 0.0f), ColorVector(0.0f, 0.0f, 0.0f)});
    quarters.lights = &scene.lights.back();
    scene.tiles.push_back(quarters);
    SpriteRenderInfo probe;
    probe.sprite = c.soldier;
    probe.x = 140 - cx;
    probe.y = 48 - cy;
    scene.tints.push_back(SpriteTints{});
    scene.tints.back().layers[3] = SpriteTint{ColorVector(1.0f, 0.0f, 0.0f), 1.0f, 0.0f};
    probe.tints = &scene.tints.back();
    scene.sprites.push_back(probe);
}

// Draws the scene through the render as the map does: background, then
// tiles, sprites and boxes between the frame calls, with the context current.
inline void drawScene(SoftwareRender& render, DrawContext& context, Scene& scene)
{
    context.rect(Rect{0, 0, ViewWidth, ViewHeight}, Color32::rgb(24, 28, 36), true);
    render.setContext(&context);
    render.beginFrame();
    for (TileRenderInfo& t : scene.tiles)
        render.drawTile(t);
    for (SpriteRenderInfo& s : scene.sprites)
        render.drawSprite(s);
    for (const Scene::Box& b : scene.boxes)
        render.drawBox3D(b.box, scene.projection, b.colour, b.filled);
    render.objectsDrawn();
    render.endFrame();
    render.setContext(nullptr);
}

// The benchmarks' frame: the background, then the first tiles and sprites of
// the scene between the frame calls (no boxes).
inline void drawTilesAndSprites(SoftwareRender& render, DrawContext& context, Scene& scene, size_t tiles,
                                size_t sprites)
{
    context.rect(Rect{0, 0, ViewWidth, ViewHeight}, Color32::rgb(24, 28, 36), true);
    render.setContext(&context);
    render.beginFrame();
    for (size_t i = 0; i < tiles; ++i)
        render.drawTile(scene.tiles[i]);
    for (size_t i = 0; i < sprites; ++i)
        render.drawSprite(scene.sprites[i]);
    render.endFrame();
    render.setContext(nullptr);
}

// A render over a memory display with the fixture map attached, the view
// centred, and the map's files reachable through the file manager.
class FixtureView {
public:
    FixtureView()
    {
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        defaultCornerLights =
            CornerLights{ColorVector::white, ColorVector::white, ColorVector::white, ColorVector::white};
        files_ = makeRef<MemoryFiles>();
        fileManager.addDevice(files_.get());
        content_ = makeContent(map_, *files_);
        makeScene(content_, scene_);
        display_ = makeRef<MemoryDisplay>();
        render_ = makeRef<SoftwareRender>(display_.get(), nullptr);
        render_->attachMap(&map_);
        render_->setViewportCentered(Rect{0, 0, ViewWidth, ViewHeight});
        Region whole;
        whole.addRect(Rect{0, 0, ViewWidth, ViewHeight});
        context_ = std::make_unique<DrawContext>(&display_->image(), whole, Point{0, 0});
    }
    ~FixtureView()
    {
        render_.reset();
        fileManager.removeDevice(files_.get());
    }
    FixtureView(const FixtureView&) = delete;
    FixtureView& operator=(const FixtureView&) = delete;

    // Draws the whole view into the back buffer.
    void draw() { drawScene(*render_, *context_, scene_); }

    Image32& frame() { return display_->image(); }
    SoftwareRender& render() { return *render_; }
    FixtureMap& map() { return map_; }
    const FixtureContent& content() const { return content_; }
    Scene& scene() { return scene_; }
    DrawContext& context() { return *context_; }

private:
    RefPtr<MemoryFiles> files_;
    FixtureMap map_;
    FixtureContent content_;
    Scene scene_;
    RefPtr<MemoryDisplay> display_;
    RefPtr<SoftwareRender> render_;
    std::unique_ptr<DrawContext> context_;
};

// FNV-1a over the red, green and blue bytes of every pixel, row by row (the
// back buffer's alpha byte carries no picture).
inline uint64_t frameChecksum(Image& image)
{
    uint64_t h = 1469598103934665603ull;
    Image::Access access(&image);
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const Color32 c = image.getPixel(Point{x, y});
            for (uint8_t byte : {c.r, c.g, c.b}) {
                h ^= byte;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

} // namespace halcyx::fixture
