#pragma once
// A constant list of value names in storage order, as the attribute records
// and the status keep them. Look-ups compare exactly (case matters) and stop
// at the first match.
#include <cstdint>

namespace halcyx {
class WideString;
}

namespace kyv {

class NameList {
public:
    // Over count names (not owned; constant tables).
    constexpr NameList(const char* const* names, int32_t count) : names_(names), count_(count) {}

    // The index of the name, or -1 when it is not in the list.
    int32_t indexOf(const halcyx::WideString& name) const;
    // The name at an index (0..count-1).
    const char* name(int32_t index) const { return names_[index]; }
    // The number of names.
    int32_t count() const { return count_; }

private:
    const char* const* names_;
    int32_t count_;
};

} // namespace kyv
