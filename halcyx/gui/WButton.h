#pragma once
// A captioned push button drawn with the style's bevelled button faces. It
// acts on the left button: it takes the mouse capture while held, shows
// itself pressed while the pointer is over it, and reports one
// ButtonPressEvent when the button is released inside it.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WButton : public WWindow {
public:
    // A bordered, centred button in the style's normal font and button text colour.
    WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, const WideString& caption);
    // The same with its own caption font.
    WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, Font* font,
            const WideString& caption);
    // Every field from the arguments.
    WButton(WWindow* parent, const Rect& rect, const EventCallback& pressCallback, Font* font,
            const WideString& caption, bool bordered, const ColorVector& captionColor, int32_t alignment,
            bool underline);
    ~WButton() override;

    // The face (or none) and the caption, shifted while pressed.
    void draw(DrawContext& context) override;
    // True exactly when the button has no border.
    bool isTransparent() const override;
    // Stores the caption font (no repaint).
    void setFont(Font* font) override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Repaints the whole button.
    void onTextChanged() override;

    // Enables or disables input; disabling a held button drops the capture.
    void setEnabled(bool enabled);
    // Whether the button takes input.
    bool isEnabled() const { return enabled_; }
    // Sets the caption's alignment (Style::Alignment) and repaints.
    void setTextAlignment(int32_t alignment);
    // Sets the caption's underline and repaints.
    void setUnderline(bool underline);
    // Sets the caption colour and repaints.
    void setTextColor(const ColorVector& color);

    // Whether the button is drawn pressed.
    bool isPressed() const { return pressed_; }
    // The sound files played on press and on release (empty: none).
    void setPressSound(const WideString& sound) { pressSound_ = sound; }
    void setReleaseSound(const WideString& sound) { releaseSound_ = sound; }
    Font* captionFont() const { return captionFont_; }
    const ColorVector& captionColor() const { return captionColor_; }
    int32_t alignment() const { return alignment_; }
    bool underline() const { return underline_; }
    bool isBordered() const { return bordered_; }

protected:
    WideString pressSound_;
    WideString releaseSound_;
    bool enabled_ = true;
    Font* captionFont_ = nullptr;
    int32_t alignment_ = 2;
    bool underline_ = false;
    bool pressed_ = false;
    bool bordered_ = true;
    EventCallback pressCallback_;
    ColorVector captionColor_;
};

} // namespace halcyx
