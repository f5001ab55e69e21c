#pragma once
// A file device serving named files from memory, sounds among them (a
// stretch of silence under any name), for the speech and mission sound tests.
#include <cstdint>
#include <map>
#include <string>

#include "halcyx/file/FileDevice.h"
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

    // A sound of silence of the length (22,050 Hz mono).
    void addSound(const std::string& name, double seconds = 1.0)
    {
        files[name] = halcyx::test::silentWave(static_cast<uint32_t>(seconds * 22050));
    }

    std::map<std::string, std::string> files;
};

} // namespace kyv::test
