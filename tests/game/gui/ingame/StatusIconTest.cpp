// The status icons and the status line: the words of the single selected
// actor and their order, the rows and how they wrap, re-layout only on a
// change, the clicks, the fonts and colours, and the clock's texts.
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/core/Skills.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WEffectButton.h"
#include "game/net/GameCommand.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/WindowEvent.h"
#include "tests/game/gui/ingame/MenuKit.h"

namespace ingametest {
namespace {

using Words = std::vector<std::string>;

// Converts to UTF-8 std::string so that word lists compare directly with literals and print
// readably when an expectation fails.
Words narrow(const StatusWords::Words& words)
{
    Words out;
    for (const WideString& w : words)
        out.push_back(w.toUtf8());
    return out;
}

// A unit whose status tests the test sets.
class StatusUnit : public TestUnit {
public:
    bool isPoisoned() override { return poisoned; }
    bool isUnconscious() override { return unconscious; }
    // The argument is ignored, so the answer is the same however the status code asks.
    bool isImmobile(bool) override { return immobile; }
    // True only when asked with ignoreChems set, so a test that expects "crippled" also proves
    // that the question is put that way.
    bool isLeftLegCrippled(bool ignoreChems) override { return ignoreChems && crippledLeg; }
    bool isBandaged() override { return bandaged; }
    bool isSneaking() override { return sneaking; }

    bool poisoned = false;
    bool unconscious = false;
    bool immobile = false;
    bool crippledLeg = false;
    bool bandaged = false;
    bool sneaking = false;
};

// Each row gives the flags raised and the exact words and order expected in the two lists. The
// expected strings are lookup keys, not display text, so they must match letter for letter.
TEST(StatusWordsTest, WordsFollowTheTableOrderAndUnconsciousHidesImmobile)
{
    using F = StatusWords::Flags;
    // Builds a flag set inside one expression, so a table row names just the flags it raises. The
    // "table order" row raises them in a different order from its expected words, which shows that
    // the result does not depend on the order of setting.
    const auto with = [](auto set) {
        F f;
        set(f);
        return f;
    };
    const struct {
        const char* what;
        F flags;
        Words conditions;
        Words notices;
    } cases[] = {
        {"nothing", F{}, {}, {}},
        {"immobile alone", with([](F& f) { f.immobile = 1; }), {"immobile"}, {}},
        {"unconscious and immobile", with([](F& f) { f.unconscious = f.immobile = 1; }), {"unconcious"}, {}},
        {"table order", with([](F& f) { f.bandaged = f.poisoned = f.withdrawal = f.blind = f.crippled = 1; }),
         {"poisoned", "blind", "crippled", "withdrawl", "bandaged"}, {}},
        {"notices", with([](F& f) { f.objectiveComplete = f.levelUp = f.sneaking = 1; }), {},
         {"levelup", "sneak", "objectiveComplete"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(narrow(StatusWords::conditions(c.flags)), c.conditions);
        EXPECT_EQ(narrow(StatusWords::notices(c.flags)), c.notices);
    }
}

// The arguments of place are the icon count, the first position, the icon size, the width of the
// area and the vertical step between rows.
TEST(StatusWordsTest, RowsWrapBeforeTheRightEdgeDownwardsOrUpwards)
{
    const halcyx::Point size{30, 20};
    // 100 pixels: 1, 31 fit; 61 + 60 > 99 wraps after the third.
    const std::vector<halcyx::Point> down = StatusWords::place(5, halcyx::Point{1, 1}, size, 100, 20);
    // A wrapped row starts at x 0, not at the first row's 1. The fourth icon therefore lands at 0
    // and the fifth at 30, both at 1 + 20 = 21.
    const std::vector<halcyx::Point> expectDown = {{1, 1}, {31, 1}, {61, 1}, {0, 21}, {30, 21}};
    EXPECT_EQ(down, expectDown);
    // A negative step stacks the rows upwards, 451 - 20 = 431, while the horizontal wrapping stays
    // the same.
    const std::vector<halcyx::Point> up = StatusWords::place(4, halcyx::Point{1, 451}, size, 100, -20);
    const std::vector<halcyx::Point> expectUp = {{1, 451}, {31, 451}, {61, 451}, {0, 431}};
    EXPECT_EQ(up, expectUp);
}

class StatusIconTest : public MenuFixture {
protected:
    // The picture has to be written before openMain builds the icons, because they take their size
    // from it. The row positions expected below are worked out from this 60 by 24.
    StatusIconTest() { writePicture("gui/back/warningbox", 60, 24); }

    // Adds a unit that belongs to the local player both as owner and in the member list. The
    // world's entity list owns the unit, and the returned pointer is only borrowed so that a test
    // can switch its states.
    StatusUnit* statusMember(bool selected)
    {
        auto* unit = static_cast<StatusUnit*>(world().entities().addEntity(std::make_unique<StatusUnit>()));
        unit->setOwner(Local);
        unit->footprint = halcyx::MapObject::Footprint{1, 1, 2, 2};
        player(Local).members.push_back(unit->handle());
        unit->setSelected(selected, 1);
        return unit;
    }
    // The words the shown icons of a row carry, in row order.
    static size_t shownCount(const std::vector<WEffectButton*>& icons)
    {
        // A row keeps all its icons and hides the ones without a word, so the vector's size says
        // nothing about what is shown and visibility has to be counted.
        size_t n = 0;
        for (const WEffectButton* icon : icons)
            n += icon->isVisible() ? 1 : 0;
        return n;
    }
    // Calls the clock handler directly, so the status line is refreshed at once without waiting
    // for a timer.
    void tick() { main->onObserverClock(halcyx::WindowEvent(main)); }
    std::string line() const { return main->statusLine()->text().toUtf8(); }
    bool lineShown() const { return main->statusLine()->isVisible(); }
};

TEST_F(StatusIconTest, IconsShowOnlyForASingleSelectedActor)
{
    WGameMain& screen = openMain();
    StatusUnit* first = statusMember(true);
    first->poisoned = true;
    first->sneaking = true;
    screen.updateStatusWords();
    EXPECT_EQ(narrow(screen.conditionWords()), Words{"poisoned"});
    EXPECT_EQ(narrow(screen.noticeWords()), Words{"sneak"});
    EXPECT_EQ(shownCount(screen.conditionIcons()), 1u);
    EXPECT_EQ(shownCount(screen.noticeIcons()), 1u);
    EXPECT_EQ(screen.noticeIcons()[0]->extraText(), WideString("sneak"));
    EXPECT_TRUE(screen.conditionIcons()[0]->extraText().isEmpty());

    // A second selected unit leaves no single actor to describe, so both rows must empty although
    // the first unit is still poisoned and sneaking.
    StatusUnit* second = statusMember(true);
    screen.updateStatusWords();
    EXPECT_TRUE(screen.conditionWords().empty()) << "two selected";
    EXPECT_EQ(shownCount(screen.conditionIcons()) + shownCount(screen.noticeIcons()), 0u);

    first->setSelected(false, 2);
    second->setSelected(false, 2);
    screen.updateStatusWords();
    EXPECT_EQ(shownCount(screen.conditionIcons()) + shownCount(screen.noticeIcons()), 0u) << "none selected";
}

TEST_F(StatusIconTest, IconsAreLaidOutOnlyWhenTheWordsChange)
{
    WGameMain& screen = openMain();
    StatusUnit* unit = statusMember(true);
    unit->immobile = true;
    unit->crippledLeg = true;
    screen.updateStatusWords();
    // Opening the window and the first update may already have laid the rows out, so the later
    // checks compare with this count and not with a fixed number.
    const int32_t layouts = screen.statusLayouts();
    EXPECT_EQ(narrow(screen.conditionWords()), (Words{"immobile", "crippled"}));

    bed.frames(3);
    EXPECT_EQ(screen.statusLayouts(), layouts) << "same words every frame";

    // Unconscious takes the place of immobile, so the list changes while its length stays at two.
    // A layout check that compared only the number of words would miss this.
    unit->unconscious = true;
    bed.frames(1);
    EXPECT_EQ(screen.statusLayouts(), layouts + 1);
    EXPECT_EQ(narrow(screen.conditionWords()), (Words{"unconcious", "crippled"}));
}

TEST_F(StatusIconTest, RowsSitTopLeftAndAboveTheBarAndWrapAwayFromTheEdge)
{
    WGameMain& screen = openMain();
    StatusUnit* unit = statusMember(true);
    unit->poisoned = unit->unconscious = unit->crippledLeg = unit->bandaged = true;
    unit->sneaking = true;
    // This flag supplies the second notice word, "objectiveComplete", next to the unit's "sneak".
    world().missionFlagA = 1;
    // Icons 60 x 24 in a window 150 wide: two to a row.
    screen.onParentResized(halcyx::Point{150, 600});
    // The words are refreshed after the resize so that the rows are placed for the new width of
    // 150.
    screen.updateStatusWords();

    // The second icon starts at 1 + 60 = 61. A third beside it would start at 121 and end at 181,
    // past the edge, so it wraps to x 0 and y 1 + 24 = 25.
    const std::vector<WEffectButton*>& c = screen.conditionIcons();
    EXPECT_EQ(c[0]->topLeft(), (halcyx::Point{1, 1}));
    EXPECT_EQ(c[1]->topLeft(), (halcyx::Point{61, 1}));
    EXPECT_EQ(c[2]->topLeft(), (halcyx::Point{0, 25}));
    EXPECT_EQ(c[3]->topLeft(), (halcyx::Point{60, 25}));
    // The notice row is measured up from the bar: a 24 pixel icon placed 25 above the bar's top
    // leaves one pixel between them.
    const int32_t barTop = 600 - WGameMain::BarHeight;
    const std::vector<WEffectButton*>& n = screen.noticeIcons();
    EXPECT_EQ(n[0]->topLeft(), (halcyx::Point{1, barTop - 25}));
    EXPECT_EQ(n[1]->topLeft(), (halcyx::Point{61, barTop - 25}));
    EXPECT_EQ(shownCount(n), 2u) << "two notice icons, the third word has none";
}

TEST_F(StatusIconTest, IconsUseTheLargeConsoleFontRedForConditionsYellowForNotices)
{
    WGameMain& screen = openMain();
    // No actor is selected here, yet the icons exist: they are built with the window and later
    // only shown or hidden.
    ASSERT_EQ(screen.conditionIcons().size(), 20u);
    ASSERT_EQ(screen.noticeIcons().size(), 2u);
    EXPECT_EQ(screen.conditionIcons()[0]->captionFont(), largeConsole.get());
    EXPECT_EQ(screen.conditionIcons()[0]->captionColor(), (halcyx::ColorVector{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(screen.noticeIcons()[1]->captionFont(), largeConsole.get());
    EXPECT_EQ(screen.noticeIcons()[1]->captionColor(), (halcyx::ColorVector{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(screen.noticeIcons()[0]->rect().width(), 60) << "sized to its picture";
    EXPECT_TRUE(screen.noticeIcons()[0]->isTransparent());
}

TEST_F(StatusIconTest, ClicksOpenTheCharacterScreenQueueSneakingOrOpenTheBriefing)
{
    WGameMain& screen = openMain();
    StatusUnit* unit = statusMember(true);
    unit->poisoned = true;
    unit->sneaking = true;
    world().missionFlagA = 1;
    screen.updateStatusWords();
    // Hands the icon to the handler as the sender and so bypasses hit testing, which the test of
    // the notice row covers with a real click.
    const auto click = [&](halcyx::WWindow* icon) { screen.onStatusIconClick(halcyx::ButtonPressEvent(icon, {})); };

    // A condition icon toggles the character screen: the first click opens it and the second
    // returns to no mode.
    click(screen.conditionIcons()[0]);
    EXPECT_EQ(screen.mode(), WGameMain::ModeCharacter);
    click(screen.conditionIcons()[0]);
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);

    click(screen.noticeIcons()[0]); // "sneak"
    EXPECT_EQ(screen.mode(), WGameMain::ModeNone);
    // An assertion, not an expectation, because back() on an empty list would be undefined.
    ASSERT_EQ(client->outgoingCommands().size(), 1u);
    const GameCommand& command = client->outgoingCommands().back();
    EXPECT_EQ(command.code, GameCommand::Skill);
    EXPECT_EQ(command.actorIndex, unit->handle().index());
    // The skill's index is looked up by name, so the check keeps working if the skill table is
    // reordered.
    EXPECT_EQ(command.parameter,
              GameCommand::parameterWord(static_cast<uint32_t>(Skills::indexOf(WideString("sneak"))), 0u));

    click(screen.noticeIcons()[1]); // "objectiveComplete"
    EXPECT_EQ(screen.mode(), WGameMain::ModeKadlet);
    EXPECT_EQ(screen.kadletState().page, 1);
    EXPECT_EQ(screen.kadletState().showList, 1);
    EXPECT_EQ(screen.kadletState().entryIndex, 0);

    // The mode is still ModeKadlet from the click before, so a handler that toggled or reset the
    // mode without a sender would be noticed.
    screen.onStatusIconClick(halcyx::ButtonPressEvent(nullptr, {}));
    EXPECT_EQ(screen.mode(), WGameMain::ModeKadlet) << "no sender: nothing";
}

TEST_F(StatusIconTest, TheNoticeRowStandsOnTheBarAndTakesClicksBeforeTheView)
{
    WGameMain& screen = openMain();
    StatusUnit* unit = statusMember(true);
    unit->sneaking = true;
    // A whole frame is run here instead of a direct update, so the icon is placed and shown the
    // way the running game does it.
    bed.frames(1);

    WEffectButton* notice = screen.noticeIcons()[0];
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->parent(), &screen) << "the icons are the main window's, over the view and beside the bar";
    EXPECT_EQ(notice->rect().bottom, screen.gameBar()->rect().top - 1);

    const halcyx::Rect r = notice->rect();
    // Clicks the middle of the icon through the input path. Exactly one command must result, which
    // fails if the view underneath takes the click instead.
    bed.input().click(halcyx::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    bed.play(2);
    ASSERT_EQ(client->outgoingCommands().size(), 1u) << "the click reached the icon, not the world view";
    EXPECT_EQ(client->outgoingCommands().back().code, GameCommand::Skill);
}

TEST_F(StatusIconTest, SinglePlayerClockShowsTheFirstShownTimer)
{
    openMain();
    tick();
    EXPECT_FALSE(lineShown()) << "no timer shown";

    TimerTable& timers = world().timers;
    // The table is a set of parallel arrays, so each timer must append to all five to keep the
    // indexes aligned. The timers are added as stopped, so their values stay put between ticks.
    const auto addStopped = [&](const char* name, int64_t ms, int32_t shown) {
        timers.names.emplace_back(name);
        timers.values.push_back(ms);
        timers.countingDown.push_back(0);
        timers.stopped.push_back(1);
        timers.shown.push_back(shown);
    };
    addStopped("hidden", 5000, 0);
    // 65900 ms is 65 whole seconds, shown as 1:05 with the remaining 900 ms dropped. The hidden
    // timer before it is skipped, and the shown one after it is not reached.
    addStopped("first", 65900, 1);
    addStopped("second", 1000, 1);
    tick();
    EXPECT_TRUE(lineShown());
    EXPECT_EQ(line(), "1:05");

    // Index 1 is the timer named "first". Its negative value is shown as zero and does not make
    // the line pass on to the next timer.
    timers.values[1] = -3000; // a countdown past its deadline
    tick();
    EXPECT_EQ(line(), "0:00");
}

TEST_F(StatusIconTest, NetworkClockShowsTheTimeLeftAndTheObserverMark)
{
    openMain();
    // In a network game the line is built from the match's end time and the observer state, the
    // two things the table below varies.
    world().multiplayer = 1;
    const std::string mark = language.text(WideString("misc_observer")).toUtf8();
    const struct {
        bool limit;
        bool observer;
        bool shown;
        std::string text;
    } cases[] = {
        {true, false, true, "2:05"},
        {true, true, true, mark + " - 2:05"},
        {false, false, false, ""},
        {false, true, true, mark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        world().options.gameTimeLimitOn = c.limit;
        world().gameTimeMs = 1000;
        // The time left is the end minus the current time, 125000 ms or 2:05. Starting from 1000
        // and not 0 shows that the difference is used.
        world().matchEndMs = 1000 + 125000;
        player(Local).info.observer = c.observer ? 1 : 0;
        tick();
        EXPECT_EQ(lineShown(), c.shown);
        // A hidden line may keep an old text, so the text is compared only while it is shown.
        if (c.shown) {
            EXPECT_EQ(line(), c.text);
        }
    }
}

} // namespace
} // namespace ingametest
