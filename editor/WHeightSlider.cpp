/*
 * Draws a vertical strip of map heights and turns mouse input on it into a current height, a
 * scrolled or zoomed window of heights, or visibility flips on the current world's map. The window
 * is bottom_ and rows_, and the chosen height is kept as a row within it; bottomF_ and rowsF_ hold
 * the same two values with fractions, so each pair must be set together. A press starts a mode,
 * moves act on it while the mouse is captured, and the release ends it. rowY serves the drawing,
 * rowAt the input.
 */
#include "editor/WHeightSlider.h"

#include <algorithm>
#include <cstdio>

#include "editor/HeightBandColor.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

namespace {

halcyx::Color32 toColour(const halcyx::ColorVector& c)
{
    const auto channel = [](float v) { return static_cast<uint8_t>(halcyx::toIntChecked(v * 255.0f, 0, 255, 0)); };
    return halcyx::Color32::rgb(channel(c.r), channel(c.g), channel(c.b));
}

} // namespace

WHeightSlider::WHeightSlider(halcyx::WWindow* parent, const halcyx::Rect& rect,
                             const halcyx::EventCallback& changeCallback)
    : WWindow(parent, rect), changeCallback_(changeCallback)
{
    // Row 18 of the starting window, 128 - 110. Set directly, so the callback is not called during
    // construction.
    currentRow_ = std::clamp(128 - bottom_, 0, rows_ - 1);
}

WHeightSlider::~WHeightSlider() = default;

float WHeightSlider::pitch() const
{
    // One part more than there are rows: at 810 pixels and 80 rows the pitch is 10, row 0's line
    // lies at y 800 and row 79's at 10, clear of both edges.
    return static_cast<float>(height()) / static_cast<float>(rows_ + 1);
}

int32_t WHeightSlider::rowAt(int32_t y) const
{
    const float f = pitch();
    // A window of no height has a zero pitch, which must not reach the division.
    if (f <= 0.0f)
        return 0;
    const int32_t row = halcyx::toIntChecked((static_cast<float>(height() - y) / f) - 0.5f);
    return std::clamp(row, 0, rows_ - 1);
}

int32_t WHeightSlider::rowY(int32_t row) const
{
    return halcyx::toIntChecked(static_cast<float>(height()) - static_cast<float>(row + 1) * pitch());
}

void WHeightSlider::setHeight(int32_t height)
{
    currentRow_ = std::clamp(height - bottom_, 0, rows_ - 1);
    changed();
}

void WHeightSlider::showHeight(int32_t height)
{
    if (height < bottom_ || height >= bottom_ + rows_) {
        // With 80 rows, height 40 gives bottom 20 and row 20; height 10 would give -10, so the
        // bottom stops at 0 and the row is 10. The float copy follows, or the next scroll drag
        // would start from the old window.
        bottom_ = std::max(0, height - rows_ / 4);
        bottomF_ = static_cast<float>(bottom_);
    }
    setHeight(height);
}

void WHeightSlider::changed()
{
    changeCallback_.invoke(halcyx::WindowEvent(this));
    invalidate();
}

bool WHeightSlider::spaceHeld()
{
    // Reads the key table at the moment of the call, so a left drag switches between picking and
    // scrolling when Space goes down or up on the way.
    return halcyx::keyStateTable[kSpaceKey] != 0;
}

void WHeightSlider::flipHeight(int32_t height)
{
    if (!World::current)
        return;
    halcyx::MapManager& map = World::current->map();
    map.setLevelVisible(height, !map.isLevelVisible(height));
    map.levelsChanged = 1;
}

void WHeightSlider::draw(halcyx::DrawContext& context)
{
    const int32_t w = width();
    const int32_t h = height();
    const float f = pitch();
    const float b = static_cast<float>(bottom_);
    halcyx::Style* s = style();
    const auto band = [&](int32_t top, int32_t bottom, int32_t colourHeight) {
        const halcyx::Rect r{2, std::max(top, 0), w - 2, std::min(bottom, h)};
        if (r.bottom <= r.top)
            return;
        if (s)
            s->fillArea(context, r, heightBandColor(colourHeight), true);
        else
            context.rect(r, toColour(heightBandColor(colourHeight)), true);
    };
    const auto yOf = [&](float units) { return halcyx::toIntChecked(static_cast<float>(h) - f * units); };
    // Each band covers 13 heights: the one from 64 holds the lines of 64 to 76, since a height's
    // line lies one pitch above its distance from bottom_. The last, 207, is then repainted up to
    // the top edge, and what lies below 64 gets the colour of height 0.
    for (int32_t k = 0; k < 12; ++k)
        band(yOf(77.0f + 13.0f * k - b), yOf(64.0f + 13.0f * k - b), 64 + 13 * k);
    band(2, yOf(207.0f - b), 207);
    band(yOf(64.0f - b), h - 2, 0);
    for (int32_t r = 0; r < rows_; ++r) {
        const int32_t y = rowY(r);
        const bool current = r == currentRow_;
        context.line(halcyx::Point{2, y}, halcyx::Point{current ? w - 3 : 5, y}, halcyx::Color32::black);
        if (current && s && s->normalFont()) {
            // Labels count from height 128 and show no sign: 131 reads 3 in black, 120 reads 8 in
            // red.
            const int32_t label = bottom_ + r - 128;
            char text[16];
            std::snprintf(text, sizeof text, "%d", label < 0 ? -label : label);
            const halcyx::ColorVector colour = label < 0 ? halcyx::ColorVector(0.75f, 0.0f, 0.0f)
                                                         : halcyx::ColorVector(0.0f, 0.0f, 0.0f);
            s->drawText(context, s->normalFont(), colour, halcyx::Rect{w - 20, y - 10, w, y},
                        halcyx::WideString(text), 0, false);
        }
        // Tests the height one above row r and places the mark to match: that height's line lies r
        // + 2 pitches up, the X a little over it at r + 2.3.
        if (World::current && !World::current->map().isLevelVisible(bottom_ + r + 1) && s && s->normalFont()) {
            const int32_t xy = halcyx::toIntChecked(static_cast<float>(h) - (static_cast<float>(r) + 2.3f) * f) - 2;
            s->drawText(context, s->normalFont(), halcyx::ColorVector(0.0f, 0.0f, 0.0f),
                        halcyx::Rect{w - 29, xy - 10, w, xy}, halcyx::WideString("X"), 0, false);
        }
    }
    if (s)
        s->drawEtchedPanel(context, halcyx::Rect{0, 0, w, h}, false);
}

uint8_t WHeightSlider::onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers)
{
    last_ = point;
    if (button == 1) {
        leftHeld_ = true;
        captured_ = true;
        captureMouse();
        if (!spaceHeld()) {
            currentRow_ = rowAt(point.y);
            changed();
        }
        return 1;
    }
    if (button == 2) {
        scrollDrag_ = false;
        rightHeld_ = true;
        if (spaceHeld()) {
            scrollDrag_ = true;
            captured_ = true;
            captureMouse();
            return 1;
        }
        // A plain right press flips its own height at once and remembers it, so that the release
        // can flip the rest of the range.
        pressHeight_ = bottom_ + rowAt(point.y);
        flipHeight(pressHeight_);
        changed();
        return 1;
    }
    return 1;
}

uint8_t WHeightSlider::onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers)
{
    if (!captured_)
        return 1;
    const int32_t h = std::max(height(), 1);
    if (leftHeld_) {
        if (!spaceHeld()) {
            currentRow_ = rowAt(point.y);
            changed();
        } else {
            // At 810 pixels and 80 rows, 81 pixels down raise the window by 8 heights. One pixel
            // adds only about 0.1, which the float collects over many small moves.
            bottomF_ += static_cast<float>(point.y - last_.y) * static_cast<float>(rows_) / static_cast<float>(h);
            bottom_ = halcyx::toIntChecked(bottomF_);
            if (bottomF_ < 0.0f || bottom_ < 0) {
                bottomF_ = 0.0f;
                bottom_ = 0;
            }
            invalidate();
        }
    } else if (rightHeld_ && scrollDrag_ && spaceHeld()) {
        const float d = static_cast<float>(point.y - last_.y);
        const float m = 0.02f * d;
        // Ten pixels down turn 80 rows into 96, and ten up turn 96 back into 80: dividing on the
        // way up makes equal drags cancel out.
        rowsF_ = d > 0.0f ? rowsF_ * (1.0f + m) : rowsF_ / (1.0f - m);
        rows_ = halcyx::toIntChecked(rowsF_);
        const int32_t most = std::max(h / 3, 15);
        if (rows_ > most) {
            rows_ = most;
            rowsF_ = static_cast<float>(most);
        }
        if (rows_ < 15) {
            rows_ = 15;
            rowsF_ = 15.0f;
        }
        // Zooming in may leave the current row past the end, so it is pulled back to the last one.
        currentRow_ = std::clamp(currentRow_, 0, rows_ - 1);
        invalidate();
    }
    last_ = point;
    return 1;
}

uint8_t WHeightSlider::onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers)
{
    releaseMouse();
    captured_ = false;
    if (button == 1)
        leftHeld_ = false;
    if (button == 2) {
        rightHeld_ = false;
        if (!scrollDrag_ && hitTest(point)) {
            const int32_t end = bottom_ + rowAt(point.y);
            if (end != pressHeight_) {
                const int32_t step = end > pressHeight_ ? 1 : -1;
                // Starts one step past the pressed height, which the press has already flipped:
                // from 120 to 123 this flips 121, 122 and 123.
                for (int32_t height = pressHeight_ + step; height != end + step; height += step)
                    flipHeight(height);
            }
            changed();
        }
        scrollDrag_ = false;
    }
    return 1;
}

uint8_t WHeightSlider::onMouseWheel(const halcyx::Point&, float delta, halcyx::KeyModifiers)
{
    // setHeight() clamps to the rows shown, so the wheel stops at the ends of the window and does
    // not scroll it.
    setHeight(halcyx::toIntChecked(static_cast<float>(getHeight()) + delta));
    return 1;
}

} // namespace kyv
