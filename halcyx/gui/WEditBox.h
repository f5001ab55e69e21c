#pragma once
// The single-line text entry: a sunken box showing its text. A left press
// starts editing (the whole text selected, a blinking caret, the mouse
// captured); return, npenter, tab or a left click outside commit the text and
// report a TextChangedEvent; escape or a right click outside restore the text
// of before. Copy, cut and paste go through the clipboard.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class TimerTickEvent;

class WEditBox : public WWindow {
public:
    // Bits of editFlags.
    enum EditFlag : uint8_t {
        kMouseSelecting = 0x01,
        kCaretShown = 0x02,
        kEndedByTab = 0x04,
        kEndedByReturn = 0x08,
        kInsertMode = 0x10,
    };
    static constexpr int32_t kDefaultMaxLength = 256;
    static constexpr int32_t kLargestMaxLength = 10000;
    static constexpr int32_t kCaretBlinkMs = 300;
    // The text starts this far right of the edge; the text area is inset this far top and bottom.
    static constexpr int32_t kTextMargin = 2;

    // A box in the style's normal font and caret cursor showing the text.
    WEditBox(WWindow* parent, const Rect& rect, const WideString& text, const EventCallback& changeCallback);
    ~WEditBox() override;

    // ---- Added virtual operations, in slot order.
    // Normalises the text when editing is committed (nothing here).
    virtual void parseText();
    // Refuses a typed character by setting it to 0 (keeps 32..126 here).
    virtual void filterChar(char16_t& character);
    // Fires the change callback with a TextChangedEvent.
    virtual void fireTextChanged();

    // The panel, the selection, the text and the caret.
    void draw(DrawContext& context) override;
    uint8_t onMouseMove(const Point& point, KeyModifiers modifiers) override;
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    uint8_t onMouseDouble(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers) override;
    // The new text is the committed one; the caret stays inside it.
    void onTextChanged() override;
    // The scroll is worked out again for the new width.
    void onResize(const Point& size) override;

    // Limits the text length to 1..10000 characters, cutting longer texts.
    void setMaxLength(int32_t length);
    int32_t maxLength() const { return maxLength_; }
    // The committed (or last set) text that escape restores.
    const WideString& savedText() const { return savedText_; }
    // Caret and selection anchor indices.
    int32_t caret() const { return caret_; }
    int32_t anchor() const { return anchor_; }
    int32_t scrollX() const { return scrollX_; }
    // The caret's pixel position in the box (text start plus scroll offset).
    int32_t caretX() const { return caretX_; }
    uint8_t editFlags() const { return editFlags_; }
    bool isInsertMode() const { return (editFlags_ & kInsertMode) != 0; }

    // Starts editing: active, focused, captured, whole text selected, caret blinking.
    void beginEdit();
    // Ends editing (only while active): caret and selection gone, capture released.
    void endEdit();
    // Makes the current text the committed one and reports it.
    void commit();
    // Restores the committed text (no event).
    void revert();

protected:
    // The reason a commit reports, from the tab and return flags.
    int32_t endReason() const;
    int32_t length() const { return static_cast<int32_t>(text_.length()); }

    uint8_t editFlags_ = kInsertMode;
    WideString savedText_;
    int32_t maxLength_ = kDefaultMaxLength;
    EventCallback changeCallback_;
    Timer caretTimer_;
    int32_t caretX_ = 0;
    int32_t scrollX_ = 0;
    int32_t caret_ = 0;
    int32_t anchor_ = 0;

private:
    void onCaretTick(const TimerTickEvent& event);
    bool has(uint8_t flag) const { return (editFlags_ & flag) != 0; }
    void setFlag(uint8_t flag, bool on);

    // Text geometry in the window's font.
    int32_t charWidth(char16_t c) const;
    int32_t textWidth(int32_t from, int32_t to) const;
    int32_t textX(int32_t index) const;
    int32_t indexAt(int32_t x) const;
    bool caretVisible() const;
    void scrollLeft(int32_t margin);
    void scrollRight(int32_t margin);
    int32_t quarter() const { return width() / 4; }

    // Editing primitives.
    bool hasSelection() const { return caret_ != anchor_; }
    void insertChar(char16_t c);
    void deleteCharAtCaret();
    void deleteSelection();
    void copy();
    void paste();
    void cut();
    int32_t wordEnd(int32_t index) const;
    int32_t wordStart(int32_t index) const;
};

} // namespace halcyx
