#pragma once
// A file device serving named files from memory, sounds among them (a
// stretch of silence under any name), for the speech and mission sound tests.
#include <cstdint>
#include <map>
#include <string>

#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {

class MemorySoundFiles : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const auto found = files.find(path.c_str());
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(
            halcyx::String::fromBytes(found->second.data(), static_cast<uint32_t>(found->second.size()))));
    }
    bool exists(const halcyx::String& path) override { return files.count(path.c_str()) != 0; }

    // Gives the file manager a search path of the test's own (a scratch
    // folder) and adds the device behind it. An empty search path would keep
    // the earlier entries, such as the built content a suite run before this
    // one put there, and their files would answer ahead of these.
    void install()
    {
        halcyx::fileManager.setSearchPath(halcyx::WideString::fromUtf8(halcyx::test::scratchFolder().string().c_str()));
        halcyx::fileManager.addDevice(this);
    }

    // A sound of silence of the length (22,050 Hz mono).
    void addSound(const std::string& name, double seconds = 1.0)
    {
        files[name] = halcyx::test::silentWave(static_cast<uint32_t>(seconds * 22050));
    }

    std::map<std::string, std::string> files;
};

} // namespace kyv::test
