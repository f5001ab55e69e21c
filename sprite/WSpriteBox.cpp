/*
 * Shows one sprite frame and plays a sequence entry by entry. The setters choose the sprite,
 * sequence and position, advanceFrame moves on from there, and draw paints whatever frame_ and
 * position_ then say. A sequence mixes frame numbers (0 and up) with negative codes, and
 * resolveKeyFrames turns a position into the frame it leads to. A negative frame_ means that no
 * figure is drawn. setSequence leaves position_ and frame_ alone, so a caller follows it with
 * setFrame. The public fields do not ask for a repaint, so whoever changes them calls invalidate.
 */
#include "sprite/WSpriteBox.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/image/Palette.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/render/IsoProjection.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

// Box coordinates of the figure's origin relative to the foot position.
constexpr int32_t originX = 50;
constexpr int32_t originY = 100;

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Both ends are clamped before the cast,
// because casting a float that does not fit the integer type is undefined.
uint8_t channel(float v)
{
    const float scaled = v * 255.0f + 0.5f;
    // The negated test also catches NaN, for which scaled > 0 is false, and turns it into 0.
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 255.0f)
        return 255;
    return static_cast<uint8_t>(scaled);
}

Color32 colourOf(const ColorVector& c, uint8_t alpha = 255)
{
    return Color32::rgb(channel(c.r), channel(c.g), channel(c.b), alpha);
}

// Signed, so that positions, which can be negative, compare with it without being converted to a
// huge unsigned number.
int32_t entryCount(const SpriteSequence& sequence)
{
    return static_cast<int32_t>(sequence.frames.size());
}

// How far a code other than Anim Goto and Anim Repeat moves the position.
int32_t codeLength(int16_t code)
{
    // The length counts the code itself: a release has three values behind it, a rate or a delay
    // one. With a wrong length playback would read such a value as a frame number.
    switch (code) {
    case WSpriteBox::codeWeaponRelease:
        return 4;
    case WSpriteBox::codeAnimRate:
    case WSpriteBox::codeAnimDelay:
        return 2;
    default:
        return 1;
    }
}

// The part of a ground offset within one period of the grid's colours (one unit): 0 up to 1.
float withinColourPeriod(float offset)
{
    // An offset of -0.25 gives 0.75. A tiny negative offset such as -1e-9 rounds up to exactly 1.0
    // in float, which the next line turns back into 0.
    const float part = offset - std::floor(offset);
    return part < 1.0f ? part : 0.0f;
}

} // namespace

WSpriteBox::WSpriteBox(WWindow* parent, const Rect& rect, bool loadOnDemand)
    : WWindow(parent, rect), loadOnDemand_(loadOnDemand)
{
    if (Style* s = style())
        backgroundColour = s->panelLightColor();
}

WSpriteBox::~WSpriteBox()
{
    animation_.reset();
    sprite_.reset();
}

// Gives null unless the index fits the sprite, and checks that before the cast to 16 bits could
// turn a wrong index into a valid one. The pointer leads into the sprite, so it is fetched anew
// for each use and not kept.
const SpriteSequence* WSpriteBox::currentSequence() const
{
    if (!sprite_ || sequence_ < 0 || sequence_ >= sprite_->getSequenceCount())
        return nullptr;
    return &sprite_->getSequence(static_cast<uint16_t>(sequence_));
}

void WSpriteBox::setSprite(Sprite* sprite)
{
    if (sprite == sprite_.get())
        return;
    sprite_.reset(sprite);
    // Calls showAnimation directly, because setAnimation returns at once for an unchanged index
    // and would leave the old sprite's animation on show.
    showAnimation(animationIndex_);
    invalidate();
}

void WSpriteBox::setAnimation(int32_t index)
{
    if (index == animationIndex_)
        return;
    showAnimation(index);
    invalidate();
}

void WSpriteBox::showAnimation(int32_t index)
{
    animationIndex_ = index;
    animation_ = loadAnimationImages(index);
}

// Null means there is nothing to show, and showsFigure then answers false. The sprite's own
// animation is used unless loading on demand finds it without pictures.
RefPtr<SpriteAnimation> WSpriteBox::loadAnimationImages(int32_t index) const
{
    if (!sprite_ || index < 0 || index >= sprite_->getAnimationCount())
        return nullptr;
    SpriteAnimation* own = sprite_->getAnimation(index);
    if (own == nullptr)
        return nullptr;
    if (!loadOnDemand_)
        return RefPtr<SpriteAnimation>(own);
    // The base layer of the first cell stands for the whole animation: if it has a picture,
    // nothing is read from the file.
    const SpriteCell* first = own->cell(0, 0);
    if (first != nullptr && first->layers[SpriteLayerBase].picture)
        return RefPtr<SpriteAnimation>(own);
    RefPtr<File> file = fileManager.open(sprite_->getName(), openRead);
    if (!file)
        return nullptr;
    BIStream in(file.detach(), false);
    // The file has just been opened, so skipping from its start lands on the animation's image
    // offset.
    in.skip(static_cast<int32_t>(own->imageOffset()));
    // The pictures are read into a clone, which animation_ then holds. A failed read drops the
    // clone and gives null, so a half-filled animation is never shown.
    RefPtr<SpriteAnimation> copy = own->clone();
    copy->readImages(in);
    if (in.failed())
        return nullptr;
    return copy;
}

void WSpriteBox::setSequence(int32_t index)
{
    if (!sprite_)
        return;
    // sequence_ has to be set before findReleasePoint, which looks the sequence up through
    // currentSequence.
    sequence_ = index;
    setAnimation(sprite_->getSequenceAnimation(index));
    frameInterval_ = defaultInterval;
    findReleasePoint();
    invalidate();
}

void WSpriteBox::setFrame(int32_t position)
{
    if (!sprite_)
        return;
    // The position is kept even when it lies outside the sequence. The frame is then -1, and
    // advanceFrame clamps the position before it steps on.
    position_ = position;
    const SpriteSequence* sequence = currentSequence();
    frame_ = sequence != nullptr && position >= 0 && position < entryCount(*sequence)
        ? sequence->frames[static_cast<size_t>(position)]
        : -1;
    invalidate();
}

void WSpriteBox::setFootPosition(int32_t x, int32_t y)
{
    foot_ = Point{x, y};
    invalidate();
}

void WSpriteBox::setBoundingBox(uint8_t x, uint8_t y, uint8_t z)
{
    box_ = {x, y, z};
    invalidate();
}

// Diagonals are normalised too, so a step size covers the same ground in each of the eight
// directions: rotation 1 gives about (0.707, 0, 0.707).
Vector3 WSpriteBox::directionOf(int32_t rotation)
{
    static const Vector3 facings[8] = {{0, 0, 1}, {1, 0, 1},  {1, 0, 0},  {1, 0, -1},
                                       {0, 0, -1}, {-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}};
    if (rotation < 0 || rotation >= 8)
        return Vector3();
    return facings[rotation].normalized();
}

// With entries -3, 40, 7, -5, 2, position 0 sets the interval to 40, skips two entries and returns
// 7 with position 2. Position 3 jumps to 2 and also returns 7. The interval can change even when
// the result is -1.
int32_t WSpriteBox::resolveKeyFrames(const SpriteSequence& sequence, int32_t& position, int32_t& interval)
{
    const int32_t count = entryCount(sequence);
    int32_t at = position;
    // Each step visits an entry; more steps than entries means a loop.
    for (int32_t steps = 0; steps <= count; ++steps) {
        // Jump targets come straight from the sequence data, so the range is tested on each round
        // and not just at the start.
        if (at < 0 || at >= count)
            return -1;
        const int16_t entry = sequence.frames[static_cast<size_t>(at)];
        if (entry >= 0) {
            position = at;
            return entry;
        }
        if (entry == codeAnimGoto) {
            if (at + 1 >= count)
                return -1;
            at = sequence.frames[static_cast<size_t>(at) + 1];
        } else if (entry == codeAnimRepeat) {
            at = 0;
        } else {
            if (entry == codeAnimRate) {
                if (at + 1 >= count)
                    return -1;
                interval = sequence.frames[static_cast<size_t>(at) + 1];
            }
            at += codeLength(entry);
        }
    }
    return -1;
}

int32_t WSpriteBox::scanFirstFrame(const SpriteSequence& sequence)
{
    // Local variables take the results, so the search changes neither the playing position nor the
    // interval.
    int32_t position = 0;
    int32_t interval = 0;
    return resolveKeyFrames(sequence, position, interval) >= 0 ? position : -1;
}

int32_t WSpriteBox::firstFramePosition(int32_t sequence) const
{
    if (!sprite_ || sprite_->getAnimationCount() == 0 || sequence < 0 || sequence >= sprite_->getSequenceCount())
        return 0;
    return std::max(0, scanFirstFrame(sprite_->getSequence(static_cast<uint16_t>(sequence))));
}

void WSpriteBox::advanceFrame()
{
    if (!sprite_ || sprite_->getAnimationCount() == 0)
        return;
    const SpriteSequence* sequence = currentSequence();
    if (sequence == nullptr || sequence->frames.empty()) {
        position_ = 0;
        frame_ = -1;
        return;
    }
    const int32_t count = entryCount(*sequence);
    // The stored position may be out of range after setFrame or a change of sequence, so it is
    // clamped before 1 is added.
    const int32_t previous = std::clamp(position_, 0, count - 1);
    position_ = previous + 1;
    if (position_ >= count) {
        // Past the end, a loop goes back to 0 and otherwise the last position is held. Either way
        // the default interval returns, and a rate code met below can replace it again.
        position_ = loop ? 0 : previous;
        frameInterval_ = defaultInterval;
    }
    // The step size is looked up before the codes are followed, so when the new position holds a
    // code, the value stored beside that code is used. A sequence with fewer values than entries
    // moves by 0 there.
    const float step = sequence->values.size() > static_cast<size_t>(position_)
        ? sequence->values[static_cast<size_t>(position_)]
        : 0.0f;
    groundOffset_ -= directionOf(rotation) * step;
    frame_ = resolveKeyFrames(*sequence, position_, frameInterval_);
    invalidate();
}

void WSpriteBox::recomputeGroundOffset()
{
    float sum = 0.0f;
    if (const SpriteSequence* sequence = currentSequence()) {
        // Only values before the position count: position 2 with steps 0.5, 0.5, 0.25 sums to 1.0.
        // A negative position sums nothing.
        const size_t end = std::min(sequence->values.size(), static_cast<size_t>(std::max(position_, 0)));
        for (size_t i = 0; i < end; ++i)
            sum += sequence->values[i];
    }
    groundOffset_ = -(directionOf(rotation) * sum);
}

void WSpriteBox::findReleasePoint()
{
    // Cleared first, so a sequence without a release code does not keep the point of the one
    // before it.
    releaseFound_ = false;
    releasePoint_ = {0, 0, 0};
    const SpriteSequence* sequence = currentSequence();
    if (sequence == nullptr)
        return;
    const int32_t count = entryCount(*sequence);
    for (int32_t i = 0; i < count; ++i) {
        if (sequence->frames[static_cast<size_t>(i)] != codeWeaponRelease)
            continue;
        releaseFound_ = true;
        // Values cut off by the sequence's end read as 0.
        for (int32_t k = 0; k < 3; ++k)
            if (i + 1 + k < count)
                releasePoint_[static_cast<size_t>(k)] = sequence->frames[static_cast<size_t>(i + 1 + k)];
        return;
    }
}

// drawFigure uses the cell without testing it, so draw has to ask here first. The sign tests come
// before the casts, which would turn -1 into a huge index.
bool WSpriteBox::showsFigure() const
{
    if (!animation_ || frame_ < 0 || rotation < 0)
        return false;
    return animation_->cell(static_cast<uint32_t>(frame_), static_cast<uint32_t>(rotation)) != nullptr;
}

void WSpriteBox::drawIsoBox(DrawContext& context, const Point& origin, int32_t x, int32_t y, int32_t z)
{
    const auto corner = [&](int32_t cx, int32_t cy, int32_t cz) {
        // One unit of x goes 6 right and 3 up, one of z 6 left and 3 up, one of y 7.5 up. A box of
        // 2, 3, 1 has its top far corner at (6, -31) from the origin, as -31.5 is cut towards
        // zero.
        const float sx = 6.0f * static_cast<float>(cx) - 6.0f * static_cast<float>(cz);
        const float sy = -3.0f * static_cast<float>(cx) - 3.0f * static_cast<float>(cz) - 7.5f * static_cast<float>(cy);
        return Point{static_cast<int32_t>(sx) + origin.x, static_cast<int32_t>(sy) + origin.y};
    };
    const Color32 blue = Color32::rgb(0, 0, 255);
    const Color32 far = Color32::rgb(0, 255, 255, 128);
    const Point c000 = corner(0, 0, 0), c100 = corner(x, 0, 0), c001 = corner(0, 0, z), c101 = corner(x, 0, z);
    const Point c010 = corner(0, y, 0), c110 = corner(x, y, 0), c011 = corner(0, y, z), c111 = corner(x, y, z);
    // The nine edges not meeting at the far bottom corner.
    context.line(c000, c100, blue).line(c000, c001, blue).line(c000, c010, blue);
    context.line(c100, c110, blue).line(c001, c011, blue);
    context.line(c010, c110, blue).line(c010, c011, blue).line(c110, c111, blue).line(c011, c111, blue);
    // The three that meet at (X, 0, Z).
    context.line(c101, c100, far).line(c101, c001, far).line(c101, c111, far);
}

void WSpriteBox::drawGroundGrid(DrawContext& context) const
{
    IsoProjection projection;
    projection.setOrigin(Vector3(14.0f, 0.0f, 24.0f));
    // The offset keeps growing while a walk plays; the grid is drawn at its place within one
    // colour period (two lines, one unit), so the lines slide under the figure as far as the
    // steps say but the grid never walks out of the box.
    const float ox = withinColourPeriod(groundOffset_.x);
    const float oz = withinColourPeriod(groundOffset_.z);
    const float extent = 40 * 0.5f;
    // The colour flips after each line and carries on into the second set. The first set has 41
    // lines, so it starts and ends blue, and the second starts red.
    bool blue = true;
    const auto line = [&](const Vector3& a, const Vector3& b) {
        context.line(projection.project(a), projection.project(b),
                     blue ? Color32::rgb(0, 0, 255) : Color32::rgb(255, 0, 0));
        blue = !blue;
    };
    for (int32_t i = 0; i <= 40; ++i)
        line(Vector3(ox, 0, oz + 0.5f * static_cast<float>(i)), Vector3(ox + extent, 0, oz + 0.5f * static_cast<float>(i)));
    for (int32_t i = 0; i <= 40; ++i)
        line(Vector3(ox + 0.5f * static_cast<float>(i), 0, oz), Vector3(ox + 0.5f * static_cast<float>(i), 0, oz + extent));
}

// Takes an offset already scaled to world units. For rotation 2 of 8 the angle is a quarter turn,
// so (0, 0, 10) becomes (10, 0, 0) before the centre is added. Without an animation the angle
// stays 0.
Point WSpriteBox::releasePlace(const Vector3& offset) const
{
    // Turned about the vertical axis by the rotation's share of a full turn, around the box's ground centre.
    const Vector3 centre(static_cast<float>(box_[0]) * 0.0625f, 0.0f, static_cast<float>(box_[2]) * 0.0625f);
    const int32_t rotations = animation_ ? static_cast<int32_t>(animation_->rotationCount()) : 0;
    const float angle =
        rotations > 0 ? static_cast<float>(rotation) / static_cast<float>(rotations) * 6.2831855f : 0.0f;
    const float c = strictCos(angle);
    const float s = strictSin(angle);
    const Point p = IsoProjection().project(
        Vector3(offset.x * c + offset.z * s + centre.x, offset.y, -offset.x * s + offset.z * c + centre.z));
    return Point{p.x + foot_.x + originX, p.y + foot_.y + originY};
}

Point WSpriteBox::releaseScreenPoint() const
{
    // The sequence stores the point in quarter units, so a value of 8 is 2.0 in the world.
    return releasePlace(Vector3(static_cast<float>(releasePoint_[0]), static_cast<float>(releasePoint_[1]),
                                static_cast<float>(releasePoint_[2])) *
                        0.25f);
}

void WSpriteBox::drawReleasePoint(DrawContext& context) const
{
    const float ry = static_cast<float>(releasePoint_[1]) * 0.25f;
    const Point a = releaseScreenPoint();
    // Both helper points share the release point's height: b lies above the box's ground centre,
    // and d lies 10 units from b in the direction of the rotation.
    const Point b = releasePlace(Vector3(0.0f, ry, 0.0f));
    const Point d = releasePlace(Vector3(0.0f, ry, 10.0f));
    context.line(a, d, Color32::rgb(0, 255, 255));
    context.line(a, b, Color32::rgb(0, 191, 191));
    context.setPixel(a, Color32::rgb(255, 0, 0));
    context.ellipse(Rect{a.x - 4, a.y - 4, a.x + 5, a.y + 5}, Color32::rgb(255, 0, 0), false);
}

void WSpriteBox::drawFigure(DrawContext& context) const
{
    // Relies on showsFigure having been true for the same frame and rotation.
    const SpriteCell* cell = animation_->cell(static_cast<uint32_t>(frame_), static_cast<uint32_t>(rotation));
    // The layer number also indexes the tint arrays, which hold four entries, so SpriteLayerCount
    // must not exceed four.
    for (int32_t i = 0; i < SpriteLayerCount; ++i) {
        const SpriteCellLayer& layer = cell->layers[static_cast<size_t>(i)];
        if (!layer.picture)
            continue;
        if (Palette* palette = layer.picture->palette()) {
            // The palette belongs to the picture and outlives this call, so its adjustment is
            // reset and the current tint set again at each draw.
            palette->resetColorAdjust();
            palette->setColorize(tintColours[static_cast<size_t>(i)], tintAmounts[static_cast<size_t>(i)],
                                 tintDesaturations[static_cast<size_t>(i)]);
        }
        const Point at{cell->extent.left + layer.x + originX, cell->extent.top + layer.y + originY};
        context.drawImage(*layer.picture, at);
        if (showExtents)
            context.rect(Rect{at.x, at.y, at.x + layer.picture->width(), at.y + layer.picture->height()},
                         colourOf(tintColours[static_cast<size_t>(i)], 150), false);
    }
    if (showExtents)
        context.rect(Rect{cell->extent.left + originX, cell->extent.top + originY, cell->extent.right + originX,
                          cell->extent.bottom + originY},
                     Color32::rgb(0, 0, 0, 64), false);
}

void WSpriteBox::draw(DrawContext& context)
{
    // The order decides what covers what: the figure goes over the grid, release lines and box,
    // and the foot marker goes on last so that the figure cannot hide it.
    const Rect area{0, 0, width(), height()};
    context.rect(area, colourOf(backgroundColour), true);
    if (Style* s = style())
        s->drawSunkenPanel(context, area, false);
    if (showGrid)
        drawGroundGrid(context);
    if (releaseFound_ && showRelease)
        drawReleasePoint(context);
    if (showBoundingBox)
        drawIsoBox(context, Point{foot_.x + originX, foot_.y + originY}, box_[0], box_[1], box_[2]);
    if (showsFigure())
        drawFigure(context);
    if (animation_ && showBoundingBox) {
        const Point f{foot_.x + originX, foot_.y + originY};
        context.setPixel(f, Color32::rgb(255, 255, 0));
        context.ellipse(Rect{f.x - 4, f.y - 4, f.x + 5, f.y + 5}, Color32::rgb(255, 255, 0), false);
    }
}

} // namespace kyv
