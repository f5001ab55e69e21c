/*
 * Keeps string variables as two parallel lists, names and values, joined by index. Look-ups are
 * linear and go through sameTableName, and set keeps the lists in step by replacing a value or
 * appending to both.
 */
#include "game/core/VarTable.h"

#include "game/core/RecordHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

using halcyx::WideString;

namespace {
const char* const kVarTag = "varTableHeader";
} // namespace

// Folds only A to Z, so accented letters of different case stay different: "Door1" equals "dOOR1".
bool sameTableName(const WideString& a, const WideString& b)
{
    if (a.length() != b.length())
        return false;
    for (uint32_t i = 0; i < a.length(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x - u'A' + u'a');
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y - u'A' + u'a');
        if (x != y)
            return false;
    }
    return true;
}

void VarTable::clear()
{
    values.clear();
    names.clear();
}

int32_t VarTable::indexOf(const WideString& name) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (sameTableName(names[i], name))
            return static_cast<int32_t>(i);
    return -1;
}

void VarTable::set(const WideString& name, const WideString& value)
{
    const int32_t index = indexOf(name);
    // Both lists are public and can differ in length, so the index is checked against values as
    // well.
    if (index >= 0 && static_cast<size_t>(index) < values.size()) {
        values[static_cast<size_t>(index)] = value;
        return;
    }
    names.push_back(name);
    values.push_back(value);
}

WideString VarTable::get(const WideString& name) const
{
    const int32_t index = indexOf(name);
    if (index < 0 || static_cast<size_t>(index) >= values.size())
        return WideString();
    return values[static_cast<size_t>(index)];
}

bool VarTable::read(halcyx::BIStream& in)
{
    int32_t version = 0;
    // A rejected header returns before either list is touched.
    if (!RecordHeader::read(kVarTag, in, RecordVersion, version))
        return false;
    // Names come before values, in the order that write stores them; both methods must change
    // together.
    RecordHeader::readStrings(in, names);
    RecordHeader::readStrings(in, values);
    // Every name needs its value: a table whose lists differ is damaged.
    if (!in.failed() && names.size() != values.size()) {
        // Emptied so that no name is left without its value.
        clear();
        return false;
    }
    return !in.failed();
}

bool VarTable::write(halcyx::BOStream& out) const
{
    RecordHeader::write(kVarTag, RecordVersion, out);
    RecordHeader::writeStrings(out, names);
    RecordHeader::writeStrings(out, values);
    return !out.failed();
}

} // namespace kyv
