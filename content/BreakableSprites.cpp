/*
 * Paints each breakable object from a small table of looks and stages it as a sprite with two
 * sequences, intact and breaking. The intact and wreck pictures are drawn first, and the burst
 * frames are glows laid over copies of them. All of them go through the importer as one animation,
 * so the sequences refer to pictures by their index in that list. Frame order and the numbers in
 * the sequences must change together.
 */
#include "content/BreakableSprites.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "content/SpriteArchive.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/sprite/Sprite.h"

using namespace halcyx;
namespace fs = std::filesystem;

namespace kyvcontent {

namespace breakablepictures {

constexpr int32_t width = 40;
constexpr int32_t height = 48;
// Frames of the burst between the intact object and its wreck.
constexpr int32_t burstFrames = 4;

// What an object looks like: a body of a colour and a shape.
struct Look {
    // Names the sprite file and also the scratch folder of the frames, so it must be unique in the
    // table.
    const char* name;
    enum Shape { Drum, Tank, Cabinet } shape;
    uint32_t body;
    uint32_t trim;
};

const Look looks[] = {
    {"barrel", Look::Drum, 0x8a3a22, 0x5a2416},
    {"fueltank", Look::Tank, 0xc8c0a0, 0x7a1e1e},
    {"generator", Look::Cabinet, 0x5a6a3a, 0xd0b030},
    {"terminal", Look::Cabinet, 0x4a5060, 0x40c0e0},
};

std::string spritePath(const Look& look)
{
    return std::string("sprites/breakables/") + look.name + ".spr";
}

// The object standing, its foot at the bottom middle.
Canvas intact(const Look& look)
{
    // Shapes are painted back to front, so later calls cover earlier ones.
    Canvas canvas(width, height);
    const Rgba body = hex(look.body);
    const Rgba trim = hex(look.trim);
    switch (look.shape) {
    case Look::Drum:
        canvas.fill(10, 12, 30, 46, body);
        canvas.fill(10, 20, 30, 22, trim);
        canvas.fill(10, 34, 30, 36, trim);
        canvas.disc(20.0f, 12.0f, 10.0f, mix(body, hex(0xffffff), 0.2f));
        break;
    case Look::Tank:
        canvas.fill(6, 14, 34, 44, body);
        canvas.disc(20.0f, 14.0f, 14.0f, body);
        // The band comes after the dome, whose disc reaches down to y = 14 + 14 = 28 and would
        // otherwise cover the band's upper rows.
        canvas.fill(6, 26, 34, 30, trim);
        canvas.fill(8, 44, 12, 47, hex(0x303030));
        canvas.fill(28, 44, 32, 47, hex(0x303030));
        break;
    case Look::Cabinet:
        canvas.bevel(6, 6, 34, 46, mix(body, hex(0xffffff), 0.3f), mix(body, hex(0x000000), 0.4f));
        // Inset by one pixel on each side, so the bevel drawn before it stays visible as a rim.
        canvas.fill(7, 7, 33, 45, body);
        canvas.fill(11, 12, 29, 22, hex(0x101418));
        canvas.fill(13, 14, 27, 20, trim);
        canvas.fill(11, 28, 29, 30, trim);
        break;
    }
    return canvas;
}

// What is left: a low heap of the body's colour, scorched.
Canvas wreck(const Look& look)
{
    Canvas canvas(width, height);
    const Rgba burnt = mix(hex(look.body), hex(0x181410), 0.6f);
    // The heap starts at y = 38, well below the tops of the intact shapes, and keeps to the same
    // ground line.
    canvas.fill(6, 38, 34, 47, burnt);
    canvas.disc(14.0f, 40.0f, 6.0f, burnt);
    canvas.disc(26.0f, 41.0f, 5.0f, mix(hex(look.trim), hex(0x181410), 0.6f));
    canvas.disc(20.0f, 44.0f, 9.0f, hex(0x101010, 120.0f));
    return canvas;
}

// The break: fire grows over the object, then dies down over the wreck.
std::vector<Canvas> burst(const Look& look)
{
    std::vector<Canvas> frames;
    const Canvas start = intact(look);
    const Canvas end = wreck(look);
    for (int32_t f = 0; f < burstFrames; ++f) {
        // A copy, so the glows of one frame do not build up in the next. Frames 0 and 1 show the
        // object, 2 and 3 the wreck; the swap falls right after the fire's peak, which hides it.
        Canvas canvas = f < burstFrames / 2 ? start : end;
        const float t = static_cast<float>(f + 1) / static_cast<float>(burstFrames);
        // With four frames t is 0.25, 0.5, 0.75 and 1, so grow runs 0.5, 1, 0.875, 0.5 and the
        // outer glow's radius 14, 20, 18.5, 14. An even frame count keeps the peak at exactly 1.
        const float grow = f < burstFrames / 2 ? t * 2.0f : 2.0f - t * 1.5f;
        canvas.glow(20.0f, 30.0f, 8.0f + 12.0f * grow, hex(0xff6010));
        canvas.glow(20.0f, 30.0f, 4.0f + 6.0f * grow, hex(0xfff0a0));
        frames.push_back(canvas);
    }
    return frames;
}

bool writeBreakableSprite(const fs::path& stage, const fs::path& scratch, const Look& look)
{
    const std::string path = spritePath(look);
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({4, 8, 4});
    // The point (20, 46) is the horizontal middle the shapes are drawn around, near their lower
    // edge; moving the drawings means moving it too.
    sprite->setFootPosition(Point{width / 2, height - 2});
    // Frame 0 the intact object, then the burst, the last frame the wreck.
    std::vector<Canvas> frames = {intact(look)};
    for (Canvas& frame : burst(look))
        frames.push_back(frame);
    frames.push_back(wreck(look));
    // Each look has its own scratch folder, so the frames of one object do not mix with another's.
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch / look.name, "object", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    std::vector<int16_t> death = {-3, 90};
    // The indices run from 1 to 5: the four burst frames, then the wreck at burstFrames + 1. Frame
    // 0, the intact object, is left to the default sequence.
    for (int16_t f = 1; f <= burstFrames + 1; ++f)
        death.push_back(f);
    addCodedSequence(*sprite, "Death", 0, death);
    RefPtr<File> file = createFile(stage / path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    // Both the sprite's own result and the stream's error state must be good before the file
    // counts as written.
    return sprite->write(out) && !out.failed();
}

} // namespace breakablepictures

std::vector<std::string> breakableSpriteFiles()
{
    std::vector<std::string> files;
    // Uses the same table and path function as the writer, so the list matches what is staged.
    for (const breakablepictures::Look& look : breakablepictures::looks)
        files.push_back(breakablepictures::spritePath(look));
    return files;
}

int generateBreakableSprites(const GeneratorContext& context)
{
    using namespace breakablepictures;
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/breakable-frames";
    for (const Look& look : looks)
        if (!writeBreakableSprite(stage, scratch, look))
            return fail("cannot make the breakable sprite " + spritePath(look));
    std::error_code ignored;
    // The frames are needed just for the import. By now every sprite is staged, so a failed
    // clean-up does not fail the generator.
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
