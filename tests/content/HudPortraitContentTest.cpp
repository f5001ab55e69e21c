// The squad portrait's and the HUD bar controls' art as the generator wrote
// it: a badge for every rank, the fallback portrait and the demo squad's, the
// action-point dots, the squad button's 80 x 30 faces and the clicks.
#include <gtest/gtest.h>

#include "tests/content/ContentTestSupport.h"

#include <filesystem>
#include <string>

#include "game/core/Tables.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;

using HudPortraitContentTest = kyvcontenttest::DataFolderTest;

TEST_F(HudPortraitContentTest, EveryRankHasABadgeAndTheSquadItsPortraits)
{
    for (int32_t rank = 0; rank < Tables::kRankCount; ++rank) {
        const std::string name = "gui/rank/" + Tables::rankName(rank).toUtf8();
        SCOPED_TRACE(name);
        halcyx::RefPtr<halcyx::Image> badge = picture(name);
        ASSERT_TRUE(badge);
        EXPECT_LE(badge->width(), 75 / 2) << "a corner of the portrait";
    }
    // The squad, a stock character and the speakers of the dialogue panel (the trader and the quartermaster).
    for (const char* name : {"no_char", "Member 1", "Member 6", "Tamsin Ashgrove", "Trader", "Quartermaster"}) {
        SCOPED_TRACE(name);
        halcyx::RefPtr<halcyx::Image> face = picture(std::string("gui/char/") + name);
        ASSERT_TRUE(face);
        EXPECT_EQ(75, face->width());
        EXPECT_EQ(100, face->height());
    }
}

TEST_F(HudPortraitContentTest, DotsButtonFacesAndClicksAreThere)
{
    for (const char* name : {"gui/misc/ap_dot_front", "gui/misc/ap_dot_back"}) {
        halcyx::RefPtr<halcyx::Image> dot = picture(name);
        ASSERT_TRUE(dot) << name;
        EXPECT_LE(dot->width(), 9) << "dots are 9 pixels apart";
    }
    for (const char* name : {"squad_up", "squad_dn"}) {
        halcyx::RefPtr<halcyx::Image> face = picture(std::string("gui/btn/") + name);
        ASSERT_TRUE(face) << name;
        EXPECT_EQ(80, face->width());
        EXPECT_EQ(30, face->height());
    }
    for (const char* name : {"gbar_std", "stand", "crouch", "prone", "sentry1", "sentry2", "sentry3", "overwatch",
                             "map", "text"})
        for (const char* state : {"_up", "_dn"})
            EXPECT_TRUE(picture(std::string("gui/btn/") + name + state)) << name << state;
    for (const char* sound : {"BUTN_Character.wav", "BUTN_InGame2.wav", "BUTN_InGameMap.wav", "BUTN_TextLog.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(KYV_DATA_DIR) / "core/sound/game" / sound))
            << sound;
}

} // namespace
} // namespace kyv
