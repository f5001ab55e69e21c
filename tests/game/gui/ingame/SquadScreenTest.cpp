// The squad screens: the shared squad rules, the network game's squad
// selection (slots, points, filter, clock) and the single-player recruiting
// panel (the leader stays, the add arrow at six members).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "common/Language.h"
#include "game/core/Traits.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/collectable/Collectable.h"
#include "game/entity/placed/Inventory.h"
#include "game/gui/character/WMultiEquip.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/widgets/WIIArmor.h"
#include "game/widgets/WInvActor.h"
#include "game/widgets/WInventoryListBox.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "game/world/SquadRules.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WListBox.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/window/ExitCode.h"
#include "tests/support/window/WindowLifeline.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace {

using namespace ingametest;

// A character on offer: its value in points, squad order and rank as the test sets them.
class RecruitUnit : public TestUnit {
public:
    // The value can be changed after the screen has taken the unit, which is how the Done test
    // pushes a member past the points limit. The cost is a tenth of it, so a value of 300 costs
    // 30.
    int32_t getValueBase() override { return value; }
    int32_t getQuantity() override { return 1; }
    int32_t getOrderNumber() override { return order; }
    // Stores the mark the screen sets, so a test can read a unit's slot back through
    // getOrderNumber, with -1 for a unit that holds none.
    void setOrderNumber(int32_t number) override { order = number; }
    int32_t getRankNumber() override { return rank; }
    int32_t value = 0;
    int32_t order = 0;
    int32_t rank = 0;
};

TEST(SquadRules, LimitsOfTheSession)
{
    GameOptions options;
    struct Case {
        int32_t maxMembers;
        int32_t limit;
    };
    // The limit is the option clamped to 1..6: 0 and -3 both give 1, 4 stays 4, and 9 gives 6. The
    // two size checks below pin the edge, so with 4 allowed a squad of 4 passes and one of 5
    // fails.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{4, 4}, Case{6, 6}, Case{9, 6}, Case{-3, 1}}) {
        options.maxSquadMembers = c.maxMembers;
        EXPECT_EQ(squad::memberLimit(options), c.limit) << c.maxMembers;
        EXPECT_TRUE(squad::sizeAllowed(static_cast<size_t>(c.limit), options));
        EXPECT_FALSE(squad::sizeAllowed(static_cast<size_t>(c.limit) + 1, options));
    }
    struct Cost {
        int32_t points;
        int32_t cost;
        bool affordable;
    };
    // A limit of 0 or below buys no positive cost.
    for (const Cost& c : {Cost{100, 100, true}, Cost{100, 101, false}, Cost{0, 1, false}, Cost{0, 0, true},
                          Cost{-5, 1, false}}) {
        // The options object is shared by all the cases, so the points are overwritten before each
        // check. A cost equal to the limit still passes: 100 against 100 is affordable, 101 is
        // not.
        options.gamePoints = c.points;
        EXPECT_EQ(squad::affordable(c.cost, options), c.affordable) << c.points << " " << c.cost;
    }
}

// Fixture for the network selection. Characters are offered first, since open() hands the
// collected list to the screen it builds. A test that leaves the screen open deletes it itself;
// one that ends it through Done or the time-out runs frames instead and must not delete it.
class MultiRecruitTest : public InGameFixture {
protected:
    // A stock character worth the value (its cost is a tenth).
    EntityHandle offer(int32_t value, bool stock = true)
    {
        // The world takes ownership of the unit, so the raw pointer is used just for the set-up
        // here. Tests hold the handle, which turns invalid once the unit is destroyed.
        auto* unit = static_cast<RecruitUnit*>(world().entities().addEntity(std::make_unique<RecruitUnit>()));
        unit->value = value;
        if (stock)
            unit->markStockCharacter();
        offered.push_back(unit->handle());
        return unit->handle();
    }
    // The order matters: the tables are written before the language loads them, and the options
    // are set before the screen is built from them. It may be called again in one test, as the
    // points test does, once the earlier screen is deleted.
    WMultiRecruit& open(int32_t points, int32_t maxMembers, bool custom = false)
    {
        // The texts of the two boxes, and the sentinel every table the language reads needs.
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        // The placeholder stands twice in the message so that the Done test can check that both
        // are filled in: a limit of 100 must read "At most 100 points each, 100."
        writeFile("locale/gui/gui_text.txt", sentinel + "squad_pointsMessage = {At most <num> points each, <num>.}\r\n"
                                                        "squad_outOfTime = {Out of time}\r\n");
        language.load(WideString("locale"));
        client->gameOptions().gamePoints = points;
        client->gameOptions().maxSquadMembers = maxMembers;
        client->gameOptions().customChars = custom;
        // In seconds: the time-out test moves the clock on by 91000 milliseconds to get just past
        // it.
        client->gameOptions().squadSelectTime = 90;
        screen = new WMultiRecruit(*client, offered);
        return *screen;
    }
    // Selects the row of the character under the current filter.
    void selectRow(EntityHandle character)
    {
        // Rows are matched by the character they carry, because a row's index depends on the
        // filter and need not be the order of offering. A character the current filter hides
        // leaves the selection as it was.
        const auto& rows = screen->listBox()->getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (static_cast<WRecruitItem*>(rows[i])->member() == character)
                screen->listBox()->selectIndex(static_cast<int32_t>(i), false);
    }
    void add(EntityHandle character)
    {
        // addMember is given a slot and no character, so the row must be selected first. The
        // member count serves as the slot because the taken slots have no gaps: with two members
        // in 0 and 1, the next free one is 2. Adding a character who is already a member takes him
        // out instead.
        selectRow(character);
        screen->addMember(screen->memberCount());
    }
    std::vector<EntityHandle> offered;
    WMultiRecruit* screen = nullptr;
};

TEST_F(MultiRecruitTest, SlotsToggleCompactAndGateDone)
{
    // The costs are 30, 20 and 10 against a limit of 100, so points refuse nobody here and a
    // refusal of the third comes from the maximum of two members.
    EntityHandle a = offer(300);
    EntityHandle b = offer(200);
    EntityHandle c = offer(100);
    WMultiRecruit& s = open(100, 2);
    EXPECT_FALSE(s.doneButton()->isEnabled()) << "done needs slot 0";
    add(a);
    add(b);
    EXPECT_EQ(s.memberAt(0), a);
    EXPECT_EQ(s.memberAt(1), b);
    EXPECT_TRUE(s.doneButton()->isEnabled());
    // The session's maximum is reached: the third cannot join.
    selectRow(c);
    s.selectCharacter(c);
    EXPECT_FALSE(s.addArrow()->isEnabled());
    // Goes straight to addMember although the arrow is disabled, so the refusal has to come from
    // the method itself and not just from the button's state.
    add(c);
    EXPECT_FALSE(s.memberAt(2).isValid());
    EXPECT_EQ(c.get()->getOrderNumber(), -1);
    // A second add takes a member out; the slots close up behind it.
    add(a);
    // With a gone from slot 0, b moves down from slot 1 and its mark must follow, from 1 to 0.
    EXPECT_EQ(s.memberAt(0), b);
    EXPECT_EQ(b.get()->getOrderNumber(), 0);
    EXPECT_EQ(a.get()->getOrderNumber(), -1);
    // b was the last member, so this empties the squad and Done must be disabled again.
    s.removeMember(0);
    EXPECT_EQ(s.memberCount(), 0);
    EXPECT_FALSE(s.doneButton()->isEnabled());
    // Slots past the maximum are dead on the squad panel.
    EXPECT_EQ(s.squadPanel()->portrait(2)->tag(), -1);
    EXPECT_TRUE(s.squadPanel()->portrait(2)->redTint());
    // A click on a dead slot adds nothing, though the row under the list is selected.
    selectRow(c);
    s.selectCharacter(c);
    // Shows that c could be taken at this moment. Without it, the click on the dead slot might add
    // nothing merely because the character was refused.
    ASSERT_TRUE(s.addArrow()->isEnabled());
    // The position is in screen coordinates, as the input needs; the offset of 30 and 40 moves the
    // click from the portrait's corner to a point inside it.
    const halcyx::Point at = s.squadPanel()->portrait(2)->getScreenPosition();
    bed.input().move(halcyx::Point{at.x + 30, at.y + 40}).click(halcyx::Point{at.x + 30, at.y + 40});
    bed.play(2);
    EXPECT_EQ(s.memberCount(), 0);
    // The same click on a live slot takes the selected character.
    const halcyx::Point live = s.squadPanel()->portrait(0)->getScreenPosition();
    bed.input().move(halcyx::Point{live.x + 30, live.y + 40}).click(halcyx::Point{live.x + 30, live.y + 40});
    bed.play(2);
    EXPECT_EQ(s.memberAt(0), c);
    delete screen;
}

TEST_F(MultiRecruitTest, PointsLimitMarksAndRefuses)
{
    EntityHandle cheap = offer(100);
    EntityHandle dear = offer(2000);
    // Both passes offer the same two characters, costing 10 and 200. With a limit of 100 the cheap
    // one fits and the dear one does not; with 0 neither does.
    for (int32_t limit : {100, 0}) {
        SCOPED_TRACE(limit);
        WMultiRecruit& s = open(limit, 6);
        EXPECT_EQ(s.showPoints(), limit > 0);
        add(dear);
        EXPECT_FALSE(s.memberAt(0).isValid()) << "over the limit: not taken";
        add(cheap);
        EXPECT_EQ(s.memberAt(0).isValid(), limit > 0) << "a limit of 0 refuses any positive cost";
        // The dear character's row is tinted red in both passes. The cheap one's row is checked
        // for grey just where it was taken, which a limit of 0 prevents.
        for (halcyx::WListItem* row : s.listBox()->getItems()) {
            auto* item = static_cast<WRecruitItem*>(row);
            if (item->member() == dear) {
                EXPECT_TRUE(item->portrait()->redTint());
            }
            if (item->member() == cheap && limit > 0) {
                EXPECT_TRUE(item->portrait()->greyed()) << "taken";
            }
        }
        // Empties the slot before the next pass reuses the characters. In the pass with limit 0
        // nobody was taken, so this also calls removeMember on an empty slot.
        s.removeMember(0);
        delete screen;
    }
}

TEST_F(MultiRecruitTest, FilterKeepsEachListsPosition)
{
    std::vector<EntityHandle> stock;
    // Five stock characters and two others, with costs far below the limit of 1000. The two lists
    // differ in length, so the row counts tell which filter is on.
    for (int32_t i = 0; i < 5; ++i)
        stock.push_back(offer(100 + i));
    EntityHandle own1 = offer(50, false);
    EntityHandle own2 = offer(40, false);
    WMultiRecruit& s = open(1000, 6, true);
    EXPECT_EQ(s.listBox()->getItems().size(), 5u) << "the stock filter first";
    // Row 3 does not exist in the two-row custom list, and row 1 is chosen there later. As the two
    // positions differ, a single position shared by both filters would fail the checks further
    // down.
    s.listBox()->selectIndex(3, false);
    s.customBox()->setChecked(true, false);
    // The test calls the handler itself after setting the box; the list is expected to have
    // changed only after this call.
    s.onCustomToggled();
    EXPECT_EQ(s.listBox()->getItems().size(), 2u);
    s.listBox()->selectIndex(1, false);
    EXPECT_EQ(s.selectedListCharacter(), own2);
    s.customBox()->setChecked(false, false);
    s.onCustomToggled();
    EXPECT_EQ(s.listBox()->getSelectedIndex(), 3);
    // Bringing back the row is not enough: the character on display must be the one of the
    // restored row.
    EXPECT_EQ(s.shownCharacter(), s.selectedListCharacter());
    s.customBox()->setChecked(true, false);
    s.onCustomToggled();
    EXPECT_EQ(s.listBox()->getSelectedIndex(), 1);
    EXPECT_NE(own1, own2);
    delete screen;
}

TEST_F(MultiRecruitTest, ClockNeverNegative)
{
    struct Case {
        uint64_t deadline;
        uint64_t now;
        const char* text;
    };
    // Times are in milliseconds and the rest is cut down to whole seconds: 90000 - 88999 leaves
    // 1001, shown as 0:01, while 90000 - 89001 leaves 999, shown as 0:00. At 150000 the deadline
    // has passed; a plain unsigned subtraction would wrap to a huge number, so this case must give
    // 0:00.
    for (const Case& c : {Case{90000, 0, "1:30"}, Case{90000, 89001, "0:00"}, Case{90000, 88999, "0:01"},
                          Case{90000, 90000, "0:00"}, Case{90000, 150000, "0:00"}})
        EXPECT_EQ(WMultiRecruit::clockText(c.deadline, c.now).toUtf8(), c.text) << c.now;
}

// The top box's first button pressed (Yes, or OK), inside the box's own run.
void answerTopBox(windowtest::WindowTestBed& bed, std::vector<std::string>& seen)
{
    // The cast gives null when the top modal window is no message box or there is none. The
    // function then returns without adding to seen, so callers learn from the size of the list how
    // many boxes were really answered.
    auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop());
    if (box == nullptr || box->buttons().empty())
        return;
    // The text is noted while the box is still open, before close() ends it.
    seen.push_back(box->text().toUtf8());
    box->close(halcyx::kExitYes);
}

TEST_F(MultiRecruitTest, TimeOutUnderTheExitQuestionEndsOnce)
{
    EntityHandle a = offer(300);
    WMultiRecruit& s = open(100, 6);
    // Watches the screen without owning it, so the test can still ask whether it exists after it
    // has been destroyed.
    const windowtest::WindowLifeline alive(&s);
    std::vector<std::string> boxes;
    // While the exit question is open the clock runs out: its box comes over the question.
    bed.input().idle(2).then([&] { bed.clock().advance(91000); }).idle(4).then([&] {
        answerTopBox(bed, boxes); // the time-out box
    }).idle(4).then([&] {
        answerTopBox(bed, boxes); // the question, answered Yes after the screen ended
    });
    // The question runs its own loop inside this call, so the steps that advance the clock and
    // answer the boxes had to be queued beforehand. The second answer finds no box, which is why
    // one text is expected and not two.
    s.onExitPressed();
    // The question went with the screen: only the time-out box was left to answer.
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.exitCode(), halcyx::kExitCancel);
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(s.clock().isRunning());
    // The ended screen is still there for the checks above and goes during these frames. The
    // reference s must not be used after this, and the test does not delete the screen.
    bed.frames(2);
    EXPECT_FALSE(alive.alive());
}

TEST_F(MultiRecruitTest, DonePastThePointsLimitShowsTheMessageAndStaysOpen)
{
    EntityHandle a = offer(300);
    WMultiRecruit& s = open(100, 6);
    add(a);
    // The member's worth grows past the limit after it was taken.
    static_cast<RecruitUnit*>(a.get())->value = 2000;
    // Cleared so that an empty list after finish() proves that the refused Done sent no squad
    // record.
    client->squadFiles().clear();
    std::vector<std::string> boxes;
    // Queued before finish(), because the points message is answered while that call is still
    // running. The member now costs 200 against a limit of 100.
    bed.input().idle(2).then([&] { answerTopBox(bed, boxes); });
    s.finish();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(WMultiRecruit::pointsMessage(100).toUtf8(), "At most 100 points each, 100.");
    EXPECT_FALSE(s.finished());
    EXPECT_TRUE(client->squadFiles().empty());
    EXPECT_EQ(s.memberAt(0), a);
    delete screen;
}

TEST_F(MultiRecruitTest, DoneMakesSquadRecordsAndDestroysEveryCharacter)
{
    EntityHandle a = offer(300);
    EntityHandle b = offer(200);
    WMultiRecruit& s = open(100, 6);
    add(a);
    client->squadFiles().clear();
    s.finish();
    EXPECT_TRUE(s.finished());
    EXPECT_FALSE(s.clock().isRunning()) << "the clock stops on Ok";
    // Two characters were offered but one was taken, so there is one record. The destruction below
    // covers both, the member and the one left over.
    ASSERT_EQ(client->squadFiles().size(), 1u);
    EXPECT_EQ(client->squadFiles()[0][0], 1) << "a stock character travels as its file";
    EXPECT_FALSE(a.isValid());
    EXPECT_FALSE(b.isValid());
    bed.frames(1);
}

// Fixture for the single-player panel. The helpers pool() and recruit() read campaignData without
// a check, so they need a campaign and cannot be used in the test that moves it away. The pool is
// filled before the main window opens.
class SingleRecruitTest : public InGameFixture {
protected:
    // A recruit of the pool in the state, read from a real actor with the experience.
    void pool(const char* name, int32_t experience, const char* state = "add")
    {
        // The actor serves just to fill the pool's record. Its path and experience must be set
        // before addRecruit reads them, and it can be destroyed afterwards because the record is
        // looked up by name.
        Actor* actor = Actor::createInWorld();
        actor->setEntPath(WideString(name));
        if (experience > 0)
            actor->gainExperience(experience);
        campaignData->addRecruit(actor->handle(), WideString(state));
        actor->destroy();
    }
    // The pool's record of the name.
    const Recruit* recruit(const char* name) const
    {
        // The result points into the pool itself, so fetch it again after a change rather than
        // keeping it. It is null for an unknown name, which callers do not check.
        for (const Recruit& r : campaignData->recruitsPool)
            if (r.name == WideString(name))
                return &r;
        return nullptr;
    }
    static int32_t experienceOf(EntityHandle unit)
    {
        return unit.get()->getAttributes()->traits.value(Traits::Experience);
    }
};

TEST_F(SingleRecruitTest, PoolOffersTopsUpAndResetsThePendingExperience)
{
    // With 300 pending and a leader at 1000, the low recruit reaches 100 + 300 = 400, still below
    // the leader, and gets it all. The high one stands at 5000 already and stays there.
    TestUnit* leader = addUnit(Local);
    leader->attributes.traits.values[Traits::Experience] = 1000;
    pool("chars/low.ent", 100);
    pool("chars/high.ent", 5000);
    pool("chars/gone.ent", 0, "remove");
    pool("chars/dead.ent", 0, "dead");
    campaignData->leaderExperience = 300;
    WGameMain& m = openMain();
    m.setMode(WGameMain::ModeRecruit);
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->candidates().size(), 2u) << "removed and dead recruits are not offered";
    EXPECT_EQ(campaignData->leaderExperience, 0) << "the pending experience is spent on opening";
    for (EntityHandle candidate : panel->candidates()) {
        const bool low = candidate.get()->entPath() == WideString("chars/low.ent");
        // Below the leader even with the pending experience: the whole of it; else nothing.
        EXPECT_EQ(experienceOf(candidate), low ? 400 : 5000);
        EXPECT_EQ(candidate.get()->playerIndex(), 1);
    }
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

TEST_F(SingleRecruitTest, RecruitsJoinLeaveAndArePlacedAtTheRecruiter)
{
    TestUnit* leader = addUnit(Local);
    pool("chars/bo.ent", 0);
    TestUnit* recruiter = addUnit(Other, false);
    recruiter->position = halcyx::Vector3(80.0f, 0.0f, 64.0f);
    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), recruiter->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->listBox()->getItems().size(), 1u);
    // A right press on the row selects it and takes it into the squad, as a double click.
    auto* row = static_cast<WRecruitItem*>(panel->listBox()->getItems()[0]);
    // Read before the press, because taking the recruit removes him from the list and the row
    // should not be used after that.
    EntityHandle bo = row->member();
    row->onMousePress(halcyx::Point{5, 5}, 2, 0);
    bed.frames(2);
    // Slot 1, because the leader holds slot 0.
    EXPECT_EQ(player(Local).getActorMember(1), bo);
    EXPECT_EQ(recruit("chars/bo.ent")->state, CampaignData::RecruitRemoved);
    EXPECT_TRUE(panel->candidates().empty());
    // Dismissed: back in the list at once, selected and shown, its pool state "add".
    panel->removeMember(1);
    EXPECT_FALSE(player(Local).getActorMember(1).isValid());
    EXPECT_EQ(recruit("chars/bo.ent")->state, CampaignData::RecruitAvailable);
    ASSERT_EQ(panel->candidates().size(), 1u);
    EXPECT_EQ(panel->selectedRowCharacter(), bo);
    EXPECT_EQ(panel->shownCharacter(), bo);
    EXPECT_TRUE(bo.get()->isSelected());
    // Taken back, then the panel closes: the new member, off the map until then, is placed (at the
    // recruiter where the map has room; this map has no floor, so where it stands).
    panel->onAddPressed();
    EXPECT_EQ(player(Local).getActorMember(1), bo);
    // Wipes any trace of an earlier placement, so that isPlacedOnMap() afterwards can be true only
    // because closing the panel placed him.
    bo.get()->footprint = halcyx::MapObject::Footprint{};
    panel->finish();
    EXPECT_EQ(m.mode(), WGameMain::ModeNone);
    bed.frames(1);
    EXPECT_TRUE(bo.get()->isPlacedOnMap());
    closeMain();
}

// A ride that notes who leaves it, with a driver and a gunner seat.
class TestRide : public Entity {
public:
    bool isVehicle() override { return true; }
    bool isDriver(EntityHandle unit) override { return unit == driver; }
    bool isGunner(EntityHandle unit) override { return unit == gunner; }
    UseResult use(EntityHandle user, EntityHandle) override
    {
        left.push_back(user);
        return UseResult();
    }
    EntityHandle driver;
    EntityHandle gunner;
    std::vector<EntityHandle> left;
};

TEST_F(SingleRecruitTest, ADismissedDriverOrGunnerLeavesItsVehicleAndAPassengerStaysAboard)
{
    TestUnit* leader = addUnit(Local);
    TestUnit* driver = addUnit(Local);
    TestUnit* gunner = addUnit(Local);
    TestUnit* passenger = addUnit(Local);
    auto* ride = static_cast<TestRide*>(world().entities().addEntity(std::make_unique<TestRide>()));
    ride->driver = driver->handle();
    ride->gunner = gunner->handle();
    for (TestUnit* aboard : {driver, gunner, passenger})
        aboard->setVehicle(ride->handle());
    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), leader->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    // The squad is leader 0, driver 1, gunner 2 and passenger 3. Removing from the highest slot
    // down keeps the lower numbers valid, and it fixes the order expected in the ride's list:
    // gunner, then driver.
    panel->removeMember(3);
    EXPECT_TRUE(ride->left.empty()) << "a passenger stays aboard";
    panel->removeMember(2);
    panel->removeMember(1);
    EXPECT_EQ(ride->left, (std::vector<EntityHandle>{gunner->handle(), driver->handle()}));
    EXPECT_EQ(panel->candidates().size(), 3u);
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

TEST_F(SingleRecruitTest, WithoutACampaignADismissedMemberStaysWithTheSquadOnDone)
{
    // A tutorial: no campaign, so no pool that could take him.
    std::unique_ptr<CampaignData> campaign = std::move(campaignData);
    TestUnit* leader = addUnit(Local);
    TestUnit* member = addUnit(Local);
    // Kept as a handle, since the test asks at the end whether the member still exists; the raw
    // pointer could not answer that.
    const EntityHandle kept = member->handle();
    WGameMain& m = openMain();
    m.openRecruit(leader->handle(), leader->handle());
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->candidates().empty());
    panel->removeMember(1);
    EXPECT_FALSE(player(Local).getActorMember(1).isValid());
    ASSERT_EQ(panel->candidates().size(), 1u) << "he can still be taken back while the panel is open";
    // With no pool to go to, the dismissed member has to return to the squad when the panel
    // closes, here to slot 1 again.
    panel->finish();
    bed.frames(1);
    EXPECT_TRUE(kept.isValid()) << "the dismissed member was destroyed";
    EXPECT_EQ(player(Local).getActorMember(1), kept);
    closeMain();
    // Gives the campaign back to the fixture once the main window is closed, so the teardown finds
    // it in its place.
    campaignData = std::move(campaign);
}

TEST_F(SingleRecruitTest, LeaderStaysAndSixFillTheSquad)
{
    std::vector<EntityHandle> members;
    for (int32_t i = 0; i < 6; ++i)
        members.push_back(addUnit(Local)->handle());
    WGameMain& m = openMain();
    m.setMode(WGameMain::ModeRecruit);
    WSingleRecruit* panel = m.recruitPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->memberCount(), 6);
    EXPECT_EQ(panel->shownCharacter(), members[0]) << "the leader is shown first";
    EXPECT_FALSE(panel->removeArrow()->isEnabled()) << "the leader cannot be removed";
    // Calls the method directly, past the disabled arrow: the leader must stay in slot 0 even
    // then.
    panel->removeMember(0);
    EXPECT_EQ(player(Local).getActorMember(0), members[0]);
    panel->onSquadSlotClicked(1);
    EXPECT_TRUE(panel->removeArrow()->isEnabled());
    panel->selectCharacter(EntityHandle());
    EXPECT_FALSE(panel->addArrow()->isEnabled()) << "six members: no room";
    m.setMode(WGameMain::ModeNone);
    closeMain();
}

// A character whose value in points the test sets.
class PointsActor : public Actor {
public:
    int32_t getValueBase() override { return value; }
    int32_t value = 0;
};

class MultiEquipTest : public InGameFixture {
protected:
    // Builds the character and a catalogue of two items. The catalogue handle is set before a test
    // creates the screen, which keeps a live catalogue instead of making its own.
    MultiEquipTest()
    {
        auto* made = world().entities().addEntity(std::make_unique<PointsActor>());
        made->init();
        made->onSpawn();
        character = made->handle();
        Inventory* stock = Inventory::createInWorld();
        for (int32_t i = 0; i < 2; ++i) {
            EntityHandle item = Collectable::ClassTypeCollectable.create(true)->handle();
            item.get()->setDisplayName(WideString(i == 0 ? "knife" : "rope"));
            EntityHandle holder;
            stock->addItem(item, holder, 1, true);
        }
        WMultiEquip::catalogue() = stock->handle();
    }
    // The catalogue handle is static and outlives the fixture, so it is reset here; otherwise the
    // next test would start with a handle from this one's world.
    ~MultiEquipTest() override { WMultiEquip::catalogue() = EntityHandle(); }
    std::vector<EntityHandle> listed(EntityHandle holder)
    {
        std::vector<EntityHandle> items;
        holder.get()->listItems(items);
        return items;
    }
    EntityHandle character;
};

TEST_F(MultiEquipTest, CatalogueHandsOutClonesAndPointsFollow)
{
    auto* screen = new WMultiEquip(client.get(), character);
    EXPECT_EQ(WMultiEquip::catalogue().get()->className().toUtf8(), "Inventory") << "a live catalogue is kept";
    const std::vector<EntityHandle> stock = listed(WMultiEquip::catalogue());
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(screen->cataloguePanel()->itemPanel()->list()->getItems().size(), 2u) << "the catalogue's rows";
    screen->giveClone(stock[0], 1);
    screen->giveClone(stock[0], 1);
    const std::vector<EntityHandle> carried = listed(character.get()->getInventory());
    // Guards the read of the first element below. The number of carried items is left open,
    // although two clones were given.
    ASSERT_FALSE(carried.empty());
    EXPECT_NE(carried[0], stock[0]) << "a clone, not the catalogue's item";
    EXPECT_EQ(listed(WMultiEquip::catalogue()), stock) << "the catalogue never changes";
    static_cast<PointsActor*>(character.get())->value = 1234;
    screen->updatePoints();
    // The points are a tenth of the value with the rest dropped: 1234 gives 123. The change of
    // value shows once updatePoints() has run.
    EXPECT_EQ(screen->characterPanel()->portrait()->points(), 123);
    delete screen;
}

TEST_F(MultiEquipTest, DropZonesAndBack)
{
    auto* screen = new WMultiEquip(client.get(), character);
    WMultiEquipInv* inv = screen->characterPanel();
    struct Case {
        const halcyx::WWindow* target;
        int32_t zone;
    };
    // A zone is found from the window under the drop: the two hands, the armour row and the item
    // panels have their own. The screen itself and a null target belong to none, so a drop there
    // must give ZoneNone.
    for (const Case& c : {Case{screen->cataloguePanel()->itemPanel(), WMultiEquip::ZoneCatalogue},
                          Case{inv->slotRow(0), WMultiEquip::ZoneHand1}, Case{inv->slotRow(1), WMultiEquip::ZoneHand2},
                          Case{inv->slotRow(2), WMultiEquip::ZoneArmour}, Case{inv->itemPanel(), WMultiEquip::ZoneCharacter},
                          Case{screen, WMultiEquip::ZoneNone}, Case{nullptr, WMultiEquip::ZoneNone}})
        EXPECT_EQ(screen->dropZone(c.target), c.zone);
    // Back closes with 16 and leaves the character as it was.
    const size_t before = listed(character.get()->getInventory()).size();
    screen->onBack();
    EXPECT_TRUE(screen->isClosing());
    EXPECT_EQ(screen->exitCode(), halcyx::kExitCancel);
    bed.frames(1);
    EXPECT_TRUE(character.isValid());
    EXPECT_EQ(listed(character.get()->getInventory()).size(), before);
}

} // namespace
