// Steps the sprite preview box through an arbitrary sequence. The first
// bytes steer: the frame count of the animation, loop on or off, the
// rotation and the number of steps; the rest are 16-bit entries. Every step
// must end with the position inside the entries and show either no figure
// or a frame number the entries hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "halcyx/sprite/Sprite.h"
#include "sprite/WSpriteBox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halcyx;
    if (size < 4)
        return 0;
    const uint32_t frames = data[0] % 16;
    const bool loop = (data[1] & 1) != 0;
    const int32_t rotation = static_cast<int8_t>(data[2]) % 10;
    const int32_t steps = data[3];
    auto sprite = makeRef<Sprite>(WideString("fuzz.spr"));
    auto animation = makeRef<SpriteAnimation>();
    animation->resize(frames, 8);
    sprite->addAnimation(animation.get());
    const size_t count = (size - 4) / 2;
    for (size_t i = 0; i < count; ++i) {
        const auto entry = static_cast<int16_t>(data[4 + 2 * i] | data[5 + 2 * i] << 8);
        sprite->setSequenceFrame(static_cast<int32_t>(i), entry, 0, WideString("s"));
        sprite->setFrameValue(0, static_cast<int32_t>(i), static_cast<float>(entry % 7));
    }
    auto box = std::make_unique<kyv::WSpriteBox>(nullptr, Rect{0, 0, 100, 100}, false);
    box->setSprite(sprite.get());
    box->setSequence(0);
    box->loop = loop;
    box->rotation = rotation;
    const SpriteSequence& sequence = sprite->getSequence(0);
    box->setFrame(box->firstFramePosition(0));
    for (int32_t i = 0; i < steps; ++i) {
        box->advanceFrame();
        if (count == 0)
            continue;
        if (box->position() < 0 || static_cast<size_t>(box->position()) >= count)
            std::abort();
        if (box->frame() >= 0 && sequence.frames[static_cast<size_t>(box->position())] != box->frame())
            std::abort();
        box->recomputeGroundOffset();
    }
    return 0;
}
