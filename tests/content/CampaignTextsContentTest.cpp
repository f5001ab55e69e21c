// The texts a player reads on the campaign's road: every trait a new character
// may take is described, every skill's description speaks of the skill, and
// the menu words the world map shares with the in-game menu fit both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/text/Dictionary.h"
#include "tests/support/TestPaths.h"

namespace {

using halcyx::Dictionary;
using halcyx::WideString;

class CampaignTextsContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        ASSERT_TRUE(gui.load(WideString("locale/gui/gui_text.txt")));
        for (const char* file : {"stat", "skill", "race", "trait", "perk", "chems", "category", "misc"})
            rules.load(WideString::fromUtf8((std::string("locale/game/") + file + ".txt").c_str()));
    }
    void TearDown() override { halcyx::fileManager.setSearchPath(WideString()); }

    static std::string lower(const Dictionary& table, const std::string& key)
    {
        std::string text = table.value(WideString::fromUtf8(key.c_str())).toUtf8();
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }

    Dictionary gui;
    Dictionary rules;
};

TEST_F(CampaignTextsContent, EveryTraitACharacterMayTakeIsDescribed)
{
    for (int32_t i = 0; i < kyv::OTraits::OptionalCount; ++i) {
        const std::string key = std::string("desc_") + kyv::OTraits::names.name(i);
        EXPECT_FALSE(lower(rules, key).empty()) << key;
    }
}

TEST_F(CampaignTextsContent, EverySkillsDescriptionSpeaksOfTheSkill)
{
    for (int32_t i = 0; i < kyv::Skills::Count; ++i) {
        const std::string key = std::string("desc_") + kyv::Skills::names.name(i);
        const std::string text = lower(rules, key);
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(text.find("click"), std::string::npos) << key << " reads as a button's: " << text;
    }
}

TEST_F(CampaignTextsContent, TheMenuWordsTheWorldMapSharesSpeakOfNoMission)
{
    // The world map's menu asks with these too, where no mission runs.
    for (const char* key : {"gameMenu_exit", "menu_quit", "menu_load"}) {
        const std::string text = lower(gui, key);
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_EQ(text.find("mission"), std::string::npos) << key << ": " << text;
    }
}

} // namespace
