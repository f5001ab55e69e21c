/*
 * Implements a push button whose mouse capture ties a press to its release. A left press takes the
 * capture, moves while it is held switch the pressed look on and off, and a left release gives it
 * back and fires the callback if the pointer is still inside. Drawing reads the pressed flag, so
 * each change of it is paired with a repaint request.
 */
#include "halcyx/gui/WButton.h"

#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/style/Style.h"

namespace halcyx {

namespace {
// The caption as shown: a "~" marks the next character as the hot key and is not drawn.
WideString shownCaption(const WideString& caption)
{
    if (caption.find(WideString("~")) < 0)
        return caption;
    WideString shown;
    for (uint32_t i = 0; i < caption.length(); ++i) {
        // Skipping the mark lets the character after it through unchecked, so "~Save" shows "Save"
        // and "A~~B" shows "A~B". A "~" at the very end marks nothing and is dropped.
        if (caption[i] == u'~' && i + 1 < caption.length())
            ++i;
        else if (caption[i] == u'~')
            continue;
        const char16_t c = caption[i];
        shown.append(WideString::fromChars(&c, 1));
    }
    return shown;
}
} // namespace

WButton::WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, const WideString& caption)
    : WButton(parent, rect, pressCallback, nullptr, caption)
{
}

WButton::WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, Font* font,
                 const WideString& caption)
    : WWindow(parent, rect), pressCallback_(pressCallback)
{
    captionFont_ = font ? font : (style() ? style()->normalFont() : nullptr);
    if (style())
        captionColor_ = style()->buttonTextColor();
    setText(caption);
}

// Takes the font exactly as given: null is not replaced by the style's normal font, as it is in
// the other constructors.
WButton::WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, Font* font,
                 const WideString& caption, bool bordered, const ColorVector& captionColor, int32_t alignment,
                 bool underline)
    : WWindow(parent, rect),
      captionFont_(font),
      alignment_(alignment),
      underline_(underline),
      bordered_(bordered),
      pressCallback_(pressCallback),
      captionColor_(captionColor)
{
    setText(caption);
}

WButton::~WButton() = default;

void WButton::draw(DrawContext& context)
{
    Style* s = style();
    if (!s)
        return;
    const Rect r{0, 0, width(), height()};
    ColorVector colour = captionColor_;
    Rect textRect = r;
    if (bordered_) {
        if (pressed_) {
            s->drawPressedButton(context, r, true);
            // The same size moved one pixel right and down, so the caption appears to sink with
            // the face.
            textRect = Rect{1, 1, width() + 1, height() + 1};
        } else {
            s->drawRaisedButton(context, r, true);
        }
    } else if (pressed_) {
        // Without a border there is no face to change, so the caption's colour alone shows the
        // press.
        colour = captionColor_.brighten(0.8f);
    }
    s->drawText(context, captionFont_, colour, textRect, shownCaption(text()), alignment_, underline_);
}

bool WButton::isTransparent() const
{
    return !bordered_;
}

void WButton::setFont(Font* font)
{
    captionFont_ = font;
}

uint8_t WButton::onMouseMove(const Point& point, KeyModifiers)
{
    if (hasCapture()) {
        const bool inside = hitTest(point);
        // Repaints only when the pointer crosses the edge. Leaving the button keeps the capture,
        // so dragging back in shows it pressed again.
        if (inside != pressed_) {
            pressed_ = inside;
            invalidate();
        }
    }
    return 1;
}

uint8_t WButton::onMousePress(const Point&, uint8_t button, KeyModifiers)
{
    if (!enabled_)
        return 1;
    playWidgetSound(pressSound_);
    if (button == kMouseLeft && !hasCapture()) {
        captureMouse();
        pressed_ = true;
        invalidate();
    }
    return 1;
}

uint8_t WButton::onMouseRelease(const Point& point, uint8_t button, KeyModifiers)
{
    // Without the capture the press did not begin here, so the release must not count as a click.
    if (!enabled_ || !hasCapture())
        return 1;
    playWidgetSound(releaseSound_);
    if (button == kMouseLeft) {
        // Capture and pressed state are cleared before the callback fires, so a handler already
        // finds the button at rest.
        releaseMouse();
        pressed_ = false;
        invalidate();
        if (hitTest(point))
            pressCallback_.fire(ButtonPressEvent(this, point));
    }
    return 1;
}

void WButton::onTextChanged()
{
    invalidate();
}

void WButton::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    invalidate();
    // onMouseRelease ignores a disabled button, so a capture still held has to be given up here or
    // the later release would not end it.
    if (!enabled && hasCapture()) {
        pressed_ = false;
        releaseMouse();
    }
}

void WButton::setTextAlignment(int32_t alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    invalidate();
}

void WButton::setUnderline(bool underline)
{
    if (underline == underline_)
        return;
    underline_ = underline;
    invalidate();
}

void WButton::setTextColor(const ColorVector& color)
{
    captionColor_ = color;
    invalidate();
}

} // namespace halcyx
