// kyvpack: packs a folder into a ".kyv" archive, or verifies an archive
// against its folder through the engine's own file manager.
//   kyvpack pack <folder> <archive.kyv> [--store]
//   kyvpack verify <archive.kyv> <folder>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/ZipFileDevice.h"
#include "tools/kyvpack/ArchiveVerifier.h"
#include "content/ArchiveWriter.h"
#include "content/FolderWalk.h"

namespace {

using halcyx::RefPtr;
using halcyx::WideString;

// Wrong arguments answer 2, while a pack or verify that fails answers 1, so a script can tell them
// apart.
int usage()
{
    std::fprintf(stderr,
                 "usage: kyvpack pack <folder> <archive.kyv> [--store]\n"
                 "       kyvpack verify <archive.kyv> <folder>\n");
    return 2;
}

// Packs in two stages. The folder is listed and its names are checked before the archive is opened
// for writing, so a refusal there leaves an archive from an earlier run as it was. After the
// opening, a failure leads to the one clean-up at the end, which removes the incomplete file.
int pack(const std::string& folder, const std::string& archive, bool storeOnly)
{
    std::vector<std::string> files;
    std::string error;
    if (!kyvpack::listFiles(folder, files, error)) {
        std::fprintf(stderr, "kyvpack: %s\n", error.c_str());
        return 1;
    }
    // Names are found without regard to case, so two that differ only in case cannot both be served.
    std::set<std::string> keys;
    for (const auto& name : files) {
        const halcyx::String key = halcyx::ZipFileDevice::zipKey(halcyx::String(name.c_str()));
        // insert answers false in second when the key is already there: "Art/A.png" and
        // "art/a.png" share a key, and the later one listed is named in the message.
        if (!keys.insert(std::string(key.c_str(), key.length())).second) {
            std::fprintf(stderr, "kyvpack: %s: another file differs from it only in case\n", name.c_str());
            return 1;
        }
    }
    const std::string archivePath = kyvpack::fullPath(archive);
    RefPtr<halcyx::File> out = halcyx::fileManager.openNative(WideString(archive.c_str()), halcyx::openWrite);
    if (!out) {
        std::fprintf(stderr, "kyvpack: cannot write %s\n", archive.c_str());
        return 1;
    }
    kyvpack::ArchiveWriter writer(out.get(), storeOnly);
    bool ok = true;
    for (const auto& name : files) {
        const std::string source = kyvpack::joinPath(folder, name);
        // An archive of an earlier run may lie in the folder and so be in the list. It is the file
        // now being written and cannot be its own member.
        if (kyvpack::fullPath(source) == archivePath)
            continue;
        std::string bytes;
        RefPtr<halcyx::File> in = halcyx::fileManager.openNative(WideString(source.c_str()), halcyx::openRead);
        if (!in || !kyvpack::readWhole(in.get(), bytes)) {
            error = "cannot read " + source;
            ok = false;
            // Leaves the loop instead of returning, so that the partly written archive is removed
            // below.
            break;
        }
        if (!writer.add(name, bytes, error)) {
            ok = false;
            break;
        }
    }
    // finish is called only when each member went in; otherwise it is skipped and error keeps the
    // text of the first failure.
    ok = ok && writer.finish(error);
    // Gives up this function's reference before the file may be removed, as Windows by default
    // refuses to delete an open file. From here on the writer is asked only for its counts.
    out = nullptr;
    if (!ok) {
        halcyx::fileManager.removeFileNative(WideString(archive.c_str()));
        std::fprintf(stderr, "kyvpack: %s\n", error.c_str());
        return 1;
    }
    std::printf("kyvpack: packed %zu members (%zu deflated) into %s\n", writer.memberCount(), writer.deflatedCount(),
                archive.c_str());
    return 0;
}

// Prints each difference on its own line and then a closing line, all to stderr; the count of
// verified members goes to stdout only on a full match.
int verify(const std::string& archive, const std::string& folder)
{
    std::vector<std::string> problems;
    size_t verified = 0;
    const bool ok = kyvpack::verifyArchive(archive, folder, problems, verified);
    for (const auto& problem : problems)
        std::fprintf(stderr, "kyvpack: %s\n", problem.c_str());
    if (!ok) {
        std::fprintf(stderr, "kyvpack: %s does not match %s\n", archive.c_str(), folder.c_str());
        return 1;
    }
    std::printf("kyvpack: verified %zu members of %s\n", verified, archive.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "pack") == 0) {
        // --store is accepted only as the last word. With any other fifth word argc is 5 and
        // storeOnly stays false, which the next test turns into the usage text.
        const bool storeOnly = argc == 5 && std::strcmp(argv[4], "--store") == 0;
        if (argc > 5 || (argc == 5 && !storeOnly))
            return usage();
        return pack(argv[2], argv[3], storeOnly);
    }
    if (argc == 4 && std::strcmp(argv[1], "verify") == 0)
        return verify(argv[2], argv[3]);
    return usage();
}
