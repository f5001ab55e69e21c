#pragma once
// Byte helpers of the command frame and recording tests: a memory file to
// write into and read back from, and little-endian field access.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "halcyx/file/CompressFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/memory/RefCount.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;

// A memory file: an output stream appending to it, or an input stream over given bytes.
class MemoryStream {
public:
    MemoryStream() : file_(halcyx::makeRef<halcyx::StringFile>(halcyx::String())) {}
    explicit MemoryStream(const Bytes& bytes) : MemoryStream()
    {
        if (!bytes.empty())
            file_->write(bytes.data(), static_cast<int32_t>(bytes.size()));
        file_->seek(0);
    }
    halcyx::BOStream& out()
    {
        if (!out_)
            out_ = std::make_unique<halcyx::BOStream>(file_.get(), true);
        return *out_;
    }
    halcyx::BIStream& in()
    {
        file_->seek(0);
        in_ = std::make_unique<halcyx::BIStream>(file_.get(), true);
        return *in_;
    }
    Bytes bytes() const
    {
        const halcyx::String& text = file_->text();
        return Bytes(text.chars(), text.chars() + text.length());
    }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    std::unique_ptr<halcyx::BOStream> out_;
    std::unique_ptr<halcyx::BIStream> in_;
};

// A file of the tag and version with the given body compressed behind it, as a recording is written.
inline Bytes fileWithBody(const char* tag, int32_t version, const Bytes& body)
{
    MemoryStream file;
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(tag), version}, file.out());
    file.out().clearLookahead();
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    block->open(file.out().file(), 65536);
    block->write(body.data(), static_cast<int32_t>(body.size()));
    block->flush();
    block->close();
    return file.bytes();
}

inline int32_t i32At(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | b[at + static_cast<size_t>(i)];
    return static_cast<int32_t>(v);
}
inline uint16_t u16At(const Bytes& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline void setI32(Bytes& b, size_t at, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}
inline void setU16(Bytes& b, size_t at, uint16_t value)
{
    b[at] = static_cast<uint8_t>(value);
    b[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace nettest
