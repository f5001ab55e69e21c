#pragma once
// Small records for the property-stream tests, and helpers that write and
// read blocks through in-memory files.
#include <cstdint>
#include <string>
#include <vector>

#include "game/entity/stream/EntityStream.h"
#include "game/entity/stream/EntityStreamStruct.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace kyv::streamtest {

// A nested record: one int shown in both editors.
struct Inner : EntityStreamStruct {
    int32_t number = 7;
    void describeProperties(EntityStream& s) override { s.intProperty("number", number, 7, 3, 3); }
};

// A record of every visibility: group, world-editor only, entity-editor only,
// both, a nested record and a hidden nested record.
struct Sheet : EntityStreamStruct {
    int32_t worldOnly = 1;
    int32_t entityOnly = 2;
    bool both = false;
    Inner nested;
    Inner hidden;
    halcyx::Rect box;
    void describeProperties(EntityStream& s) override
    {
        s.group("head");
        s.intProperty("worldOnly", worldOnly, 1, 3, 1);
        s.intProperty("entityOnly", entityOnly, 2, 3, 2);
        s.boolProperty("both", both, false, 1, 3);
        s.structProperty("nested", nested, false);
        s.structProperty("hidden", hidden, true);
        s.rectProperty("box", box, halcyx::Rect{}, 2);
    }
};

// Bytes of a stream's file.
inline std::string bytesOf(const halcyx::RefPtr<halcyx::StringFile>& file)
{
    return std::string(file->text().c_str(), file->text().length());
}

// Writes a record's block and answers its bytes.
inline std::string writeBlock(EntityStreamStruct& record, bool* ok = nullptr)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    EntityStream stream;
    const bool result = stream.writeBlock(record, out, false);
    if (ok != nullptr)
        *ok = result;
    return bytesOf(file);
}

// Reads a record from bytes; answers readBlock's result and the position after.
inline bool readBlock(EntityStreamStruct& record, const std::string& bytes, int32_t* endPosition = nullptr,
                      bool skipInstance = false)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
    halcyx::BIStream in(file.get(), true);
    EntityStream stream;
    const bool ok = stream.readBlock(record, in, false, skipInstance);
    if (endPosition != nullptr)
        *endPosition = in.tell();
    return ok;
}

// Builds raw blocks entry by entry.
class BlockBuilder {
public:
    explicit BlockBuilder(int32_t version = 1) : file_(halcyx::makeRef<halcyx::StringFile>(halcyx::String()))
    {
        out_ = halcyx::BOStream(file_.get(), true);
        halcyx::TaggedHeader header;
        header.tag = "<esh>";
        header.version = version;
        halcyx::writeTaggedHeader(header, out_);
        countPosition_ = out_.tell();
        out_.writeUInt(0);
    }
    // An entry whose payload the callback writes; the length is given.
    template <class F> BlockBuilder& entry(const char* key, int32_t kind, uint32_t length, F payload)
    {
        out_.writeString(halcyx::String(key));
        out_.writeInt(kind);
        out_.writeUInt(length);
        payload(out_);
        ++count_;
        return *this;
    }
    // Overrides the count written at the end.
    BlockBuilder& count(uint32_t value)
    {
        forcedCount_ = value;
        forced_ = true;
        return *this;
    }
    std::string bytes()
    {
        const int32_t end = out_.tell();
        out_.seek(countPosition_);
        out_.writeUInt(forced_ ? forcedCount_ : count_);
        out_.seek(end);
        return bytesOf(file_);
    }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    halcyx::BOStream out_;
    int32_t countPosition_ = 0;
    uint32_t count_ = 0;
    uint32_t forcedCount_ = 0;
    bool forced_ = false;
};

} // namespace kyv::streamtest
