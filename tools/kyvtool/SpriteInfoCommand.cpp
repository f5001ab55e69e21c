// kyvtool sprite-info: lists what a sprite file holds, read through the
// engine's sprite reader.
#include <cstdio>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/sprite/Sprite.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

using halcyx::Sprite;
using halcyx::SpriteAnimation;
using halcyx::SpriteCell;

// A name's position is the layer's index in cell.layers, so the order matters. If SpriteLayerCount
// grows, names must be added here, or the new entries are null pointers.
const char* const layerNames[halcyx::SpriteLayerCount] = {"base", "skin", "hair", "tcol"};

// The names of the layers that hold a picture in some cell, or "none".
std::string layersInUse(const SpriteAnimation& animation)
{
    // Names are joined by single spaces in layer order: pictures in layers 0 and 2 give "base
    // hair".
    std::string names;
    for (int32_t layer = 0; layer < halcyx::SpriteLayerCount; ++layer) {
        bool used = false;
        // One picture in any frame and rotation is enough; once used is true it stays true for the
        // layer.
        for (const halcyx::SpriteFrame& frame : animation.frames())
            for (const SpriteCell& cell : frame.cells)
                used = used || cell.layers[size_t(layer)].picture;
        if (used)
            names += std::string(names.empty() ? "" : " ") + layerNames[layer];
    }
    return names.empty() ? "none" : names;
}

void listAnimation(const Sprite& sprite, int32_t index)
{
    // The result is dereferenced unchecked, so the index must lie below getAnimationCount(), as it
    // does in spriteInfo's loop.
    const SpriteAnimation& animation = *sprite.getAnimation(index);
    std::printf("animation %d \"%s\": %u frames, %u rotations, layers %s\n", index, animation.name().c_str(),
                animation.frameCount(), animation.rotationCount(), layersInUse(animation).c_str());
    for (uint32_t f = 0; f < animation.frameCount(); ++f) {
        for (uint32_t r = 0; r < animation.rotationCount(); ++r) {
            // Both indices stay below this animation's own counts, which the unchecked dereference
            // relies on.
            const SpriteCell& cell = *animation.cell(f, r);
            std::printf("  frame %u rotation %u: extent %d %d %d %d", f, r, cell.extent.left, cell.extent.top,
                        cell.extent.right, cell.extent.bottom);
            for (int32_t layer = 0; layer < halcyx::SpriteLayerCount; ++layer) {
                const halcyx::SpriteCellLayer& part = cell.layers[size_t(layer)];
                // Layers without a picture are left out, so a line that ends after the extent is a
                // cell with no pictures at all. The size comes from the picture, the position from
                // the cell's layer.
                if (part.picture)
                    std::printf(", %s %dx%d at %d %d", layerNames[layer], part.picture->width(), part.picture->height(),
                                part.x, part.y);
            }
            std::printf("\n");
        }
    }
}

void listSequence(const Sprite& sprite, int32_t index)
{
    const halcyx::SpriteSequence& sequence = sprite.getSequence(static_cast<uint16_t>(index));
    std::printf("sequence %d \"%s\": animation %d, %zu frames:", index, sequence.name.c_str(),
                sprite.getSequenceAnimation(index), sequence.frames.size());
    bool values = false;
    for (size_t i = 0; i < sequence.frames.size(); ++i) {
        std::printf(" %d", sequence.frames[i]);
        // Looks for one value other than zero, which decides whether the second line is printed;
        // after the first hit the rest are not asked for.
        values = values || sprite.getFrameValue(index, static_cast<int32_t>(i)) != 0.0f;
    }
    std::printf("\n");
    if (values) {
        std::printf("  values:");
        // Zeros are printed too, so each value stands in the same position as its frame above: 0,
        // 0.5, 0 gives "values: 0 0.5 0", while three zeros give no line.
        for (size_t i = 0; i < sequence.frames.size(); ++i)
            std::printf(" %g", double(sprite.getFrameValue(index, static_cast<int32_t>(i))));
        std::printf("\n");
    }
}

} // namespace

int spriteInfo(const Arguments& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: kyvtool sprite-info <file.spr>\n");
        return 2;
    }
    const std::string& path = arguments[0];
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openRead);
    if (!file)
        return fail("cannot open " + path);
    halcyx::RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(nativePath(path));
    halcyx::BIStream in(file.get(), true);
    // Reading comes before any output, so a file that cannot be read leaves no partial listing.
    if (!sprite->readWithImages(in))
        return fail("not a readable sprite file: " + path);

    const auto& box = sprite->boundingBox();
    std::printf("sprite %s\n", path.c_str());
    std::printf("box %d %d %d, foot %d %d, material %d\n", box[0], box[1], box[2], sprite->footPosition().x,
                sprite->footPosition().y, sprite->material());
    std::printf("animations %d\n", sprite->getAnimationCount());
    // Animations are listed before sequences, because a sequence names its animation by number and
    // that number can then be looked up above.
    for (int32_t i = 0; i < sprite->getAnimationCount(); ++i)
        listAnimation(*sprite, i);
    std::printf("sequences %d\n", sprite->getSequenceCount());
    for (int32_t i = 0; i < sprite->getSequenceCount(); ++i)
        listSequence(*sprite, i);
    return 0;
}

} // namespace kyvtool
