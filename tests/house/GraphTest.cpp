// The cycle search and the folder lookup the house tests rest on.
#include <gtest/gtest.h>

#include "SourceTree.h"

namespace house {
namespace {

TEST(HouseGraph, FindsACycleWhereThereIsOneAndNoneElsewhere)
{
    // The graph maps each node to its neighbours, each with an example text that is left empty
    // here. The expected cycle names its first node again at the end.
    struct Case {
        const char* name;
        Graph graph;
        std::vector<std::string> cycle;
    };
    // The diamond reaches d along two ways, which is no cycle. In "three behind a chain" the
    // search starts at a, yet a is not part of the answer because nothing leads back to it.
    const Case cases[] = {
        {"empty", {}, {}},
        {"chain", {{"a", {{"b", ""}}}, {"b", {{"c", ""}}}}, {}},
        {"diamond", {{"a", {{"b", ""}, {"c", ""}}}, {"b", {{"d", ""}}}, {"c", {{"d", ""}}}}, {}},
        {"two", {{"a", {{"b", ""}}}, {"b", {{"a", ""}}}}, {"a", "b", "a"}},
        {"three behind a chain",
         {{"a", {{"b", ""}}}, {"b", {{"c", ""}}}, {"c", {{"d", ""}}}, {"d", {{"b", ""}}}},
         {"b", "c", "d", "b"}},
        {"self", {{"a", {{"a", ""}}}}, {"a", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findCycle(c.graph), c.cycle);
    }
    const Graph two = {{"a", {{"b", "a.h includes b.h"}}}, {"b", {{"a", "b.cpp includes a.h"}}}};
    EXPECT_EQ(describeCycle(two, findCycle(two)), "  a -> b (a.h includes b.h)\n  b -> a (b.cpp includes a.h)\n");
}

TEST(HouseGraph, AFileBelongsToTheDeepestFolderThatHoldsIt)
{
    // A folder matches only with its slash and only at the start of the path. So "halcyx/render"
    // does not claim a file of "halcyx/renders", "main" claims neither main_menu nor tests/main,
    // and a path without a match gives an empty string.
    const std::vector<std::string> folders = {"halcyx/render", "halcyx/renders", "platform", "main"};
    EXPECT_EQ(folderOf("halcyx/render/DrawContext.h", folders), "halcyx/render");
    EXPECT_EQ(folderOf("halcyx/renders/software/SoftwareRender.h", folders), "halcyx/renders");
    EXPECT_EQ(folderOf("platform/audio/AudioFile.h", folders), "platform");
    EXPECT_EQ(folderOf("main_menu/FrontEnd.h", folders), "");
    EXPECT_EQ(folderOf("tests/main/GameMainTest.cpp", folders), "");
}

TEST(HouseGraph, PlacesEachFolderInItsLayer)
{
    struct Case {
        const char* path;
        int layer;
    };
    // Layers count up from the platform at 0, and folders that share a row, such as editor, sprite
    // and tile, share a number. A path gets -1 when its top folder is in no layer or when it has
    // no slash at all, as "game" and "SDL.h" show.
    const Case cases[] = {
        {"platform/Window.h", 0},           {"halcyx/file/File.h", 1},         {"common/TintPresets.h", 2},
        {"game/campaign/CampaignData.h", 3}, {"main_menu/FrontEnd.h", 4},       {"campaign/map/WWorldWindow.h", 5},
        {"script/Anything.h", 6},           {"editor/trigger/WTriggerMenu.h", 7}, {"sprite/WSpriteEditor.h", 7},
        {"tile/WTileMain.h", 7},            {"main/GameMain.h", 8},            {"content/ArchiveWriter.h", 9},
        {"tools/kyvpack/main.cpp", 10},     {"tests/house/SourceTree.h", -1},  {"game", -1},
        {"gamex/File.h", -1},               {"SDL.h", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layerOf(c.path), c.layer) << c.path;
}

TEST(HouseGraph, KnowsThePlatformsSystemHeaders)
{
    for (const char* name : {"SDL.h", "SDL2/SDL_video.h", "libavcodec/avcodec.h", "libswscale/swscale.h", "enet/enet.h", "sodium.h",
                             "unistd.h", "sys/stat.h", "fcntl.h", "dirent.h", "pthread.h", "dlfcn.h", "netinet/in.h"})
        EXPECT_TRUE(isPlatformSystemHeader(name)) << name;
    // signal.h and time.h belong to the C standard library too, so they are allowed everywhere.
    for (const char* name :
         {"cstdio", "signal.h", "time.h", "zlib.h", "png.h", "halcyx/file/File.h", "game/net/Client.h"})
        EXPECT_FALSE(isPlatformSystemHeader(name)) << name;
}

} // namespace
} // namespace house
