#include "game/core/NameList.h"

#include "halcyx/string/WideString.h"

namespace kyv {

namespace {

// True when the 16-bit text holds exactly the 8-bit name.
bool sameName(const halcyx::WideString& text, const char* name)
{
    uint32_t i = 0;
    for (; name[i] != 0; ++i) {
        if (i >= text.length() || text[i] != static_cast<char16_t>(static_cast<unsigned char>(name[i])))
            return false;
    }
    return i == text.length();
}

} // namespace

int32_t NameList::indexOf(const halcyx::WideString& name) const
{
    for (int32_t i = 0; i < count_; ++i) {
        if (sameName(name, names_[i]))
            return i;
    }
    return -1;
}

} // namespace kyv
