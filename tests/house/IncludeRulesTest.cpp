// The include rules of the house: the libraries include each other without a
// cycle, the engine includes no game code, no layer includes from a layer
// above it, and only the platform layer includes the headers of SDL, FFmpeg,
// ENet and the POSIX system interfaces.
#include <gtest/gtest.h>

#include <set>

#include "SourceTree.h"
#include "tests/support/TestPaths.h"

namespace house {
namespace {

const fs::path root = KYV_SOURCE_DIR;

// The folders of the libraries; the includes between them make the library graph.
const std::vector<std::string> libraryRoots = {"halcyx", "common",   "game",   "main_menu", "main",  "campaign",
                                               "script", "platform", "editor", "sprite",    "tile"};

// True for paths inside the folder, not for the folder itself. The slash takes part in the
// comparison, which keeps "main_menu/FrontEnd.h" from counting as part of "main".
bool under(const std::string& path, const std::string& folder)
{
    return path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// The folders of the build targets that lie in one of the library roots. The set sorts them and
// drops repeats, as several targets may share a folder.
std::vector<std::string> libraryFolders()
{
    std::set<std::string> folders;
    for (const Target& target : readTargets(KYV_TARGET_GRAPH)) {
        for (const std::string& top : libraryRoots) {
            if (target.folder == top || under(target.folder, top))
                folders.insert(target.folder);
        }
    }
    return {folders.begin(), folders.end()};
}

TEST(HouseIncludes, TheLibrariesIncludeEachOtherWithoutACycle)
{
    const std::vector<std::string> folders = libraryFolders();
    // A target graph that cannot be read yields no folders, and the search below would then pass
    // without having looked at anything.
    ASSERT_GT(folders.size(), 20u) << "the target graph " << KYV_TARGET_GRAPH << " lists too few libraries";
    Graph graph;
    for (const Include& include : scanIncludes(root, libraryRoots)) {
        // Only includes spelt from the source root can be given a library, so names in angle
        // brackets and those that do not exist under the root are passed over.
        if (!include.quoted || !fs::exists(root / include.target))
            continue;
        const std::string from = folderOf(include.file, folders);
        const std::string to = folderOf(include.target, folders);
        if (from.empty() || to.empty() || from == to)
            continue;
        // Indexing creates the edge, and the first include found stays as its example for the
        // failure message.
        std::string& example = graph[from][to];
        if (example.empty())
            example = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
    }
    const std::vector<std::string> cycle = findCycle(graph);
    EXPECT_TRUE(cycle.empty()) << "the libraries include each other in a cycle:\n" << describeCycle(graph, cycle);
}

TEST(HouseIncludes, TheEngineIncludesNoGameCode)
{
    for (const Include& include : scanIncludes(root, {"halcyx", "tests/halcyx"})) {
        // The target need not exist here: the spelling of a quoted include is enough to fail.
        if (!include.quoted)
            continue;
        for (const char* game : {"common", "game", "main_menu", "main", "campaign", "script"})
            EXPECT_FALSE(under(include.target, game))
                << include.file << ":" << include.line << " includes " << include.target;
    }
}

TEST(HouseIncludes, NoLayerIncludesALayerAboveIt)
{
    std::vector<std::string> folders;
    for (const std::vector<std::string>& layer : layers())
        folders.insert(folders.end(), layer.begin(), layer.end());
    std::size_t checked = 0;
    for (const Include& include : scanIncludes(root, folders)) {
        if (!include.quoted || !fs::exists(root / include.target))
            continue;
        // A layer may include from itself and from those below. halcyx (1) may use platform (0),
        // while campaign (5) including from script (6) fails. Files outside the layers have -1 and
        // are not judged.
        const int from = layerOf(include.file);
        const int to = layerOf(include.target);
        if (from < 0 || to < 0)
            continue;
        ++checked;
        EXPECT_LE(to, from) << include.file << ":" << include.line << " includes " << include.target
                            << ", which lies in a layer above its own";
    }
    EXPECT_GT(checked, 1000u) << "too few includes between the layers' folders: is the check still looking?";
}

TEST(HouseIncludes, OnlyThePlatformIncludesSdlFfmpegEnetAndPosixHeaders)
{
    // Platform headers that bring such a header with them stay inside the platform too.
    std::set<std::string> internal;
    const std::vector<Include> platform = scanIncludes(root, {"platform"});
    // Repeated until a pass adds nothing, because a header may be scanned before the one it
    // includes: if a.h includes b.h and b.h includes SDL.h, the first pass may add only b.h and
    // the second adds a.h. The set only grows and the files are finite, so the loop ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Include& include : platform) {
            // Only headers are collected, since they are what carries a system header on to
            // whoever includes them.
            if (fs::path(include.file).extension() != ".h" || internal.count(include.file))
                continue;
            if (isPlatformSystemHeader(include.target) || internal.count(include.target)) {
                internal.insert(include.file);
                grew = true;
            }
        }
    }
    EXPECT_FALSE(internal.empty()) << "no platform header includes a system header: is the check still looking?";

    std::vector<std::string> outside;
    // The folders are read from the disk instead of a fixed list, so a new top folder is checked
    // without a change here. Hidden folders and build trees are left out.
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "platform" && name[0] != '.' && name.rfind("build", 0) != 0)
            outside.push_back(name);
    }
    for (const Include& include : scanIncludes(root, outside)) {
        if (under(include.file, "tests/platform"))
            continue;
        // Unlike the other rules this one does not ask for quotes, because system headers usually
        // come in angle brackets.
        EXPECT_FALSE(isPlatformSystemHeader(include.target) || internal.count(include.target))
            << include.file << ":" << include.line << " includes " << include.target;
    }
}

} // namespace
} // namespace house
