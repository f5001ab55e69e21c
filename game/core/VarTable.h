#pragma once
// The mission's named string variables that trigger scripts set and test
// (the campaign keeps one of its own). Names compare without regard to case;
// the first match in index order wins. Stored as "varTableHeader".
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class VarTable {
public:
    // Version of the record written.
    static constexpr int32_t RecordVersion = 1;

    // Empties both vectors.
    void clear();
    // Replaces the value of the name, or appends the pair.
    void set(const halcyx::WideString& name, const halcyx::WideString& value);
    // The value of the name; "" when missing.
    halcyx::WideString get(const halcyx::WideString& name) const;
    // The index of the name; -1 when missing.
    int32_t indexOf(const halcyx::WideString& name) const;
    // Reads the record; false on another tag, a stream error or names and values of differing counts.
    bool read(halcyx::BIStream& in);
    // Writes the record (names, then values); false when the stream failed.
    bool write(halcyx::BOStream& out) const;

    std::vector<halcyx::WideString> values; // values[i] belongs to names[i]
    std::vector<halcyx::WideString> names;
};

// True when the two names are equal without regard to case.
bool sameTableName(const halcyx::WideString& a, const halcyx::WideString& b);

} // namespace kyv
