// The skill window: the best value of each skill among the selected members,
// a click on a skill (sneak at once, the others waiting for a target), and
// the buttons' font, colour, sound and checked tool-tip form.
#include <string>
#include <vector>

#include "common/WKYVSpinner.h"
#include "game/core/Skills.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WTalentRix.h"
#include "game/net/GameCommand.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/MenuKit.h"

namespace ingametest {
namespace {

class SkillWindowTest : public MenuFixture {
protected:
    WTalentRix* open()
    {
        if (main == nullptr)
            openMain();
        main->setMode(WGameMain::ModeSkills);
        return childOf<WTalentRix>(main);
    }
    // A member of the local squad with the skill values, selected or not.
    TestUnit* member(bool selected, int32_t sneak, int32_t doctor)
    {
        TestUnit* unit = addUnit(Local);
        unit->attributes.skills.setByName(WideString("sneak"), sneak);
        unit->attributes.skills.setByName(WideString("doctor"), doctor);
        unit->setSelected(selected, 1);
        return unit;
    }
    std::string shown(WTalentRix* window, const char* skill)
    {
        for (int32_t i = 0; i < WTalentRix::SkillCount; ++i)
            if (Skills::usableSkillName(i) == WideString(skill))
                return window->spinner(i)->shownText().toUtf8();
        return "?";
    }
    size_t skillCommands() const
    {
        size_t n = 0;
        for (const GameCommand& command : client->outgoingCommands())
            n += command.code == GameCommand::Skill ? 1 : 0;
        return n;
    }
};

TEST_F(SkillWindowTest, SpinnersShowTheBestValueAmongTheSelectedMembers)
{
    WTalentRix* window = open();
    ASSERT_NE(window, nullptr);
    window->onUpdate();
    for (int32_t i = 0; i < WTalentRix::SkillCount; ++i)
        EXPECT_EQ(window->spinner(i)->shownText().toUtf8(), "000") << "nothing selected";

    member(true, 35, 80);
    member(true, 62, 12);
    member(false, 99, 99); // not selected: not counted
    window->onUpdate();
    EXPECT_EQ(shown(window, "sneak"), "062");
    EXPECT_EQ(shown(window, "doctor"), "080");
    EXPECT_EQ(shown(window, "repair"), "000");
}

TEST_F(SkillWindowTest, SneakActsAtOnceAndAnotherSkillWaitsForItsTarget)
{
    TestUnit* unit = member(true, 40, 40);
    WTalentRix* window = open();
    ASSERT_NE(window, nullptr);

    window->onSkillButton(halcyx::ButtonPressEvent(window->skillButton(0), halcyx::Point{1, 1}));
    EXPECT_EQ(main->mode(), WGameMain::ModeNone);
    ASSERT_EQ(skillCommands(), 1u);
    EXPECT_EQ(client->outgoingCommands().back().actorIndex, unit->handle().index());
    EXPECT_EQ(client->outgoingCommands().back().parameter,
              GameCommand::parameterWord(static_cast<uint32_t>(Skills::indexOf(WideString("sneak"))), 0u));
    EXPECT_FALSE(main->view()->skillTargeting());

    window = open();
    window->onSkillButton(halcyx::ButtonPressEvent(window->skillButton(5), halcyx::Point{1, 1}));
    EXPECT_EQ(main->mode(), WGameMain::ModeNone);
    EXPECT_EQ(skillCommands(), 1u) << "the doctor skill waits for its target";
    EXPECT_TRUE(main->view()->skillTargeting());
    EXPECT_EQ(main->view()->skillIndex(), 5);
}

TEST_F(SkillWindowTest, SkillButtonsUseTheLargeFontInTheLargeTextColour)
{
    writePicture("gui/back/talentrix", 200, 430);
    writePicture("gui/btn/skill_up", 120, 30);
    writePicture("gui/btn/skill_dn", 120, 30);
    WTalentRix* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rect().width(), 200);
    // The right edge of the 800-pixel band, centred above the bar.
    EXPECT_EQ(window->rect().right, 800);
    EXPECT_EQ(window->rect().top, (600 - WGameMain::BarHeight - 430) / 2);
    for (int32_t i = 0; i < WTalentRix::SkillCount; ++i) {
        SCOPED_TRACE(i);
        halcyx::WImageButton* button = window->skillButton(i);
        EXPECT_EQ(button->captionFont(), large.get());
        EXPECT_EQ(button->captionColor(), bed.style().kyvTextColor());
        EXPECT_EQ(button->rect(), (halcyx::Rect{17, 87 + 38 * i, 137, 117 + 38 * i}));
        EXPECT_EQ(window->spinner(i)->rect().top, 87 + 38 * i + 5);
        EXPECT_EQ(window->spinner(i)->rect().left, 112);
    }
}

TEST_F(SkillWindowTest, AClickOnASkillButtonSoundsAndClosesTheWindow)
{
    writePicture("gui/back/talentrix", 200, 430);
    writePicture("gui/btn/skill_up", 120, 30);
    writePicture("gui/btn/skill_dn", 120, 30);
    member(true, 10, 10);
    WTalentRix* window = open();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> sounds;
    halcyx::WidgetSoundPlayer before =
        halcyx::setWidgetSoundPlayer([&](const WideString& sound) { sounds.push_back(sound.toUtf8()); });
    const halcyx::Point at = window->skillButton(3)->getScreenPosition();
    bed.input().click(halcyx::Point{at.x + 2, at.y + 2});
    bed.play();
    halcyx::setWidgetSoundPlayer(before);

    EXPECT_EQ(sounds, std::vector<std::string>{"sound/game/BUTN_Skill.wav"});
    EXPECT_EQ(main->mode(), WGameMain::ModeNone);
    EXPECT_EQ(main->view()->skillIndex(), 3) << "traps waits for its target";
}

// The help table's "useskill" is used only when it takes the caption and the number.
TEST_F(SkillWindowTest, TheToolTipFormIsCheckedBeforeUse)
{
    const struct {
        const char16_t* form;
        const char* tip;
    } cases[] = {
        {u"Use %s (key %d)", "Use Sneak (key 1)"},
        {u"%d: %s", "Sneak (1)"},   // arguments the other way round
        {u"%s %s", "Sneak (1)"},    // a second text where the number goes
        {u"%s %d %n", "Sneak (1)"}, // a writing conversion
        {u"", "Sneak (1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WTalentRix::skillTip(WideString(c.form), WideString("Sneak"), 1).toUtf8(), c.tip);

    // The built window's table has no entry here: every tip takes the default form.
    WTalentRix* window = open();
    ASSERT_NE(window, nullptr);
    halcyx::WImageButton* second = window->skillButton(1);
    EXPECT_EQ(second->toolTip(), WTalentRix::skillTip(WideString(), second->text(), 2));
}

} // namespace
} // namespace ingametest
