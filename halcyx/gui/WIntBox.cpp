/*
 * Converts between the edited text and a 32-bit integer. parseText reads and clamps the number,
 * then hands it to setValue. That stores it and rewrites the text, so both agree after a parse.
 */
#include "halcyx/gui/WIntBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

WIntBox::WIntBox(WWindow* parent, const Rect& rect, int32_t value, const EventCallback& changeCallback)
    : WEditBox(parent, rect, WideString(), changeCallback)
{
    setMaxLength(50);
    setValue(value);
}

WIntBox::~WIntBox() = default;

void WIntBox::setValue(int32_t value)
{
    value_ = value;
    WideString shown;
    shown.format("%d", value);
    setText(shown);
}

void WIntBox::parseText()
{
    std::string narrow;
    // Characters outside ASCII become '?', which ends the number; a bare cast would turn U+0131
    // into '1'.
    for (char16_t c : text_)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    // Sign and digits; reading stops at the first other character. Out-of-range numbers are held at the limits.
    const long long read = std::strtoll(narrow.c_str(), nullptr, 10);
    setValue(static_cast<int32_t>(std::clamp<long long>(read, INT32_MIN, INT32_MAX)));
    // The rewrite can shorten the text: "007" becomes "7", so a caret at 3 moves to 1.
    caret_ = std::min(caret_, length());
    anchor_ = std::min(anchor_, length());
}

void WIntBox::filterChar(char16_t& c)
{
    if (!(c == u'-' || c == u'+' || (c >= u'0' && c <= u'9')))
        c = 0;
}

void WIntBox::fireTextChanged()
{
    changeCallback_.fire(TextChangedEvent(this, WideString(), value_, 0.0f, endReason()));
}

} // namespace halcyx
