#pragma once
// Helpers shared by the file tests.
#include <string>
#include <vector>

#include "halcyx/file/File.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/string/String.h"

namespace halcyx::test {

// The bytes of a String, embedded zeros included.
inline std::string bytesOf(const String& text)
{
    return std::string(text.c_str(), text.length());
}

// A StringFile over the given bytes (written in, so zeros are kept).
inline RefPtr<StringFile> stringFileWith(const std::string& bytes)
{
    auto file = makeRef<StringFile>(String());
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->seek(0);
    return file;
}

// A numbered byte pattern: byte i is (i * 7 + salt) modulo 256.
inline std::string pattern(size_t size, int salt = 0)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(salt)) & 0xFF);
    return bytes;
}

// Passes everything to an inner file and records the size of every read and
// write that reaches it; writes can be made to fail.
class RecordingFile : public File {
public:
    explicit RecordingFile(File* inner) : inner_(inner) {}

    std::vector<int32_t> reads;
    std::vector<int32_t> writes;
    bool failWrites = false;

    int32_t seek(int32_t position) override { return inner_->seek(position); }
    int32_t read(void* buffer, int32_t n) override
    {
        reads.push_back(n);
        return inner_->read(buffer, n);
    }
    int32_t write(const void* buffer, int32_t n) override
    {
        if (failWrites)
            return -1;
        writes.push_back(n);
        return inner_->write(buffer, n);
    }
    int32_t length() override { return inner_->length(); }
    int32_t tell() override { return inner_->tell(); }

private:
    RefPtr<File> inner_;
};

} // namespace halcyx::test
