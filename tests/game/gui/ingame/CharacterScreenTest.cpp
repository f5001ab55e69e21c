// The character screen: what each flags byte shows, the frame, the pause,
// the Save button, the creation check and its order, the name, age and
// portrait controls, the review panels and tabs, the commit (checked before
// the entity is written, never applied twice, sent once in a network game),
// follow-selection, the squad portrait panel and Return and Escape of mode 3.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/WKYVButton.h"
#include "common/WKYVListBox.h"
#include "common/WKYVSelectText.h"
#include "common/WKYVSpinner.h"
#include "game/core/CharacterProfile.h"
#include "game/core/Experience.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/WKadloDesc.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/character/WPortraitWindow.h"
#include "game/net/CharacterDeltaMessage.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/network/LoopbackNetwork.h"
#include "halcyx/window/ExitCode.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/game/gui/ingame/MenuKit.h"
#include "tests/support/TestPaths.h"

namespace ingametest {
namespace {

using namespace kyv::character;
using halcyx::Point;
using halcyx::Rect;

// Key codes used both for the scripted input and for direct onKeyPress calls.
constexpr uint8_t kReturn = 10;
constexpr uint8_t kEscape = 11;

// ---- The rules as tables

TEST(CharacterRules, EachCallersFlagsShowTheirWidgets)
{
    // One caller's flags byte and the widgets expected for it. The squad panel and the perk choice
    // at opening have no column because they follow one rule, checked in the loop: present for
    // each byte here but 128.
    struct Row {
        uint8_t flags;
        bool save, cancel, full, portrait, arrows, tough, statButtons, traits, tabs, levelUp, slider;
    };
    // The odd bytes 9, 13, 17 and 81 show the portrait arrows, the stat buttons and the traits
    // grid; the even ones show the tabs instead, so grid and tabs exclude each other. Adding 1 to
    // 12 gives 13 and also takes away the level-up button. The full frame comes with 81, 96 and
    // 128, and these three have no Save button.
    const Row rows[] = {
        // flags save cancel full portrait arrows tough stat traits tabs levelUp slider
        {2, true, true, false, false, false, false, false, false, true, false, true},
        {8, true, true, false, false, false, false, false, false, true, false, true},
        {9, true, true, false, true, true, false, true, true, false, false, false},
        {12, true, true, false, false, false, false, false, false, true, true, true},
        {13, true, true, false, true, true, false, true, true, false, false, false},
        {17, true, true, false, true, true, true, true, true, false, false, false},
        {32, true, true, false, false, false, false, false, false, true, true, true},
        {81, false, true, true, true, true, false, true, true, false, false, false},
        {96, false, true, true, true, false, false, false, false, true, true, true},
        {128, false, false, true, true, false, false, false, false, true, false, false},
    };
    for (const Row& r : rows) {
        // The cast makes the trace print a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(r.flags));
        // The second argument says whether a game is running. The last check of the loop passes
        // false, which removes the squad panel whatever the flags are.
        const Widgets w = widgetsFor(Flags(r.flags), true);
        EXPECT_EQ(w.saveButton, r.save);
        EXPECT_EQ(w.cancelButton, r.cancel);
        EXPECT_EQ(w.fullFrame, r.full);
        EXPECT_EQ(w.portrait, r.portrait);
        EXPECT_EQ(w.portraitArrows, r.arrows);
        EXPECT_EQ(w.toughGuy, r.tough);
        EXPECT_EQ(w.statButtons, r.statButtons);
        EXPECT_EQ(w.traitsGrid, r.traits);
        EXPECT_EQ(w.tabs, r.tabs);
        EXPECT_EQ(w.levelUp, r.levelUp);
        EXPECT_EQ(w.skillSlider, r.slider);
        EXPECT_EQ(w.squadPanel, r.flags != 128);
        EXPECT_EQ(w.perkChoiceAtOpen, r.flags != 128);
        EXPECT_FALSE(widgetsFor(Flags(r.flags), false).squadPanel) << "no squad panel outside a game";
    }
}

TEST(CharacterRules, NumbersWordsAndColours)
{
    // Ratings clamp to 1..10.
    for (auto [value, rating] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {-3, 1}, {1, 1}, {7, 7}, {11, 10}})
        EXPECT_EQ(statRating(value), rating) << value;
    // K and M suffixes.
    const ExperienceLine k = experienceLine(1234567, 1500000);
    // Both numbers of the line share one suffix and are cut, not rounded: 1234567 becomes 1234 K.
    // At 1500000 the line still uses K, at 200000000 it uses M, and up to 999999 the numbers stay
    // plain.
    EXPECT_EQ(k.experience, 1234);
    EXPECT_EQ(k.next, 1500);
    EXPECT_EQ(k.suffix, u'K');
    const ExperienceLine m = experienceLine(150000000, 200000000);
    EXPECT_EQ(m.experience, 150);
    EXPECT_EQ(m.next, 200);
    EXPECT_EQ(m.suffix, u'M');
    EXPECT_EQ(experienceLine(5000, 999999).suffix, 0);
    // Ages: leading digits, 0 without, saturating.
    EXPECT_EQ(parseAge(WideString("abc")), 0);
    EXPECT_EQ(parseAge(WideString("42x7")), 42);
    // More digits than an int can hold must end at INT_MAX instead of overflowing.
    EXPECT_EQ(parseAge(WideString("99999999999999999999")), INT_MAX);
    // Skill caps and floors: a tagged skill moves two at a time.
    EXPECT_FALSE(skillStepAllowed(299 + skillStep(1, true), 0));
    EXPECT_FALSE(skillStepAllowed(300 + skillStep(1, false), 0));
    EXPECT_TRUE(skillStepAllowed(298 + skillStep(1, true), 0));
    EXPECT_FALSE(skillStepAllowed(40 + skillStep(-1, false), 40)) << "not below the committed value";
    // The floor is inclusive too: 41 - 1 lands on the committed 40.
    EXPECT_TRUE(skillStepAllowed(41 + skillStep(-1, false), 40));
    // Colours against the unmodified value; counters.
    EXPECT_EQ(compareColour(5, 4, colorValue).b, colorRaised.b);
    EXPECT_EQ(compareColour(3, 4, colorValue).r, colorLowered.r);
    EXPECT_EQ(compareColour(4, 4, colorValue).g, colorValue.g);
    EXPECT_EQ(counterColour(-1).g, colorLowered.g);
    EXPECT_EQ(counterColour(0).g, colorWhite.g);
    // A channel at 0 is lifted to 0.4.
    EXPECT_FLOAT_EQ(towardWhite(halcyx::ColorVector(0.0f, 1.0f, 0.5f)).r, 0.4f);
}

TEST(CharacterRules, PortraitListsAreChosenReadAndSteppedSafely)
{
    // For these two races the list follows from the race; for the ones below the second argument
    // decides, with 1 for female.
    EXPECT_EQ(portraitListFor(WideString("Hornmaw"), 0), Hornmaw);
    EXPECT_EQ(portraitListFor(WideString("RobotHumanoid"), 1), Robot);
    // Humans choose among the portraits of their sex.
    EXPECT_EQ(portraitListFor(WideString("KYV"), 1), Female);
    EXPECT_EQ(portraitListFor(WideString("KYV"), 0), Male);
    EXPECT_EQ(portraitListFor(WideString("Critter"), 1), Female);
    EXPECT_EQ(portraitListFor(WideString("Critter"), 0), Male);
    // The names become part of an image path under gui/char, so entries holding a slash, a colon
    // or a control character are dropped. Of the six names just ann and cy are left, in their
    // order.
    const std::vector<WideString> names = portraitNames(
        {WideString("ann"), WideString("../boot"), WideString("c:x"), WideString("a/b"), WideString("bo\x01"),
         WideString("cy")});
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], WideString("cy"));
    // Both ends wrap; one entry stays at 0; an empty list gives 0.
    EXPECT_EQ(stepPortrait(0, 3, -1), 2);
    EXPECT_EQ(stepPortrait(2, 3, +1), 0);
    // An index of -1 stands for a portrait that isn't in the list; one step forward gives the
    // first entry.
    EXPECT_EQ(stepPortrait(-1, 3, +1), 0);
    EXPECT_EQ(stepPortrait(0, 1, -1), 0);
    EXPECT_EQ(stepPortrait(0, 1, +1), 0);
    // With a count of 0 there is nothing to wrap around, so the step must not divide by the count.
    EXPECT_EQ(stepPortrait(0, 0, +1), 0);
}

// ---- The screen

// The in-game window's world with the game data, the portrait lists and a character of the local squad.
class CharacterScreenTest : public MenuFixture {
protected:
    // Writes the tables into the scratch folder first, because gameData.load() reads them from
    // there and the screens need races, traits and portrait names from it.
    CharacterScreenTest()
    {
        std::filesystem::create_directories(folder / "tables");
        std::string races;
        // These races share one set of limits; the Hulker line below differs in its last group, 12
        // instead of 10.
        for (const char* trait : {"Human", "Sallowkin", "Hornmaw", "RobotHumanoid", "Dog", "Critter", "Object"})
            races +=
                std::string("statbase_") + trait + " = {{1,1,1,1,1,1,1} {5,5,5,5,5,5,5} {10,10,10,10,10,10,10}}\r\n";
        races += "statbase_Hulker = {{1,1,1,1,1,1,1} {5,5,5,5,5,5,5} {12,12,12,12,12,12,12}}\r\n"
                 "usable_races = {KYV Hornmaw}\r\npunch_entities = {Punch}\r\npunch_table = {{0 0 0 0 0 0}}\r\n"
                 "kick_entities = {Kick}\r\nkick_table = {{0 0 0 0 0 0}}\r\n";
        writeFile("tables/races.txt", races);
        writeFile("tables/aitable.txt", "natures = {Calm}\r\ndemeanours = {Idle}\r\nevents = {hearCombat}\r\n"
                                        "starting_demeanours = {0}\r\ndemeanours_versus_events = {{1}}\r\n"
                                        "demeanours_versus_natures = {{1}}\r\n");
        // The second entry must be skipped when the list is read, which leaves horn1, horn2 and
        // horn3 for the portrait tests.
        writeFile("tables/hornmaws.txt", "horn1\r\n../evil\r\nhorn2\r\nhorn3\r\n");
        EXPECT_TRUE(gameData.load());
        // A speech file other than the first tutorial's, so that a screen opened by a test pauses
        // the world unless the test changes this.
        world().header.speechFile = WideString("locale/missions/m1/m1.txt");
    }
    // The main window goes first, while the game data it works with is still loaded.
    ~CharacterScreenTest() override
    {
        closeMain();
        gameData.release();
    }

    // A character of the local squad made through the rules: race, name, then the given changes.
    Actor& addCharacter(const char* race = "KYV", const char* name = "Ann")
    {
        // The world owns the actor; the pointer is kept just to fill it in and to return it.
        auto* actor = static_cast<Actor*>(world().entities().addEntity(std::make_unique<Actor>()));
        actor->init();
        // The changes are tried on a scratch block while the history records them; the finished
        // history is then given to the actor. The race comes first, which is what later lets the
        // Save button show for this character.
        ActorAttributes scratch;
        AttributeChanges history;
        EXPECT_TRUE(history.setRace(scratch, WideString(race), true));
        EXPECT_TRUE(history.setName(scratch, WideString(name), true));
        EXPECT_TRUE(actor->setCharacterChanges(history, true));
        // The status is copied, changed and set as a whole; the same pattern serves for attribute
        // blocks throughout these tests.
        ActorStatus status = *actor->getStatus();
        status.hitPoints = 10;
        actor->setStatus(status);
        // The index assigns the actor to the local player, the member list puts it into the squad.
        // Both are needed for the selection and the squad panel.
        actor->setPlayerIndex(Local);
        player(Local).members.push_back(actor->handle());
        return *actor;
    }
    // A screen over the bed's manager (no in-game window unless opened).
    WCharacter* open(Actor& actor, uint8_t flags, halcyx::WWindow* parent = nullptr)
    {
        // The constructor takes a pointer to a handle, so a local copy is made to have an address
        // to pass.
        const EntityHandle handle = actor.handle();
        // Tests that open a screen this way delete it themselves, unless Done has closed it.
        return new WCharacter(parent != nullptr ? parent : &bed.manager(), &handle, flags);
    }
    // Runs the check with its message boxes closed by Escape as they come.
    bool validate(WCharacter& screen)
    {
        // The keys are queued before the call because a complaint opens its box inside
        // validateCreation, and the call returns after the box has closed.
        bed.input().idle(2).key(kEscape).idle(2);
        return screen.validateCreation();
    }
};

TEST_F(CharacterScreenTest, TheFrameSitsCentredAsIfFullHeightAndPausesOutsideTheFirstTutorial)
{
    // A parent larger than the frame makes the centring visible: (1024 - 800) / 2 is 112, and 84
    // is (768 - 600) / 2, whatever height the frame itself has.
    auto* big = new halcyx::WWindow(&bed.manager(), Rect{0, 0, 1024, 768});
    Actor& ann = addCharacter();
    WCharacter* screen = open(ann, 0, big);
    EXPECT_EQ(screen->rect().left, 112);
    EXPECT_EQ(screen->rect().top, 84);
    EXPECT_EQ(screen->width(), 800);
    EXPECT_TRUE(screen->tookPause());
    // The pause is a count, so opening has to add exactly one and deleting has to take exactly
    // that one away.
    EXPECT_EQ(world().pauseCount, 1);
    delete screen;
    EXPECT_EQ(world().pauseCount, 0);

    // The first tutorial keeps running.
    world().header.speechFile = WideString(WCharacter::FirstTutorialSpeech);
    // The speech file is looked at when the screen opens, so changing the world's header is enough
    // to switch the pause off.
    screen = open(ann, 0, big);
    EXPECT_FALSE(screen->tookPause());
    EXPECT_EQ(world().pauseCount, 0);
    delete screen;

    // A screen whose world was replaced releases nothing on the new one.
    world().header.speechFile = WideString("x");
    screen = open(ann, 0, big);
    // The screen took its pause on the world that is destroyed here. The new world has a pause of
    // its own, and its count must still be 1 after the screen is gone; a release without a check
    // of the world would bring it to 0.
    World::current = std::make_unique<World>();
    world().setPaused(true);
    delete screen;
    EXPECT_EQ(world().pauseCount, 1);
}

TEST_F(CharacterScreenTest, SaveShowsOnlyForRaceFirstHistoriesAndNeverInCreation)
{
    // addCharacter records the race as the first change, addBlank gives an actor without such a
    // history. The two differ in whether Save shows.
    Actor& made = addCharacter();
    Actor& stock = addBlank("KYV");
    WCharacter* review = open(made, 0);
    ASSERT_NE(review->saveButton(), nullptr);
    EXPECT_TRUE(review->saveButton()->isVisible());
    delete review;
    review = open(stock, 0);
    // The button exists but is hidden, so code that reaches for it needs no null check in this
    // case.
    EXPECT_FALSE(review->saveButton()->isVisible());
    delete review;
    WCharacter* creation = open(stock, Creation | NewCharacter);
    EXPECT_FALSE(creation->saveButton()->isVisible());
    delete creation;
}

TEST_F(CharacterScreenTest, TheCreationCheckComplainsInItsOrder)
{
    Actor& blank = addBlank("KYV");
    WCharacter* screen = open(blank, Creation | NewCharacter);
    // Preconditions: with no tags or points left to spend, two of the three complaints below could
    // not come up.
    ASSERT_GT(screen->working().final.traits.value(Traits::TagsAvailable), 0);
    ASSERT_GT(screen->working().base.traits.value(Traits::StatsAvailable), 0);

    // Each failing check names just the first thing that is missing, in the order name, tags, stat
    // points. The test mends one at a time and expects the next message.
    EXPECT_FALSE(validate(*screen));
    EXPECT_EQ(screen->lastMessage(), WideString("char_nameerror"));
    bed.input().idle(2);
    ASSERT_TRUE(screen->applyName(WideString("Bo")));
    EXPECT_FALSE(validate(*screen));
    EXPECT_EQ(screen->lastMessage(), WideString("char_tagsused")) << "tags before points";
    // Tags skills from 0 upwards until none is left to give. The tags left are read from the final
    // block, the stat points further down from the base block.
    for (int32_t skill = 0; screen->working().final.traits.value(Traits::TagsAvailable) > 0; ++skill)
        screen->onTagBox(skill);
    EXPECT_FALSE(validate(*screen));
    EXPECT_EQ(screen->lastMessage(), WideString("char_statsused"));
    // Goes round the seven stats so the points are spread; putting them all into one could run
    // into that stat's limit and the loop would not end.
    for (int32_t stat = 0; screen->working().base.traits.value(Traits::StatsAvailable) > 0; stat = (stat + 1) % 7)
        screen->onStatPlus(stat);
    EXPECT_TRUE(validate(*screen));
    delete screen;
}

TEST_F(CharacterScreenTest, NamesAreRefusedWithTheirMessageAndAgesAreClamped)
{
    Actor& blank = addBlank("KYV");
    WCharacter* screen = open(blank, Creation | NewCharacter);
    // The refusal shows a box inside applyName, so its Escape has to be waiting already.
    bed.input().idle(2).key(kEscape).idle(2);
    EXPECT_FALSE(screen->applyName(WideString()));
    EXPECT_TRUE(blank.getCustomName().isEmpty());
    bed.input().idle(2).key(kEscape).idle(2);
    // Twelve characters are one too many; the eleven of the next name are just accepted. After a
    // refusal the entity keeps its empty name.
    EXPECT_FALSE(screen->applyName(WideString("Twelve chars")));
    EXPECT_TRUE(blank.getCustomName().isEmpty());
    EXPECT_TRUE(screen->applyName(WideString("Eleven char")));
    // The name reaches the entity at once, without a commit.
    EXPECT_EQ(blank.getCustomName(), WideString("Eleven char"));

    // Text without digits parses as 0 and is raised to the lower limit of 16; the overlong number
    // saturates and is lowered to 65.
    screen->applyAge(WideString("abc"));
    EXPECT_EQ(screen->working().base.traits.value(Traits::Age), 16);
    screen->applyAge(WideString("99999999999999999999"));
    EXPECT_EQ(screen->working().base.traits.value(Traits::Age), 65);
    delete screen;
}

TEST_F(CharacterScreenTest, PortraitsComeFromTheRacesListAndWrap)
{
    Actor& horn = addBlank("Hornmaw");
    WCharacter* screen = open(horn, Creation | NewCharacter);
    // Opening in creation already picks a portrait and writes it to the entity's display name.
    EXPECT_EQ(horn.getDisplayName(), WideString("horn1")) << "the first entry; unsafe names skipped";
    // Back from index 0 wraps to horn3. The two steps forward then pass horn1 and end on horn2.
    screen->previousPortrait();
    EXPECT_EQ(horn.getDisplayName(), WideString("horn3"));
    screen->nextPortrait();
    screen->nextPortrait();
    EXPECT_EQ(horn.getDisplayName(), WideString("horn2"));
    EXPECT_EQ(screen->portrait()->imageName(), WideString("gui/char/horn2"));
    // An empty list clears the portrait name.
    screen->setPortraitList(Hornmaw, {});
    // Replacing the list alone changes nothing yet; the refresh applies it to the entity.
    screen->refreshPortrait();
    EXPECT_TRUE(horn.getDisplayName().isEmpty());
    delete screen;

    // A new human takes the portraits of his sex, and the arrows step through them.
    writeFile("tables/male.txt", "Member 1\r\nMember 3\r\n");
    // The list was written after the fixture had loaded its data, so the screen has to read it
    // from the folder later on.
    Actor& kyv = addBlank("KYV");
    // A display name that is not in the list gives way to the first entry.
    kyv.setDisplayName(WideString("someone"));
    screen = open(kyv, Creation | NewCharacter);
    EXPECT_EQ(kyv.getDisplayName(), WideString("Member 1"));
    EXPECT_EQ(screen->portrait()->imageName(), WideString("gui/char/Member 1"));
    screen->nextPortrait();
    EXPECT_EQ(kyv.getDisplayName(), WideString("Member 3"));
    delete screen;
}

TEST_F(CharacterScreenTest, TheHumanTraitGridOffersTheFirstSixteenTraits)
{
    Actor& blank = addBlank("KYV");
    WCharacter* screen = open(blank, Creation | NewCharacter);
    for (int32_t row = 0; row < TraitRows; ++row)
        EXPECT_TRUE(screen->traitBox(row)->isVisible()) << row;
    // The grid's rows are filled from this list, which must run from trait 0 to trait 15 without a
    // gap at its ends.
    const std::vector<int32_t> offered = offeredTraits(screen->working().final);
    ASSERT_EQ(offered.size(), 16u);
    EXPECT_EQ(offered.front(), 0);
    EXPECT_EQ(offered.back(), 15);
    // Two traits at most: the third is refused with its message.
    screen->onTraitBox(0);
    screen->onTraitBox(1);
    bed.input().idle(2).key(kEscape).idle(2);
    screen->onTraitBox(2);
    EXPECT_EQ(screen->lastMessage(), WideString("char_traitserr"));
    // The refused trait is not written, and the two taken before it stay.
    EXPECT_EQ(screen->working().base.otraits.value(2), 0);
    EXPECT_EQ(screen->working().base.otraits.value(0), 1);
    delete screen;
}

TEST_F(CharacterScreenTest, ReviewSkillPointsStopAtTheCapAndTheCommittedFloor)
{
    Actor& ann = addCharacter();
    Attributes base = *ann.getBaseAttributes();
    // Plenty of points, so that each refusal below comes from the cap or the floor and not from an
    // empty purse.
    base.traits.values[Traits::SkillPoints] = 50;
    // The three skills each stand at a limit: 299 tagged moves by two and would pass 300, 300
    // untagged is already there, and 40 is the value the screen opens with.
    base.skills.values[Skills::SmallGuns] = 299;
    base.skills.tags[Skills::SmallGuns] = 1;
    base.skills.values[Skills::BigGuns] = 300;
    base.skills.values[Skills::Sneak] = 40;
    ann.setBaseAttributes(base);
    WCharacter* screen = open(ann, 0);
    screen->setSelectedSkill(Skills::SmallGuns);
    EXPECT_FALSE(screen->spendSkillPoint(+1, true)) << "a tagged 299 would reach 301";
    screen->setSelectedSkill(Skills::BigGuns);
    EXPECT_FALSE(screen->spendSkillPoint(+1, true));
    screen->setSelectedSkill(Skills::Sneak);
    EXPECT_FALSE(screen->spendSkillPoint(-1, true)) << "not below the value at open";
    // One point up and down again is a full refund. The second step down would go from 40 to 39,
    // under the value at opening, and is refused.
    EXPECT_TRUE(screen->spendSkillPoint(+1, true));
    EXPECT_TRUE(screen->spendSkillPoint(-1, true)) << "points spent since the commit point come back";
    EXPECT_FALSE(screen->spendSkillPoint(-1, true));
    delete screen;
}

TEST_F(CharacterScreenTest, ReviewPanelsShowValuesConditionsAndTabs)
{
    Actor& ann = addCharacter();
    Attributes base = *ann.getBaseAttributes();
    base.traits.values[Traits::Experience] = 1234567;
    // Two perks far apart in the table, one at rank 1 and one at rank 3, show that unheld perks
    // leave no empty rows and that the rank is printed from 2 upwards or at least at 3.
    base.perks.ranks[0] = 1;
    base.perks.ranks[10] = 3;
    ann.setBaseAttributes(base);
    WCharacter* screen = open(ann, 0);
    EXPECT_NE(screen->levelText()->text().find(WideString(": ")), -1);
    EXPECT_EQ(screen->tabList()->getItems().size(), 3u) << "perks header and two perks";
    // The keys run parallel to the list's rows, header included, so row 1 and key 1 belong to the
    // same perk.
    ASSERT_EQ(screen->rowKeys().size(), 3u);
    EXPECT_EQ(screen->rowKeys()[0], WideString("perks"));
    EXPECT_EQ(screen->rowKeys()[1], WideString(perkTable[0].name));
    EXPECT_EQ(screen->rowKeys()[2], WideString(perkTable[10].name));
    EXPECT_NE(screen->tabList()->getItems()[2]->text().find(WideString("(3)")), -1);
    EXPECT_EQ(screen->tabList()->getItems()[1]->text().find(WideString("(")), -1) << "rank 1 shows the plain name";
    // A character that never killed: an empty kills tab; the same tab again only describes.
    screen->onTab(WideString("kills"));
    EXPECT_TRUE(screen->tabList()->getItems().empty());
    screen->onTab(WideString("kills"));
    EXPECT_EQ(screen->currentTab(), WideString("kills"));
    screen->onTab(WideString("status"));
    EXPECT_EQ(screen->rowKeys()[0], WideString("rank"));
    // The values of the final block, coloured against the unmodified block.
    for (int32_t k = 0; k < Stats::Count; ++k)
        EXPECT_EQ(screen->statSpinner(k)->value(), screen->working().final.stats.value(k));
    delete screen;

    // Without traits or perks the perks tab is empty.
    Actor& bo = addCharacter("KYV", "Bo");
    screen = open(bo, 0);
    EXPECT_TRUE(screen->tabList()->getItems().empty());
    delete screen;
}

TEST_F(CharacterScreenTest, TheDescriptionPanelShowsKeysOnceAndItemsWithoutPicture)
{
    Actor& ann = addCharacter();
    WCharacter* screen = open(ann, 0);
    WKadloDesc* panel = screen->descPanel();
    EXPECT_FALSE(panel->picture()->isVisible()) << "review opens with the character";
    // 243 is the full width of the text without a picture; it is the reference for the two widths
    // checked below.
    EXPECT_EQ(panel->descriptionList()->width(), 243);
    // A key whose picture does not exist gives the text the whole width.
    panel->setEntry(WideString("agility"));
    EXPECT_EQ(panel->pictureName(), WideString("gui/kadlo/agility"));
    EXPECT_FALSE(panel->picture()->isVisible());
    EXPECT_EQ(panel->descriptionList()->width(), 243);
    // The file must exist before the entry is set, since that is when the panel looks for the
    // picture.
    writePicture("gui/kadlo/strength", 120, 100);
    panel->setEntry(WideString("strength"));
    EXPECT_EQ(panel->pictureName(), WideString("gui/kadlo/strength"));
    EXPECT_TRUE(panel->picture()->isVisible());
    EXPECT_EQ(panel->descriptionList()->width(), 163) << "beside the picture's box of 130";
    EXPECT_TRUE(screen->statRating(0)->isHighlighted()) << "the label of the key lights up";
    // Puts another key on display without going through setEntry. The repeated setEntry is
    // compared with the last entry, not with what is shown, so "other" stays; if the entry were
    // set again, the panel would return to "strength".
    panel->showKey(WideString("other"));
    panel->setEntry(WideString("strength"));
    EXPECT_EQ(panel->shownKey(), WideString("other")) << "the same key twice does nothing";
    delete screen;
}

TEST_F(CharacterScreenTest, CommitChecksFirstWritesOnceAndKeepsAnInvalidEntityUntouched)
{
    Actor& blank = addBlank("KYV");
    WCharacter* screen = open(blank, Creation | NewCharacter);
    // A commit in creation runs the same check as Done, so name, tags and stat points must be
    // settled first.
    ASSERT_TRUE(screen->applyName(WideString("Cy")));
    for (int32_t skill = 0; screen->working().final.traits.value(Traits::TagsAvailable) > 0; ++skill)
        screen->onTagBox(skill);
    for (int32_t stat = 0; screen->working().base.traits.value(Traits::StatsAvailable) > 0; stat = (stat + 1) % 7)
        screen->onStatPlus(stat);
    ASSERT_TRUE(screen->commit());
    // The length of the entity's history is the measure for a second application: repeated changes
    // would make it grow.
    const size_t recorded = blank.getAttributeChanges()->records().size();
    EXPECT_TRUE(blank.getAttributeChanges()->startsWithNewCharacter());
    EXPECT_EQ(blank.getBaseAttributes()->stats.value(0), screen->working().base.stats.value(0));
    // A second Done appends nothing.
    ASSERT_TRUE(screen->commit());
    EXPECT_EQ(blank.getAttributeChanges()->records().size(), recorded);
    delete screen;

    // Changes the entity can no longer take (its points were spent meanwhile) leave it as it was.
    Actor& ann = addCharacter();
    Attributes base = *ann.getBaseAttributes();
    base.traits.values[Traits::SkillPoints] = 10;
    ann.setBaseAttributes(base);
    screen = open(ann, Multiplayer | LevelUpButton);
    screen->setSelectedSkill(Skills::Sneak);
    // The point is spent in the screen's working copy; the entity still has its 10 points.
    ASSERT_TRUE(screen->spendSkillPoint(+1, true));
    // Takes the points away on the entity behind the screen's back, so the recorded change can no
    // longer be paid for.
    base.traits.values[Traits::SkillPoints] = 0;
    ann.setBaseAttributes(base);
    const size_t history = ann.getAttributeChanges()->records().size();
    bed.input().idle(2).key(kEscape).idle(2);
    EXPECT_FALSE(screen->commit());
    // Skill, points and history are each compared, because a commit that stopped halfway could
    // leave one of them changed.
    EXPECT_EQ(ann.getBaseAttributes()->skills.value(Skills::Sneak), base.skills.value(Skills::Sneak));
    EXPECT_EQ(ann.getBaseAttributes()->traits.value(Traits::SkillPoints), 0);
    EXPECT_EQ(ann.getAttributeChanges()->records().size(), history);
    delete screen;
}

TEST_F(CharacterScreenTest, ACharacterMadeThroughTheControlsComesBackFromItsFile)
{
    // The built content's art gives the buttons their size; the scratch folder's tables come first.
    if (!halcyx::imageFormatManager.isCreated()) {
        // The manager is shared by the whole test program, so it is created just once; the guard
        // lets this test run alone or after others.
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
    // Drops pictures cached under the former search path, which would otherwise be used in place
    // of the content's art.
    halcyx::imageProxyCache.clear();
    // The folders are searched in order: with the scratch folder first, the fixture's small tables
    // win over the content's, and the art comes from the second folder.
    halcyx::fileManager.setSearchPath(WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
    Actor& blank = addBlank("Hornmaw");
    WCharacter* screen = open(blank, Creation | NewCharacter);
    // Lets the windows take their places and sizes before their centres are worked out.
    bed.frames(2);
    // The clicks need screen coordinates, so half the window's size is added to its position on
    // the screen. The centres are computed while the input is being queued, before it is played.
    auto centre = [](halcyx::WWindow* w) {
        const Point at = w->getScreenPosition();
        return Point{at.x + w->width() / 2, at.y + w->height() / 2};
    };
    // The name typed into its box, then the controls clicked.
    // The box stands at (250, 250) of the screen, its edit line at (27, 99)-(302, 111) of the box.
    bed.input().idle(2).click(centre(screen->nameButton())).idle(3).click(Point{250 + 60, 250 + 105}).idle(2);
    // Each letter is sent as a key code, its upper-case form, together with the character typed.
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char c : std::string("Dax"))
        bed.input().key(static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c))), static_cast<uint8_t>(c));
    bed.input().key(kReturn).idle(3);
    // Five points: the even turns 0, 2 and 4 raise Strength, the odd turns 1 and 3 raise Agility.
    for (int32_t i = 0; i < 5; ++i)
        bed.input().click(centre(screen->statPlus(i % 2 == 0 ? Stats::Strength : Stats::Agility))).idle(1);
    for (int32_t skill : {Skills::SmallGuns, Skills::Sneak, Skills::Repair})
        bed.input().click(centre(screen->tagBox(skill))).idle(1);
    bed.input().click(centre(screen->traitBox(0))).idle(1);
    // Arrow 1 steps forward, from horn1 chosen at opening to horn2, the name checked further down.
    bed.input().click(centre(screen->portraitArrow(1))).idle(1);
    std::string state;
    // Runs between the queued inputs, just before Done is clicked. The state is put into a string
    // because the screen may be gone when the failure message is built.
    bed.input().then([&] {
        state = screen->lastMessage().toUtf8() + " name " + blank.getCustomName().toUtf8() + " points " +
            std::to_string(screen->working().base.traits.value(Traits::StatsAvailable)) + " tags " +
            std::to_string(screen->working().final.traits.value(Traits::TagsAvailable));
    });
    bed.input().click(centre(screen->doneButton())).idle(2);
    // Plays what was queued above; until here none of the clicks and keys has taken effect.
    bed.play(2);
    // Done closed the screen (it is gone from the tree) and the entity holds the history it made.
    for (halcyx::WWindow* w = bed.manager().firstChild(); w != nullptr; w = w->nextSibling())
        ASSERT_EQ(dynamic_cast<WCharacter*>(w), nullptr) << "the screen stays open: " << state;
    ASSERT_TRUE(blank.getAttributeChanges()->startsWithNewCharacter());

    // A copy by value, so that the comparison with the loaded character doesn't depend on the
    // first entity.
    const Attributes made = *blank.getBaseAttributes();
    EXPECT_EQ(blank.getCustomName(), WideString("Dax"));
    EXPECT_EQ(blank.getDisplayName(), WideString("horn2"));
    ASSERT_TRUE(saveCharacterFile(WideString("dax.chr"), blank.handle()));
    Entity* loaded = loadCharacterFile(WideString("dax.chr"), 1).get();
    ASSERT_TRUE(loaded->isActor());
    EXPECT_EQ(loaded->getCustomName(), WideString("Dax"));
    EXPECT_EQ(loaded->getDisplayName(), WideString("horn2"));
    const Attributes* back = loaded->getBaseAttributes();
    for (int32_t k = 0; k < Stats::Count; ++k)
        EXPECT_EQ(back->stats.value(k), made.stats.value(k)) << k;
    for (int32_t k = 0; k < Skills::Count; ++k)
        EXPECT_EQ(back->skills.tags[k], made.skills.tags[k]) << k;
    // Trait 0 is the one whose box was clicked.
    EXPECT_EQ(back->otraits.value(0), 1);
    // The stored history replays with checks.
    AttributeChanges history = *loaded->getAttributeChanges();
    // Replays a copy of the loaded history on an empty block and a new profile with the checks
    // switched on. This proves that the stored steps are valid in their order, and that the name
    // is among them.
    CharacterProfile profile;
    ActorAttributes replayed;
    EXPECT_TRUE(history.replay(&profile, replayed, true));
    EXPECT_EQ(profile.customName, WideString("Dax"));
    // The content's pictures must not stay in the cache for tests that use another search path.
    halcyx::imageProxyCache.clear();
}

TEST_F(CharacterScreenTest, ACancelledPerkChoiceShowsThePerksButtonAndTheSwapWithoutTraitsOnlyGains)
{
    Actor& ann = addCharacter();
    Attributes base = *ann.getBaseAttributes();
    // The experience, the open perk and stats of 8 give the picker something to offer; with an
    // empty list there might be no choice to cancel.
    base.traits.values[Traits::Experience] = 100000;
    base.traits.values[Traits::PerksToTake] = 1;
    for (int32_t& value : base.stats.values)
        value = 8;
    ann.setBaseAttributes(base);
    // The picker opens with the screen; Escape dismisses it.
    bed.input().idle(2).key(kEscape).idle(2);
    WCharacter* screen = open(ann, 0);
    EXPECT_TRUE(screen->perkChoiceCancelled());
    EXPECT_TRUE(screen->perksButton()->isVisible());
    // Cancelling keeps the perk due, so the button can bring the choice back later.
    EXPECT_EQ(screen->working().base.traits.value(Traits::PerksToTake), 1);

    // No trait held: the first offered trait is gained and no lose list is asked.
    int32_t gained = -2;
    int32_t lost = -2;
    bed.input().idle(2).key(kReturn).idle(2);
    EXPECT_TRUE(screen->pickTraitSwap(gained, lost));
    EXPECT_GE(gained, 0);
    EXPECT_EQ(lost, -1);
    delete screen;
}

TEST_F(CharacterScreenTest, FollowingTheSelectionCommitsTheFirstCharacterBeforeSwitching)
{
    WGameMain& m = openMain();
    Actor& ann = addCharacter();
    Actor& bo = addCharacter("KYV", "Bo");
    Attributes base = *ann.getBaseAttributes();
    base.traits.values[Traits::SkillPoints] = 10;
    ann.setBaseAttributes(base);
    // The stamp is taken anew for each selection. The screen opened by the mode below takes the
    // selected character.
    ann.setSelected(true, Player::selectionStamp());
    m.setMode(WGameMain::ModeCharacter);
    auto* screen = dynamic_cast<WCharacter*>(m.panels()[0].window);
    ASSERT_NE(screen, nullptr);
    screen->setSelectedSkill(Skills::Sneak);
    ASSERT_TRUE(screen->spendSkillPoint(+1, true));
    const int32_t spent = screen->working().base.skills.value(Skills::Sneak);

    // The selection changes while Ann has an uncommitted point. The screen notices it in the next
    // frame and must write her changes before it loads Bo, or the point would be lost.
    player(Local).clearSelection();
    bo.setSelected(true, Player::selectionStamp());
    bed.frames(1);
    EXPECT_EQ(ann.getBaseAttributes()->skills.value(Skills::Sneak), spent) << "committed before the switch";
    EXPECT_EQ(screen->character(), bo.handle());

    // Nobody selected: the changes are kept and the panel closes.
    player(Local).clearSelection();
    bed.frames(2);
    EXPECT_EQ(m.mode(), WGameMain::ModeNone);
}

TEST_F(CharacterScreenTest, DoneAndASwitchWriteBackOnlyWhatThePlayerChangedOverWhatTheWorldDid)
{
    WGameMain& m = openMain();
    Actor& ann = addCharacter();
    Actor& bo = addCharacter("KYV", "Bo");
    // Both units get the same start, because each one is the edited unit in one of the two cases.
    for (Actor* unit : {&ann, &bo}) {
        Attributes base = *unit->getBaseAttributes();
        base.traits.values[Traits::SkillPoints] = 10;
        unit->setBaseAttributes(base);
        ActorStatus status = *unit->getStatus();
        status.hitPoints = 30;
        unit->setStatus(status);
    }
    // The world runs on while the screen is open: the unit is hit and earns experience.
    auto worldRuns = [](Actor& unit) {
        // Writes straight to the entity, past the screen, whose working copy still holds the older
        // values.
        ActorStatus status = *unit.getStatus();
        status.hitPoints = 4;
        unit.setStatus(status);
        unit.gainExperience(250);
    };
    struct Case {
        const char* what;
        bool bySwitch;
    };
    // Both ways out of an edited character are run through the same checks, as both have to write
    // the changes back.
    for (const Case c : {Case{"Done", false}, Case{"a switch to another member", true}}) {
        SCOPED_TRACE(c.what);
        Actor& unit = c.bySwitch ? bo : ann;
        Actor& other = c.bySwitch ? ann : bo;
        player(Local).clearSelection();
        unit.setSelected(true, Player::selectionStamp());
        m.setMode(WGameMain::ModeCharacter);
        auto* screen = dynamic_cast<WCharacter*>(m.panels()[0].window);
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->character(), unit.handle());
        // Taken before the world runs, so the gain of 250 can be told apart from what the unit
        // had.
        const int32_t experience = unit.getBaseAttributes()->traits.value(Traits::Experience);
        screen->setSelectedSkill(Skills::Sneak);
        ASSERT_TRUE(screen->spendSkillPoint(+1, true));
        const int32_t spent = screen->working().base.skills.value(Skills::Sneak);
        worldRuns(unit);
        if (c.bySwitch) {
            player(Local).clearSelection();
            other.setSelected(true, Player::selectionStamp());
            bed.frames(1);
            ASSERT_EQ(screen->character(), other.handle());
        } else {
            screen->onDone();
            bed.frames(1);
        }
        // Writing the screen's older copy back whole would restore 30 hit points and take the 250
        // experience away again. So the player's changes have to be applied to the entity as it is
        // now.
        EXPECT_EQ(unit.getStatus()->hitPoints, 4) << "the hit taken stays";
        EXPECT_EQ(unit.getBaseAttributes()->traits.value(Traits::Experience), experience + 250)
            << "the experience earned stays";
        EXPECT_EQ(unit.getBaseAttributes()->skills.value(Skills::Sneak), spent) << "the point spent is written";
        // Closes the panel before the next case; after a switch it is still open with the other
        // unit.
        m.setMode(WGameMain::ModeNone);
        bed.frames(1);
    }
}

TEST(CharacterRules, TheReviewNamesEachConditionInItsOrder)
{
    StatusWords::Flags flags;
    // Eight flags are set but seven words expected, in a fixed order that doesn't depend on the
    // order of setting them here.
    flags.unconscious = flags.immobile = flags.winded = flags.crippledLeftArm = flags.crippledRightLeg = 1;
    flags.addicted = flags.bandaged = flags.poisoned = 1;
    const StatusWords::Words words = StatusWords::reviewConditions(flags);
    const char* expected[] = {"unconcious", "immobile", "winded", "cripLArm", "cripRLeg", "addicted", "bandaged"};
    ASSERT_EQ(words.size(), std::size(expected)) << "poisoned has its own line";
    for (size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(words[i], WideString(expected[i]));
}

TEST_F(CharacterScreenTest, ALevelUpRaisesTheLevelAndMovesTheCommittedFloor)
{
    Actor& ann = addCharacter();
    WCharacter* screen = open(ann, LevelUpButton);
    ASSERT_NE(screen->levelUpButton(), nullptr);
    // The level is derived from the experience, so raising it by one means raising the experience;
    // both sides of the comparison use the same function.
    const int32_t level = levelForExperience(screen->working().final.traits.value(Traits::Experience));
    // A perk picker the level may bring is dismissed.
    bed.input().idle(2).key(kEscape).idle(2);
    screen->onLevelUp();
    EXPECT_EQ(levelForExperience(screen->working().final.traits.value(Traits::Experience)), level + 1);
    ASSERT_GT(screen->working().base.traits.value(Traits::SkillPoints), 0) << "the level brings skill points";
    screen->setSelectedSkill(Skills::Sneak);
    // Read after the level-up, which has moved the commit point. The point spent next can be taken
    // back once, down to this value and no further.
    const int32_t floor = screen->committed().skills.value(Skills::Sneak);
    EXPECT_TRUE(screen->spendSkillPoint(+1, true));
    EXPECT_TRUE(screen->spendSkillPoint(-1, true));
    EXPECT_FALSE(screen->spendSkillPoint(-1, true));
    EXPECT_EQ(screen->working().base.skills.value(Skills::Sneak), floor);
    // The screen's values are coloured against the character without its modifiers: none here.
    EXPECT_EQ(screen->statSpinner(0)->color().r, colorDefault.r);
    delete screen;
}

TEST_F(CharacterScreenTest, ModeThreeOpensTheScreenAndReturnAndEscapeAreItsDoneAndCancel)
{
    WGameMain& m = openMain();
    Actor& ann = addCharacter();
    Actor& bo = addCharacter("KYV", "Bo");
    ann.setSelected(true, Player::selectionStamp());
    m.setMode(WGameMain::ModeCharacter);
    // An empty panel list gives a null pointer, so the assertion below fails cleanly instead of
    // the test reading past the list.
    auto* screen = dynamic_cast<WCharacter*>(m.panels().empty() ? nullptr : m.panels()[0].window);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->character(), ann.handle());
    ASSERT_NE(screen->squadPanel(), nullptr);

    // The panel: the leader stays, the highlight follows the selection.
    bed.frames(1);
    // The highlight is compared after a frame, since it is brought in line with the selection
    // during the update.
    EXPECT_TRUE(screen->squadPanel()->portrait(0)->isSelected());
    EXPECT_FALSE(screen->squadPanel()->portrait(1)->isSelected());
    // With two members, a right click on the first or on the last portrait must not change the
    // order.
    screen->squadPanel()->portraitRightClicked(0);
    EXPECT_EQ(player(Local).members[0], ann.handle());
    screen->squadPanel()->portraitRightClicked(1);
    EXPECT_EQ(player(Local).members[1], bo.handle()) << "the last member stays last";

    // The keys are given to the main window, not to the screen, so this also covers their way from
    // the window to the panel.
    m.onKeyPress(kReturn, 0, 0);
    EXPECT_EQ(m.mode(), WGameMain::ModeNone);
    bed.frames(1);

    // Opens the screen a second time, because Return has closed the first one.
    m.setMode(WGameMain::ModeCharacter);
    m.onKeyPress(kEscape, 0, 0);
    EXPECT_EQ(m.mode(), WGameMain::ModeNone);
    bed.frames(1);
}

// ---- A network game: the delta goes out once, after the local check

class CharacterNetworkTest : public CharacterScreenTest, public halcyx::Network::Handler {
protected:
    CharacterNetworkTest()
    {
        // The order matters: the host must be listening before the client joins, and the pump
        // delivers the join. Whatever reached the handler by then is cleared, so the tests count
        // from zero.
        hostNet->open(WideString());
        hostNet->host(WideString("Game"), 8, WideString(), this);
        client->setNetwork(clientNet.get(), WideString());
        client->join(WideString(), nullptr);
        pump();
        deltas.clear();
    }
    ~CharacterNetworkTest() override
    {
        // The window and the client go first, then the host leaves, so no message is delivered to
        // this handler while it is being destroyed.
        closeMain();
        client.reset();
        hostNet->leave();
    }
    void receive(const void* data, size_t length, halcyx::Network::Peer /*from*/) override
    {
        CharacterDeltaMessage message;
        // Messages of other kinds fail to parse as a delta and are left out of the count.
        if (message.fromBytes(data, length))
            deltas.push_back(message);
    }
    void pump()
    {
        // Polls until nothing is waiting, so a check after pump() sees what was sent before it.
        while (hostNet->poll()) {}
    }

    halcyx::RefPtr<halcyx::LoopbackNetwork> hostNet = halcyx::createLoopbackNetwork();
    halcyx::RefPtr<halcyx::LoopbackNetwork> clientNet = halcyx::createLoopbackNetwork();
    std::vector<CharacterDeltaMessage> deltas;
};

TEST_F(CharacterNetworkTest, DoneSendsNothingWithoutChangesAndOneDeltaWithThem)
{
    openMain();
    // With this set, a commit goes out as a message instead of being written to the entity.
    world().multiplayer = 1;
    Actor& ann = addCharacter();
    Attributes base = *ann.getBaseAttributes();
    base.traits.values[Traits::SkillPoints] = 10;
    ann.setBaseAttributes(base);
    WCharacter* screen = open(ann, 0);
    // Succeeds although nothing was changed, and must not send an empty delta.
    ASSERT_TRUE(screen->commit());
    pump();
    EXPECT_TRUE(deltas.empty());

    screen->setSelectedSkill(Skills::Sneak);
    ASSERT_TRUE(screen->spendSkillPoint(+1, true));
    // Taken after the point was spent on the screen and before the commit, to show that the
    // entity's own value stays the same.
    const Attributes before = *ann.getBaseAttributes();
    ASSERT_TRUE(screen->commit());
    // The second commit has nothing new to send; the first one must have marked the changes as
    // sent.
    ASSERT_TRUE(screen->commit());
    pump();
    ASSERT_EQ(deltas.size(), 1u) << "sent once";
    EXPECT_EQ(deltas[0].entityIndex, ann.handle().index());
    EXPECT_EQ(ann.getBaseAttributes()->skills.value(Skills::Sneak), before.skills.value(Skills::Sneak))
        << "the peers' copy applies it; nothing is written here";
    delete screen;
}

} // namespace
} // namespace ingametest
