/*
 * Runs an object's describeProperties in one of several modes, so a single list of properties
 * serves the editor sheet, the binary block, the checksum and the text dump. Each pass stores its
 * arguments in members and sets mode_ before that call; the property template then switches on
 * mode_. index_ numbers sheet records or columns, and counts entries while writing. A read first
 * builds a directory of keys, so properties may be asked for in any order. Nested records run on a
 * stream of their own that takes over the index and hands it back, and entity links go through
 * EntityLinks.
 */
#include "game/entity/stream/EntityStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/entity/stream/EntityLinks.h"
#include "game/entity/stream/EntityReadFlags.h"
#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/text/TOStream.h"

namespace kyv {

using halcyx::BIStream;
using halcyx::BOStream;
using halcyx::String;
using halcyx::WideString;

namespace {

// These numbers are stored in the entries and compared on reading. An entry whose kind no longer
// matches is treated as absent, so changing a number makes existing data fall back to defaults.
constexpr int32_t kindNestedBlock = 11;
constexpr int32_t kindItemList = 7;
constexpr int32_t kindChoice = 9;
constexpr int32_t kindText = 4;
constexpr int32_t kindEntityFile = 10;
constexpr int32_t kindReference = 12;
// Smallest entry: an empty key (4), the kind (4) and the length (4).
constexpr uint64_t smallestEntryBytes = 12;
// Blocks of up to this many keys are sorted in place (no buffer); longer ones by a merge sort.
constexpr size_t insertionSortLimit = 64;
constexpr int cellWidth = 15;

// ---- Per-type behaviour of the property template: comparison with the
// default, payload length, payload, editor slot and dump text.

// Floats compare unequal only when ordered and different: a NaN never differs.
bool floatDiffers(float a, float b)
{
    // A field that holds a NaN therefore counts as equal to its default, is left out of a written
    // block and reads back as the default.
    return a < b || a > b;
}

// The overload for the field's type decides whether Write stores the value. What is left out is
// restored from the default given at the read, so a changed default also changes what older blocks
// mean.
bool differs(bool a, bool b)
{
    return a != b;
}
bool differs(float a, float b)
{
    return floatDiffers(a, b);
}
bool differs(int32_t a, int32_t b)
{
    return a != b;
}
bool differs(int16_t a, int16_t b)
{
    return a != b;
}
bool differs(const QualifiedNumber& a, const QualifiedNumber& b)
{
    return !(a == b);
}
bool differs(const halcyx::Vector3& a, const halcyx::Vector3& b)
{
    return floatDiffers(a.x, b.x) || floatDiffers(a.y, b.y) || floatDiffers(a.z, b.z);
}
bool differs(const halcyx::SpriteTint& a, const halcyx::SpriteTint& b)
{
    return floatDiffers(a.colour.r, b.colour.r) || floatDiffers(a.colour.g, b.colour.g) ||
        floatDiffers(a.colour.b, b.colour.b) || floatDiffers(a.amount, b.amount) ||
        floatDiffers(a.desaturation, b.desaturation);
}
bool differs(const std::vector<ParamChoice>& a, const std::vector<ParamChoice>& b)
{
    // The sizes are compared first because the loop indexes both lists by the first one's size.
    if (a.size() != b.size())
        return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].differs(b[i]))
            return true;
    return false;
}
bool differs(const halcyx::Matrix34& a, const halcyx::Matrix34& b)
{
    for (int i = 0; i < 9; ++i)
        if (floatDiffers(a.rotation.m[i], b.rotation.m[i]))
            return true;
    return differs(a.translation, b.translation);
}
bool differs(const halcyx::Rect& a, const halcyx::Rect& b)
{
    return !(a == b);
}
bool differs(const std::vector<EntityHandle>& a, const std::vector<EntityHandle>& b)
{
    return a != b;
}
bool differs(const WideString& a, const WideString& b)
{
    return a.compare(b) != 0;
}
bool differs(const WideStringPair& a, const WideStringPair& b)
{
    return !(a == b);
}
bool differs(const std::array<int16_t, 2>& a, const std::array<int16_t, 2>& b)
{
    return a != b;
}

// Quantity types, modifiers and random ranges are stored whatever their value.
bool alwaysStoredKind(int32_t kind)
{
    return kind == 20 || kind == 22 || kind == 23;
}

// The payload length a kind requires, or -1 when it varies.
int32_t fixedLength(int32_t kind)
{
    // Each length must equal the bytes that writePayload puts out for the kind: 6 is five floats,
    // 20 bytes; 13 is nine rotation and three translation floats, 48; 22 is a byte and two shorts,
    // 5. For -1 the length comes from payloadLength instead.
    switch (kind) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 12:
    case 23:
        return 4;
    case 5:
        return 12;
    case 6:
        return 20;
    case 13:
        return 48;
    case 14:
        return 16;
    case 17:
        return 2;
    case 18:
    case 22:
        return 5;
    case 24:
        return 0;
    default:
        return -1;
    }
}

uint32_t payloadLength(const std::vector<ParamChoice>& items)
{
    // The count takes 4 bytes; each item takes two numbers and a label count, 12, plus 2 per code
    // unit. One item labelled "Red" gives 4 + 12 + 6 = 22.
    uint32_t length = 4;
    for (const ParamChoice& item : items)
        length += 12 + 2 * item.label.length();
    return length;
}
uint32_t payloadLength(const std::vector<EntityHandle>& handles)
{
    return 4 + 4 * static_cast<uint32_t>(handles.size());
}
uint32_t payloadLength(const WideString& text)
{
    // The length is taken from the same narrow form that writePayload stores, plus 4 for the
    // string's own count: "Flag" gives 8.
    return text.toNarrow().length() + 4;
}
uint32_t payloadLength(const WideStringPair& pair)
{
    return pair.first.toNarrow().length() + pair.second.toNarrow().length() + 8;
}
// A new type of varying length needs its own overload. Without one this template is chosen, and
// the entry head announces 0 bytes before a payload that has some.
template <class T> uint32_t payloadLength(const T&)
{
    return 0; // fixed-length kinds: taken from fixedLength
}

// Each writePayload overload has a readPayload partner that takes the same fields in the same
// order. If the two disagree in size, the read misses the entry's end and the property falls back
// to its default.
void writePayload(BOStream& out, bool v)
{
    out.writeByte(v ? 1 : 0);
}
void writePayload(BOStream& out, float v)
{
    out.writeFloat(v);
}
void writePayload(BOStream& out, int32_t v)
{
    out.writeInt(v);
}
void writePayload(BOStream& out, int16_t v)
{
    out.writeShort(v);
}
void writePayload(BOStream& out, const QualifiedNumber& v)
{
    out.writeByte(v.mode);
    out.writeShort(v.first);
    out.writeShort(v.second);
}
void writePayload(BOStream& out, const halcyx::Vector3& v)
{
    out.writeFloat(v.x);
    out.writeFloat(v.y);
    out.writeFloat(v.z);
}
void writePayload(BOStream& out, const halcyx::SpriteTint& v)
{
    out.writeFloat(v.colour.r);
    out.writeFloat(v.colour.g);
    out.writeFloat(v.colour.b);
    out.writeFloat(v.amount);
    out.writeFloat(v.desaturation);
}
void writePayload(BOStream& out, const std::vector<ParamChoice>& items)
{
    out.writeUInt(static_cast<uint32_t>(items.size()));
    for (const ParamChoice& item : items) {
        out.writeInt(item.first);
        out.writeInt(item.second);
        out.writeWideString(item.label);
    }
}
void writePayload(BOStream& out, const halcyx::Matrix34& v)
{
    for (float m : v.rotation.m)
        out.writeFloat(m);
    writePayload(out, v.translation);
}
void writePayload(BOStream& out, const halcyx::Rect& v)
{
    out.writeInt(v.left);
    out.writeInt(v.top);
    out.writeInt(v.right);
    out.writeInt(v.bottom);
}
void writePayload(BOStream& out, const std::vector<EntityHandle>& handles)
{
    out.writeUInt(static_cast<uint32_t>(handles.size()));
    for (EntityHandle h : handles) {
        out.writeUShort(h.index());
        out.writeUShort(h.serial());
    }
}
void writePayload(BOStream& out, const WideString& text)
{
    out.writeString(text.toNarrow());
}
void writePayload(BOStream& out, const WideStringPair& pair)
{
    writeWideStringPair(out, pair);
}
void writePayload(BOStream& out, const std::array<int16_t, 2>& range)
{
    // The casts keep the bit pattern, so -1 is stored as 65535 and the cast in readPayload turns
    // it back into -1.
    out.writeUShort(static_cast<uint16_t>(range[0]));
    out.writeUShort(static_cast<uint16_t>(range[1]));
}

WideString wideFromBytes(const String& bytes)
{
    return WideString::WideStringFromTextPart(bytes.c_str(), 0, bytes.length());
}

// Reads a payload of `length` bytes into v; false when a count in it cannot fit.
bool readPayload(BIStream& in, bool& v, uint32_t)
{
    v = in.readByte() != 0;
    return true;
}
bool readPayload(BIStream& in, float& v, uint32_t)
{
    v = in.readFloat();
    return true;
}
bool readPayload(BIStream& in, int32_t& v, uint32_t)
{
    v = in.readInt();
    return true;
}
bool readPayload(BIStream& in, int16_t& v, uint32_t)
{
    v = in.readShort();
    return true;
}
bool readPayload(BIStream& in, QualifiedNumber& v, uint32_t)
{
    v.mode = in.readByte();
    v.first = in.readShort();
    v.second = in.readShort();
    return true;
}
bool readPayload(BIStream& in, halcyx::Vector3& v, uint32_t)
{
    v.x = in.readFloat();
    v.y = in.readFloat();
    v.z = in.readFloat();
    return true;
}
bool readPayload(BIStream& in, halcyx::SpriteTint& v, uint32_t)
{
    v.colour.r = in.readFloat();
    v.colour.g = in.readFloat();
    v.colour.b = in.readFloat();
    v.amount = in.readFloat();
    v.desaturation = in.readFloat();
    return true;
}
bool readPayload(BIStream& in, std::vector<ParamChoice>& items, uint32_t length)
{
    // The count is tested before the list is sized, so a damaged one cannot ask for a huge
    // allocation: a length of 40 allows at most (40 - 4) / 12 = 3 items. The test for less than 4
    // has to come first, as the unsigned subtraction would wrap.
    const uint32_t count = in.readUInt();
    // Every item takes at least its two numbers and its label's count.
    if (length < 4 || count > (length - 4) / 12)
        return false;
    items.assign(count, ParamChoice());
    for (ParamChoice& item : items) {
        item.first = in.readInt();
        item.second = in.readInt();
        in.readWideString(item.label);
        if (in.failed())
            return false;
    }
    return true;
}
bool readPayload(BIStream& in, halcyx::Matrix34& v, uint32_t length)
{
    for (float& m : v.rotation.m)
        m = in.readFloat();
    return readPayload(in, v.translation, length);
}
bool readPayload(BIStream& in, halcyx::Rect& v, uint32_t)
{
    v.left = in.readInt();
    v.top = in.readInt();
    v.right = in.readInt();
    v.bottom = in.readInt();
    return true;
}
bool readPayload(BIStream& in, std::vector<EntityHandle>& handles, uint32_t length)
{
    // Handles have a fixed size, so the count must match exactly: a length of 16 demands (16 - 4)
    // / 4 = 3. The handles go in behind those already in the list, which the reserve allows for.
    const uint32_t count = in.readUInt();
    if (length < 4 || count != (length - 4) / 4)
        return false;
    handles.reserve(handles.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t index = in.readUShort();
        const uint16_t serial = in.readUShort();
        handles.emplace_back(index, serial);
    }
    return true;
}
bool readPayload(BIStream& in, WideString& text, uint32_t)
{
    String bytes;
    in.readString(bytes);
    text = wideFromBytes(bytes);
    return true;
}
bool readPayload(BIStream& in, WideStringPair& pair, uint32_t)
{
    readWideStringPair(in, pair);
    return true;
}
bool readPayload(BIStream& in, std::array<int16_t, 2>& range, uint32_t)
{
    range[0] = static_cast<int16_t>(in.readUShort());
    range[1] = static_cast<int16_t>(in.readUShort());
    return true;
}

// The editor kind of a property kind, or 0 when it has none.
int32_t editorKind(int32_t kind)
{
    // Kind 3 becomes 4 and kind 9 becomes 12. Frames (13), rectangles (14) and handle lists (15)
    // give 0, for which Collect leaves the record without a header but still uses up an index.
    static constexpr int32_t table[27] = {0, 2, 3,  4,  5,  6,  10, 9,  11, 12, 13, 0,  0, 0,
                                          0, 0, 15, 16, 17, 18, 19, 20, 21, 22, 0,  23, 24};
    return kind >= 0 && kind < 27 ? table[kind] : 0;
}

// The editor record's field for a text of this kind (null for none).
WideString* textSlot(ToolBarParam& p, int32_t kind)
{
    // All text kinds share one C++ type, so only the kind tells which field is meant. A text kind
    // missing here can be collected under its header, but its value is neither shown nor changed
    // by an edit.
    switch (kind) {
    case 4:
        return &p.text;
    case 8:
        return &p.spriteFile;
    case 9:
        return &p.choice;
    case 10:
        return &p.entityFile;
    case 16:
        return &p.zarFile;
    case 19:
        return &p.unit;
    case 21:
        return &p.zone;
    case 25:
        return &p.missionFile;
    case 26:
        return &p.wavFile;
    default:
        return nullptr;
    }
}

// Copies a value into its record slot (toRecord) or out of it; false when the type has no slot.
bool slot(ToolBarParam& p, int32_t, bool& v, bool toRecord)
{
    // The void casts give both arms of the conditional the same type; the overloads below use the
    // same form.
    toRecord ? p.setBool(v) : void(v = p.boolValue());
    return true;
}
bool slot(ToolBarParam& p, int32_t, float& v, bool toRecord)
{
    toRecord ? p.setFloat(v) : void(v = p.floatValue());
    return true;
}
bool slot(ToolBarParam& p, int32_t, int32_t& v, bool toRecord)
{
    toRecord ? p.setInt(v) : void(v = p.intValue());
    return true;
}
bool slot(ToolBarParam& p, int32_t, int16_t& v, bool toRecord)
{
    toRecord ? void(p.player = v) : void(v = p.player);
    return true;
}
bool slot(ToolBarParam& p, int32_t kind, QualifiedNumber& v, bool toRecord)
{
    // Two kinds of property share this type but have separate fields in the record, so the kind
    // has to choose.
    QualifiedNumber& field = kind == 22 ? p.modifier : p.qualifiedNumber;
    toRecord ? void(field = v) : void(v = field);
    return true;
}
bool slot(ToolBarParam& p, int32_t, halcyx::Vector3& v, bool toRecord)
{
    toRecord ? void(p.vector = v) : void(v = p.vector);
    return true;
}
bool slot(ToolBarParam& p, int32_t, halcyx::SpriteTint& v, bool toRecord)
{
    toRecord ? void(p.tint = v) : void(v = p.tint);
    return true;
}
bool slot(ToolBarParam& p, int32_t, std::vector<ParamChoice>& v, bool toRecord)
{
    toRecord ? void(p.items = v) : void(v = p.items);
    return true;
}
bool slot(ToolBarParam& p, int32_t kind, WideString& v, bool toRecord)
{
    WideString* field = textSlot(p, kind);
    if (field == nullptr)
        return false;
    toRecord ? void(*field = v) : void(v = *field);
    return true;
}
bool slot(ToolBarParam& p, int32_t, WideStringPair& v, bool toRecord)
{
    toRecord ? p.quantity.assign(v) : v.assign(p.quantity);
    return true;
}
bool slot(ToolBarParam& p, int32_t, std::array<int16_t, 2>& v, bool toRecord)
{
    toRecord ? void(p.randomRange = v) : void(v = p.randomRange);
    return true;
}
template <class T> bool slot(ToolBarParam&, int32_t, T&, bool)
{
    return false; // frames, rectangles and handle lists have no editor slot
}

std::string dumpText(bool v)
{
    return v ? "true" : "false";
}
std::string dumpText(float v)
{
    // The longest finite float in this form has a sign, 39 digits, a point and 6 decimals, 47
    // characters, so 64 is enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(v));
    return buffer;
}
std::string dumpText(int32_t v)
{
    return std::to_string(v);
}
std::string dumpText(const WideString& v)
{
    const String narrow = v.toNarrow();
    return std::string(narrow.c_str(), narrow.length());
}
template <class T> std::string dumpText(const T&)
{
    // Types without a text form print this mark. A 16-bit number does too: the template matches it
    // exactly, while the int32_t overload would need a promotion.
    return "###";
}

String bytesOf(const halcyx::StringFile& file)
{
    return file.text();
}

} // namespace

EntityStream::EntityStream() = default;

// ---- Passes.

void EntityStream::applyValue(EntityStreamStruct& object, int32_t targetIndex, int32_t startIndex,
                              const ToolBarParam& newValue, ToolBarParam& oldValue, bool editorSet)
{
    // The pass counts properties just as collectValues does and acts at targetIndex alone: the old
    // value goes to oldValue, then the new one into the field. The index means the same property
    // only if start index and editorSet are those of the collecting pass. The stored pointers are
    // borrowed, so both records must outlive the call.
    mode_ = Apply;
    targetIndex_ = targetIndex;
    index_ = startIndex;
    newValue_ = &newValue;
    oldValue_ = &oldValue;
    editorSet_ = editorSet;
    object.describeProperties(*this);
}

void EntityStream::collectValues(EntityStreamStruct& object, std::vector<ToolBarParam>& params, int32_t startIndex,
                                 bool editorSet)
{
    // Records before startIndex are kept, which lets a nested record add its own to the list its
    // parent has begun.
    mode_ = Collect;
    params_ = &params;
    index_ = startIndex;
    editorSet_ = editorSet;
    object.describeProperties(*this);
}

bool EntityStream::readBlock(EntityStreamStruct& object, BIStream& input, bool deep, bool skipInstance)
{
    // The header scan leaves the input behind the last entry. Properties then seek back to their
    // payloads as they are asked for, and the final seek returns to that place, so the caller can
    // go on with whatever follows the block.
    input_ = &input;
    deep_ = deep;
    skipInstance_ = skipInstance;
    mode_ = Read;
    readHeader(input);
    // After a failed header there is no end to return to. The properties are still walked, and
    // with the input failed they take their defaults.
    const int32_t end = input.failed() ? -1 : input.tell();
    object.describeProperties(*this);

    // The object's free-form data is stored under a reserved key. Without that entry the bytes are
    // empty, and readExtra is still called, on an empty stream.
    const String extra = readNestedBytes("esbin");
    auto file = halcyx::makeRef<halcyx::StringFile>(extra);
    BIStream extraIn(file.get(), true);
    object.readExtra(extraIn);

    if (end >= 0)
        input.seek(end);
    return !input.failed();
}

bool EntityStream::skipBlock(BIStream& input)
{
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, input);
    // Unlike readHeader, this also insists on version 1 and marks the input as failed when tag or
    // version is wrong.
    if (input.failed() || std::strcmp(header.tag.c_str(), "<esh>") != 0 || header.version != 1) {
        input.addState(halcyx::Stream::Fail);
        return false;
    }
    const uint32_t count = input.readUInt();
    if (!input.fits(static_cast<uint64_t>(count) * smallestEntryBytes))
        return false;
    // Entries are stepped over by their lengths alone, so unknown keys and kinds do no harm here.
    for (uint32_t i = 0; i < count && !input.failed(); ++i) {
        WideString key;
        input.readWideString(key);
        input.readInt();
        const uint32_t length = input.readUInt();
        if (input.failed() || !input.fits(length))
            return false;
        input.skip(static_cast<int32_t>(length));
    }
    return !input.failed();
}

bool EntityStream::writeBlock(EntityStreamStruct& object, BOStream& output, bool deep)
{
    output_ = &output;
    deep_ = deep;
    mode_ = Write;
    // From here index_ counts the entries written, which is why each operation that writes an
    // entry must step it exactly once.
    index_ = 0;
    halcyx::TaggedHeader header;
    header.tag = "<esh>";
    header.version = 1;
    halcyx::writeTaggedHeader(header, output);
    // The number of entries is not known yet, since properties equal to their default are left
    // out. A 0 holds the place and is overwritten at the end.
    const int32_t countPosition = output.tell();
    output.writeUInt(0);
    object.describeProperties(*this);

    auto file = halcyx::makeRef<halcyx::StringFile>(String());
    {
        // The inner scope ends this stream before the bytes are taken from the file beneath it.
        BOStream extraOut(file.get(), true);
        object.writeExtra(extraOut);
    }
    const String extra = bytesOf(*file);
    // The 4 is the string's own count in front of the bytes: 10 bytes of extra data make an entry
    // of length 14.
    writeEntryHead("esbin", kindNestedBlock, extra.length() + 4);
    output.writeString(extra);
    ++index_;

    const int32_t end = output.tell();
    // The count is filled in only when both positions are known; the second seek puts the output
    // behind the block again.
    if (countPosition >= 0 && end >= 0) {
        output.seek(countPosition);
        output.writeUInt(static_cast<uint32_t>(index_));
        output.seek(end);
    }
    return output.good();
}

bool EntityStream::writeChecksum(EntityStreamStruct& object, BOStream& output)
{
    // Unlike a block, this output has no header and no entry count, and values equal to their
    // default are included. A property gives only its length and payload, so renaming one does not
    // change the result, but reordering them can. Nested and linked records add nothing.
    output_ = &output;
    mode_ = Checksum;
    object.describeProperties(*this);
    auto file = halcyx::makeRef<halcyx::StringFile>(String());
    {
        BOStream extraOut(file.get(), true);
        object.writeExtra(extraOut);
    }
    const String extra = bytesOf(*file);
    writeEntryHead("esbin", kindNestedBlock, extra.length() + 4);
    output.writeString(extra);
    return output.good();
}

bool EntityStream::dumpRow(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags, halcyx::TOStream& text,
                           int32_t startIndex, bool headerRow)
{
    // A table is made by calling this once with headerRow for the names and once per object for
    // the values. Both rows look at the same columnFlags by index, so the objects must describe
    // their properties in the same sequence for the columns to line up.
    mode_ = Dump;
    columnFlags_ = &columnFlags;
    text_ = &text;
    index_ = startIndex;
    headerRow_ = headerRow;
    object.describeProperties(*this);
    // Only the outermost call ends the row: a nested record that happens to
    // start at index 0 must not break its parent's row in two.
    if (!nested_ && startIndex == 0) {
        text.writeText("\r\n");
        if (headerRow)
            text.writeText("------------------------------------------------------\r\n\r\n");
    }
    return text.good();
}

void EntityStream::toggleColumn(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags, int32_t targetIndex,
                                int32_t startIndex)
{
    // This flips the flag of one column. targetIndex must come from listColumns with the same
    // start index, as both passes count alike.
    mode_ = ToggleColumn;
    columnFlags_ = &columnFlags;
    targetIndex_ = targetIndex;
    index_ = startIndex;
    object.describeProperties(*this);
}

void EntityStream::listColumns(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags,
                               std::vector<ToolBarParam>& params, int32_t startIndex)
{
    // This fills params with one record per column or header and clears the selection as it goes,
    // so it starts a new choice rather than showing the current one.
    mode_ = ListColumns;
    columnFlags_ = &columnFlags;
    params_ = &params;
    index_ = startIndex;
    object.describeProperties(*this);
}

namespace {

// Orders keys by their code units; a name's bytes are its code units.
int compareKey(const WideString& key, const char* name)
{
    const char16_t* chars = key.chars();
    const uint32_t length = key.length();
    uint32_t i = 0;
    for (; i < length && name[i] != 0; ++i) {
        // The step through unsigned char stops sign extension: a byte E9 must compare as 00E9, not
        // FFE9.
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(name[i]));
        if (chars[i] != c)
            return chars[i] < c ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first: "Type" comes before "TypeX".
    if (i < length)
        return 1;
    return name[i] != 0 ? -1 : 0;
}

int compareKey(const WideString& a, const WideString& b)
{
    // This must order keys exactly as the overload above does. The directory is sorted with this
    // one and searched with the other, and a difference would make the search miss keys.
    const uint32_t length = a.length() < b.length() ? a.length() : b.length();
    for (uint32_t i = 0; i < length; ++i)
        if (a.chars()[i] != b.chars()[i])
            return a.chars()[i] < b.chars()[i] ? -1 : 1;
    return a.length() == b.length() ? 0 : (a.length() < b.length() ? -1 : 1);
}

} // namespace

void EntityStream::readHeader(BIStream& input)
{
    // The directory is rebuilt from nothing, so a stream object can read one block after another.
    // A wrong tag leaves it empty without failing the input, and the properties then take their
    // defaults.
    entries_.clear();
    sortedEntries_.clear();
    nextEntry_ = 0;
    keyLengths_ = 0;
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, input);
    // Only the tag tells a block; its version text is not looked at.
    if (std::strcmp(header.tag.c_str(), "<esh>") != 0)
        return;
    const uint32_t count = input.readUInt();
    // smallestEntryBytes is 64 bits wide, so the product cannot wrap even for the largest count. A
    // count that the remaining input cannot hold ends the scan before anything is reserved.
    if (!input.fits(count * smallestEntryBytes))
        return;
    // The cap limits what a count from the data can reserve at once; beyond 1024 the list grows as
    // entries really arrive.
    entries_.reserve(count < 1024 ? count : 1024);
    // Stops at the first failure instead of running out the count on a dead stream.
    for (uint32_t i = 0; i < count && !input.failed(); ++i) {
        WideString key;
        input.readWideString(key);
        KeyEntry entry;
        entry.kind = input.readInt();
        // This is the place of the length field, not of the payload, so seekEntry reads the length
        // again and then stands on the payload.
        entry.position = input.tell();
        entry.length = input.readUInt();
        // A broken entry ends the scan, and the entries before it stay usable.
        if (input.failed() || !input.fits(entry.length))
            break;
        input.skip(static_cast<int32_t>(entry.length));
        if (!input.failed())
            entries_.push_back(BlockEntry{std::move(key), entry, false});
    }
    // Sorted by key, equal keys in block order; the first of each run answers, the others are shadowed.
    sortedEntries_.reserve(entries_.size());
    if (entries_.size() <= insertionSortLimit) {
        // An insertion sort without a buffer for the common block of tens of keys, mostly in order.
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            // The search runs backwards from the end, so a key already in order costs one
            // comparison. For the keys B, A, B the first two give the order A, B, and the second B
            // meets an equal key and is marked as shadowed. The start value 1 covers the empty
            // list.
            size_t at = sortedEntries_.size();
            int order = 1;
            while (at > 0 && (order = compareKey(entries_[sortedEntries_[at - 1]].key, entries_[i].key)) > 0)
                --at;
            if (at > 0 && order == 0)
                entries_[i].shadowed = true;
            else
                sortedEntries_.insert(sortedEntries_.begin() + static_cast<std::ptrdiff_t>(at), i);
        }
    } else {
        std::vector<uint32_t> order(entries_.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The sort has to be stable: equal keys then stay in block order and the first one
        // answers, as in the branch above.
        std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
            return compareKey(entries_[a].key, entries_[b].key) < 0;
        });
        for (const uint32_t index : order) {
            if (!sortedEntries_.empty() &&
                compareKey(entries_[sortedEntries_.back()].key, entries_[index].key) == 0)
                entries_[index].shadowed = true;
            else
                sortedEntries_.push_back(index);
        }
    }
    // Each key sets the bit for its length. Keys of 4 and 6 characters set bits 4 and 6, so a name
    // of 10 characters is ruled out without a search. Lengths 64 apart share a bit, so a set bit
    // means only that the key may be there.
    for (const uint32_t index : sortedEntries_)
        keyLengths_ |= uint64_t{1} << (entries_[index].key.length() & 63u);
}

// ---- Helpers.

bool EntityStream::isVisible(int32_t flags) const
{
    // editorSet_ picks which of the two flags counts. Apply and Collect both ask this before they
    // step the index, which keeps their numbering equal; a property with neither flag appears in
    // no sheet.
    return editorSet_ ? (flags & FlagWorldEditor) != 0 : (flags & FlagEntityEditor) != 0;
}

ToolBarParam& EntityStream::recordAtIndex()
{
    // The list is cut or grown to end at this index, so older records behind it are dropped. The
    // reference holds only until the next call resizes the list.
    params_->resize(static_cast<std::size_t>(index_) + 1);
    return (*params_)[static_cast<std::size_t>(index_)];
}

void EntityStream::writeEntryHead(const char* name, int32_t kind, uint32_t length)
{
    output_->writeString(String(name));
    output_->writeInt(kind);
    output_->writeUInt(length);
}

bool EntityStream::seekEntry(const char* name, int32_t kind, uint32_t& length, int32_t& payloadStart)
{
    // On false the caller falls back to its default or an empty value. That covers a failed input,
    // a missing key and an entry of another kind. On true the input stands on the first payload
    // byte.
    if (input_->failed())
        return false;
    const KeyEntry* found = findEntry(name);
    if (found == nullptr || found->kind != kind)
        return false;
    input_->seek(found->position);
    length = input_->readUInt();
    payloadStart = input_->tell();
    return !input_->failed();
}

std::map<WideString, EntityStream::KeyEntry> EntityStream::keyMap() const
{
    std::map<WideString, KeyEntry> keys;
    for (const uint32_t index : sortedEntries_)
        keys.emplace(entries_[index].key, entries_[index].entry);
    return keys;
}

const EntityStream::KeyEntry* EntityStream::findEntry(const char* name)
{
    // Blocks are mostly read in the order they were written, so the entry after the last hit is
    // tried first. A miss leaves the guess alone: with A and C stored and A, B, C asked for, B
    // fails and C is still found at once. A shadowed entry is refused because an earlier equal key
    // answers for it.
    if (nextEntry_ < entries_.size()) {
        BlockEntry& next = entries_[nextEntry_];
        if (!next.shadowed && compareKey(next.key, name) == 0) {
            ++nextEntry_;
            return &next.entry;
        }
    }
    if ((keyLengths_ & (uint64_t{1} << (std::strlen(name) & 63u))) == 0)
        return nullptr;
    const auto found = std::lower_bound(sortedEntries_.begin(), sortedEntries_.end(), name,
                                        [this](uint32_t index, const char* key) {
                                            return compareKey(entries_[index].key, key) < 0;
                                        });
    if (found == sortedEntries_.end() || compareKey(entries_[*found].key, name) != 0)
        return nullptr;
    // The guess moves behind the entry just found, so a reordered run of properties is followed
    // again from here.
    nextEntry_ = *found + 1;
    return &entries_[*found].entry;
}

String EntityStream::readNestedBytes(const char* name)
{
    String bytes;
    uint32_t length = 0;
    int32_t start = 0;
    // A missing, mismatched or overlong entry gives empty bytes. A nested record read from them
    // finds no block, so its properties take their defaults.
    if (!seekEntry(name, kindNestedBlock, length, start) || length > MaxEntryLength)
        return bytes;
    input_->readString(bytes);
    // The string has its own count, which may disagree with the entry's length; the length decides
    // where the entry ends.
    if (input_->tell() != start + static_cast<int32_t>(length))
        input_->seek(start + static_cast<int32_t>(length));
    return bytes;
}

void EntityStream::enterNested(EntityStream& nested) const
{
    // The mark keeps dumpRow of the nested stream from ending the row its parent is still writing.
    nested.nested_ = true;
    nested.deep_ = deep_;
    nested.skipInstance_ = skipInstance_;
}

void EntityStream::dumpCell(const char* text)
{
    std::string cell = ", ";
    cell += text;
    // Longer text is cut and shorter text padded so that the columns line up. With the leading
    // comma and space, 13 characters remain: "Main Hero Only" appears as "Main Hero Onl".
    cell.resize(cellWidth, ' ');
    text_->write(cell.data(), cellWidth);
}

void EntityStream::columnStep(const char* name)
{
    std::vector<uint8_t>& flags = *columnFlags_;
    const auto at = static_cast<std::size_t>(index_);
    if (mode_ == ToggleColumn) {
        if (index_ == targetIndex_) {
            // A list too short for this index counts as unselected, so it is grown with zeros
            // before the flip.
            if (flags.size() < at + 1)
                flags.resize(at + 1, 0);
            flags[at] = flags[at] != 0 ? 0 : 1;
        }
    } else if (mode_ == ListColumns) {
        // This clears the column's flag and also drops flags behind it, so after the pass the list
        // ends at the last column or header cleared.
        flags.resize(at + 1, 0);
        flags[at] = 0;
        ToolBarParam& record = recordAtIndex();
        record.setHeader(2, WideString(name), WideString());
        record.setBool(false);
    } else if (mode_ == Dump) {
        if (at < flags.size() && flags[at] != 0 && headerRow_)
            dumpCell(name);
    }
    // The index moves in all column passes, selected or not, since the flags are looked up by
    // position.
    ++index_;
}

// ---- The property template.

template <class T>
void EntityStream::property(const char* name, T& field, const T& defaultValue, int32_t kind, int32_t flags)
{
    switch (mode_) {
    case Apply:
        if (!isVisible(flags))
            return;
        // The old value is saved before the field is overwritten. A type without a slot answers
        // false, which leaves both field and index_ handling otherwise as usual. The const_cast
        // serves the shared slot signature; with false the record is only read.
        if (index_ == targetIndex_ && slot(*oldValue_, kind, field, true))
            slot(const_cast<ToolBarParam&>(*newValue_), kind, field, false);
        ++index_;
        return;
    case Collect:
        if (!isVisible(flags))
            return;
        {
            // The record is made even when the kind has no editor form, so list positions and
            // index_ stay equal.
            ToolBarParam& record = recordAtIndex();
            if (editorKind(kind) != 0) {
                record.setHeader(editorKind(kind), WideString(name), WideString());
                slot(record, kind, field, true);
            }
        }
        ++index_;
        return;
    case Read: {
        // With skipInstance_ set, properties marked for the world editor keep the placed entity's
        // values. Item lists are the exception and are read all the same.
        if (skipInstance_ && (flags & FlagWorldEditor) != 0 && kind != kindItemList)
            return;
        uint32_t length = 0;
        int32_t start = 0;
        // Absence is normal, because Write leaves out values equal to their default.
        if (!seekEntry(name, kind, length, start)) {
            field = defaultValue;
            return;
        }
        const int32_t fixed = fixedLength(kind);
        // An overlong length counts as 0 here, so the sum cannot overflow; the next test rejects
        // the entry anyway.
        const int32_t end = start + static_cast<int32_t>(length > MaxEntryLength ? 0 : length);
        if (length > MaxEntryLength || (fixed >= 0 && length != static_cast<uint32_t>(fixed))) {
            input_->seek(end);
            field = defaultValue;
            return;
        }
        // Reading goes into a copy, so a payload that breaks off leaves no half-read value in the
        // field.
        T value = field;
        bool ok = readPayload(*input_, value, length);
        // The payload must end exactly where the entry does. If a text entry of length 8 holds a
        // string count of 3, the read stops at 7 bytes, and the property takes its default.
        if (input_->tell() != end) {
            input_->seek(end);
            ok = false;
        }
        if (!ok || input_->failed()) {
            field = defaultValue;
            return;
        }
        field = value;
        return;
    }
    case Write:
        // Leaving out the entry also leaves index_ alone, so the block's count covers stored
        // entries only.
        if (!alwaysStoredKind(kind) && !differs(field, defaultValue))
            return;
        {
            const int32_t fixed = fixedLength(kind);
            writeEntryHead(name, kind, fixed >= 0 ? static_cast<uint32_t>(fixed) : payloadLength(field));
            writePayload(*output_, field);
        }
        ++index_;
        return;
    case Checksum:
        if ((flags & FlagNoChecksum) != 0)
            return;
        {
            const int32_t fixed = fixedLength(kind);
            output_->writeUInt(fixed >= 0 ? static_cast<uint32_t>(fixed) : payloadLength(field));
            writePayload(*output_, field);
        }
        return;
    case Dump: {
        // Value rows are printed here and header rows in columnStep, both from the same flag, so a
        // name and its values share a column.
        const auto at = static_cast<std::size_t>(index_);
        if (at < columnFlags_->size() && (*columnFlags_)[at] != 0 && !headerRow_)
            dumpCell(dumpText(field).c_str());
        columnStep(name);
        return;
    }
    case ToggleColumn:
    case ListColumns:
        columnStep(name);
        return;
    }
}

// The fixed-kind properties: always written, and no part in the column passes.
template <class T>
void EntityStream::alwaysStored(const char* name, T& field, const T& defaultValue, int32_t kind, int32_t flags)
{
    // The three column passes skip these kinds without stepping the index, so they agree among
    // themselves. Apply and Collect do count them, so a property's sheet index and column index
    // need not be equal.
    if (mode_ == Dump || mode_ == ToggleColumn || mode_ == ListColumns)
        return;
    property(name, field, defaultValue, kind, flags);
}

// ---- Property operations.

void EntityStream::boolProperty(const char* name, bool& field, bool defaultValue, int32_t kind, int32_t flags)
{
    property(name, field, defaultValue, kind, flags);
}

void EntityStream::floatProperty(const char* name, float& field, float defaultValue, int32_t kind, int32_t flags)
{
    property(name, field, defaultValue, kind, flags);
}

void EntityStream::intProperty(const char* name, int32_t& field, int32_t defaultValue, int32_t kind, int32_t flags)
{
    property(name, field, defaultValue, kind, flags);
}

void EntityStream::charProperty(const char* name, int16_t& field, int16_t defaultValue, int32_t kind, int32_t flags)
{
    property(name, field, defaultValue, kind, flags);
}

void EntityStream::qualifiedNumberProperty(const char* name, QualifiedNumber& field,
                                           const QualifiedNumber& defaultValue, int32_t kind, int32_t flags)
{
    property(name, field, defaultValue, kind, flags);
}

void EntityStream::vector3Property(const char* name, halcyx::Vector3& field, const halcyx::Vector3& defaultValue,
                                   int32_t flags)
{
    property(name, field, defaultValue, 5, flags);
}

void EntityStream::tintProperty(const char* name, halcyx::SpriteTint& field, const halcyx::SpriteTint& defaultValue,
                                int32_t flags)
{
    property(name, field, defaultValue, 6, flags);
}

void EntityStream::itemListProperty(const char* name, std::vector<ParamChoice>& field,
                                    const std::vector<ParamChoice>& defaultValue, int32_t flags)
{
    property(name, field, defaultValue, kindItemList, flags);
}

void EntityStream::frameProperty(const char* name, halcyx::Matrix34& field, const halcyx::Matrix34& defaultValue,
                                 int32_t flags)
{
    property(name, field, defaultValue, 13, flags);
}

void EntityStream::rectProperty(const char* name, halcyx::Rect& field, const halcyx::Rect& defaultValue, int32_t flags)
{
    property(name, field, defaultValue, 14, flags);
}

void EntityStream::handleListProperty(const char* name, std::vector<EntityHandle>& field,
                                      const std::vector<EntityHandle>& defaultValue, int32_t flags)
{
    property(name, field, defaultValue, 15, flags);
}

void EntityStream::stringProperty(const char* name, WideString& field, const char* defaultValue, int32_t kind,
                                  const std::vector<WideString>& choices, int32_t listHeight, int32_t flags)
{
    // property steps index_, so the place of the record it fills is noted first. The visibility
    // test is needed as well: a hidden choice gets no record, and the lookup below would reach
    // past the list or into another one.
    const int32_t at = index_;
    const bool choiceRecord = mode_ == Collect && kind == kindChoice && isVisible(flags);
    property(name, field, WideString(defaultValue), kind, flags);
    if (choiceRecord) {
        ToolBarParam& record = (*params_)[static_cast<std::size_t>(at)];
        record.choices = choices;
        record.choiceListHeight = listHeight;
    }
}

void EntityStream::textProperty(const char* name, WideString& field, const char* defaultValue, int32_t flags)
{
    stringProperty(name, field, defaultValue, 4, {}, 0, flags);
}

void EntityStream::spriteProperty(const char* name, WideString& field, const char* defaultValue, int32_t flags)
{
    stringProperty(name, field, defaultValue, 8, {}, 0, flags);
}

void EntityStream::zarProperty(const char* name, WideString& field, const char* defaultValue, int32_t flags)
{
    stringProperty(name, field, defaultValue, 16, {}, 0, flags);
}

void EntityStream::wavProperty(const char* name, WideString& field, const char* defaultValue, int32_t flags)
{
    stringProperty(name, field, defaultValue, 26, {}, 0, flags);
}

void EntityStream::choiceProperty(const char* name, WideString& field, const char* defaultValue,
                                  const std::vector<WideString>& choices, int32_t listHeight, int32_t flags)
{
    stringProperty(name, field, defaultValue, kindChoice, choices, listHeight, flags);
}

void EntityStream::teamProperty(const char* name, WideStringPair& field, const WideStringPair& defaultValue,
                                int32_t flags)
{
    alwaysStored(name, field, defaultValue, 20, flags);
}

void EntityStream::modifierProperty(const char* name, QualifiedNumber& field, const QualifiedNumber& defaultValue,
                                    int32_t flags)
{
    alwaysStored(name, field, defaultValue, 22, flags);
}

void EntityStream::randomRangeProperty(const char* name, std::array<int16_t, 2>& field,
                                       const std::array<int16_t, 2>& defaultValue, int32_t flags)
{
    alwaysStored(name, field, defaultValue, 23, flags);
}

void EntityStream::group(const char* name)
{
    header(name, 1);
}

void EntityStream::section(const char* name)
{
    header(name, 14);
}

void EntityStream::header(const char* name, int32_t headerKind)
{
    // In this set headers are neither shown nor counted, in Collect and Apply alike.
    if (editorSet_)
        return;
    // Headers take an index in the sheet and column passes. Read, Write and Checksum ignore them,
    // which in Write keeps the entry count right.
    switch (mode_) {
    case ListColumns:
        // A header holds no column, but a choice left at its index is cleared too.
        if (static_cast<std::size_t>(index_) < columnFlags_->size())
            (*columnFlags_)[static_cast<std::size_t>(index_)] = 0;
        [[fallthrough]];
    case Collect:
        recordAtIndex().setHeader(headerKind, WideString(name), WideString());
        ++index_;
        return;
    case Apply:
    case Dump:
    case ToggleColumn:
        ++index_;
        return;
    default:
        return;
    }
}

void EntityStream::structProperty(const char* name, EntityStreamStruct& record, bool hidden)
{
    // In the sheet and column passes the nested stream starts at this stream's index and returns
    // where it stopped, so inner and outer properties share one numbering.
    EntityStream nested;
    enterNested(nested);
    switch (mode_) {
    case Apply:
        if (hidden)
            return;
        nested.applyValue(record, targetIndex_, index_, *newValue_, *oldValue_, editorSet_);
        index_ = nested.index_;
        return;
    case Collect:
        if (hidden)
            return;
        nested.collectValues(record, *params_, index_, editorSet_);
        index_ = nested.index_;
        return;
    case Read: {
        // The nested block is read from a copy of its bytes, so its seeks do not move the outer
        // input.
        auto file = halcyx::makeRef<halcyx::StringFile>(readNestedBytes(name));
        BIStream in(file.get(), true);
        nested.readBlock(record, in, deep_, skipInstance_);
        return;
    }
    case Write: {
        // The nested block is built in memory first because its length must stand in front of it.
        // Its own entries are counted by the nested stream; here the whole block is one entry.
        auto file = halcyx::makeRef<halcyx::StringFile>(String());
        {
            BOStream out(file.get(), true);
            nested.writeBlock(record, out, deep_);
        }
        const String bytes = bytesOf(*file);
        writeEntryHead(name, kindNestedBlock, bytes.length() + 4);
        output_->writeString(bytes);
        ++index_;
        return;
    }
    case Checksum:
        return;
    case Dump:
        nested.dumpRow(record, *columnFlags_, *text_, index_, headerRow_);
        index_ = nested.index_;
        return;
    case ToggleColumn:
        nested.toggleColumn(record, *columnFlags_, targetIndex_, index_);
        index_ = nested.index_;
        return;
    case ListColumns:
        nested.listColumns(record, *columnFlags_, *params_, index_);
        index_ = nested.index_;
        return;
    }
}

// ---- 64-bit values and entity links.

void EntityStream::int64Property(const char* name, int64_t& field, int64_t defaultValue)
{
    const std::string low = std::string(name) + "Lo";
    const std::string high = std::string(name) + "Hi";
    const auto bits = static_cast<uint64_t>(field);
    const auto defaultBits = static_cast<uint64_t>(defaultValue);
    // The value is stored as two 32-bit halves: 5000000000 becomes 1 in "Hi" and 705032704 in
    // "Lo". Each half is compared with its own default half, so a block may hold just one of them.
    auto lowHalf = static_cast<int32_t>(static_cast<uint32_t>(bits));
    auto highHalf = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
    intProperty(low.c_str(), lowHalf, static_cast<int32_t>(static_cast<uint32_t>(defaultBits)), 3, 0);
    intProperty(high.c_str(), highHalf, static_cast<int32_t>(static_cast<uint32_t>(defaultBits >> 32)), 3, 0);
    // The low half goes through uint32_t before the join; extended with its sign, a negative one
    // would overwrite the high half with ones.
    field = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(highHalf)) << 32) |
                                 static_cast<uint32_t>(lowHalf));
}

void EntityStream::entityProperty(const char* name, EntityHandle& link, bool owned)
{
    // A template re-read touches only what the placed entity owns.
    if (EntityReadFlags::templateReload && !owned)
        return;
    // A deep read or write carries the linked entity's whole record, a shallow one just its index
    // and serial. Template reload is tested first and overrides both. The legacy format keeps the
    // record as a nested block, while the present one stores it as a text entry.
    switch (mode_) {
    case Read:
        if (EntityReadFlags::templateReload)
            mergeLink(name, link);
        else if (!deep_)
            readReference(name, link);
        else if (EntityReadFlags::legacyEntityFormat)
            linkedRecordView(name, link);
        else
            readEmbedded(name, link);
        return;
    case Write:
        if (deep_ && EntityReadFlags::legacyEntityFormat)
            linkedRecordView(name, link);
        else
            writeLink(name, link);
        return;
    default:
        linkedRecordView(name, link);
        return;
    }
}

void EntityStream::entityFileProperty(const char* name, EntityHandle& link, int32_t flags)
{
    EntityLinks* links = EntityLinks::current();
    // Blocks hold the linked entity itself, not its file name. In a template reload a link marked
    // for the world editor is left alone; any other is merged as owned and gets a quantity of 1.
    if (mode_ == Read || mode_ == Write) {
        if (!EntityReadFlags::templateReload) {
            entityProperty(name, link, false);
        } else if ((flags & FlagWorldEditor) == 0) {
            entityProperty(name, link, true);
            if (links != nullptr && link.isValid())
                links->setQuantity(link, 1);
        }
        return;
    }
    if (!isVisible(flags))
        return;
    // A stale handle is cleared first, so the path asked for below is that of the null entity.
    if (!link.isValid())
        link = EntityHandle();
    WideString path = links != nullptr ? links->entPath(link) : WideString();
    stringProperty(name, path, "", kindEntityFile, {}, 0, flags);
    if (mode_ != Apply || links == nullptr)
        return;
    // Any edit of the sheet makes the linked entity anew from its file.
    if (link.isValid())
        links->destroy(link);
    // The link is cleared before the path is looked at, so emptying the path in the sheet unlinks
    // the entity.
    link = EntityHandle();
    if (path.isEmpty())
        return;
    link = links->loadEntityFile(path);
    if (link.isValid())
        links->setQuantity(link, 1);
    else
        link = EntityHandle();
}

EntityStream::EntryRead EntityStream::readRecordEntry(const char* name, String& bytes)
{
    // The outcomes are kept apart because callers react differently: a missing entry may mean that
    // the entity is gone, another kind is left alone, and damage can fail the whole block. bytes
    // is usable only when the answer is Read.
    if (input_->failed())
        return EntryRead::Damaged;
    const KeyEntry* found = findEntry(name);
    if (found == nullptr)
        return EntryRead::Missing;
    if (found->kind != kindText)
        return EntryRead::OtherKind;
    uint32_t length = 0;
    int32_t start = 0;
    if (!seekEntry(name, kindText, length, start))
        return EntryRead::Damaged;
    const int32_t end = start + static_cast<int32_t>(length > MaxEntryLength ? 0 : length);
    if (length > MaxEntryLength) {
        input_->seek(end);
        return EntryRead::Damaged;
    }
    input_->readString(bytes);
    if (input_->failed())
        return EntryRead::Damaged;
    // As for plain properties, a string that does not end with its entry is rejected and the input
    // is put at the entry's end.
    if (input_->tell() != end) {
        input_->seek(end);
        return EntryRead::Damaged;
    }
    return EntryRead::Read;
}

// The merge read of a template reload: the linked entity stays where its
// class still matches and takes the embedded record's values, placement
// values kept.
void EntityStream::mergeLink(const char* name, EntityHandle& link)
{
    EntityLinks* links = EntityLinks::current();
    if (links == nullptr)
        return;
    String bytes;
    // No entry means the template has no such entity any more, so the placed one goes too. An
    // entry of another kind or a damaged one leaves it untouched.
    switch (readRecordEntry(name, bytes)) {
    case EntryRead::Missing:
        if (link.isValid())
            links->destroy(link);
        return;
    case EntryRead::Read:
        break;
    default:
        return;
    }
    auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
    BIStream in(file.get(), true);
    halcyx::TaggedHeader header;
    halcyx::readTaggedHeader(header, in);
    if (in.failed() || std::strcmp(header.tag.c_str(), "<entity>") != 0 ||
        (header.version != 1 && header.version != 2)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/estream", 760, "Invalid file format");
        // With an unreadable record the entity is made anew from its own file, and the old one is
        // destroyed only once the new one exists.
        const EntityHandle fresh = links->loadEntityFile(links->entPath(link));
        if (fresh.isValid()) {
            links->destroy(link);
            link = fresh;
        }
        return;
    }
    // The class name stands between the header and the property block, so reading it also brings
    // the stream to where readBlock must start.
    WideString className;
    in.readWideString(className);
    if (in.failed())
        className = WideString();
    // Values can only be merged into an entity of the same class; for another class the old one is
    // replaced by a new, still plain entity.
    if (!link.isValid() || links->className(link).compare(className) != 0) {
        if (link.isValid())
            links->destroy(link);
        link = links->create(className);
        if (!link.isValid()) {
            link = EntityHandle();
            return;
        }
    }
    EntityStreamStruct* linked = links->record(link);
    if (linked == nullptr)
        return;
    {
        // An inventory's own links merge as well; any other entity's block is read plainly.
        const bool inventory = links->className(link).compare(WideString("Inventory")) == 0;
        EntityReadFlags::Scoped reload(EntityReadFlags::templateReload, inventory && EntityReadFlags::templateReload);
        EntityStream nested;
        // The nested stream needs the linked entity as owner, because the ownership tests for its
        // links ask about owner_.
        nested.setOwner(link);
        nested.readBlock(*linked, in, true, true);
    }
    // The entity's file is loaded as well to see which class it makes now. If that differs, the
    // loaded entity takes over; if not, it served only for the comparison and is destroyed after
    // the reload.
    const EntityHandle fromTemplate = links->loadEntityFile(links->entPath(link));
    if (fromTemplate.isValid() && links->className(fromTemplate).compare(links->className(link)) != 0) {
        links->destroy(link);
        link = fromTemplate;
        return;
    }
    links->reloadEntPath(link);
    if (fromTemplate.isValid())
        links->destroy(fromTemplate);
}

void EntityStream::readReference(const char* name, EntityHandle& link)
{
    // A read that keeps placement values keeps the link as well. Otherwise it is set to null
    // first, so a missing or malformed entry leaves no old target behind.
    if (skipInstance_)
        return;
    link = EntityHandle();
    uint32_t length = 0;
    int32_t start = 0;
    if (!seekEntry(name, kindReference, length, start) || length != 4)
        return;
    const uint16_t index = input_->readUShort();
    const uint16_t serial = input_->readUShort();
    if (!input_->failed())
        link = EntityHandle(index, serial);
}

void EntityStream::readEmbedded(const char* name, EntityHandle& link)
{
    EntityLinks* links = EntityLinks::current();
    if (links == nullptr)
        return;
    String bytes;
    const EntryRead entry = readRecordEntry(name, bytes);
    // A damaged record fails the block that holds it rather than dropping the entity unseen.
    if (entry == EntryRead::Damaged)
        input_->addState(halcyx::Stream::Fail);
    // Without a text entry the link stays as it is, so a record that never stored this entity does
    // not remove it.
    if (entry != EntryRead::Read)
        return;
    // Only an entity this one owns goes for the embedded one: the entity it is
    // attached to or rides in belongs to someone else.
    if (link.isValid() && links->owns(owner_, link))
        links->destroy(link);
    auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
    BIStream in(file.get(), true);
    link = links->readEntity(in);
    // A null result alone just leaves the link empty; only a failed inner stream is passed on as a
    // failure of the outer block.
    if (!link.isValid()) {
        link = EntityHandle();
        if (in.failed())
            input_->addState(halcyx::Stream::Fail);
    }
}

void EntityStream::writeLink(const char* name, EntityHandle& link)
{
    if (!deep_) {
        // A stale link is stored as the null one.
        const EntityHandle stored = link.isValid() ? link : EntityHandle();
        // A shallow link is written even when null, so a read can tell the two numbers from the
        // entry without a default.
        writeEntryHead(name, kindReference, 4);
        output_->writeUShort(stored.index());
        output_->writeUShort(stored.serial());
        ++index_;
        return;
    }
    EntityLinks* links = EntityLinks::current();
    // A deep write stores only entities this one owns. Others get no entry at all, which keeps one
    // entity from being saved inside several records.
    if (links == nullptr || !link.isValid() || !links->owns(owner_, link))
        return;
    auto file = halcyx::makeRef<halcyx::StringFile>(String());
    bool written = false;
    {
        BOStream out(file.get(), true);
        written = links->writeEntity(out, link);
    }
    // Nothing has reached the real output yet, so a failed record is dropped whole and is not
    // counted.
    if (!written)
        return;
    const String bytes = bytesOf(*file);
    // The text kind is what readRecordEntry looks for, and it tells an embedded record from a
    // plain reference under the same name.
    writeEntryHead(name, kindText, bytes.length() + 4);
    output_->writeString(bytes);
    ++index_;
}

void EntityStream::linkedRecordView(const char* name, EntityHandle& link)
{
    // A stale link is cleared and then treated like a null one. When no inline record is given,
    // nothing is shown and no index is used, so passes agree only while the link stays the same
    // between them.
    if (!link.isValid())
        link = EntityHandle();
    EntityLinks* links = EntityLinks::current();
    EntityStreamStruct* linked = links != nullptr ? links->inlineRecord(link) : nullptr;
    if (linked != nullptr)
        structProperty(name, *linked, false);
}

} // namespace kyv
