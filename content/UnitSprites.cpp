#include "content/UnitSprites.h"
#include "content/SpriteArchive.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/GameCursorContent.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/sprite/Sprite.h"

using namespace halcyx;
namespace fs = std::filesystem;

namespace kyvcontent {

namespace {

constexpr int32_t unitRotations = 8;
constexpr int32_t unitFrameWidth = 48;
constexpr int32_t unitFrameHeight = 64;
// The pixel of a unit frame that stands on the map box's near corner.
constexpr int32_t unitFootX = 24;
constexpr int32_t unitFootY = 56;

// What a frame of an action shows.
struct Pose {
    float stride = 0.0f; // legs apart, -1 to 1
    float crouch = 0.0f; // 0 standing, 1 lying
    bool flash = false;  // a muzzle flash at the weapon's end
};

// One unit frame of a layer: the base layer holds the figure, the team
// layer the band across its chest. Rotation r faces r x 45 degrees from +z,
// seen from the isometric view (screen x = x - z, screen y = (x + z) / 2).
Canvas paintUnit(int32_t rotation, const Pose& pose, bool teamLayer)
{
    Canvas canvas(unitFrameWidth, unitFrameHeight);
    // The forward axis of each direction, exact, so every build paints the same pixels.
    constexpr float half = 0.70710678f;
    constexpr float sines[unitRotations] = {0.0f, half, 1.0f, half, 0.0f, -half, -1.0f, -half};
    const float fx = sines[rotation % unitRotations];
    const float fz = sines[(rotation + 2) % unitRotations];
    const float dx = (fx - fz) * 0.7f;
    const float dy = (fx + fz) * 0.35f;
    const float footX = static_cast<float>(unitFootX);
    const float footY = static_cast<float>(unitFootY) - 4.0f;
    const float height = 40.0f * (1.0f - 0.75f * pose.crouch);
    const float hip = footY - height * 0.45f;
    const float chest = footY - height * 0.7f;
    const float head = footY - height * 0.92f;
    if (teamLayer) {
        canvas.line(footX - 5.0f, chest, footX + 5.0f, chest + 2.0f, 3.0f, hex(0xffffff));
        return canvas;
    }
    const Rgba skin = hex(0xc89a78);
    const Rgba cloth = hex(0x4f5b3a);
    const Rgba dark = hex(0x2a2f22);
    // Shadow, legs, body, head, weapon.
    canvas.disc(footX, footY + 2.0f, 7.0f, hex(0x000000, 70));
    const float step = pose.stride * 4.0f;
    canvas.line(footX, hip, footX - 3.0f + step * dx, footY, 3.5f, dark);
    canvas.line(footX, hip, footX + 3.0f - step * dx, footY - step * dy, 3.5f, dark);
    canvas.line(footX, hip, footX, chest, 8.0f, cloth);
    canvas.disc(footX, head, 4.5f, skin);
    canvas.disc(footX + dx * 2.0f, head + dy * 2.0f, 1.2f, hex(0x201810));
    const float gunX = footX + dx * 14.0f;
    const float gunY = chest + 3.0f + dy * 14.0f;
    canvas.line(footX, chest + 3.0f, gunX, gunY, 2.5f, hex(0x303030));
    if (pose.flash)
        canvas.glow(gunX + dx * 3.0f, gunY + dy * 3.0f, 6.0f, hex(0xffd040));
    return canvas;
}

// The selection circle: a flat ring on the ground, white so the marker's tint colours it.
Canvas paintCircle()
{
    Canvas canvas(48, 26);
    for (int32_t y = 0; y < canvas.height(); ++y)
        for (int32_t x = 0; x < canvas.width(); ++x) {
            const float u = (static_cast<float>(x) + 0.5f - 24.0f) / 22.0f;
            const float v = (static_cast<float>(y) + 0.5f - 13.0f) / 11.0f;
            const float r = std::sqrt(u * u + v * v);
            const float coverage = std::clamp(1.0f - std::fabs(r - 0.88f) * 10.0f, 0.0f, 1.0f);
            canvas.blend(x, y, hex(0xffffff), coverage);
        }
    return canvas;
}

// An animation of frames x rotations (layers base, and tcol when asked), painted into a folder of its own.
struct AnimationPlan {
    const char* name;
    std::vector<Pose> poses;
    int32_t rotations;
    bool teamLayer;
};

// Paints an animation's frames and imports them; null on failure.
RefPtr<SpriteAnimation> importAnimation(const fs::path& scratch, const AnimationPlan& plan,
                                        const std::function<Canvas(int32_t, const Pose&, bool)>& paint)
{
    const fs::path folder = scratch / plan.name;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    for (int32_t r = 0; r < plan.rotations; ++r)
        for (size_t f = 0; f < plan.poses.size(); ++f)
            for (bool team : {false, true}) {
                if (team && !plan.teamLayer)
                    continue;
                char name[96];
                std::snprintf(name, sizeof name, "%s_%s_%d_%04zu.png", plan.name, team ? "tcol" : "base", r, f);
                if (!paint(r, plan.poses[f], team).writePng(folder / name))
                    return nullptr;
            }
    return importScratchAnimation(scratch, plan.name);
}

bool writeSprite(const fs::path& path, Sprite& sprite)
{
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    BOStream out(file.get(), true);
    return sprite.write(out) && !out.failed();
}

} // namespace

int generateUnitSprites(const GeneratorContext& context)
{
    const fs::path stage = context.output / spriteArchiveStage / "sprites";
    const fs::path scratch = context.output / "scratch/unit-frames";

    // The selection circle.
    const AnimationPlan ring{"circle", {Pose{}}, 1, false};
    RefPtr<SpriteAnimation> circle =
        importAnimation(scratch, ring, [](int32_t, const Pose&, bool) { return paintCircle(); });
    if (!circle)
        return fail("cannot import the selection circle");
    RefPtr<Sprite> circleSprite = makeRef<Sprite>(WideString("sprites/misc/circle.spr"));
    circleSprite->setBoundingBox({8, 1, 8});
    circleSprite->setFootPosition(Point{24, 13});
    circleSprite->addAnimation(circle.get());
    addCodedSequence(*circleSprite, "default", 0, {0});
    if (!writeSprite(stage / "misc/circle.spr", *circleSprite))
        return fail("cannot write sprites/misc/circle.spr");

    // The unit: a stance and three actions in eight directions.
    const std::vector<AnimationPlan> plans = {
        {"stand", {Pose{}, Pose{0.0f, 0.03f, false}}, unitRotations, true},
        {"walk", {Pose{-1.0f}, Pose{-0.3f}, Pose{1.0f}, Pose{0.3f}}, unitRotations, true},
        {"attack", {Pose{}, Pose{0.0f, 0.0f, true}, Pose{0.0f, 0.05f, false}}, unitRotations, true},
        {"die", {Pose{0.0f, 0.3f}, Pose{0.0f, 0.7f}, Pose{0.0f, 1.0f}}, unitRotations, true},
    };
    RefPtr<Sprite> unit = makeRef<Sprite>(WideString("sprites/units/soldier.spr"));
    unit->setBoundingBox({6, 14, 6});
    unit->setFootPosition(Point{unitFootX, unitFootY});
    for (const AnimationPlan& plan : plans) {
        RefPtr<SpriteAnimation> animation = importAnimation(scratch, plan, paintUnit);
        if (!animation)
            return fail(std::string("cannot import the unit animation ") + plan.name);
        unit->addAnimation(animation.get());
    }
    // Between them the sequences hold every control code: delay -3, pause -2,
    // loop -4, jump -5, the sound cues -44, -41 and -40, attacks -43 and -42,
    // the hook -45 and the overlay -6.
    addCodedSequence(*unit, "default", 0, {-3, 400, 0, 1, -2, 800, -4});
    addCodedSequence(*unit, "walk", 1, {-3, 110, 0, 1, -44, 2, 3, -41, -4});
    addCodedSequence(*unit, "attack", 2, {-3, 90, 0, -43, 0, 6, 2, 1, -40, -42, 2, -45});
    addCodedSequence(*unit, "die", 3, {-3, 150, -6, 0, 1, 2, -2, 2000, -5, 5});
    if (!writeSprite(stage / "units/soldier.spr", *unit))
        return fail("cannot write sprites/units/soldier.spr");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return 0;
}

} // namespace kyvcontent
