// Character selection on the built-in content: the candidates and their
// wrapping, the sheet's rows (three tagged skills, two traits) and its words
// in their boxes, the starting kit, New and Modify then Cancel, Back, Select
// with no prefab loaded, and Select storing the leader and running the
// campaign.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <stdexcept>

#include "common/WKYVButton.h"
#include "common/WKYVText.h"
#include "game/core/GameData.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/window/ExitCode.h"
#include "tests/support/window/TextFit.h"
#include "tests/support/window/WindowLifeline.h"

namespace menutest {
namespace {

// Drives the character selection by scripted clicks and direct calls, then checks its labels, its
// candidates and the campaign data. The input is queued on the bed and carried out in play, so a
// test first schedules its look at an open window and afterwards reads the locals that the
// callbacks filled. Characters are reached through handles, whose isValid tells whether one still
// exists. The candidates come from the campaign's prefab list, which must therefore be settled
// before the screen is opened.
class CharacterSelectionTest : public BuiltCampaignTest {
protected:
    // The tests hold the screen by a plain pointer and do not delete it. Where a click is to close
    // it, a WindowLifeline tells whether it still exists, because the pointer itself cannot.
    // Windows already closed are deleted at once, so they are out of the way before the test goes
    // on.
    WCharacterSelection* open()
    {
        auto* screen = new WCharacterSelection(menuManager);
        bed.manager().deleteClosedWindows();
        return screen;
    }
    // Clicks take screen coordinates, so half the size is added to the window's screen position: a
    // button at {100, 50} of 40 by 20 is clicked at {120, 60}.
    static Point middleOf(const WWindow* w)
    {
        const Point at = w->getScreenPosition();
        return Point{at.x + w->width() / 2, at.y + w->height() / 2};
    }
    // Throws for anything that is not an actor, so callers can use the reference without a check
    // and a wrong handle ends the test with a message.
    static Actor& actorOf(EntityHandle handle)
    {
        auto* actor = dynamic_cast<Actor*>(handle.get());
        if (actor == nullptr)
            throw std::runtime_error("not an actor");
        return *actor;
    }
    // Gives the character exactly these tagged skills and traits, named by their words.
    static void tagAndTrait(EntityHandle handle, const std::vector<const char*>& skills,
                            const std::vector<const char*>& traits)
    {
        Actor& actor = actorOf(handle);
        // Changes a copy of the base block and hands it back whole through setBaseAttributes. The
        // old tags and flags are zeroed first, or the character's own would mix with the given
        // ones.
        Attributes block = actor.attributeBlocks().base;
        std::fill(std::begin(block.skills.tags), std::end(block.skills.tags), uint8_t{0});
        std::fill(std::begin(block.otraits.flags), std::end(block.otraits.flags), uint8_t{0});
        for (const char* skill : skills)
            block.skills.tags[Skills::indexOf(WideString(skill))] = 1;
        for (const char* trait : traits)
            block.otraits.flags[OTraits::indexOf(WideString(trait))] = 1;
        actor.setBaseAttributes(block);
    }
    static std::string text(const WWindow* w) { return narrow(w->text()); }
    static std::string gameText(const std::string& key) { return narrow(language.rules().value(wide(key))); }
};

TEST_F(CharacterSelectionTest, TheCampaignsPrefabsAreTheCandidatesAndTheArrowsWrap)
{
    ASSERT_TRUE(loaded);
    WCharacterSelection* screen = open();
    ASSERT_EQ(screen->candidates().size(), 3u);
    EXPECT_EQ(screen->rect(), (Rect{0, 0, 800, 600}));
    EXPECT_TRUE(screen->selectButton()->isEnabled());
    EXPECT_EQ(text(screen->nameText()), "Ashgrove");
    ASSERT_NE(screen->portrait()->image(), nullptr) << "the large portrait";
    EXPECT_GT(screen->portrait()->width(), 75) << "sized to the large picture";
    EXPECT_NE(listText(screen->storyText()).find("ASHGROVE"), std::string::npos) << listText(screen->storyText());

    // Previous on the first shows the last; next on the last the first; the arrows are the screen's buttons.
    struct Step {
        bool next;
        int32_t index;
        const char* name;
    };
    // With three candidates and index 0 to begin with, the steps go from 0 to 2, from 2 to 0 and
    // from 0 to 1. That covers the wrap at both ends and one ordinary move.
    const Step steps[] = {{false, 2, "Kestrel"}, {true, 0, "Ashgrove"}, {true, 1, "Brandt"}};
    // The arrows are found by type among the screen's children: image buttons that are not a
    // WKYVButton. Their order in the child list gives their meaning, the first being previous and
    // the second next.
    std::vector<WImageButton*> arrows;
    for (WWindow* c = screen->firstChild(); c; c = c->nextSibling())
        if (auto* b = dynamic_cast<WImageButton*>(c); b && !dynamic_cast<WKYVButton*>(c))
            arrows.push_back(b);
    // Both entries are indexed below, so a different count has to stop the test here.
    ASSERT_EQ(arrows.size(), 2u);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        bed.input().click(middleOf(arrows[step.next ? 1 : 0]));
        bed.play(2);
        EXPECT_EQ(screen->index(), step.index);
        EXPECT_EQ(screen->current(), screen->candidates()[static_cast<size_t>(step.index)]);
        EXPECT_EQ(text(screen->nameText()), step.name);
    }
}

TEST_F(CharacterSelectionTest, EveryCandidatesSheetHoldsItsWordsWholeWithTheStyleFilesFonts)
{
    ASSERT_TRUE(loaded);
    // The fonts are set before the screen is opened, so that its labels are built and measured
    // with them.
    windowtest::useStyleFileFonts(*style);
    WCharacterSelection* screen = open();
    ASSERT_FALSE(screen->candidates().empty());
    // Findings are gathered with the candidate's name in front and compared once at the end, so a
    // single failure lists them all. Within this test the name hides the helper function wide.
    std::vector<std::string> wide;
    for (size_t k = 0; k < screen->candidates().size(); ++k) {
        for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(*screen))
            wide.push_back(text(screen->nameText()) + ": " + line);
        // The rows lie closer than the font is high: none may cut the letters below the line ("Agility").
        for (const std::string& line : windowtest::labelsLowerThanTheirFonts(*screen))
            wide.push_back(text(screen->nameText()) + ": " + line);
        // Called once per candidate, after its checks, so the loop sees each one and the last call
        // wraps round to the first.
        screen->showNext();
    }
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

TEST_F(CharacterSelectionTest, TheSheetShowsTheFirstThreeTaggedSkillsAndTheFirstTwoTraits)
{
    ASSERT_TRUE(loaded);
    WCharacterSelection* screen = open();
    const EntityHandle shown = screen->current();
    // Gives one skill and one trait more than the sheet has rows for, and the skills out of order.
    // The rows must follow the skill order, which leaves smallGuns, sneak and repair and drops
    // outdoorsman; of the traits, Bruiser and Jinxed stay and Gifted is dropped.
    tagAndTrait(shown, {"outdoorsman", "sneak", "smallGuns", "repair"}, {"Gifted", "Bruiser", "Jinxed"});
    // The change went straight to the actor and not through the screen, so the labels have to be
    // filled again before they are read.
    screen->refresh();
    // The sheet shows the final values, so the expected numbers are read from that block and not
    // from the base block changed above.
    const Attributes& fin = actorOf(shown).attributeBlocks().final;

    // A value below ten gets a leading zero: 7 is shown as 07, while 10 stays 10.
    EXPECT_EQ(text(screen->statValue(0)), (fin.stats.value(0) < 10 ? "0" : "") + std::to_string(fin.stats.value(0)));
    EXPECT_FALSE(text(screen->statWord(0)).empty());
    EXPECT_EQ(text(screen->rowLabel(0)), gameText("name_maxHitPoints"));
    EXPECT_NE(text(screen->rowValue(0)).find('/'), std::string::npos);
    const std::pair<std::string, std::string> rows[] = {
        {"", ""}, // row 4 is always empty
        {gameText("name_smallGuns"), std::to_string(fin.skills.value(Skills::indexOf(WideString("smallGuns")))) + "%"},
        {gameText("name_sneak"), std::to_string(fin.skills.value(Skills::indexOf(WideString("sneak")))) + "%"},
        {gameText("name_repair"), std::to_string(fin.skills.value(Skills::indexOf(WideString("repair")))) + "%"},
        {gameText("name_Bruiser"), ""},
        {gameText("name_Jinxed"), ""},
    };
    // The expected table begins at row 4, hence the k - 4: row 5 is compared with rows[1],
    // smallGuns. Its six entries reach up to row 9, so a larger LowerRows needs more entries here.
    for (int32_t k = 4; k < WCharacterSelection::LowerRows; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text(screen->rowLabel(k)), rows[k - 4].first);
        EXPECT_EQ(text(screen->rowValue(k)), rows[k - 4].second);
    }
    // Guards the comparison above, where an empty label would match an empty expected word if the
    // texts were missing.
    EXPECT_FALSE(rows[1].first.empty()) << "the skill words are in the built texts";
}

TEST_F(CharacterSelectionTest, TheStartingKitFollowsTheTaggedSkills)
{
    ASSERT_TRUE(loaded);
    // The table: everyone's six items, then each tagged skill's, in skill order.
    uint8_t tags[Skills::Count] = {};
    EXPECT_EQ(WCharacterSelection::startingKit(tags).size(), 6u);
    tags[Skills::indexOf(WideString("gambling"))] = 1;
    tags[Skills::indexOf(WideString("smallGuns"))] = 1;
    const auto kit = WCharacterSelection::startingKit(tags);
    // Two tags add three items to the common six. Index 6 belongs to smallGuns and index 8 to
    // gambling, although gambling was tagged first. The count is asserted because the entries are
    // indexed next.
    ASSERT_EQ(kit.size(), 9u);
    EXPECT_STREQ(kit[6].file, "entities/items/ammo/ammo9mmBall.ent") << "smallGuns comes before gambling";
    EXPECT_EQ(kit[6].count, 24);
    EXPECT_STREQ(kit[8].file, "entities/items/money/scripKYV.ent");

    // Every file the kits name loads.
    std::fill(std::begin(tags), std::end(tags), uint8_t{1});
    // With every tag set the kit holds the items of all skills, so one pass covers the whole
    // table.
    for (const auto& item : WCharacterSelection::startingKit(tags))
        EXPECT_TRUE(loadEntityFile(WideString(item.file), -1).isValid()) << item.file;

    // Given to a character: the places and the counts.
    WCharacterSelection* screen = open();
    const EntityHandle leader = screen->current();
    Actor& actor = actorOf(leader);
    // The load check left every tag set, so they are cleared before the two wanted ones are set
    // again.
    std::fill(std::begin(tags), std::end(tags), uint8_t{0});
    tags[Skills::indexOf(WideString("gambling"))] = 1;
    tags[Skills::indexOf(WideString("smallGuns"))] = 1;
    // Gives the items in kit order, and that order decides the places: the scrip is last in the
    // kit, so it ends up in place 1 in front of what was given before.
    for (const auto& item : WCharacterSelection::startingKit(tags))
        EXPECT_TRUE(WCharacterSelection::giveItem(actor, item.file, item.count, item.slot)) << item.file;
    EXPECT_EQ(narrow(actor.placeItem(0).get()->getDisplayName()), "compactSub");
    EXPECT_EQ(narrow(actor.placeItem(2).get()->getDisplayName()), "kyvLeather");
    EXPECT_EQ(narrow(actor.placeItem(1).get()->getDisplayName()), "scripKYV") << "the gambler's scrip took the hand";
    EXPECT_EQ(actor.placeItem(1).get()->getQuantity(), 500);
    const EntityHandle ammo = loadEntityFile(WideString("entities/items/ammo/ammo9mmBall.ent"), -1);
    // An entity loaded from the same file serves as the pattern to count by. Of the 72 rounds, 24
    // come with the smallGuns tag, as kit[6] showed, and 48 are there beside them.
    EXPECT_EQ(actor.countItemsLike(ammo), 48 + 24);
    std::vector<EntityHandle> carried;
    actor.listItems(carried);
    bool vitajabCarried = false;
    for (EntityHandle& item : carried)
        vitajabCarried = vitajabCarried || narrow(item.get()->getDisplayName()) == "Vitajab";
    EXPECT_TRUE(vitajabCarried) << "displaced from the second hand into the inventory";
    EXPECT_FALSE(WCharacterSelection::giveItem(actor, "entities/items/none.ent", 1, -1))
        << "a missing file gives nothing";
}

TEST_F(CharacterSelectionTest, ModifyThenCancelShowsTheSameNameAndPortrait)
{
    ASSERT_TRUE(loaded);
    WCharacterSelection* screen = open();
    const std::string name = text(screen->nameText());
    // The pointer is compared after the cancel, so the very same image object has to be shown
    // again and not merely a similar one.
    Image* portrait = screen->portrait()->image();
    const WideString portraitName = screen->current().get()->getDisplayName();
    bool sawStrip = false;
    bed.input().click(middleOf(screen->modifyButton()));
    bed.input().idle(2).then([&] {
        auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop());
        ASSERT_NE(sheet, nullptr) << "the character screen over the selection";
        EXPECT_EQ(sheet->parent(), screen);
        // The strip is recognised by its rectangle alone, the full width from 472 down to 600. The
        // walk after the cancel looks for the same rectangle, so both must change together if the
        // layout does.
        for (WWindow* c = screen->firstChild(); c; c = c->nextSibling())
            sawStrip = sawStrip || c->rect() == Rect{0, 472, 800, 600};
        // The custom name carries the shown name only while the character is being edited. After
        // the cancel it is expected to be empty again.
        EXPECT_EQ(narrow(screen->current().get()->getCustomName()), "Ashgrove") << "the name to edit";
        sheet->requestClose(kExitCancel);
    });
    bed.play(6);
    EXPECT_TRUE(sawStrip) << "the strip under the character screen";
    // Closed windows can stay among the children until they are deleted, so this comes before the
    // search for the strip.
    bed.manager().deleteClosedWindows();
    for (WWindow* c = screen->firstChild(); c; c = c->nextSibling())
        EXPECT_NE(c->rect(), (Rect{0, 472, 800, 600})) << "the strip is gone";
    EXPECT_EQ(text(screen->nameText()), name);
    EXPECT_EQ(screen->current().get()->getDisplayName(), portraitName);
    EXPECT_EQ(narrow(screen->current().get()->getCustomName()), "") << "named by the text tables again";
    EXPECT_EQ(screen->portrait()->image(), portrait);
    EXPECT_EQ(screen->candidates().size(), 3u);
}

TEST_F(CharacterSelectionTest, NewThenCancelLeavesTheCandidatesAndShowsTheSameOne)
{
    ASSERT_TRUE(loaded);
    WCharacterSelection* screen = open();
    // Moves off the first candidate, so that a return to index 1 cannot be mistaken for a reset to
    // index 0.
    screen->showNext();
    const EntityHandle shown = screen->current();
    EntityHandle made;
    bed.input().click(middleOf(screen->newButton()));
    bed.input().idle(2).then([&] {
        auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop());
        ASSERT_NE(sheet, nullptr) << "the character screen for a new character";
        // While the sheet is open the screen's current character is the new one. Its handle is
        // kept to see what became of it after the cancel.
        made = screen->current();
        sheet->requestClose(kExitCancel);
    });
    bed.play(6);
    EXPECT_NE(made, shown);
    EXPECT_TRUE(made.isValid()) << "the new actor stays in the world";
    EXPECT_EQ(screen->candidates().size(), 3u) << "but is no candidate";
    EXPECT_EQ(screen->current(), shown);
    EXPECT_EQ(screen->index(), 1);
    EXPECT_EQ(campaignData->squadStoreSize(), 0u);
}

TEST_F(CharacterSelectionTest, WithoutALoadablePrefabSelectAndModifyAreDisabled)
{
    ASSERT_TRUE(loaded);
    // Replaces all three prefabs by a file that does not load, which leaves the screen without
    // candidates.
    campaignData->prefabs = {WideString("characters/none.chr")};
    WCharacterSelection* screen = open();
    EXPECT_TRUE(screen->candidates().empty());
    EXPECT_FALSE(screen->selectButton()->isEnabled());
    EXPECT_FALSE(screen->modifyButton()->isEnabled());
    EXPECT_TRUE(screen->newButton()->isEnabled());
    EXPECT_TRUE(screen->backButton()->isEnabled());
    WindowLifeline life(screen);
    // Sends a real click to the disabled button: it must neither store a character nor close the
    // screen.
    bed.input().click(middleOf(screen->selectButton()));
    bed.play(3);
    EXPECT_EQ(campaignData->squadStoreSize(), 0u) << "nothing equipped or stored";
    EXPECT_TRUE(life.alive());
    // Back leads to the single-player menu; the screen's close request to the title screen.
    bed.input().click(middleOf(screen->backButton()));
    bed.play(2);
    EXPECT_EQ(screenKind(), "single");
    EXPECT_FALSE(life.alive());
    // The first screen is gone after Back, so the other way out needs a new one.
    auto* again = open();
    again->requestClose(kExitCancel);
    bed.play(2);
    EXPECT_EQ(screenKind(), "main");
}

TEST_F(CharacterSelectionTest, SelectStoresTheEquippedLeaderRunsTheCampaignAndReturnsToTheSinglePlayerMenu)
{
    ASSERT_TRUE(loaded);
    campaignData->startNew();
    WCharacterSelection* screen = open();
    screen->showNext();
    const std::string chosen = text(screen->nameText());
    // Copies the handles, as the callback needs them at a time when the screen and its own list
    // may be gone.
    const std::vector<EntityHandle> candidates = screen->candidates();
    size_t storedDuringRun = 0;
    std::string leaderLine;
    std::string firstPortrait;
    std::vector<std::string> archive;
    // Starts at -1 so that a callback that did not run cannot pass for a count of 0.
    int32_t candidatesLeft = -1;
    WindowLifeline life(screen);
    bed.input().click(middleOf(screen->selectButton()));
    // Without a world map the client shows its not-available box; the campaign is looked at then.
    bed.input().idle(2).then([&] {
        // Copies the campaign's state into locals while the run lasts. The campaign is reset at
        // its end, so after play there would be nothing left to compare.
        storedDuringRun = campaignData->squadStoreSize();
        leaderLine = narrow(campaignData->leaderName);
        firstPortrait = narrow(campaignData->portraitFiles[0]);
        for (const WideString& key : campaignData->archiveTitleKeys)
            archive.push_back(narrow(key));
        for (const WideString& file : campaignData->archiveBinkFiles)
            archive.push_back(narrow(file));
        candidatesLeft = 0;
        for (const EntityHandle& candidate : candidates)
            candidatesLeft += candidate.isValid() ? 1 : 0;
        // Closes the box on top so that the campaign can end and the menu come back within the
        // frames played below.
        if (WWindow* top = bed.manager().modalTop())
            top->requestClose(kExitCancel);
    });
    bed.play(12);
    EXPECT_EQ(storedDuringRun, 1u) << chosen << " is stored as the squad's leader";
    // The squad's header lines are the campaign's record of a squad that left a mission: none yet.
    EXPECT_EQ(leaderLine, "");
    EXPECT_EQ(firstPortrait, "");
    // The callback appends the three title keys first and the three film files after them, so the
    // expected list has the same two halves.
    const std::vector<std::string> expected = {"movie_name_tut2a",
                                               "movie_name_tut2b",
                                               "movie_name_tut2c",
                                               "locale/missions/tutorial2/tut2a.bik",
                                               "locale/missions/tutorial2/tut2b.bik",
                                               "locale/missions/tutorial2/tut2c.bik"};
    EXPECT_EQ(archive, expected);
    EXPECT_EQ(candidatesLeft, 0) << "the chosen one stored, the others destroyed";
    EXPECT_FALSE(life.alive());
    EXPECT_EQ(screenKind(), "single") << "the campaign ended: back to the single-player menu";
    EXPECT_TRUE(campaignData->isEmpty()) << "the loop resets the campaign at its end";
}

} // namespace
} // namespace menutest
