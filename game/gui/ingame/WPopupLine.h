#pragma once
// The one-line text that the world view floats over the map: the readouts
// near the cursor, the texts over units' heads and the chat lines. It shows
// one piece of marked-up text in one colour over a black copy of itself one
// pixel up and to the left, shrinks to the size of the text, never takes the
// mouse, and can hide itself after a delay or fade out and close itself.
//
// The texts are markup: whoever builds one from a player's name or a peer's
// words escapes those with FormattedText::escape first.
#include <cstdint>

#include "halcyx/math/Color32.h"
#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class TimerTickEvent;
class WTextList;
} // namespace halcyx

namespace kyv {

class WPopupLine : public halcyx::WWindow {
public:
    // Width of the two text lists: the room a line is laid out in.
    static constexpr int32_t ListWidth = 300;
    // Milliseconds between two steps of a fade.
    static constexpr int32_t FadePeriodMs = 50;

    // A hidden, mouse-transparent line in the parent, with its shadow and text lists.
    explicit WPopupLine(halcyx::WWindow* parent);
    // Takes both timers off the timer list; the window tree deletes the lists.
    ~WPopupLine() override;

    // Hands the opacity to both lists, which draw themselves; the line draws nothing.
    void draw(halcyx::DrawContext& context) override;
    // True: the map shows through.
    bool isTransparent() const override;

    // Shows the text in the colour, centred on the point's x (top at its y) or with its top-left at the point.
    void setText(const halcyx::WideString& text, const halcyx::Point& point, halcyx::Color32 colour, bool centred);
    // Lays the line out left-aligned with its top-left at the point and shows it
    // (a plain move without a new layout is placeAt).
    void moveTo(const halcyx::Point& point) override;
    // Moves the line as it is laid out and shows it.
    void placeAt(const halcyx::Point& point);
    // Cancels a pending hide.
    void stopHide();
    // Hides the line after the delay, unless a hide is pending already.
    void hideAfter(int32_t milliseconds);
    // Starts the fade: half the opacity goes every 50 ms, then the line closes.
    void fadeOut();

    // The plain text last given to setText.
    const halcyx::WideString& plainText() const { return text_; }
    // The frame time (ms) after which the owner removes the line; the line does not use it.
    int64_t expiry() const { return expiry_; }
    void setExpiry(int64_t frameTimeMs) { expiry_ = frameTimeMs; }
    float opacity() const { return opacity_; }
    bool isHidePending() const { return hideTimer_.isRunning(); }
    bool isFading() const { return fadeTimer_.isRunning(); }
    halcyx::WTextList* shadowList() const { return shadowList_; }
    halcyx::WTextList* textList() const { return textList_; }

private:
    // The hide timer fired.
    void onHideTimer(const halcyx::TimerTickEvent& event);
    // One step of the fade.
    void onFade(const halcyx::TimerTickEvent& event);
    // Sizes the line to the shadow list's text and places both lists; centred or from the point.
    void layoutAt(const halcyx::Point& point, bool centred);

    int64_t expiry_ = 0;
    halcyx::WTextList* shadowList_ = nullptr;
    halcyx::WTextList* textList_ = nullptr;
    halcyx::Timer hideTimer_;
    halcyx::Timer fadeTimer_;
    float opacity_ = 1.0f;
    halcyx::WideString text_;
};

} // namespace kyv
