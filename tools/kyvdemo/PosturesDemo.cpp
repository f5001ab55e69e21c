// kyvdemo postures: a generated character sprite in every posture and facing,
// drawn by the software render into a memory back buffer.
#include "PosturesDemo.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "game/core/CharacterSprite.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

using namespace halcyx;

namespace {

// The rows: the sequence each posture rests in, and whether its last frame (the one it stays on) is shown.
struct PostureRow {
    const char* sequence;
    bool lastFrame;
};
// Array order is the order from top to bottom in the picture. Four rows of 120 pixels make 480 and
// eight facings of 96 make 768, so the grid fits the 800 x 600 frame; another row would still fit
// at 600, a sixth would not.
const PostureRow postureRows[] = {{"Stand", false}, {"Crouch", false}, {"Prone", false}, {"Death", true}};
constexpr int32_t facings = 8;
constexpr int32_t cellWidth = 96;
constexpr int32_t cellHeight = 120;

// The frame a sequence shows first (or last): its first (last) entry that is not a control code or an operand.
int32_t shownFrame(const Sprite& sprite, int32_t sequence, bool last)
{
    // The count covers raw entries, control codes and operands included, not just pictures. The
    // result stays -1 when the sequence is empty or holds codes alone, and the caller treats that
    // as a missing sequence.
    const int32_t count = sprite.getFrameCount(sequence);
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t entry = sprite.getFrame(sequence, i);
        // Operands can be zero or positive and would pass for frames, so they are stepped over
        // together with their code. With the entries -3, 5, 0, 1 the 5 is skipped: the first frame
        // is 0 and the last is 1.
        if (entry < 0) {
            // Codes with an operand: delay, pause and jump take one, the attack with offset three.
            if (entry == -3 || entry == -2 || entry == -5)
                ++i;
            else if (entry == -43)
                i += 3;
            continue;
        }
        // When the last frame is wanted the loop runs on and later frames overwrite this one.
        found = entry;
        if (!last)
            break;
    }
    return found;
}

} // namespace

int runPosturesDemo(int argc, char** argv)
{
    std::string race;
    std::string armour;
    std::string gender = "Male";
    // The three options of this demo are taken out first and the remaining arguments go to the
    // shared parser. The pointers still refer to argv's own strings, so nothing here needs
    // freeing.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        // An option given as the final argument has no value to take; it falls through to the rest
        // and is left to the shared parser.
        if ((a == "--race" || a == "--armour" || a == "--gender") && i + 1 < argc) {
            (a == "--race" ? race : a == "--armour" ? armour : gender) = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    demo::DemoOptions options;
    options.pngPath = "postures.png";
    if (!demo::parseOptions("postures", static_cast<int>(rest.size()), rest.data(), options))
        return 2;
    // The armour may stay empty; it is passed on to the sprite naming as it is.
    if (options.dataFolder.empty() || race.empty()) {
        std::fprintf(stderr, "kyvdemo postures: --race <race> and --data <data-folder> are needed\n");
        return 2;
    }
    const WideString path = kyv::characterSpriteName(
        WideString::fromUtf8(gender.c_str()), WideString::fromUtf8(race.c_str()), WideString::fromUtf8(armour.c_str()));
    if (path.isEmpty()) {
        std::fprintf(stderr, "kyvdemo postures: the race %s has no character sprite\n", race.c_str());
        return 1;
    }

    fileManager.setCreated(true);
    fileManager.create();
    imageFormatManager.setCreated(true);
    imageFormatManager.create();
    fileManager.setSearchPath(
        WideString::fromUtf8((std::filesystem::path(options.dataFolder) / "core").string().c_str()));
    defaultCornerLights = CornerLights{ColorVector::white, ColorVector::white, ColorVector::white, ColorVector::white};

    MapManager map;
    const uint16_t spriteIndex = map.getSpriteIndex(path);
    Sprite* sprite = map.sprite(spriteIndex);
    // Index 0 counts as a failed load, so it is tested as well as the pointer.
    if (spriteIndex == 0 || sprite == nullptr) {
        std::fprintf(stderr, "kyvdemo postures: cannot read %s in %s\n", path.toUtf8().c_str(),
                     options.dataFolder.c_str());
        return 1;
    }

    RefPtr<fixture::MemoryDisplay> display = makeRef<fixture::MemoryDisplay>();
    RefPtr<SoftwareRender> render = makeRef<SoftwareRender>(display.get(), nullptr);
    map.setRender(render.get());
    render->attachMap(&map);
    render->setViewportCentered(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight});
    Region whole;
    whole.addRect(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight});
    DrawContext context(&display->image(), whole, Point{0, 0});
    // The whole frame is filled before any cell, because the cells leave a margin around the grid
    // and gaps between them.
    context.rect(Rect{0, 0, fixture::ViewWidth, fixture::ViewHeight}, Color32::rgb(70, 78, 64), true);
    render->setContext(&context);

    // Sprite positions are measured from the middle of the viewport, so the grid starts at -384,
    // -240. The row count is cast before the minus sign: negating the unsigned size would wrap
    // round to a huge number.
    const int32_t left = -facings * cellWidth / 2;
    const int32_t top = -static_cast<int32_t>(std::size(postureRows)) * cellHeight / 2;
    std::printf("%s: rows", path.toUtf8().c_str());
    for (size_t row = 0; row < std::size(postureRows); ++row) {
        const PostureRow& posture = postureRows[row];
        const int32_t sequence = sprite->findSequence(WideString(posture.sequence));
        // A missing sequence and one without a frame both end up as -1, so one check below handles
        // the two.
        const int32_t frame = sequence < 0 ? -1 : shownFrame(*sprite, sequence, posture.lastFrame);
        if (frame < 0) {
            std::fprintf(stderr, "kyvdemo postures: %s has no sequence %s\n", path.toUtf8().c_str(), posture.sequence);
            // The render is declared after the map and so goes out of scope first; the map is
            // detached from it before that happens.
            map.setRender(nullptr);
            return 1;
        }
        std::printf(" %s", posture.sequence);
        for (int32_t facing = 0; facing < facings; ++facing) {
            // Light cells for the grid, so each figure stands on a square of its own.
            const int32_t x0 = fixture::ViewWidth / 2 + left + facing * cellWidth;
            // Rectangles count from the frame's corner, unlike sprites, so half the view is added:
            // the first cell starts at pixel 16, 60.
            const int32_t y0 = fixture::ViewHeight / 2 + top + static_cast<int32_t>(row) * cellHeight;
            // The inset of 2 on each side leaves 4 pixels between neighbours, and the parity of
            // row plus facing alternates the two shades like a chessboard.
            context.rect(Rect{x0 + 2, y0 + 2, x0 + cellWidth - 2, y0 + cellHeight - 2},
                         (facing + static_cast<int32_t>(row)) % 2 == 0 ? Color32::rgb(92, 100, 84)
                                                                       : Color32::rgb(84, 92, 76),
                         true);
            SpriteRenderInfo info;
            info.sprite = spriteIndex;
            // The sprite is addressed by animation and frame, not by sequence, so the sequence's
            // animation is looked up to go with the frame found above.
            info.animation = static_cast<uint16_t>(sprite->getSequenceAnimation(sequence));
            info.direction = static_cast<uint16_t>(facing);
            info.frame = static_cast<uint16_t>(frame);
            // Centre-based again: half a cell across and 80 of its 120 pixels down. The first
            // figure lands at -336, -160 and the last in that row at 336, -160.
            info.x = left + facing * cellWidth + cellWidth / 2;
            info.y = top + static_cast<int32_t>(row) * cellHeight + cellHeight * 2 / 3;
            render->drawSprite(info);
        }
    }
    std::printf("; columns the eight facings\n");
    // The context is a local object, so the render lets go of it once the drawing is done.
    render->setContext(nullptr);
    map.setRender(nullptr);
    if (!demo::writeImagePng(display->image(), options.pngPath)) {
        std::fprintf(stderr, "kyvdemo postures: cannot write %s\n", options.pngPath.c_str());
        return 1;
    }
    std::printf("wrote %s\n", options.pngPath.c_str());
    return 0;
}
