/*
 * Draws sprites from code: a picture is a list of strokes in relative units, painted on a canvas
 * of any size, imported as an animation and written into the sprite archive's staging folder. For
 * items, itemLooks() gathers the distinct looks, pictureOf() maps each to strokes and
 * writeItemSprite() paints them at three sizes. Hits and blasts are computed frame by frame
 * through effectFrames(), while projectiles are a single picture with a movement step.
 * generateItemSprites() drives all of this and stops at the first failure; the importer's working
 * files share one scratch folder, removed after success.
 */
#include "content/ItemSprites.h"
#include "content/SpriteArchive.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "content/ItemContent.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/sprite/Sprite.h"

using namespace halcyx;
namespace fs = std::filesystem;

namespace kyvcontent {

namespace itempictures {

// One stroke of an item picture in picture units: x and y from 0 to 1 across the picture, widths and radii in
// parts of its height.
struct Stroke {
    // Selects how the numbers below are read: a Line runs from (x0, y0) to (x1, y1) with the given
    // width, while a Disc or Glow is centred on (x0, y0), takes width as its radius and leaves x1
    // and y1 at 0.
    enum Kind { Line, Disc, Glow } kind;
    float x0, y0, x1, y1, width;
    uint32_t colour;
};

using Picture = std::vector<Stroke>;

Stroke line(float x0, float y0, float x1, float y1, float width, uint32_t colour)
{
    return Stroke{Stroke::Line, x0, y0, x1, y1, width, colour};
}

Stroke disc(float x, float y, float radius, uint32_t colour)
{
    return Stroke{Stroke::Disc, x, y, 0, 0, radius, colour};
}

Stroke glow(float x, float y, float radius, uint32_t colour)
{
    return Stroke{Stroke::Glow, x, y, 0, 0, radius, colour};
}

constexpr uint32_t gunMetal = 0x3a3d42;
constexpr uint32_t darkMetal = 0x24262a;
constexpr uint32_t wood = 0x7a4a26;
constexpr uint32_t steel = 0xb8bcc4;

// A long gun: stock, body, barrel and a magazine, in the given body colour.
Picture longGun(uint32_t body, float barrelEnd, bool magazine)
{
    // Strokes are painted in list order, so callers that push more onto the returned picture draw
    // over the gun. barrelEnd is the x where the barrel stops, as a part of the picture's width.
    Picture p = {line(0.05f, 0.55f, 0.3f, 0.45f, 0.22f, wood), line(0.28f, 0.45f, 0.62f, 0.45f, 0.2f, body),
                 line(0.6f, 0.42f, barrelEnd, 0.42f, 0.08f, darkMetal), line(0.4f, 0.52f, 0.36f, 0.75f, 0.1f, body)};
    if (magazine)
        p.push_back(line(0.5f, 0.52f, 0.52f, 0.82f, 0.12f, darkMetal));
    return p;
}

// The picture of an item kind; an unknown kind gives a plain crate.
Picture pictureOf(const std::string& look)
{
    // Looks are compared exactly, including case ("Fruit", but "pie"). The string is also the
    // sprite's file name, so a look renamed in the item table has to be renamed here too, or it
    // silently becomes the crate.
    if (look == "pistol")
        return {line(0.2f, 0.35f, 0.8f, 0.35f, 0.2f, gunMetal), line(0.32f, 0.42f, 0.24f, 0.85f, 0.2f, darkMetal),
                line(0.78f, 0.3f, 0.86f, 0.3f, 0.08f, darkMetal)};
    if (look == "smg")
        return {line(0.15f, 0.38f, 0.7f, 0.38f, 0.24f, gunMetal), line(0.68f, 0.36f, 0.88f, 0.36f, 0.08f, darkMetal),
                line(0.3f, 0.48f, 0.26f, 0.85f, 0.16f, darkMetal), line(0.5f, 0.48f, 0.52f, 0.9f, 0.12f, darkMetal)};
    if (look == "shotgun") {
        Picture p = longGun(gunMetal, 0.97f, false);
        p.push_back(line(0.64f, 0.52f, 0.82f, 0.52f, 0.12f, wood));
        return p;
    }
    if (look == "rifle")
        return longGun(0x4b5330, 0.96f, true);
    if (look == "scopedRifle") {
        Picture p = longGun(0x3d4a5a, 0.97f, false);
        p.push_back(line(0.36f, 0.26f, 0.6f, 0.26f, 0.12f, darkMetal));
        p.push_back(disc(0.6f, 0.26f, 0.07f, 0x6fa0d0));
        return p;
    }
    if (look == "minigun")
        return {line(0.08f, 0.5f, 0.45f, 0.5f, 0.4f, 0x505348), line(0.45f, 0.38f, 0.95f, 0.38f, 0.07f, darkMetal),
                line(0.45f, 0.5f, 0.95f, 0.5f, 0.07f, darkMetal), line(0.45f, 0.62f, 0.95f, 0.62f, 0.07f, darkMetal),
                line(0.2f, 0.7f, 0.3f, 0.92f, 0.12f, darkMetal)};
    if (look == "launcher")
        return {line(0.05f, 0.45f, 0.95f, 0.45f, 0.32f, 0x56603a), line(0.4f, 0.6f, 0.36f, 0.88f, 0.14f, darkMetal),
                disc(0.95f, 0.45f, 0.16f, darkMetal)};
    if (look == "laserRifle") {
        Picture p = longGun(0xc8ccd4, 0.9f, false);
        p.push_back(glow(0.92f, 0.42f, 0.12f, 0xff4040));
        p.push_back(line(0.45f, 0.5f, 0.5f, 0.72f, 0.14f, 0x5080ff));
        return p;
    }
    if (look == "flamer")
        return {line(0.08f, 0.5f, 0.5f, 0.5f, 0.42f, 0x9a3a22), line(0.45f, 0.42f, 0.92f, 0.42f, 0.1f, darkMetal),
                line(0.3f, 0.6f, 0.3f, 0.88f, 0.14f, darkMetal), glow(0.94f, 0.42f, 0.1f, 0x4080ff)};
    if (look == "knife")
        return {line(0.1f, 0.5f, 0.38f, 0.5f, 0.2f, 0x2a1e14), line(0.38f, 0.35f, 0.38f, 0.65f, 0.08f, steel),
                line(0.4f, 0.5f, 0.92f, 0.45f, 0.16f, steel)};
    if (look == "grenade")
        return {disc(0.5f, 0.58f, 0.3f, 0x4f5a36), line(0.46f, 0.28f, 0.62f, 0.28f, 0.1f, darkMetal),
                line(0.6f, 0.28f, 0.7f, 0.55f, 0.06f, steel), disc(0.4f, 0.2f, 0.07f, steel)};
    if (look == "knuckles")
        return {disc(0.28f, 0.45f, 0.12f, 0xb08d3c), disc(0.43f, 0.45f, 0.12f, 0xb08d3c),
                disc(0.58f, 0.45f, 0.12f, 0xb08d3c), disc(0.73f, 0.45f, 0.12f, 0xb08d3c),
                line(0.22f, 0.62f, 0.78f, 0.62f, 0.14f, 0x8a6d2a)};
    if (look == "medkit" || look == "doctorsBag")
        return {line(0.2f, 0.55f, 0.8f, 0.55f, 0.5f, look == "medkit" ? 0xd8d8d0 : 0x4a2e1e),
                line(0.5f, 0.38f, 0.5f, 0.72f, 0.1f, 0xc02020), line(0.38f, 0.55f, 0.62f, 0.55f, 0.1f, 0xc02020)};
    // These looks share one shape and differ in the colour of the body; the last colour of the
    // chain belongs to "chem", the one look left after the two tests.
    if (look == "stimpack" || look == "antidote" || look == "chem")
        return {line(0.2f, 0.5f, 0.7f, 0.5f, 0.16f, look == "stimpack" ? 0xd0e0f0 : look == "antidote" ? 0x60c060 : 0xc07030),
                line(0.7f, 0.5f, 0.9f, 0.5f, 0.03f, steel), line(0.12f, 0.4f, 0.12f, 0.6f, 0.06f, darkMetal)};
    if (look == "Fruit" || look == "pie")
        return {disc(0.5f, 0.55f, 0.3f, look == "Fruit" ? 0x8fb03a : 0xc89a50),
                line(0.5f, 0.25f, 0.55f, 0.12f, 0.05f, 0x4a3a20)};
    // The two colour choices are independent: "vorezoz" has its own body colour but keeps the
    // 0xffc040 light of the plain "mine", while the timer and trigger mines share the plain body
    // and differ only in their light.
    if (look == "mine" || look == "timerMine" || look == "triggerMine" || look == "vorezoz")
        return {disc(0.5f, 0.6f, 0.32f, look == "vorezoz" ? 0x6a3a5a : 0x4f5a36), disc(0.5f, 0.5f, 0.1f, darkMetal),
                glow(0.5f, 0.5f, 0.06f, look == "timerMine" ? 0xff4030 : look == "triggerMine" ? 0x30ff60 : 0xffc040)};
    if (look == "trapTrigger" || look == "beacon")
        return {line(0.5f, 0.35f, 0.5f, 0.85f, 0.3f, darkMetal), line(0.55f, 0.35f, 0.65f, 0.1f, 0.03f, steel),
                glow(0.5f, 0.5f, 0.07f, look == "beacon" ? 0x40a0ff : 0xff3030)};
    if (look == "toolKit" || look == "sparePart")
        return {line(0.2f, 0.6f, 0.8f, 0.6f, 0.36f, look == "toolKit" ? 0xa02820 : gunMetal),
                line(0.4f, 0.38f, 0.6f, 0.38f, 0.06f, darkMetal)};
    if (look == "scripKYV")
        return {line(0.2f, 0.55f, 0.8f, 0.55f, 0.36f, 0x3a7a48), line(0.24f, 0.55f, 0.76f, 0.55f, 0.2f, 0x60b070),
                disc(0.5f, 0.55f, 0.08f, 0x1e3a24)};
    if (look == "pullTabs")
        return {disc(0.38f, 0.55f, 0.16f, steel), disc(0.38f, 0.55f, 0.08f, 0x202020),
                disc(0.62f, 0.5f, 0.16f, steel), disc(0.62f, 0.5f, 0.08f, 0x202020)};
    if (look == "spikeTrap")
        return {line(0.2f, 0.7f, 0.8f, 0.7f, 0.1f, darkMetal), line(0.3f, 0.7f, 0.35f, 0.35f, 0.04f, steel),
                line(0.5f, 0.7f, 0.5f, 0.3f, 0.04f, steel), line(0.7f, 0.7f, 0.65f, 0.35f, 0.04f, steel)};
    if (look == "book" || look == "magazine")
        return {line(0.25f, 0.5f, 0.75f, 0.5f, 0.6f, look == "book" ? 0x7a2a22 : 0xd0b040),
                line(0.3f, 0.5f, 0.7f, 0.5f, 0.04f, 0xe8e0c8)};
    if (look == "tapecard")
        return {line(0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0x2a2a30), disc(0.5f, 0.5f, 0.14f, 0x8090a0)};
    if (look == "geiger")
        return {line(0.3f, 0.55f, 0.7f, 0.55f, 0.5f, 0xc2a436), disc(0.5f, 0.5f, 0.12f, 0xe8e8d8),
                line(0.7f, 0.45f, 0.9f, 0.3f, 0.05f, darkMetal)};
    // The type is spelled out because a bare braced list cannot be an operand of the conditional
    // operator.
    if (look == "key" || look == "keycard")
        return look == "key"
            ? Picture{disc(0.3f, 0.5f, 0.14f, 0xb08d3c), line(0.4f, 0.5f, 0.85f, 0.5f, 0.08f, 0xb08d3c),
                      line(0.75f, 0.5f, 0.75f, 0.65f, 0.06f, 0xb08d3c)}
            : Picture{line(0.25f, 0.5f, 0.75f, 0.5f, 0.45f, 0x3060a0), line(0.3f, 0.4f, 0.7f, 0.4f, 0.05f, 0xd0d0d0)};
    if (look == "lockpick" || look == "electronicLockpick")
        return {line(0.15f, 0.5f, 0.85f, 0.45f, 0.05f, steel), line(0.15f, 0.6f, 0.7f, 0.6f, 0.05f, steel),
                glow(0.2f, 0.55f, 0.08f, look == "lockpick" ? 0x806040 : 0x40ff80)};
    if (look == "idol")
        return {disc(0.5f, 0.35f, 0.14f, 0xc8a030), line(0.5f, 0.45f, 0.5f, 0.85f, 0.22f, 0xc8a030)};
    if (look == "flag")
        return {line(0.3f, 0.1f, 0.3f, 0.95f, 0.05f, darkMetal), line(0.32f, 0.25f, 0.8f, 0.25f, 0.3f, 0xc03030)};
    // Finding the prefix at position 0 is a starts-with test, and 7 is the length of "armour_":
    // "armour_metal" leaves the type "metal".
    if (look.rfind("armour_", 0) == 0) {
        // A vest: its colour by the armour type.
        const std::string type = look.substr(7);
        // Stays in force for a type not listed below, so an unknown armour still gets a vest and
        // not the crate.
        uint32_t colour = 0x6b4a2e;
        if (type == "metal" || type == "hulker")
            colour = 0x8a8f96;
        else if (type == "environmental")
            colour = 0xc2a436;
        else if (type == "power")
            colour = 0x505a66;
        else if (type == "tholvane")
            colour = 0x2f3b4a;
        else if (type == "yakhorn")
            colour = 0x9a7b52;
        return {line(0.5f, 0.2f, 0.5f, 0.85f, 0.55f, colour), line(0.3f, 0.25f, 0.7f, 0.25f, 0.18f, colour),
                line(0.42f, 0.3f, 0.58f, 0.3f, 0.1f, darkMetal), line(0.38f, 0.55f, 0.62f, 0.55f, 0.04f, darkMetal)};
    }
    if (look.rfind("ammo_", 0) == 0) {
        // The prefix "ammo_" is 5 characters long. The words compared below are lower case without
        // blanks, as in "75mmtankshell"; one that matches none of them gets the box of rounds at
        // the end of this block.
        const std::string word = look.substr(5);
        if (word == "rocket")
            return {line(0.15f, 0.5f, 0.8f, 0.5f, 0.22f, 0x5a6a3a), disc(0.82f, 0.5f, 0.11f, 0xa03020),
                    line(0.12f, 0.32f, 0.22f, 0.5f, 0.06f, darkMetal),
                    line(0.12f, 0.68f, 0.22f, 0.5f, 0.06f, darkMetal)};
        if (word == "75mmtankshell" || word == "40mmgrenade")
            return {line(0.2f, 0.5f, 0.7f, 0.5f, 0.4f, 0xb08d3c), disc(0.72f, 0.5f, 0.2f, 0x5a6a3a)};
        if (word == "flamerfuel" || word == "hclacid")
            return {line(0.5f, 0.25f, 0.5f, 0.85f, 0.5f, word == "flamerfuel" ? 0xb03020 : 0x60a030),
                    line(0.45f, 0.15f, 0.55f, 0.15f, 0.1f, darkMetal)};
        if (word == "densechargepack" || word == "lightchargepack")
            return {line(0.3f, 0.5f, 0.7f, 0.5f, 0.45f, 0x404850),
                    glow(0.5f, 0.5f, 0.16f, word == "densechargepack" ? 0xffa030 : 0x40a0ff)};
        if (word == "12gauge")
            return {line(0.2f, 0.4f, 0.7f, 0.4f, 0.18f, 0xb02820), line(0.2f, 0.65f, 0.7f, 0.65f, 0.18f, 0xb02820),
                    line(0.7f, 0.4f, 0.8f, 0.4f, 0.18f, 0xb08d3c), line(0.7f, 0.65f, 0.8f, 0.65f, 0.18f, 0xb08d3c)};
        // A box of rounds: a carton with three cartridges on top.
        return {line(0.2f, 0.62f, 0.8f, 0.62f, 0.4f, 0x6a5a3a), line(0.35f, 0.18f, 0.35f, 0.42f, 0.08f, 0xb08d3c),
                line(0.5f, 0.18f, 0.5f, 0.42f, 0.08f, 0xb08d3c), line(0.65f, 0.18f, 0.65f, 0.42f, 0.08f, 0xb08d3c)};
    }
    return {line(0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0x7a6a4a)};
}

// Scales a picture to pixels. Positions stretch with width and height separately, but thicknesses
// and radii follow the height alone, so discs stay round on a canvas that is wider than high.
Canvas paint(const Picture& picture, int32_t width, int32_t height)
{
    Canvas canvas(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    for (const Stroke& s : picture) {
        switch (s.kind) {
        case Stroke::Line:
            // At least one pixel is kept so that thin strokes survive on the small map picture: a
            // needle of width 0.03 is 1.8 pixels at a height of 60, but only 0.6 at a height of 20
            // and is raised to 1.
            canvas.line(s.x0 * w, s.y0 * h, s.x1 * w, s.y1 * h, std::max(1.0f, s.width * h), hex(s.colour));
            break;
        case Stroke::Disc:
            canvas.disc(s.x0 * w, s.y0 * h, std::max(1.0f, s.width * h), hex(s.colour));
            break;
        case Stroke::Glow:
            canvas.glow(s.x0 * w, s.y0 * h, std::max(1.0f, s.width * h), hex(s.colour));
            break;
        }
    }
    return canvas;
}

// Writes the sprite to path below the stage folder. Both checks count: the sprite has to report
// success and the stream must not have failed while its bytes went out.
bool store(const fs::path& stage, const std::string& path, Sprite& sprite)
{
    RefPtr<File> file = createFile(stage / path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    return sprite.write(out) && !out.failed();
}

// Every item picture kind the item table names.
std::vector<std::string> itemLooks()
{
    std::vector<std::string> looks;
    // Weapons and templates may name the same look; keeping the first one means each sprite is
    // made and listed once, in a stable order.
    const auto add = [&looks](const std::string& look) {
        if (std::find(looks.begin(), looks.end(), look) == looks.end())
            looks.push_back(look);
    };
    for (const ItemWeapon& weapon : itemWeapons())
        add(weapon.look);
    for (const auto& [path, description] : itemTemplates()) {
        // The text has to match to the blank, with one on each side of the equals sign. A template
        // without such a line is skipped: it adds no look of its own.
        const size_t at = description.find("Sprite = sprites/items/");
        if (at == std::string::npos)
            continue;
        // 23 is the length of the text searched for above, so the look begins right behind it:
        // "Sprite = sprites/items/key.spr" gives "key". Changing the search text means changing
        // this number.
        const size_t start = at + 23;
        const size_t end = description.find(".spr", start);
        add(description.substr(start, end - start));
    }
    return looks;
}

// An item sprite: the map picture, then the big and the small inventory icon.
bool writeItemSprite(const fs::path& stage, const fs::path& scratch, const std::string& look)
{
    // The same strokes serve all three sizes, which is why the pictures are held in relative units
    // and painted anew for each size, not scaled down from one bitmap.
    const Picture picture = pictureOf(look);
    const struct {
        const char* name;
        int32_t width, height;
    } sizes[] = {{"map", 32, 20}, {"guibig", 128, 60}, {"guismall", 60, 32}};
    const std::string path = itemSpritePath(look);
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({4, 1, 4});
    // Measured in pixels of the 32 by 20 map picture: the horizontal middle, and 14 rows down from
    // the top. It has to move if the size of "map" changes.
    sprite->setFootPosition(Point{16, 14});
    for (const auto& size : sizes) {
        RefPtr<SpriteAnimation> animation =
            importCanvasFrames(scratch / look, size.name, {paint(picture, size.width, size.height)});
        if (!animation)
            return false;
        sprite->addAnimation(animation.get());
    }
    // The number after the name is the animation's index in the order the loop above added them: 0
    // for the map picture, 1 for the big icon, 2 for the small one. Reordering sizes without these
    // lines would swap the pictures.
    addCodedSequence(*sprite, "default", 0, {0});
    addCodedSequence(*sprite, "guibig", 1, {0});
    addCodedSequence(*sprite, "guismall", 2, {0});
    return store(stage, path, *sprite);
}

// Square frames of the size painted one by one: each painter call gets the canvas, its middle and the share of
// the effect's time that has passed by the frame's end (0 to 1].
template <class Painter> std::vector<Canvas> effectFrames(int32_t size, int32_t frames, Painter paint)
{
    // Time is counted at the end of a frame, so the first frame already shows something and the
    // last is exactly 1: three frames get 1/3, 2/3 and 1. c is half the size, both the centre and
    // the largest radius that fits.
    std::vector<Canvas> list;
    const float c = static_cast<float>(size) / 2.0f;
    for (int32_t f = 0; f < frames; ++f) {
        Canvas canvas(size, size);
        paint(canvas, c, static_cast<float>(f + 1) / static_cast<float>(frames));
        list.push_back(canvas);
    }
    return list;
}

// A hit's spark of light, growing then fading over the frames.
std::vector<Canvas> flash(int32_t size, int32_t frames, uint32_t core, uint32_t rim)
{
    return effectFrames(size, frames, [&](Canvas& canvas, float c, float t) {
        // On a canvas of 12 pixels c is 6, so the rim grows from about 3.1 pixels in the first of
        // three frames to 5.7 in the last and stays within the edge. The core is painted over it
        // and shrinks to 0.3 of the rim's radius, which makes the spark look as if it cools.
        const float radius = c * (0.3f + 0.65f * t);
        canvas.glow(c, c, radius, hex(rim));
        canvas.glow(c, c, radius * (1.0f - 0.7f * t), hex(core));
    });
}

// A blast: a fireball that swells to its full size in the first frames, holds, and gives way to smoke as it
// fades, drawn solid enough to read at a glance over any floor.
std::vector<Canvas> blastFrames(int32_t size, int32_t frames, uint32_t core, uint32_t rim)
{
    return effectFrames(size, frames, [&](Canvas& canvas, float c, float t) {
        // Full size, 0.95 of c, is reached at t = 0.4. For a 200 pixel blast of ten frames the
        // radius goes from 57.5 in the first frame to 95 in the fourth and then holds.
        const float radius = c * (0.45f + 0.5f * std::min(t / 0.4f, 1.0f));
        // The fire keeps its full strength up to t = 0.6 and then falls in a straight line: 0.75
        // at t = 0.7 and 0 at t = 1, so the last frame shows smoke alone.
        const float fade = t <= 0.6f ? 1.0f : (1.0f - t) / 0.4f;
        // Smoke is painted before the fire so that it lies beneath and emerges as the fire fades.
        // It begins in the fourth of ten frames, peaks at 170 at t = 0.6 and thins to 170 * 0.4 =
        // 68 in the last frame, so it never fades out completely.
        if (t > 0.3f)
            canvas.disc(c, c, radius, hex(0x3a3430, 170.0f * std::min((t - 0.3f) / 0.3f, 1.0f) * (0.4f + 0.6f * fade)));
        canvas.glow(c, c, radius, withAlpha(hex(rim), 255.0f * fade));
        canvas.disc(c, c, radius * 0.8f, hex(rim, 235.0f * fade));
        canvas.glow(c, c, radius * 0.8f, withAlpha(hex(core), 255.0f * fade));
        canvas.disc(c, c, radius * (0.5f - 0.3f * t), hex(core, 255.0f * fade));
    });
}

// An impact sprite: a hit ("default") and a miss on the floor ("floor"); a blast also sends the explosion
// sound cue at its first frame. A blast plays ten frames at 90 ms, the best part of a second, a hit three at 50.
bool writeImpactSprite(const fs::path& stage, const fs::path& scratch, const std::string& path, int32_t size,
                       uint32_t core, uint32_t rim, bool blast)
{
    const int32_t frames = blast ? 10 : 3;
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({2, 2, 2});
    // The middle of the square, where effectFrames() centres the effect, so the flash appears
    // around the point of the hit and not above or beside it.
    sprite->setFootPosition(Point{size / 2, size / 2});
    const std::string name = fs::path(path).stem().string();
    RefPtr<SpriteAnimation> animation = importCanvasFrames(
        scratch / name, "burst", blast ? blastFrames(size, frames, core, rim) : flash(size, frames, core, rim));
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    // Negative entries are commands and the others frame numbers: -3 takes the next entry as the
    // delay in milliseconds. A hit becomes -3, 50, 0, 1, 2.
    std::vector<int16_t> entries = {-3, static_cast<int16_t>(blast ? 90 : 50)};
    // The sound cue has to stand before frame 0 to be sent as the blast begins; the full list is
    // then -3, 90, -44 and the frames 0 to 9.
    if (blast)
        entries.push_back(-44);
    for (int16_t f = 0; f < frames; ++f)
        entries.push_back(f);
    // Both sequences play the same animation with the same entries, so a hit and a miss look
    // alike; two names exist so that either can be asked for.
    addCodedSequence(*sprite, "default", 0, entries);
    addCodedSequence(*sprite, "floor", 0, entries);
    return store(stage, path, *sprite);
}

// A projectile in flight: one looping picture that moves step world units a frame.
bool writeProjectileSprite(const fs::path& stage, const fs::path& scratch, const std::string& path,
                           const Picture& picture, int32_t width, int32_t height, float step)
{
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({1, 1, 1});
    sprite->setFootPosition(Point{width / 2, height / 2});
    const std::string name = fs::path(path).stem().string();
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch / name, "flight", {paint(picture, width, height)});
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    // One frame shown for 100 ms, then -4 to loop, so the picture lasts as long as the flight
    // does.
    addCodedSequence(*sprite, "default", 0, {-3, 100, 0, -4});
    // Index 2 is the place of frame 0 in the list above, behind -3 and its delay, and not a frame
    // number. An entry inserted before it would shift this index. With 100 ms a frame, a step of
    // 1.5 comes to 15 world units a second.
    sprite->setFrameValue(sprite->findSequence(WideString("default")), 2, step);
    return store(stage, path, *sprite);
}

} // namespace itempictures

std::vector<std::string> itemSpriteFiles()
{
    std::vector<std::string> files;
    for (const std::string& look : itempictures::itemLooks())
        files.push_back(itemSpritePath(look));
    // These names repeat by hand what generateItemSprites() writes, whereas the item sprites come
    // from the shared itemLooks(). An effect added or renamed there has to be changed here as
    // well.
    for (const char* path :
         {"sprites/impactfx/bulletHit.spr", "sprites/impactfx/laserHit.spr", "sprites/impactfx/explosionSmall.spr",
          "sprites/impactfx/explosionLarge.spr", "sprites/impactfx/rocket.spr", "sprites/impactfx/grenade.spr"})
        files.emplace_back(path);
    return files;
}

int generateItemSprites(const GeneratorContext& context)
{
    using namespace itempictures;
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/item-frames";
    for (const std::string& look : itemLooks())
        if (!writeItemSprite(stage, scratch, look))
            return fail("cannot make the item sprite " + itemSpritePath(look));
    // Size is the side of the square canvas in pixels. blast chooses both the painter and the
    // timing in writeImpactSprite(), as well as whether the sound cue is sent.
    const struct {
        const char* path;
        int32_t size;
        uint32_t core, rim;
        bool blast;
    } impacts[] = {
        {"sprites/impactfx/bulletHit.spr", 12, 0xfff0c0, 0xffa040, false},
        {"sprites/impactfx/laserHit.spr", 16, 0xffe0e0, 0xff3030, false},
        // A grenade's burst covers more than half the ground its blast reaches (4 units round); a rocket's
        // is larger still.
        {"sprites/impactfx/explosionSmall.spr", 200, 0xfff0a0, 0xff6010, true},
        {"sprites/impactfx/explosionLarge.spr", 240, 0xfff0a0, 0xff5010, true},
    };
    for (const auto& impact : impacts)
        if (!writeImpactSprite(stage, scratch, impact.path, impact.size, impact.core, impact.rim, impact.blast))
            return fail(std::string("cannot make the impact sprite ") + impact.path);
    // The rocket points to the right, its nose at x = 0.82 and its exhaust glow at 0.08. The
    // grenade is attempted only once the rocket has been written, and one message covers both.
    if (!writeProjectileSprite(stage, scratch, "sprites/impactfx/rocket.spr",
                               {line(0.1f, 0.5f, 0.8f, 0.5f, 0.3f, 0x5a6a3a), disc(0.82f, 0.5f, 0.15f, 0xa03020),
                                glow(0.08f, 0.5f, 0.3f, 0xffa030)},
                               24, 10, 1.5f) ||
        !writeProjectileSprite(stage, scratch, "sprites/impactfx/grenade.spr", {disc(0.5f, 0.5f, 0.4f, 0x4f5a36)}, 8, 8,
                               1.0f))
        return fail("cannot make the projectile sprites");
    // Reached only when every sprite was made, so after a failure the frames stay on disk. An
    // error while deleting is dropped on purpose: leftover scratch files do not spoil the staged
    // sprites.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
