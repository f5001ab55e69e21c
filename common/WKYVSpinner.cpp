/*
 * Shows a number as characters, each mapped to one cell of a picture strip. Setting a value makes
 * the shown and the target text equal; rolling puts turning marks into the shown text and lets a
 * timer copy the target over it. Draw reads only the shown text, so each change to it is followed
 * by an invalidate.
 */
#include "common/WKYVSpinner.h"

#include <cstdio>

#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/time/TimerTickEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
constexpr int32_t kCells = 14;
constexpr int32_t kGap = 2;
constexpr int32_t kFirstTurningCell = 10;
constexpr int32_t kMinusCell = 13;

// Shared by every spinner, so that turning cells cycle through the frames.
uint32_t turningFrame = 0;

// The strip cell of a shown character, or -1 for none.
int32_t cellOf(char16_t character)
{
    const auto c = static_cast<uint8_t>(character & 0xFF);
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == '-')
        return kMinusCell;
    if (c == '<' || c == '>') {
        // The frame advances per turning cell drawn, not with time: from a counter of 0, two
        // turning cells in one paint get cells 11 and 12, and the next one gets cell 10.
        ++turningFrame;
        return kFirstTurningCell + static_cast<int32_t>(turningFrame % 3);
    }
    return -1;
}
} // namespace

WKYVSpinner::WKYVSpinner(WWindow* parent, Point position, int32_t digits, const WideString& stripName)
    : WWindow(parent, Rect{position.x, position.y, position.x, position.y}), digits_(digits)
{
    digitImage_ = imageProxyCache.getProxy(stripName, 1);
    if (digitImage_) {
        const int32_t cellWidth = digitImage_->width() / kCells;
        // A strip 140 wide has cells of 10, so three digits need (10 + 2) * 3 = 36 pixels. Without
        // the picture the window keeps its empty rectangle.
        setSize(Point{(cellWidth + kGap) * digits_, digitImage_->height()});
    }
    setColor(ColorVector(1.0f, 1.0f, 1.0f));
    // Gets past the equality check because value_ starts as kNoValue; three digits then show
    // "000".
    setValue(0);
}

WKYVSpinner::~WKYVSpinner() = default;

bool WKYVSpinner::isTransparent() const
{
    return true;
}

WideString WKYVSpinner::format(int32_t value) const
{
    char buffer[64];
    // The digit count is a minimum width that includes the sign: at three digits 7 gives "007", -5
    // gives "-05" and 1234 keeps all four characters.
    std::snprintf(buffer, sizeof buffer, "%0*d", static_cast<int>(digits_), static_cast<int>(value));
    return WideString(buffer);
}

void WKYVSpinner::setValue(int32_t value)
{
    if (value == value_)
        return;
    value_ = value;
    shownText_ = format(value);
    // The target must change too, or a roll timer still running would bring back the older number.
    targetText_ = shownText_;
    invalidate();
}

void WKYVSpinner::rollToValue(int32_t value)
{
    if (value == value_)
        return;
    // A roll still under way ends at once.
    shownText_ = targetText_;
    value_ = value;
    targetText_ = format(value);

    // Changed cells turn: "<" where the digit goes up, ">" where it goes down.
    WideString shown = shownText_;
    char16_t* out = shown.writableChars();
    // Pairs the characters from the right so that equal places meet even when the lengths differ.
    // Rolling from "199" to "205" shows "<>>" until the timer fires. After a clear every paired
    // digit turns as "<", because the minus sign sorts below the digits.
    for (uint32_t i = shown.length(), j = targetText_.length(); i > 0 && j > 0; --i, --j) {
        const char16_t next = targetText_[j - 1];
        const char16_t before = shown[i - 1];
        if (next < before)
            out[i - 1] = u'>';
        else if (next > before)
            out[i - 1] = u'<';
    }
    shownText_ = shown;

    rollTimer_.start(EventCallback(this, &WKYVSpinner::onRollTimer), kRollMs, false);
    invalidate();
}

void WKYVSpinner::onRollTimer(const TimerTickEvent&)
{
    shownText_ = targetText_;
    invalidate();
}

void WKYVSpinner::clear()
{
    // The value is forgotten, so that setting the number shown before the
    // clear brings its digits back instead of leaving the minus signs.
    value_ = kNoValue;
    WideString minus;
    if (digits_ > 0)
        minus.appendFill(static_cast<uint32_t>(digits_), u'-');
    if (minus == shownText_)
        return;
    shownText_ = minus;
    targetText_ = minus;
    invalidate();
}

void WKYVSpinner::draw(DrawContext& context)
{
    if (!digitImage_)
        return;
    if (Palette* palette = digitImage_->palette())
        palette->setModulation(color());
    const int32_t cellWidth = digitImage_->width() / kCells;
    const int32_t cellHeight = digitImage_->height();
    int32_t b = cellWidth;
    // Places cells from the right edge leftwards; a character without a cell draws nothing but
    // still takes up its place.
    for (uint32_t i = shownText_.length(); i > 0; --i) {
        const int32_t cell = cellOf(shownText_[i - 1]);
        if (cell >= 0) {
            const Rect source{cell * cellWidth, 0, cell * cellWidth + cellWidth, cellHeight};
            context.drawImage(*digitImage_, Point{width() - b, 0}, &source);
        }
        b += cellWidth + kGap;
    }
}

} // namespace kyv
