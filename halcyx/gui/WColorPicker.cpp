/*
 * Picks a colour from two marker positions, a cursor in a square field and a notch on a bar, which
 * together give three components. The positions lead: mouse handlers move them through trackPoint
 * and clampPositions, and colorFromPositions turns them into currentColor_, also on each paint.
 * setColor goes the other way, from a colour to positions. The mode decides which component each
 * axis stands for, so colorAt, setColor and the bar loop in draw must agree on it. During a drag,
 * a timer does the repainting.
 */
#include "halcyx/gui/WColorPicker.h"

#include <algorithm>

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/ColorConversions.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"

namespace halcyx {

namespace {

// The size follows from the rectangles in the class plus the 2-pixel sunken rim: the bar ends at
// column 293, so the width is 295, and both end at row 262, so the height is 264.
constexpr int32_t kWidth = 295;
constexpr int32_t kHeight = 264;
constexpr int32_t kRepaintMs = 100;
constexpr int32_t kMarkerRadius = 6;

} // namespace

WColorPicker::WColorPicker(WWindow* parent, const Point& position, const ColorVector& color,
                           const EventCallback& changeCallback, int32_t mode, uint8_t allowOverbright, uint8_t showBar)
    : WWindow(parent, Rect{position.x, position.y, position.x + kWidth, position.y + kHeight}),
      colorMode_(mode),
      allowOverbright_(allowOverbright),
      showBar_(showBar),
      changeCallback_(changeCallback)
{
    pickerImage_ = imageFormatManager.loadImage(WideString("picker.zar"));
    notchImage_ = imageFormatManager.loadImage(WideString("notch.zar"));
    // The start colour is black; a first colour equal to it still places the markers.
    currentColor_ = ColorVector(color.r + 1.0f, color.g, color.b);
    setColor(color);
}

// The timers call onTimer on this object, so they are stopped before its members are destroyed.
WColorPicker::~WColorPicker()
{
    changeCallback_ = EventCallback();
    fieldTimer_.stop();
    barTimer_.stop();
    pickerImage_.reset();
    notchImage_.reset();
}

bool WColorPicker::isTransparent() const
{
    return false;
}

// Serves both picking and painting, so the field shows the colour that a click there selects. In
// ModeRed, x 0.25, y 0.5 and b 1 give (1, 0.25, 0.5).
ColorVector WColorPicker::colorAt(float x, float y, float b) const
{
    switch (colorMode_) {
    case ModeRed:
        return ColorVector(b, x, y);
    case ModeGreen:
        return ColorVector(y, b, x);
    case ModeBlue:
        return ColorVector(x, y, b);
    case ModeHue:
        return hsvToRgb(b, x, y);
    case ModeSaturation:
        return hsvToRgb(x, b, y);
    case ModeValue:
        return hsvToRgb(x, y, b);
    default:
        return ColorVector();
    }
}

// Divides by the full width and height: a cursor at column 130 of the 260-pixel field gives x 0.5.
// The bar's fraction also passes through fractionToValue, which setColor reverses with
// valueToFraction.
ColorVector WColorPicker::colorFromPositions() const
{
    const float x = static_cast<float>(cursorPos_.x) / static_cast<float>(fieldRect_.width());
    const float y = static_cast<float>(cursorPos_.y) / static_cast<float>(fieldRect_.height());
    const float b =
        fractionToValue(allowOverbright_, static_cast<float>(barPos_) / static_cast<float>(barRect_.height()));
    return colorAt(x, y, b);
}

// The upper limits are the full lengths, one past the last pixel, so that a fraction of exactly 1
// can be reached: 260 / 260.
void WColorPicker::clampPositions()
{
    cursorPos_.x = std::clamp(cursorPos_.x, 0, fieldRect_.width());
    cursorPos_.y = std::clamp(cursorPos_.y, 0, fieldRect_.height());
    barPos_ = std::clamp(barPos_, 0, barRect_.height());
}

void WColorPicker::setColor(const ColorVector& color)
{
    // Besides saving work, this keeps the markers in place when a change handler hands back the
    // colour just reported. Black, for example, carries no hue or saturation, so recomputing from
    // it would lose the cursor's place.
    if (color == currentColor_)
        return;
    const HsvColor hsv = rgbToHsv(color);
    float x = 0.0f, y = 0.0f, b = 0.0f;
    switch (colorMode_) {
    case ModeRed:
        x = color.g;
        y = color.b;
        b = color.r;
        break;
    case ModeGreen:
        x = color.b;
        y = color.r;
        b = color.g;
        break;
    case ModeBlue:
        x = color.r;
        y = color.g;
        b = color.b;
        break;
    case ModeHue:
        x = hsv.saturation;
        y = hsv.value;
        b = hsv.hue;
        break;
    case ModeSaturation:
        x = hsv.hue;
        y = hsv.value;
        b = hsv.saturation;
        break;
    case ModeValue:
        x = hsv.hue;
        y = hsv.saturation;
        b = hsv.value;
        break;
    default:
        break;
    }
    cursorPos_.x = fractionOfLength(x, fieldRect_.width());
    cursorPos_.y = fractionOfLength(y, fieldRect_.height());
    barPos_ = fractionOfLength(valueToFraction(allowOverbright_, b), barRect_.height());
    currentColor_ = color;
    // A component outside the range of its axis puts the marker at the nearest edge.
    clampPositions();
    invalidate();
}

void WColorPicker::setMode(int32_t mode)
{
    if (mode == colorMode_)
        return;
    colorMode_ = mode;
    const ColorVector before = currentColor_;
    // Makes the held colour differ from the one passed in; otherwise setColor would return early
    // and the markers would keep the places of the old mode. The copy is needed because setColor
    // takes a reference.
    currentColor_.r += 1.0f;
    setColor(before);
    invalidate();
}

// Subtracts the corner of the dragged area, so a point at (132, 2) puts the cursor at (130, 0).
// The result may lie outside the area during a drag, so callers clamp it afterwards.
void WColorPicker::trackPoint(const Point& point)
{
    if (dragMode_ == DragField)
        cursorPos_ = Point{point.x - fieldRect_.left, point.y - fieldRect_.top};
    else if (dragMode_ == DragBar)
        barPos_ = point.y - barRect_.top;
}

// A press moves the marker but reports nothing; the colour goes out with the first move or the
// release. The mouse is captured so that the drag goes on outside the picker.
uint8_t WColorPicker::onMousePress(const Point& point, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    if (fieldRect_.contains(point)) {
        dragMode_ = DragField;
        trackPoint(point);
        // Moves do not repaint by themselves. A repaint computes a colour for each of the field's
        // 67,600 pixels, so it is left to a 100 ms timer rather than done for each move.
        fieldTimer_.start(EventCallback(this, &WColorPicker::onTimer), kRepaintMs, true);
        captureMouse();
    } else if (barRect_.contains(point)) {
        dragMode_ = DragBar;
        trackPoint(point);
        barTimer_.start(EventCallback(this, &WColorPicker::onTimer), kRepaintMs, true);
        captureMouse();
    }
    clampPositions();
    invalidate();
    return 1;
}

uint8_t WColorPicker::onMouseMove(const Point& point, KeyModifiers)
{
    if (dragMode_ == DragNone)
        return 0;
    trackPoint(point);
    clampPositions();
    // Stored before the callback fires, so that a handler calling setColor with this colour meets
    // the early return there.
    currentColor_ = colorFromPositions();
    changeCallback_.fire(ColorChangedEvent(this, currentColor_));
    return 1;
}

uint8_t WColorPicker::onMouseRelease(const Point&, uint8_t button, KeyModifiers)
{
    if (button != kMouseLeft)
        return 1;
    // The release point is ignored; the last tracked and clamped position counts.
    currentColor_ = colorFromPositions();
    releaseMouse();
    if (dragMode_ == DragField || dragMode_ == DragBar) {
        if (dragMode_ == DragField)
            fieldTimer_.stop();
        else
            barTimer_.stop();
        // Fired while dragMode_ still names the drag, so a handler that asks for dragMode() sees
        // it. A left release without a drag reports nothing.
        changeCallback_.fire(ColorChangedEvent(this, currentColor_));
    }
    dragMode_ = DragNone;
    invalidate();
    return 1;
}

void WColorPicker::onTimer(const TimerTickEvent&)
{
    invalidate();
}

void WColorPicker::draw(DrawContext& context)
{
    if (Style* s = style()) {
        // The field and the bar are cut out of a copy's region, so the panel fill skips them while
        // the original context can still paint their pixels.
        DrawContext frame(context);
        frame.region().subtractRect(fieldRect_);
        frame.region().subtractRect(barRect_);
        s->fillArea(frame, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
        s->drawSunkenPanel(
            frame, Rect{fieldRect_.left - 2, fieldRect_.top - 2, fieldRect_.right + 2, fieldRect_.bottom + 2}, false);
        s->drawSunkenPanel(frame, Rect{barRect_.left - 2, barRect_.top - 2, barRect_.right + 2, barRect_.bottom + 2},
                           false);
    }

    // Derived again here because a press moves a marker without updating the colour. The marker
    // colour is its inverse, so it stands out: (1, 0.25, 0) gives (0, 0.75, 1), drawn half
    // transparent. It is used only where a marker image did not load.
    currentColor_ = colorFromPositions();
    Color32 marker = ColorVector(1.0f - currentColor_.r, 1.0f - currentColor_.g, 1.0f - currentColor_.b).toColor32();
    marker.a = 128;

    const int32_t fw = fieldRect_.width();
    const int32_t fh = fieldRect_.height();
    const float b =
        fractionToValue(allowOverbright_, static_cast<float>(barPos_) / static_cast<float>(barRect_.height()));
    // Column i is painted with the fraction i / 260, the same one colorFromPositions gives for a
    // cursor at i. The bar value b is fixed for the whole field, so the field is one slice through
    // the colours.
    for (int32_t j = 0; j < fh; ++j) {
        const float y = static_cast<float>(j) * (1.0f / static_cast<float>(fh));
        for (int32_t i = 0; i < fw; ++i) {
            const float x = static_cast<float>(i) * (1.0f / static_cast<float>(fw));
            context.setPixel(Point{fieldRect_.left + i, fieldRect_.top + j}, colorAt(x, y, b).toColor32());
        }
    }

    const Point picked{fieldRect_.left + cursorPos_.x, fieldRect_.top + cursorPos_.y};
    if (pickerImage_)
        context.drawImage(*pickerImage_,
                          Point{picked.x - pickerImage_->width() / 2, picked.y - pickerImage_->height() / 2});
    else
        context.ellipse(Rect{picked.x - kMarkerRadius, picked.y - kMarkerRadius, picked.x + kMarkerRadius,
                             picked.y + kMarkerRadius},
                        marker, false);

    if (!showBar_)
        return;
    // The bar varies its own component and holds the other two at the current colour, so each row
    // previews what moving the notch there would pick.
    const HsvColor hsv = rgbToHsv(currentColor_);
    const int32_t bh = barRect_.height();
    for (int32_t j = 0; j < bh; ++j) {
        const float v = fractionToValue(allowOverbright_, static_cast<float>(j) * (1.0f / static_cast<float>(bh)));
        ColorVector c;
        switch (colorMode_) {
        case ModeRed:
            c = ColorVector(v, currentColor_.g, currentColor_.b);
            break;
        case ModeGreen:
            c = ColorVector(currentColor_.r, v, currentColor_.b);
            break;
        case ModeBlue:
            c = ColorVector(currentColor_.r, currentColor_.g, v);
            break;
        case ModeHue:
            c = hsvToRgb(v, hsv.saturation, hsv.value);
            break;
        case ModeSaturation:
            c = hsvToRgb(hsv.hue, v, hsv.value);
            break;
        case ModeValue:
            c = hsvToRgb(hsv.hue, hsv.saturation, v);
            break;
        default:
            break;
        }
        const Color32 pixel = c.toColor32();
        for (int32_t i = barRect_.left; i < barRect_.right; ++i)
            context.setPixel(Point{i, barRect_.top + j}, pixel);
    }
    const int32_t notchY = barRect_.top + barPos_;
    if (notchImage_)
        context.drawImage(*notchImage_,
                          Point{barRect_.left - notchImage_->width(), notchY - notchImage_->height() / 2});
    else {
        // Two lines, one on either side of the chosen row, leave that row's own colour visible
        // between them.
        context.line(Point{barRect_.left, notchY - 1}, Point{barRect_.right, notchY - 1}, marker);
        context.line(Point{barRect_.left, notchY + 1}, Point{barRect_.right, notchY + 1}, marker);
    }
}

} // namespace halcyx
