#include "halcyx/gui/WFloatBox.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <string>

#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

WFloatBox::WFloatBox(WWindow* parent, const Rect& rect, float value, const EventCallback& changeCallback)
    : WEditBox(parent, rect, WideString(), changeCallback)
{
    setMaxLength(80);
    setValue(value);
}

WFloatBox::~WFloatBox() = default;

void WFloatBox::setValue(float value)
{
    value_ = value;
    WideString shown;
    shown.format("%1.5g", static_cast<double>(value));
    setText(shown);
}

void WFloatBox::parseText()
{
    // Only the decimal form is read: the text up to the first character the box would not let
    // anyone type. A pasted "nan", "inf" or hexadecimal number reads as no number, 0, so the
    // value is always a finite number the box can show and its users can store.
    std::string narrow;
    for (char16_t c : text_) {
        if (narrow.empty() && c == u' ')
            continue;
        char16_t kept = c;
        filterChar(kept);
        if (kept == 0)
            break;
        narrow.push_back(static_cast<char>(kept));
    }
    const double read = std::strtod(narrow.c_str(), nullptr);
    setValue(static_cast<float>(std::clamp(read, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX))));
    caret_ = std::min(caret_, length());
    anchor_ = std::min(anchor_, length());
}

void WFloatBox::filterChar(char16_t& c)
{
    if (!(c == u'-' || c == u'+' || c == u'.' || c == u'e' || (c >= u'0' && c <= u'9')))
        c = 0;
}

void WFloatBox::fireTextChanged()
{
    changeCallback_.fire(TextChangedEvent(this, WideString(), 0, value_, endReason()));
}

} // namespace halcyx
