#pragma once
// What the mission tests share: tagged headers written by hand, "<world>"
// files with a compressed body, and a scratch folder on the search path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/world/SaveStateLink.h"
#include "halcyx/file/CompressFile.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {

inline void writeTag(halcyx::BOStream& out, const char* tag, int32_t version)
{
    halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String(tag), version}, out);
}

// A server that writes and reads a four-byte record.
class FakeServer : public SaveStateLink {
public:
    bool hostsServer() const override { return true; }
    void writeServerState(halcyx::BOStream& out) override { out.writeInt(77); }
    int32_t readServerState(halcyx::BIStream& in, int32_t, float) override { return kept = in.readInt(); }
    int32_t kept = 0;
};

// A "<world>" file of the version: the tag, the body length and the compressed body.
inline std::string worldFile(int32_t version, const std::string& body)
{
    Written w;
    writeTag(w.out, "<world>", version);
    w.out.writeUInt(static_cast<uint32_t>(body.size()));
    w.out.clearLookahead();
    auto block = halcyx::makeRef<halcyx::CompressFile>();
    EXPECT_TRUE(block->open(w.file.get(), 0x10000));
    block->write(body.data(), static_cast<int32_t>(body.size()));
    block->close();
    return w.bytes();
}

// A file over the bytes, at position 0.
inline halcyx::RefPtr<halcyx::File> fileOf(const std::string& bytes)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    file->write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->seek(0);
    return file;
}

// A fresh folder that is the file manager's whole search path while it lives.
class ScratchFolder {
public:
    // Below the build folder, named after the running test.
    ScratchFolder()
        : path_(std::filesystem::path(KYV_DATA_DIR).parent_path() / "scratch" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(path_.string().c_str()));
    }
    ~ScratchFolder()
    {
        halcyx::fileManager.setSearchPath(halcyx::WideString());
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Writes a file below the folder.
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

} // namespace kyv::test
