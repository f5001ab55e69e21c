#pragma once
// The visitor that a record's describeProperties walks: one object per pass
// (apply, collect, read, write, checksum, dump, toggle column, list columns),
// and each property call does what the pass asks of it. The same list thereby
// feeds the editors, the keyed "<esh>" block, the checksum and the text print.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/entity/stream/ParamChoice.h"
#include "game/entity/stream/QualifiedNumber.h"
#include "game/entity/stream/ToolBarParam.h"
#include "game/entity/stream/WideStringPair.h"
#include "halcyx/math/Matrix34.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/string/String.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class BIStream;
class BOStream;
class TOStream;
} // namespace halcyx

namespace kyv {

class EntityStreamStruct;

class EntityStream {
public:
    enum Mode : int32_t { Apply = 0, Collect, Read, Write, Checksum, Dump, ToggleColumn, ListColumns };
    // Property flags.
    static constexpr int32_t FlagWorldEditor = 1;
    static constexpr int32_t FlagEntityEditor = 2;
    static constexpr int32_t FlagNoChecksum = 4;
    // Longest entry payload a reader accepts.
    static constexpr uint32_t MaxEntryLength = 16000000;

    // One entry of a block read: its kind, payload length and the position of its length field.
    struct KeyEntry {
        int32_t kind = 0;
        uint32_t length = 0;
        int32_t position = 0;
    };

    // A stream before any pass: editorSet false, owner null, no keys and no records.
    EntityStream();

    // ---- Passes.
    // Stores newValue into the visible property numbered targetIndex; its old value goes to oldValue.
    void applyValue(EntityStreamStruct& object, int32_t targetIndex, int32_t startIndex, const ToolBarParam& newValue,
                    ToolBarParam& oldValue, bool editorSet);
    // Makes one editor record per visible property in params (cut to the records made).
    void collectValues(EntityStreamStruct& object, std::vector<ToolBarParam>& params, int32_t startIndex,
                       bool editorSet);
    // Reads an "<esh>" block into the object; true when input ends neither failed nor bad.
    bool readBlock(EntityStreamStruct& object, halcyx::BIStream& input, bool deep, bool skipInstance);
    // Steps over one "<esh>" block without reading it into anything; false on a broken block.
    static bool skipBlock(halcyx::BIStream& input);
    // Writes the object as an "<esh>" block; true when output ends in good state.
    bool writeBlock(EntityStreamStruct& object, halcyx::BOStream& output, bool deep);
    // Writes the checksum stream of the object; true when output ends in good state.
    bool writeChecksum(EntityStreamStruct& object, halcyx::BOStream& output);
    // Writes one text row of the chosen columns (names when headerRow); true when text is good.
    bool dumpRow(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags, halcyx::TOStream& text,
                 int32_t startIndex, bool headerRow);
    // Flips the column flag of the property numbered targetIndex.
    void toggleColumn(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags, int32_t targetIndex,
                      int32_t startIndex);
    // Lists every property as an unchecked record and clears every column flag.
    void listColumns(EntityStreamStruct& object, std::vector<uint8_t>& columnFlags, std::vector<ToolBarParam>& params,
                     int32_t startIndex);
    // Reads a block's header and entry table into the key map.
    void readHeader(halcyx::BIStream& input);

    // ---- Properties, called by describeProperties in a fixed order.
    void boolProperty(const char* name, bool& field, bool defaultValue, int32_t kind, int32_t flags);
    void floatProperty(const char* name, float& field, float defaultValue, int32_t kind, int32_t flags);
    void intProperty(const char* name, int32_t& field, int32_t defaultValue, int32_t kind, int32_t flags);
    void charProperty(const char* name, int16_t& field, int16_t defaultValue, int32_t kind, int32_t flags);
    void qualifiedNumberProperty(const char* name, QualifiedNumber& field, const QualifiedNumber& defaultValue,
                                 int32_t kind, int32_t flags);
    void vector3Property(const char* name, halcyx::Vector3& field, const halcyx::Vector3& defaultValue, int32_t flags);
    void tintProperty(const char* name, halcyx::SpriteTint& field, const halcyx::SpriteTint& defaultValue,
                      int32_t flags);
    void itemListProperty(const char* name, std::vector<ParamChoice>& field,
                          const std::vector<ParamChoice>& defaultValue, int32_t flags);
    void frameProperty(const char* name, halcyx::Matrix34& field, const halcyx::Matrix34& defaultValue, int32_t flags);
    void rectProperty(const char* name, halcyx::Rect& field, const halcyx::Rect& defaultValue, int32_t flags);
    void handleListProperty(const char* name, std::vector<EntityHandle>& field,
                            const std::vector<EntityHandle>& defaultValue, int32_t flags);
    // A text of one of the string kinds (4, 8, 9, 10, 16, 19, 21, 25, 26).
    void stringProperty(const char* name, halcyx::WideString& field, const char* defaultValue, int32_t kind,
                        const std::vector<halcyx::WideString>& choices, int32_t listHeight, int32_t flags);
    void textProperty(const char* name, halcyx::WideString& field, const char* defaultValue, int32_t flags);
    void spriteProperty(const char* name, halcyx::WideString& field, const char* defaultValue, int32_t flags);
    void zarProperty(const char* name, halcyx::WideString& field, const char* defaultValue, int32_t flags);
    void wavProperty(const char* name, halcyx::WideString& field, const char* defaultValue, int32_t flags);
    void choiceProperty(const char* name, halcyx::WideString& field, const char* defaultValue,
                        const std::vector<halcyx::WideString>& choices, int32_t listHeight, int32_t flags);
    // Quantity type and qualifier (kind 20), always stored.
    void teamProperty(const char* name, WideStringPair& field, const WideStringPair& defaultValue, int32_t flags);
    // Modifier with a number range (kind 22), always stored.
    void modifierProperty(const char* name, QualifiedNumber& field, const QualifiedNumber& defaultValue, int32_t flags);
    // Random range (kind 23), always stored.
    void randomRangeProperty(const char* name, std::array<int16_t, 2>& field,
                             const std::array<int16_t, 2>& defaultValue, int32_t flags);
    // Header of a group of the entity editor's sheet.
    void group(const char* name);
    // Header of a section of the entity editor's sheet.
    void section(const char* name);
    // A nested record; a hidden one takes no part in apply and collect passes.
    void structProperty(const char* name, EntityStreamStruct& record, bool hidden);
    // A 64-bit value as two int properties, name + "Lo" (low half) then name + "Hi".
    void int64Property(const char* name, int64_t& field, int64_t defaultValue);
    // A link to another entity: a reference (kind 12), or in a deep block the
    // owned entity's whole "<entity>" record (kind 4).
    void entityProperty(const char* name, EntityHandle& link, bool owned);
    // A link shown in the editors as the entity file of the linked entity
    // (kind 10); choosing another file replaces the linked entity.
    void entityFileProperty(const char* name, EntityHandle& link, int32_t flags);

    // ---- State.
    Mode mode() const { return mode_; }
    // True when the pass puts values into the entity (a read or a sheet's apply), not only takes them out.
    bool changesEntity() const { return mode_ == Read || mode_ == Apply; }
    int32_t index() const { return index_; }
    bool editorSet() const { return editorSet_; }
    bool deep() const { return deep_; }
    bool skipInstance() const { return skipInstance_; }
    // The entity whose block is read or written (null for other records).
    EntityHandle owner() const { return owner_; }
    void setOwner(EntityHandle owner) { owner_ = owner; }
    // The number of distinct keys of the last block header read.
    size_t keyCount() const { return sortedEntries_.size(); }
    // The entries of the last block header read, the first of each key (for inspection).
    std::map<halcyx::WideString, KeyEntry> keyMap() const;

    // Helpers for property kinds built on the stream elsewhere.
    // True when a property of these flags takes part in apply and collect passes.
    bool isVisible(int32_t flags) const;
    // The editor record at the current index (params made exactly index + 1 long).
    ToolBarParam& recordAtIndex();
    // Writes a key, a kind and a payload length (the head of an entry).
    void writeEntryHead(const char* name, int32_t kind, uint32_t length);

private:
    template <class T> void property(const char* name, T& field, const T& defaultValue, int32_t kind, int32_t flags);
    template <class T>
    void alwaysStored(const char* name, T& field, const T& defaultValue, int32_t kind, int32_t flags);
    // Finds a stored entry of this name and kind and positions input after its length field.
    bool seekEntry(const char* name, int32_t kind, uint32_t& length, int32_t& payloadStart);
    // The first entry of the last block header read under the name; null when it has none.
    const KeyEntry* findEntry(const char* name);
    // Reads a kind-11 entry's string (empty when missing, of another kind or too long).
    halcyx::String readNestedBytes(const char* name);
    void header(const char* name, int32_t headerKind);
    void dumpCell(const char* text);
    void columnStep(const char* name);
    void enterNested(EntityStream& nested) const;
    // What a kind-4 entry read gave.
    enum class EntryRead { Missing, OtherKind, Damaged, Read };
    // Reads the string of a kind-4 entry; a damaged entry leaves input at the entry's end.
    EntryRead readRecordEntry(const char* name, halcyx::String& bytes);
    // The link properties' read passes: a template reload's merge, a reference, an embedded record.
    void mergeLink(const char* name, EntityHandle& link);
    void readReference(const char* name, EntityHandle& link);
    void readEmbedded(const char* name, EntityHandle& link);
    // Writes the link as a reference, or embeds the owned linked entity in a deep block.
    void writeLink(const char* name, EntityHandle& link);
    // Shows an inline-shown linked entity's properties as a nested record under the name.
    void linkedRecordView(const char* name, EntityHandle& link);

    // An entry of the block header read, in the block's order; a key met before is shadowed by its first entry.
    struct BlockEntry {
        halcyx::WideString key;
        KeyEntry entry;
        bool shadowed = false;
    };
    std::vector<BlockEntry> entries_;
    // The entries that are not shadowed, by key: the look-up of a name the reads ask out of the block's order.
    std::vector<uint32_t> sortedEntries_;
    // The entry after the one found last: the properties are read in the order they were written, so the
    // next one asked is mostly there.
    size_t nextEntry_ = 0;
    // Bit n set when a key of a length n modulo 64 is stored: most names asked are not, and go at once.
    uint64_t keyLengths_ = 0;
    std::vector<ToolBarParam>* params_ = nullptr;
    const ToolBarParam* newValue_ = nullptr;
    ToolBarParam* oldValue_ = nullptr;
    int32_t targetIndex_ = 0;
    halcyx::BIStream* input_ = nullptr;
    halcyx::BOStream* output_ = nullptr;
    halcyx::TOStream* text_ = nullptr;
    bool deep_ = false;
    bool skipInstance_ = false;
    bool editorSet_ = false;
    int32_t index_ = 0;
    Mode mode_ = Apply;
    std::vector<uint8_t>* columnFlags_ = nullptr;
    bool headerRow_ = false;
    bool nested_ = false;
    EntityHandle owner_;
};

} // namespace kyv
