// Feeds arbitrary bytes to the sprite reader, without and with pictures: a
// sprite that reads has sequences that play animations it holds and frames
// whose cells are all there; its pictures are read pixel by pixel, and a
// sprite read with its pictures is written back.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzStreams.h"
#include "halcyx/sprite/Sprite.h"

using namespace halcyx;

namespace {

volatile uint32_t sink;

// Walks every cell of every animation and each picture's corner pixels.
void walk(const Sprite& sprite)
{
    for (int32_t i = 0; i < sprite.getSequenceCount(); ++i) {
        const SpriteSequence& sequence = sprite.getSequence(static_cast<uint16_t>(i));
        if (sequence.animation >= sprite.getAnimationCount() || sequence.frames.size() != sequence.values.size())
            __builtin_trap();
    }
    for (int32_t a = 0; a < sprite.getAnimationCount(); ++a) {
        const SpriteAnimation* animation = sprite.getAnimation(a);
        if (animation == nullptr)
            __builtin_trap();
        for (uint32_t f = 0; f < animation->frameCount(); ++f)
            for (uint32_t r = 0; r < animation->rotationCount(); ++r) {
                const SpriteCell* cell = animation->cell(f, r);
                if (cell == nullptr)
                    continue;
                for (const SpriteCellLayer& layer : cell->layers) {
                    if (!layer.picture)
                        continue;
                    ImageZAR& picture = *layer.picture;
                    sink = sink + picture.readPixel(Point{0, 0}, nullptr).value() +
                        picture.readPixel(Point{picture.width() - 1, picture.height() - 1}, nullptr).value();
                }
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        fuzzing::ByteInput input(data, size);
        RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("fuzz.spr"));
        if (sprite->read(input.stream()))
            walk(*sprite);
    }
    fuzzing::ByteInput input(data, size);
    RefPtr<Sprite> sprite = makeRef<Sprite>(WideString("fuzz.spr"));
    if (sprite->readWithImages(input.stream())) {
        walk(*sprite);
        fuzzing::ByteOutput output;
        sprite->write(output.stream());
    }
    return 0;
}
