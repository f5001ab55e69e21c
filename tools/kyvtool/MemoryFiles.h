#pragma once
// Files held in memory under content paths: a read-only device the file
// manager searches, for the runners' squad members served as stock
// characters.
#include <map>
#include <string>

#include "halcyx/file/FileDevice.h"
#include "halcyx/file/StringFile.h"

namespace kyvtool {

class MemoryFiles : public halcyx::FileDevice {
public:
    // The bytes stored under the path, read from the start; null for another path or a write.
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode mode) override
    {
        const auto found = files.find(std::string(path.c_str()));
        if ((mode & halcyx::openWrite) != 0 || found == files.end())
            return nullptr;
        auto file = halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(found->second));
        file->seek(0);
        return file;
    }
    // True when bytes are stored under the path.
    bool exists(const halcyx::String& path) override { return files.count(std::string(path.c_str())) != 0; }

    // The stored files by path.
    std::map<std::string, halcyx::String> files;
};

} // namespace kyvtool
