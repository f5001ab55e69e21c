// The in-game pop-up art as the generator wrote it: the accuracy and target
// backings big enough for their controls, and a silhouette for the body of
// every race, found by the name the target window asks for.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include <string>

#include "game/core/GameData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"

namespace kyv {
namespace {

using halcyx::WideString;

using PopupArtContentTest = kyvcontenttest::DataFolderTest;

TEST_F(PopupArtContentTest, BackingsHoldTheirControlsAndEveryBodyHasASilhouette)
{
    // The accuracy choices reach (38, 65); the target window's right spinners
    // start at x 452 and its close button at (185, 260).
    halcyx::RefPtr<halcyx::Image> accuracy = halcyx::imageProxyCache.getProxy(WideString("gui/back/accuracy"), 0);
    ASSERT_TRUE(accuracy);
    EXPECT_GE(accuracy->width(), 40);
    EXPECT_GE(accuracy->height(), 67);
    halcyx::RefPtr<halcyx::Image> target = halcyx::imageProxyCache.getProxy(WideString("gui/back/target"), 0);
    ASSERT_TRUE(target);
    EXPECT_GE(target->width(), 480);
    EXPECT_GE(target->height(), 284);
    for (int32_t race = 0; race < GameData::RaceCount; ++race) {
        const WideString name = WideString("gui/target/") + gameData.getPhysicalType(race);
        SCOPED_TRACE(name.toUtf8());
        halcyx::RefPtr<halcyx::Image> body = halcyx::imageProxyCache.getProxy(name, 0);
        ASSERT_TRUE(body);
        EXPECT_LE(68 + body->width(), target->width()) << "fits the window from x 68";
        EXPECT_LE(31 + body->height(), target->height());
    }
}

} // namespace
} // namespace kyv
