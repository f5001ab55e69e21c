// The cache of named images: which file a name loads, one proxy and one
// image per name, failures that retry, and the 4 MiB budget.
#include <gtest/gtest.h>

#include <filesystem>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the build that the file manager searches.
class ProxyMapCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fileManager.setCreated(true);
        fileManager.create();
        imageFormatManager.create();
    }

    void SetUp() override
    {
        folder_ =
            fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fileManager.setSearchPath(WideString::fromUtf8(folder_.c_str()));
    }

    // An 8-bit w x h picture of a grey ramp.
    static RefPtr<Image8Pal> picture(int32_t width, int32_t height)
    {
        RefPtr<Image8Pal> image = makeRef<Image8Pal>(Size{width, height});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setGrayscale();
        image->setPalette(palette.get());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image->row(y)[x] = static_cast<uint8_t>(x * 7 + y);
        return image;
    }

    // Writes a w x h picture as a "<zar>" file, or as a BMP.
    void writeFile(const std::string& name, int32_t width, int32_t height, bool zar = true)
    {
        RefPtr<File> file = fileManager.openNative(WideString::fromUtf8((folder_ / name).c_str()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        if (zar)
            ImageZAR::constructFromImage(picture(width, height).get(), 0)->write(out);
        else
            BmpFormat::write(*picture(width, height), out);
        ASSERT_FALSE(out.failed());
    }

    static Size sizeOf(const RefPtr<Image>& image) { return image ? image->size() : Size{-1, -1}; }

    fs::path folder_;
};

TEST_F(ProxyMapCacheTest, ExactNameFirstThenZarThenPng)
{
    writeFile("pic", 3, 3, false);
    writeFile("pic.zar", 4, 4);
    writeFile("pic.png", 5, 5); // found by name, read by its bytes
    const struct {
        const char* removedBefore;
        Size size;
    } steps[] = {{"", {3, 3}}, {"pic", {4, 4}}, {"pic.zar", {5, 5}}, {"pic.png", {-1, -1}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.removedBefore);
        if (*step.removedBefore)
            fs::remove(folder_ / step.removedBefore);
        ProxyMapCache cache;
        RefPtr<Image> image = cache.getProxy(WideString("pic"), 0);
        EXPECT_EQ(sizeOf(image), step.size);
        if (image) { // every image comes back as a ZAR image
            EXPECT_TRUE(image->format().name == WideString("zar"));
        }
    }
}

TEST_F(ProxyMapCacheTest, OneProxyAndOneImagePerName)
{
    writeFile("tree.zar", 8, 6);
    ProxyMapCache cache;
    RefPtr<Image> first = cache.getProxy(WideString("tree"), 1);
    fs::remove(folder_ / "tree.zar"); // a second load would find nothing
    RefPtr<Image> second = cache.getProxy(WideString("tree"), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount(), 3); // the proxy and two callers
    EXPECT_EQ(cache.proxyCount(), 1u);
    ASSERT_NE(cache.findProxy(WideString("tree")), nullptr);
    EXPECT_EQ(cache.findProxy(WideString("tree"))->flags(), 1); // the first request's flags stay
    EXPECT_EQ(cache.bytesInUse(), first->memorySize());
}

TEST_F(ProxyMapCacheTest, ClearForgetsEveryImageSoTheNextRequestLoadsAnew)
{
    writeFile("tree.zar", 8, 6);
    ProxyMapCache cache;
    RefPtr<Image> held = cache.getProxy(WideString("tree"), 0);
    ASSERT_TRUE(held);
    fs::remove(folder_ / "tree.zar");
    cache.clear();
    EXPECT_EQ(cache.proxyCount(), 0u);
    EXPECT_EQ(cache.bytesInUse(), 0u);
    EXPECT_EQ(held->refCount(), 1);                      // the caller's image outlives its proxy
    EXPECT_FALSE(cache.getProxy(WideString("tree"), 0)); // loaded anew: the file is gone
    writeFile("tree.zar", 3, 4);
    EXPECT_EQ(sizeOf(cache.getProxy(WideString("tree"), 0)), (Size{3, 4}));
}

TEST_F(ProxyMapCacheTest, EmptyNameGivesNothingAndMakesNoProxy)
{
    ProxyMapCache cache;
    EXPECT_FALSE(cache.getProxy(WideString(), 0));
    EXPECT_EQ(cache.proxyCount(), 0u);
}

TEST_F(ProxyMapCacheTest, MissingImageKeepsItsProxyAndLoadsOnceItExists)
{
    ProxyMapCache cache;
    EXPECT_FALSE(cache.getProxy(WideString("later"), 0));
    EXPECT_EQ(cache.proxyCount(), 1u);
    EXPECT_EQ(cache.bytesInUse(), 0u);
    writeFile("later.zar", 2, 2);
    EXPECT_EQ(sizeOf(cache.getProxy(WideString("later"), 0)), (Size{2, 2}));
}

// About 5.3 MB of runs: more than the image cache's 4 MiB on its own.
TEST_F(ProxyMapCacheTest, ImageLargerThanTheBudgetStaysUntilAnotherIsRequested)
{
    writeFile("big.zar", 2400, 2200);
    writeFile("small.zar", 10, 10);
    ProxyMapCache cache;
    EXPECT_EQ(cache.budget(), 4194304u);
    RefPtr<Image> big = cache.getProxy(WideString("big"), 0);
    ASSERT_TRUE(big);
    EXPECT_GT(big->memorySize(), 5000000u);
    EXPECT_EQ(cache.findProxy(WideString("big"))->resource(), big.get());
    EXPECT_TRUE(cache.getProxy(WideString("small"), 0));
    EXPECT_EQ(cache.findProxy(WideString("big"))->resource(), nullptr);
    EXPECT_LT(cache.bytesInUse(), 10000u);
    EXPECT_EQ(big->refCount(), 1); // still alive for its holder
}

TEST_F(ProxyMapCacheTest, ImagesOutliveTheCacheForTheirHolders)
{
    writeFile("rock.zar", 3, 2);
    RefPtr<Image> held;
    {
        ProxyMapCache cache;
        held = cache.getProxy(WideString("rock"), 0);
    }
    ASSERT_TRUE(held);
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_EQ(imageProxyCache.budget(), ProxyMapCache::ImageBudget);
}

} // namespace
} // namespace halcyx
