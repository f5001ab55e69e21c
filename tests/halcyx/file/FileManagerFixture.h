#pragma once
// A file manager whose test runs in its own scratch folder as the current
// directory, with what a manager reads and the devices it has mounted as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSystemTestSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/Win32FileDevice.h"
#include "halcyx/file/ZipFileDevice.h"

namespace halcyx::test {

// The whole file through the manager, "<null>" when it does not open.
inline std::string readThrough(FileManager& manager, const char* path)
{
    RefPtr<File> file = manager.open(WideString(path), openRead);
    return file ? readAll(file.get()) : "<null>";
}

// "Win32FileDevice <root>" or "ZipFileDevice <members>" per device of the manager, in order.
inline std::vector<std::string> describeDevicesOf(FileManager& manager)
{
    std::vector<FileDevice*> devices;
    manager.getDevices(devices);
    std::vector<std::string> out;
    for (FileDevice* d : devices) {
        std::string text = d->className().toUtf8();
        if (auto* folderDevice = dynamic_cast<Win32FileDevice*>(d))
            text += " " + std::string(folderDevice->root().c_str());
        if (auto* zip = dynamic_cast<ZipFileDevice*>(d))
            text += " " + std::to_string(zip->table().size());
        out.push_back(text);
    }
    return out;
}

class FileManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = scratchFolder();
        saved = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override { fs::current_path(saved); }

    // The whole file through the manager, "<null>" when it does not open.
    std::string read(const char* path) { return readThrough(manager, path); }
    // "Win32FileDevice <root>" or "ZipFileDevice <members>" per device, in order.
    std::vector<std::string> describeDevices() { return describeDevicesOf(manager); }

    // The scratch folder with a trailing slash.
    std::string here() const { return folder.string() + "/"; }

    fs::path folder;
    fs::path saved;
    FileManager manager;
};

} // namespace halcyx::test
