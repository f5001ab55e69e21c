// The libraries' links as the build has them: no cycle, SDL, FFmpeg, ENet and
// libsodium only inside the platform layer, and each library links the libraries whose
// headers it includes, and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "SourceTree.h"
#include "tests/support/TestPaths.h"

namespace house {
namespace {

// Compares the link lists the build wrote with the include lines found in the sources. The fixture
// reads the targets anew for each test and indexes them by name, and linkGraph turns them into
// edges between library targets only. The cycle test searches that graph, the include test walks
// it, and the platform test reads the raw link names instead. In the include test folders stand
// for libraries: include lines and links are both reduced to pairs of folders before they are
// compared.
const fs::path sourceRoot = KYV_SOURCE_DIR;

bool atOrUnder(const std::string& path, const std::string& folder)
{
    // The added slash makes the match end at a folder boundary: "platform/x" is under "platform",
    // "platformer/x" is not.
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

bool isSystemMediaLibrary(const std::string& link)
{
    // Matches any part of the link, so a full library path or a decorated name that contains
    // "avcodec" counts too. Case matters.
    for (const char* name : {"SDL2", "KYV_AV", "avcodec", "avformat", "swscale", "swresample", "enet", "KYV_ENET", "sodium", "KYV_SODIUM"}) {
        if (link.find(name) != std::string::npos)
            return true;
    }
    return false;
}

class HouseTargets : public ::testing::Test {
protected:
    void SetUp() override
    {
        targets_ = readTargets(KYV_TARGET_GRAPH);
        // A nearly empty list would let the loops below pass with little checked. A fatal failure
        // here also keeps the test body from running.
        ASSERT_GT(targets_.size(), 20u) << "the target graph " << KYV_TARGET_GRAPH << " lists too few libraries";
        for (const Target& target : targets_)
            byName_[target.name] = &target;
    }

    // The library targets each target links directly.
    Graph linkGraph() const
    {
        Graph graph;
        for (const Target& target : targets_) {
            // Gives a target without links a node too, so that links.at() in the include test
            // finds every target.
            graph[target.name];
            for (const std::string& link : target.links) {
                // System libraries are not targets and drop out here.
                if (byName_.count(link))
                    graph[target.name][link] = target.folder;
            }
        }
        return graph;
    }

    std::vector<Target> targets_;
    // Points into targets_, which must not change once SetUp has filled this.
    std::map<std::string, const Target*> byName_;
};

TEST_F(HouseTargets, TheLibrariesLinkEachOtherWithoutACycle)
{
    const Graph graph = linkGraph();
    const std::vector<std::string> cycle = findCycle(graph);
    EXPECT_TRUE(cycle.empty()) << "the libraries link each other in a cycle:\n" << describeCycle(graph, cycle);
}

TEST_F(HouseTargets, OnlyThePlatformLinksSdlFfmpegAndEnet)
{
    for (const Target& target : targets_) {
        if (atOrUnder(target.folder, "platform"))
            continue;
        // Goes over target.links, since linkGraph leaves out the very names looked for here.
        for (const std::string& link : target.links)
            EXPECT_FALSE(isSystemMediaLibrary(link)) << target.name << " (" << target.folder << ") links " << link;
    }
}

TEST_F(HouseTargets, EachLibraryLinksTheLibrariesItIncludesAndNoOthers)
{
    std::vector<std::string> folders;
    for (const Target& target : targets_)
        folders.push_back(target.folder);
    std::vector<std::string> tops;
    // Without a slash find gives npos and the whole name is kept; "halcyx/file" becomes "halcyx".
    for (const std::string& folder : folders)
        tops.push_back(folder.substr(0, folder.find('/')));
    // unique drops only neighbouring duplicates, hence the sort; each top folder is then scanned
    // once.
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());

    // Folder -> folders whose headers it includes.
    std::map<std::string, std::set<std::string>> includes;
    for (const Include& include : scanIncludes(sourceRoot, tops)) {
        // Keeps only targets that exist relative to the source root, as the folder lookup below
        // needs such paths.
        if (!include.quoted || !fs::exists(sourceRoot / include.target))
            continue;
        const std::string from = folderOf(include.file, folders);
        const std::string to = folderOf(include.target, folders);
        if (!from.empty() && !to.empty() && from != to)
            includes[from].insert(to);
    }

    const Graph links = linkGraph();
    // Every library a target reaches through its links.
    std::function<void(const std::string&, std::set<std::string>&)> reach = [&](const std::string& name,
                                                                                std::set<std::string>& seen) {
        for (const auto& [next, folder] : links.at(name)) {
            // Going on only from names not seen before ends the walk even when the links form a
            // cycle.
            if (seen.insert(next).second)
                reach(next, seen);
        }
    };

    // What the targets of each folder reach through their links (the
    // platform's parts share a folder).
    std::map<std::string, std::set<std::string>> reachedFolders;
    for (const Target& target : targets_) {
        std::set<std::string> reached;
        reach(target.name, reached);
        for (const std::string& name : reached)
            reachedFolders[target.folder].insert(byName_.at(name)->folder);
    }

    for (const Target& target : targets_) {
        const std::set<std::string>& used = includes[target.folder];
        // Direct links are held to the strict rule: each one to another folder needs an include
        // from this target's folder.
        for (const auto& [link, folder] : links.at(target.name)) {
            const std::string& linked = byName_.at(link)->folder;
            if (linked != target.folder) {
                EXPECT_TRUE(used.count(linked))
                    << target.name << " links " << link << " but includes nothing of " << linked;
            }
        }
        // The other way round an indirect link is enough: if A links B and B links C, A may
        // include headers of C.
        for (const std::string& folder : used) {
            EXPECT_TRUE(reachedFolders[target.folder].count(folder))
                << target.name << " includes headers of " << folder << " but does not link it";
        }
    }
}

} // namespace
} // namespace house
