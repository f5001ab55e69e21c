#include "content/EffectSprites.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "content/SpriteArchive.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Point.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"

using namespace halcyx;
namespace fs = std::filesystem;

namespace kyvcontent {

namespace effectpictures {

constexpr const char* sprayFolder = "sprites/impactfx/";

// Adds a sequence: the frame delay (0: none, so that positions are frames), then the frames, each with its
// step size (0: it stays where it is).
void addEffectSequence(Sprite& sprite, const char* name, int16_t delay, const std::vector<int16_t>& frames, float step)
{
    const WideString sequenceName(name);
    std::vector<int16_t> entries;
    if (delay > 0)
        entries = {-3, delay};
    const size_t first = entries.size();
    entries.insert(entries.end(), frames.begin(), frames.end());
    for (size_t i = 0; i < entries.size(); ++i)
        sprite.setSequenceFrame(static_cast<int32_t>(i), entries[i], 0, sequenceName);
    const int32_t index = sprite.findSequence(sequenceName);
    if (delay > 0)
        sprite.setFrameValue(index, 0, static_cast<float>(delay));
    for (size_t i = first; i < entries.size(); ++i)
        sprite.setFrameValue(index, static_cast<int32_t>(i), step);
}

bool storeEffectSprite(const fs::path& stage, const std::string& path, Sprite& sprite)
{
    RefPtr<File> file = createFile(stage / path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    return sprite.write(out) && !out.failed();
}

// Drops flying out from the centre: count drops of the radius, spreading over the frames.
std::vector<Canvas> spray(int32_t size, int32_t frames, int32_t drops, float radius, uint32_t colour)
{
    std::vector<Canvas> list;
    const float c = static_cast<float>(size) / 2.0f;
    for (int32_t f = 0; f < frames; ++f) {
        Canvas canvas(size, size);
        const float t = static_cast<float>(f + 1) / static_cast<float>(frames);
        for (int32_t d = 0; d < drops; ++d) {
            // Fixed directions: a fan upwards and to both sides, as blood leaves a wound.
            const float dx = static_cast<float>((d * 37) % 21 - 10) / 10.0f;
            const float dy = -static_cast<float>((d * 53) % 13) / 12.0f;
            const float x = c + dx * c * 0.8f * t;
            const float y = c + dy * c * 0.7f * t + c * 0.5f * t * t;
            canvas.disc(x, y, radius * (1.0f - 0.4f * t), hex(colour, 255.0f * (1.0f - 0.5f * t)));
        }
        list.push_back(canvas);
    }
    return list;
}

// A wound spray (blood, painted white) or sparks: two variants, a hit shows one of them.
bool writeSpraySprite(const fs::path& stage, const fs::path& scratch, const std::string& name, int32_t size,
                      int32_t drops, float radius, uint32_t colour)
{
    const std::string path = std::string(sprayFolder) + name + ".spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({2, 2, 2});
    sprite->setFootPosition(Point{size / 2, size / 2});
    constexpr int32_t frames = 4;
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, name, spray(size, frames, drops, radius, colour));
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addEffectSequence(*sprite, "default", 60, {0, 1, 2, 3}, 0.0f);
    addEffectSequence(*sprite, "Spray2", 50, {0, 1, 1, 2, 3}, 0.0f);
    return storeEffectSprite(stage, path, *sprite);
}

// The stains of a trail: frames of growing size (the trail picks its size by frame), fading away at the end.
bool writeTrailSprite(const fs::path& stage, const fs::path& scratch)
{
    const std::string path = std::string(sprayFolder) + "BloodTrails.spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({2, 1, 2});
    sprite->setFootPosition(Point{12, 8});
    std::vector<Canvas> stains;
    for (int32_t f = 0; f < 6; ++f) {
        Canvas canvas(24, 16);
        const float grow = 1.0f + static_cast<float>(f) * 0.6f;
        canvas.disc(12.0f, 8.0f, grow, hex(0xf0f0f0, 220));
        canvas.disc(12.0f + grow, 8.5f, grow * 0.6f, hex(0xf0f0f0, 200));
        stains.push_back(canvas);
    }
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "BloodTrails", stains);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    // No delay code: the trail waits on its own clock, and its frame position is the stain's size.
    addEffectSequence(*sprite, "Trail1", 0, {0, 1, 2, 3, 4, 5, 5, 5}, 0.0f);
    addEffectSequence(*sprite, "Trail2", 0, {1, 2, 3, 4, 5, 4, 4, 3}, 0.0f);
    // The sequence a new entity of the sprite starts with, before the trail picks its own: the first trail's.
    addEffectSequence(*sprite, "default", 0, {0, 1, 2, 3, 4, 5, 5, 5}, 0.0f);
    return storeEffectSprite(stage, path, *sprite);
}

// The flight of a Gauss slug: nothing to see, a step of 2 units per frame.
bool writeInvisibleFlight(const fs::path& stage, const fs::path& scratch)
{
    const std::string path = std::string(sprayFolder) + "Projectile Invisi.spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({1, 1, 1});
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "invisible", {Canvas(2, 2)});
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    std::vector<int16_t> frames(40, 0);
    addEffectSequence(*sprite, "default", 30, frames, 2.0f);
    return storeEffectSprite(stage, path, *sprite);
}

// A flamer's tongue of flame: a blob of burning jelly that swells, then burns down, six frames flown once,
// 1.5 units a frame, so that a flame ends alone a few steps on.
bool writeFlameSprite(const fs::path& stage, const fs::path& scratch)
{
    constexpr int32_t size = 24;
    constexpr int32_t frames = 6;
    const std::string path = std::string(sprayFolder) + "flame.spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({1, 1, 1});
    sprite->setFootPosition(Point{size / 2, size / 2});
    std::vector<Canvas> tongues;
    const float c = static_cast<float>(size) / 2.0f;
    for (int32_t f = 0; f < frames; ++f) {
        Canvas canvas(size, size);
        const float t = static_cast<float>(f + 1) / static_cast<float>(frames);
        const float swell = t < 0.5f ? 0.5f + t : 1.5f - t;
        const float radius = c * 0.9f * swell;
        canvas.glow(c, c + 1.0f, radius, hex(0xff5010, 255.0f * (1.0f - 0.45f * t)));
        canvas.glow(c, c - radius * 0.3f, radius * 0.7f, hex(0xffa020, 230.0f * (1.0f - 0.5f * t)));
        canvas.glow(c, c, radius * 0.4f, hex(0xfff0a0, 220.0f * (1.0f - 0.6f * t)));
        tongues.push_back(canvas);
    }
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "flame", tongues);
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addEffectSequence(*sprite, "default", 60, {0, 1, 2, 3, 4, 5}, 1.5f);
    return storeEffectSprite(stage, path, *sprite);
}

// The marker of a light source: a bulb with its rays, one frame. A light is never drawn in the game (its map
// object is invisible); the editor shows it where it stands.
bool writeLightMarker(const fs::path& stage, const fs::path& scratch)
{
    const std::string path = "sprites/misc/light.spr";
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString::fromUtf8(path.c_str()));
    sprite->setBoundingBox({1, 1, 1});
    sprite->setFootPosition(Point{8, 15});
    Canvas canvas(16, 16);
    for (int32_t ray = 0; ray < 8; ++ray) {
        const float dx = ray == 0 || ray == 4 ? 0.0f : (ray < 4 ? 1.0f : -1.0f);
        const float dy = ray == 2 || ray == 6 ? 0.0f : (ray < 2 || ray > 6 ? -1.0f : 1.0f);
        canvas.line(8.0f + dx * 5.0f, 7.0f + dy * 5.0f, 8.0f + dx * 7.0f, 7.0f + dy * 7.0f, 1.0f, hex(0xffe070));
    }
    canvas.glow(8.0f, 7.0f, 5.0f, hex(0xfff0a0, 230.0f));
    canvas.disc(8.0f, 7.0f, 2.5f, hex(0xffffff));
    RefPtr<SpriteAnimation> animation = importCanvasFrames(scratch, "light", {canvas});
    if (!animation)
        return false;
    sprite->addAnimation(animation.get());
    addEffectSequence(*sprite, "default", 0, {0}, 0.0f);
    return storeEffectSprite(stage, path, *sprite);
}

} // namespace effectpictures

int generateEffectSprites(const GeneratorContext& context)
{
    using namespace effectpictures;
    const fs::path stage = context.output / spriteArchiveStage;
    const fs::path scratch = context.output / "scratch/effect-frames";
    const struct {
        const char* name;
        int32_t size, drops;
        float radius;
        uint32_t colour;
    } sprays[] = {
        {"bloodspurting", 12, 4, 1.2f, 0xf0f0f0},
        {"bloodspraying", 18, 8, 1.5f, 0xf0f0f0},
        {"bloodgushing", 26, 14, 2.0f, 0xf0f0f0},
        {"robotsparks", 18, 10, 0.8f, 0xfff080},
    };
    for (const auto& s : sprays)
        if (!writeSpraySprite(stage, scratch, s.name, s.size, s.drops, s.radius, s.colour))
            return fail(std::string("cannot make the effect sprite ") + s.name);
    if (!writeTrailSprite(stage, scratch))
        return fail("cannot make the blood trail sprite");
    if (!writeInvisibleFlight(stage, scratch))
        return fail("cannot make the invisible flight sprite");
    if (!writeFlameSprite(stage, scratch))
        return fail("cannot make the flame sprite");
    if (!writeLightMarker(stage, scratch))
        return fail("cannot make the light marker sprite");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
