/*
 * Compares an archive with its source folder in both directions. The first pass walks the folder's
 * files, reads each member through a local file manager given the archive's device, and checks its
 * bytes and then its CRC. The second pass walks the archive's own table for entries that no source
 * accounts for and for keys that occur twice. The passes meet on the keys zipKey makes, so the
 * expected sets must be full before the table is walked. A difference adds a message and the walk
 * goes on; only an unlistable folder or an unreadable archive ends it early.
 */
#include "tools/kyvpack/ArchiveVerifier.h"

#include <zlib.h>

#include <set>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/ZipFileDevice.h"
#include "content/FolderWalk.h"

namespace kyvpack {

using halcyx::RefPtr;
using halcyx::String;
using halcyx::WideString;

// verified starts again at zero, but problems is appended to and decides the result, so the caller
// has to pass an empty list: an old message in it would turn a match into false.
bool verifyArchive(const std::string& archive, const std::string& folder, std::vector<std::string>& problems,
                   size_t& verified)
{
    verified = 0;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string error;
    if (!listFiles(folder, files, error, &folders)) {
        problems.push_back(error);
        return false;
    }
    // The archive is mounted the way the file manager mounts a search folder's archives.
    RefPtr<halcyx::File> file = halcyx::fileManager.openNative(WideString(archive.c_str()), halcyx::openRead);
    if (!file) {
        problems.push_back("cannot open " + archive);
        return false;
    }
    auto device = halcyx::makeRef<halcyx::ZipFileDevice>();
    if (!device->addArchive(file.get())) {
        problems.push_back(archive + " is not a readable archive");
        return false;
    }
    // The table is finished after the archive is added and before the manager or find() uses the
    // device.
    device->finishTable();
    halcyx::FileManager manager;
    manager.addDevice(device.get());

    std::set<std::string> expected;
    const std::string archivePath = fullPath(archive);
    for (const std::string& name : files) {
        // The skip comes before the key is recorded, so an entry under the archive's own name
        // would be reported as extra below.
        if (fullPath(joinPath(folder, name)) == archivePath)
            continue; // the archive inside its own folder
        const String key = halcyx::ZipFileDevice::zipKey(String(name.c_str()));
        // Recorded before anything is read: a file that fails a later test is then not reported a
        // second time as missing from the folder.
        expected.insert(std::string(key.c_str(), key.length()));
        std::string source;
        RefPtr<halcyx::File> original =
            halcyx::fileManager.openNative(WideString(joinPath(folder, name).c_str()), halcyx::openRead);
        if (!original || !readWhole(original.get(), source)) {
            problems.push_back("cannot read " + joinPath(folder, name));
            continue;
        }
        RefPtr<halcyx::File> member = manager.open(WideString(name.c_str()), halcyx::openRead);
        std::string packed;
        if (!member) {
            problems.push_back(name + ": missing from the archive");
            continue;
        }
        if (!readWhole(member.get(), packed)) {
            problems.push_back(name + ": member does not read");
            continue;
        }
        if (packed != source) {
            problems.push_back(name + ": member differs from its source");
            continue;
        }
        const halcyx::ZipEntry* entry = device->find(key);
        const auto crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uInt>(packed.size())));
        // The bytes already equal the source here, so a mismatch means the table holds the wrong
        // CRC for the right contents.
        if (!entry || entry->crc32 != crc) {
            problems.push_back(name + ": CRC differs");
            continue;
        }
        ++verified;
    }
    // Folder entries, as zip tools write them for every folder they walk: a
    // name ending in '/' without data. Each must name a folder of the source.
    std::set<std::string> expectedFolders;
    for (const std::string& name : folders) {
        // The slash is added to match the form of folder entries: "art" is looked for as the key
        // of "art/". A source folder without an entry is not reported.
        const String key = halcyx::ZipFileDevice::zipKey(String((name + "/").c_str()));
        expectedFolders.insert(std::string(key.c_str(), key.length()));
    }
    // Members without a source file or folder.
    std::set<std::string> seen;
    for (const halcyx::ZipEntry& entry : device->table()) {
        const std::string key(entry.key.c_str(), entry.key.length());
        // A name ending in '/' that does carry data counts as a file and is checked against the
        // expected files.
        const bool folderEntry = !key.empty() && key.back() == '/' && entry.uncompressedSize == 0;
        if (folderEntry && !expectedFolders.count(key))
            problems.push_back(key + ": a folder in the archive but not in the folder");
        else if (!folderEntry && !expected.count(key))
            problems.push_back(key + ": in the archive but not in the folder");
        if (!seen.insert(key).second)
            problems.push_back(key + ": in the archive twice");
    }
    return problems.empty();
}

} // namespace kyvpack
