// The cycle search and the folder lookup the house tests rest on.
#include <gtest/gtest.h>

#include "SourceTree.h"

namespace house {
namespace {

TEST(HouseGraph, FindsACycleWhereThereIsOneAndNoneElsewhere)
{
    struct Case {
        const char* name;
        Graph graph;
        std::vector<std::string> cycle;
    };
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
    const std::vector<std::string> folders = {"halcyx/render", "halcyx/renders", "platform", "main"};
    EXPECT_EQ(folderOf("halcyx/render/DrawContext.h", folders), "halcyx/render");
    EXPECT_EQ(folderOf("halcyx/renders/software/SoftwareRender.h", folders), "halcyx/renders");
    EXPECT_EQ(folderOf("platform/audio/AudioFile.h", folders), "platform");
    EXPECT_EQ(folderOf("main_menu/FrontEnd.h", folders), "");
    EXPECT_EQ(folderOf("tests/main/GameMainTest.cpp", folders), "");
}

TEST(HouseGraph, KnowsThePlatformsSystemHeaders)
{
    for (const char* name : {"SDL.h", "SDL2/SDL_video.h", "libavcodec/avcodec.h", "libswscale/swscale.h", "enet/enet.h", "sodium.h",
                             "unistd.h", "sys/stat.h", "fcntl.h", "dirent.h", "pthread.h", "dlfcn.h", "netinet/in.h"})
        EXPECT_TRUE(isPlatformSystemHeader(name)) << name;
    for (const char* name :
         {"cstdio", "signal.h", "time.h", "zlib.h", "png.h", "halcyx/file/File.h", "game/net/Client.h"})
        EXPECT_FALSE(isPlatformSystemHeader(name)) << name;
}

} // namespace
} // namespace house
