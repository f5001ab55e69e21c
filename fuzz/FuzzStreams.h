#pragma once
#include <string>
// What the stream-reader targets share: the fuzzer's bytes as a binary input
// stream over a memory file, an output stream to write what was read back
// into, and a warning channel that stays quiet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "halcyx/file/RamFile.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"

namespace fuzzing {

// The readers' warnings go nowhere.
inline int32_t quietWarning(const char*)
{
    return 0;
}

// A copy of the input bytes read through a binary stream; the warning
// channel is quiet from its construction on.
class ByteInput {
public:
    ByteInput(const uint8_t* data, size_t size)
        : bytes_(data, data + size), file_(openFile(bytes_)), stream_(file_.get(), true)
    {
    }
    halcyx::BIStream& stream() { return stream_; }

private:
    static halcyx::RefPtr<halcyx::RamFile> openFile(std::vector<uint8_t>& bytes)
    {
        halcyx::warningChannel.setHandler(quietWarning);
        auto file = halcyx::makeRef<halcyx::RamFile>();
        file->open(bytes.data(), static_cast<int32_t>(bytes.size()));
        return file;
    }

    std::vector<uint8_t> bytes_;
    halcyx::RefPtr<halcyx::RamFile> file_;
    halcyx::BIStream stream_;
};

// A binary stream into memory that the written record goes to.
class ByteOutput {
public:
    ByteOutput() : file_(halcyx::makeRef<halcyx::StringFile>(halcyx::String())), stream_(file_.get(), true) {}
    halcyx::BOStream& stream() { return stream_; }
    // What has been written so far.
    std::string bytes() const { return std::string(file_->text().chars(), file_->text().length()); }

private:
    halcyx::RefPtr<halcyx::StringFile> file_;
    halcyx::BOStream stream_;
};

} // namespace fuzzing
