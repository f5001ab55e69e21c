#pragma once
// A counter drawn from a strip of digit pictures: fourteen equal cells side
// by side, the digits 0 to 9, three frames of a turning digit and the minus
// sign. The number is right-aligned, one cell per digit with 2-pixel gaps.
// A roll shows turning digits where the number changed for 150 ms.
#include <cstdint>
#include <limits>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class TimerTickEvent;
}

namespace kyv {

class WKYVSpinner : public halcyx::WWindow {
public:
    // How long a roll shows its turning digits, in milliseconds.
    static constexpr int32_t kRollMs = 150;

    // A spinner of the given number of cells at the position, drawn from the strip picture.
    WKYVSpinner(halcyx::WWindow* parent, halcyx::Point position, int32_t digits, const halcyx::WideString& stripName);
    // Leaves no timer behind.
    ~WKYVSpinner() override;

    // The shown characters from the strip, tinted with the window colour.
    void draw(halcyx::DrawContext& context) override;
    // True: what lies between the digits shows through.
    bool isTransparent() const override;

    // Shows the value at once (nothing when it is the value already set).
    void setValue(int32_t value);
    // Shows the value after a roll (nothing when it is the value already set).
    void rollToValue(int32_t value);
    // Shows one minus sign per cell and forgets the value.
    void clear();

    // The characters drawn now and those shown when a roll ends.
    const halcyx::WideString& shownText() const { return shownText_; }
    const halcyx::WideString& targetText() const { return targetText_; }
    // The value last set, or kNoValue.
    int32_t value() const { return value_; }
    int32_t digits() const { return digits_; }
    halcyx::Image* digitImage() const { return digitImage_.get(); }
    // Whether a roll is under way.
    bool isRolling() const { return rollTimer_.isRunning(); }

    // The value of a spinner that shows no number (no caller passes it).
    static constexpr int32_t kNoValue = std::numeric_limits<int32_t>::min();

protected:
    // Ends a roll: the target becomes what is shown.
    void onRollTimer(const halcyx::TimerTickEvent& event);

private:
    // The value in "%0*d" with the spinner's width.
    halcyx::WideString format(int32_t value) const;

    halcyx::WideString shownText_;
    halcyx::WideString targetText_;
    int32_t value_ = kNoValue;
    halcyx::RefPtr<halcyx::Image> digitImage_;
    halcyx::Timer rollTimer_;
    int32_t digits_ = 0;
};

} // namespace kyv
