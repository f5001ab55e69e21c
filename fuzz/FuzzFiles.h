#pragma once
// A file device for the targets whose readers open their input by name: it
// serves files held in memory under their content paths, answers existence
// and information for them, and lists a folder's files. The image readers
// are made ready with it.
#include <map>
#include <string>

#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/imageformat/ImageFormatManager.h"

namespace fuzzing {

class ServedFiles : public halcyx::FileDevice {
public:
    // The device, added to the file manager on first use; its files are
    // cleared on every call.
    static ServedFiles& fresh()
    {
        static const halcyx::RefPtr<ServedFiles> device = [] {
            if (!halcyx::fileManager.isCreated()) {
                halcyx::fileManager.setCreated(true);
                halcyx::fileManager.create();
            }
            if (!halcyx::imageFormatManager.isCreated()) {
                halcyx::imageFormatManager.create();
                halcyx::imageFormatManager.setCreated(true);
            }
            halcyx::RefPtr<ServedFiles> made = halcyx::makeRef<ServedFiles>();
            halcyx::fileManager.addDevice(made.get());
            return made;
        }();
        device->files.clear();
        return *device;
    }

    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        auto found = files.find(key(path));
        if (found == files.end())
            return nullptr;
        const std::string& bytes = found->second;
        return halcyx::RefPtr<halcyx::File>::adopt(
            new halcyx::StringFile(halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()))));
    }
    bool exists(const halcyx::String& path) override { return files.count(key(path)) != 0; }
    bool getInfo(const halcyx::String& path, halcyx::FileInfo& info) override
    {
        if (!exists(path))
            return false;
        info = halcyx::FileInfo{};
        info.plainFile = true;
        return true;
    }
    bool getFolder(const halcyx::String& folder, halcyx::FolderListing& listing, const halcyx::String&) override
    {
        std::string prefix = key(folder);
        if (!prefix.empty() && prefix.back() != '/')
            prefix += '/';
        bool listed = false;
        for (const auto& [path, bytes] : files) {
            if (path.compare(0, prefix.size(), prefix) != 0 || path.find('/', prefix.size()) != std::string::npos)
                continue;
            const std::string name = path.substr(prefix.size());
            listing.names.push_back(halcyx::WideString::fromUtf8(name.c_str(), name.size()));
            listing.infos.push_back(halcyx::FileInfo{});
            listing.infos.back().plainFile = true;
            listed = true;
        }
        return listed;
    }

    // Content path (lower case, '/' separators) -> bytes.
    std::map<std::string, std::string> files;

private:
    static std::string key(const halcyx::String& path)
    {
        std::string text(path.c_str());
        for (char& c : text)
            c = c == '\\' ? '/' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
};

} // namespace fuzzing
