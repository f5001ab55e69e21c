/*
 * Paints the door, switch, locker and alarm as small canvases and turns each set of frames into a
 * sprite file in the stage folder. writeDoor and writeBox follow the same path: steps paints the
 * frames, importCanvasFrames makes an animation of them, coded sequences name the ways to play it,
 * and storeFixture writes the result. The sequences refer to frames by their index, so the
 * painting order and the numbers in the sequences must change together. The first failure ends the
 * run.
 */
#include "content/FixtureSprites.h"

#include <cstdio>
#include <functional>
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

namespace fixturepictures {

// Codes share one int16_t list with the frame numbers. Frames count from 0, so a negative entry
// cannot be mistaken for one; this code takes the entry after it as its value.
constexpr int16_t frameDelay = -3;
constexpr int16_t soundCue = -44;

// The frames of a movement of count steps, each painted by step (0 shut .. count-1 open).
std::vector<Canvas> steps(int32_t count, int32_t width, int32_t height, const std::function<void(Canvas&, float)>& draw)
{
    std::vector<Canvas> frames;
    for (int32_t f = 0; f < count; ++f) {
        Canvas canvas(width, height);
        // Spreads the steps evenly from 0 to 1: four steps give 0, 1/3, 2/3 and 1, three give 0,
        // 0.5 and 1. The count must be at least 2, since a single step would divide 0 by 0.
        draw(canvas, static_cast<float>(f) / static_cast<float>(count - 1));
        frames.push_back(canvas);
    }
    return frames;
}

// The movement entries: the delay, the cue, then the frames in the order given.
std::vector<int16_t> movement(int16_t delay, const std::vector<int16_t>& frames)
{
    // movement(80, {3, 2, 1, 0}) gives {-3, 80, -44, 3, 2, 1, 0}; the cue stands before the first
    // frame so that it goes out as the movement starts.
    std::vector<int16_t> entries = {frameDelay, delay, soundCue};
    entries.insert(entries.end(), frames.begin(), frames.end());
    return entries;
}

bool storeFixture(const fs::path& stage, const std::string& path, Sprite& sprite)
{
    RefPtr<File> file = createFile(stage / path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    // The stream is asked for its failure only after the write, so an error it met on the way
    // counts too.
    return sprite.write(out) && !out.failed();
}

// A door: a frame and a leaf that swings open over four frames, then a wreck (frame 4).
bool writeDoor(const fs::path& stage, const fs::path& scratch)
{
    std::vector<Canvas> frames = steps(4, 32, 48, [](Canvas& c, float open) {
        c.frame(2, 2, 29, 47, hex(0x4a4038));
        // The leaf narrows from 26 pixels when shut to 5.2 when open, so its right edge moves from
        // x 30 to x 9. The handle is placed from the same width and travels with it.
        const float leaf = 26.0f * (1.0f - 0.8f * open);
        c.fill(4, 4, 4 + static_cast<int32_t>(leaf), 46, hex(0x6a5a48));
        c.line(4.0f + leaf - 4.0f, 26.0f, 4.0f + leaf - 2.0f, 26.0f, 2.0f, hex(0xc8b060));
    });
    Canvas wreck(32, 48);
    wreck.frame(2, 2, 29, 47, hex(0x4a4038));
    wreck.line(6.0f, 44.0f, 20.0f, 30.0f, 3.0f, hex(0x3a3028));
    wreck.line(14.0f, 46.0f, 26.0f, 40.0f, 3.0f, hex(0x3a3028));
    // The four steps take the indices 0 to 3, so the wreck must be added after them to become
    // frame 4, which "Death" shows.
    frames.push_back(wreck);
    const std::string path = "sprites/fixtures/door.spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({4, 8, 2});
    sprite->setFootPosition(Point{16, 46});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "door", frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    addCodedSequence(*sprite, "Closed", 0, {0});
    // Both swings use the same frames; "OpeningIn" and "OpeningOut" differ in name alone.
    for (const char* side : {"In", "Out"}) {
        addCodedSequence(*sprite, (std::string("Opening") + side).c_str(), 0, movement(80, {0, 1, 2, 3}));
        addCodedSequence(*sprite, (std::string("Opened") + side).c_str(), 0, {3});
        addCodedSequence(*sprite, (std::string("Closing") + side).c_str(), 0, movement(80, {3, 2, 1, 0}));
    }
    addCodedSequence(*sprite, "Death", 0, {soundCue, 4});
    return storeFixture(stage, path, *sprite);
}

// A box of three frames (shut, half, open) with the four states; cue: the movements send the sound cue.
bool writeBox(const fs::path& stage, const fs::path& scratch, const std::string& name, int32_t width, int32_t height,
              const std::function<void(Canvas&, float)>& draw, bool cue)
{
    const std::vector<Canvas> frames = steps(3, width, height, draw);
    const std::string path = "sprites/fixtures/" + name + ".spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({4, 4, 4});
    // The foot point is centred, two pixels above the lower edge: {16, 30} for the 32 by 32
    // switch, {16, 28} for the 32 by 30 locker.
    sprite->setFootPosition(Point{width / 2, height - 2});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, name, frames);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addCodedSequence(*sprite, "default", 0, {0});
    addCodedSequence(*sprite, "Closed", 0, {0});
    addCodedSequence(*sprite, "Opened", 0, {2});
    if (cue) {
        addCodedSequence(*sprite, "Opening", 0, movement(100, {0, 1, 2}));
        addCodedSequence(*sprite, "Closing", 0, movement(100, {2, 1, 0}));
    } else {
        // The same entries as movement would give, less the sound cue.
        addCodedSequence(*sprite, "Opening", 0, {frameDelay, 100, 0, 1, 2});
        addCodedSequence(*sprite, "Closing", 0, {frameDelay, 100, 2, 1, 0});
    }
    return storeFixture(stage, path, *sprite);
}

} // namespace fixturepictures

std::vector<std::string> fixtureSpriteFiles()
{
    // Kept by hand: these paths must match the ones writeDoor and writeBox build, so a new fixture
    // needs an entry here as well as a call below.
    return {"sprites/fixtures/door.spr", "sprites/fixtures/switch.spr", "sprites/fixtures/locker.spr",
            "sprites/fixtures/alarm.spr"};
}

int generateFixtureSprites(const GeneratorContext& context)
{
    using namespace fixturepictures;
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/fixture-frames";
    if (!writeDoor(stage, scratch))
        return fail("cannot make the door sprite");
    const auto lever = [](Canvas& c, float on) {
        c.fill(8, 4, 24, 28, hex(0x50565e));
        // The lever's tip swings from x 10 to x 22. The lamp turns green only above 0.5, so the
        // middle frame, at exactly 0.5, is still red.
        c.line(16.0f, 18.0f, 10.0f + 12.0f * on, 8.0f, 3.0f, hex(0xb0b4ba));
        c.disc(16.0f, 18.0f, 3.0f, on > 0.5f ? hex(0x40c040) : hex(0xc04040));
    };
    const auto locker = [](Canvas& c, float open) {
        c.fill(2, 8, 30, 26, hex(0x4f5a36));
        // The lid is fixed at its left end; the right end rises from y 8 through 3 to -2.
        c.line(2.0f, 8.0f, 30.0f, 8.0f - 10.0f * open, 3.0f, hex(0x5f6a46));
    };
    // Ignores the step, so the alarm's three frames look the same, yet it still has the sequences
    // of a box.
    const auto alarm = [](Canvas& c, float) {
        c.fill(8, 6, 24, 22, hex(0x8a2020));
        c.glow(16.0f, 12.0f, 5.0f, hex(0xff6040));
    };
    if (!writeBox(stage, scratch, "switch", 32, 32, lever, false) ||
        !writeBox(stage, scratch, "locker", 32, 30, locker, true) ||
        !writeBox(stage, scratch, "alarm", 32, 28, alarm, false))
        return fail("cannot make the fixture sprites");
    // The error code keeps remove_all from throwing, and a scratch folder that stays behind does
    // not fail the run. The early returns above leave it in place.
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
