// The hand slots: the hint lines per state, the magazine gauge, the colours
// of the inactive, unusable, broken and empty hand, the throwables count,
// following the actor's hands, clicks reported on release and drops between
// the hands, the aimed-shot box and its right click; and the small check box
// whose right release reports without toggling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/OTraits.h"
#include "game/core/WeaponMode.h"
#include "game/gui/IIDragDropEvent.h"
#include "game/gui/IIMouseEvent.h"
#include "game/gui/WCheck.h"
#include "game/gui/ingame/WIIHand.h"
#include "game/gui/ingame/WTarget.h"
#include "game/net/GameCommand.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/window/RecordingDrawContext.h"

namespace ingametest {
namespace {

using halcyx::ColorVector;
using halcyx::Point;
using halcyx::Rect;

// An item in a hand: magazine, modes, aimed shots, breakage and stacking as the test sets.
class HandItem : public Entity {
public:
    int32_t getMagazineCapacity() override { return capacity; }
    int32_t getLoadedAmmoCount() override { return loaded; }
    int32_t getModeCount() override { return modes; }
    const WeaponMode* getWeaponMode() override { return &mode; }
    bool isWeapon() override { return weapon; }
    bool canAim() override { return mode.canCallShot != 0; }
    bool isAimedShot(EntityHandle) override { return aimed; }
    bool isBroken() override { return brokenFlag; }
    int32_t getQuantity() override { return quantity; }
    // Two items merge when they share a nonzero kind. Kind 0, the default, merges with nothing,
    // not even another 0, so items are kept apart unless a test says otherwise.
    bool canMergeWith(EntityHandle other) override
    {
        auto* same = dynamic_cast<HandItem*>(other.get());
        return same != nullptr && kind != 0 && same->kind == kind;
    }

    int32_t capacity = 0;
    int32_t loaded = 0;
    int32_t modes = 1;
    WeaponMode mode;
    bool weapon = true;
    bool aimed = false;
    bool brokenFlag = false;
    int32_t quantity = 1;
    int32_t kind = 0;
};

// An actor with two hands, a pack and an active hand.
class HandActor : public TestUnit {
public:
    EntityHandle getItemInSlot(int32_t slot) override { return slot == 0 ? left : slot == 1 ? right : EntityHandle(); }
    // Replaces what the caller's list held. The pack is separate from the two hands: a held item
    // is listed if a test puts it there.
    void listItems(std::vector<EntityHandle>& items) override { items = carried; }
    uint8_t getActiveHand() override { return activeHand; }
    // 0 is the usable result; a refusal is one nonzero value, whichever item is asked about.
    UseResult checkWeaponUse(EntityHandle) override { return UseResult(usable ? 0 : 0x40); }

    EntityHandle left;
    EntityHandle right;
    std::vector<EntityHandle> carried;
    uint8_t activeHand = 0;
    bool usable = true;
};

// Notes the callbacks' reports in order of arrival: the hand of a click, source and target hand of
// a drop, and the checked state the box sends with its two events.
class HandEvents : public halcyx::EventHandler {
public:
    void onMouse(const IIMouseEvent& event) { clicks.push_back(event.handIndex); }
    void onDrop(const IIDragDropEvent& event) { drops.push_back({event.handIndex, event.targetHand}); }
    void onChange(const halcyx::CheckBoxChangeEvent& event) { changes.push_back(event.checked); }
    void onRight(const halcyx::CheckBoxChangeEvent& event) { rights.push_back(event.checked); }

    std::vector<int32_t> clicks;
    std::vector<std::pair<int32_t, int32_t>> drops;
    std::vector<bool> changes;
    std::vector<bool> rights;
};

class HandSlotTest : public InGameFixture {
protected:
    HandSlotTest()
    {
        // The world owns the actor; this pointer is for setting it up and dies with the entity.
        // The slots get the handle instead, which the test that destroys the actor depends on.
        actor = static_cast<HandActor*>(world().entities().addEntity(std::make_unique<HandActor>()));
        actor->setOwner(Local);
        player(Local).members.push_back(actor->handle());
        for (int32_t hand = 0; hand < 2; ++hand) {
            // Slot 0 spans x 10 to 150 and slot 1 x 160 to 300, both 140 wide and 69 high, with a
            // gap of 10 between them.
            slots[hand] = new WIIHand(&bed.manager(), client.get(), Rect{10 + 150 * hand, 400, 150 + 150 * hand, 469},
                                      halcyx::EventCallback(&events, &HandEvents::onMouse),
                                      halcyx::EventCallback(&events, &HandEvents::onDrop), hand);
            slots[hand]->setActor(actor->handle());
        }
    }
    ~HandSlotTest() override
    {
        // The aimed-shot test leaves the target window open. It and the drag flag are reached
        // globally, so both are cleared before the next test.
        if (WTarget* open = WTarget::open())
            delete open;
        itemDragPending = false;
    }

    HandItem* addItem()
    {
        return static_cast<HandItem*>(world().entities().addEntity(std::make_unique<HandItem>()));
    }
    void update()
    {
        for (WIIHand* slot : slots)
            slot->onUpdate();
    }
    // Slot coordinates turned into screen ones: (40, 30) in slot 1 is (200, 430).
    static Point inSlot(int32_t hand, int32_t x, int32_t y) { return Point{10 + 150 * hand + x, 400 + y}; }

    HandActor* actor = nullptr;
    WIIHand* slots[2] = {nullptr, nullptr};
    HandEvents events;
};

TEST(HandHints, KeysPerState)
{
    using State = WIIHand::HintState;
    struct Case {
        const char* what;
        State state;
        std::vector<std::string> keys;
    };
    // Read off the rows, a state is aiming, broken, usable, nothing loaded, magazine size and mode
    // count. Unusable wins over broken, and either one drops reload and cycle. An empty magazine
    // adds its warning and drops cycle; without a magazine nothing loaded is no warning. Swap
    // closes every row.
    const Case cases[] = {
        {"empty magazine", {false, false, true, true, 30, 2}, {"hand_outammo", "hand_reload", "hand_swap"}},
        {"two modes, loaded", {false, false, true, false, 30, 2}, {"hand_reload", "hand_cyclem", "hand_swap"}},
        {"no magazine, two modes, nothing loaded", {false, false, true, true, 0, 2}, {"hand_swap"}},
        {"one mode, loaded", {false, false, true, false, 10, 1}, {"hand_reload", "hand_swap"}},
        {"broken, usable", {false, true, true, false, 30, 2}, {"hand_broken", "hand_swap"}},
        {"broken, unusable", {false, true, false, false, 30, 2}, {"hand_cantuse", "hand_swap"}},
        {"unusable", {false, false, false, false, 30, 2}, {"hand_cantuse", "hand_swap"}},
        {"aiming", {true, false, true, false, 30, 1}, {"hand_aim", "hand_reload", "hand_swap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> keys;
        for (const char* key : WIIHand::hintKeys(c.state))
            keys.emplace_back(key);
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(HandGauge, DashRows)
{
    struct Case {
        float ratio;
        size_t dashes;
        int32_t top; // highest row with a dash, -1 for none
    };
    // n = ratio x 38 cut toward zero; a dash on every even row below n.
    const Case cases[] = {{1.0f, 19, 36}, {0.25f, 5, 8}, {0.5f, 10, 18}, {0.05f, 1, 0}, {0.0f, 0, -1}, {-1.0f, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // For 0.25 n is 9.5 cut to 9, so rows 0, 2, 4, 6 and 8 get a dash; 0.05 gives 1 and leaves
        // row 0. The ratio -1 stands for no magazine and draws nothing.
        const std::vector<int32_t> rows = WIIHand::gaugeRows(c.ratio);
        EXPECT_EQ(rows.size(), c.dashes);
        EXPECT_EQ(rows.empty() ? -1 : rows.back(), c.top);
    }
}

TEST(HandColors, StateShiftsTheTint)
{
    const ColorVector white(1.0f, 1.0f, 1.0f);
    const ColorVector grey(0.5f, 0.5f, 0.5f);
    struct Case {
        const char* what;
        ColorVector base;
        bool usable, broken;
        float ratio;
        ColorVector expected;
    };
    // The changes multiply: unusable takes red times 1.5 and clears green and blue, broken takes
    // 0.3 of everything. Grey with both gives 0.5 × 1.5 × 0.3 = 0.225. The empty tint halves green
    // and blue for ratio 0 and not for -1 or 0.5.
    const Case cases[] = {
        {"plain", white, true, false, -1.0f, white},
        {"inactive hand", grey, true, false, 0.5f, grey},
        {"unusable", white, false, false, -1.0f, {1.5f, 0.0f, 0.0f}},
        {"broken", white, true, true, -1.0f, {0.3f, 0.3f, 0.3f}},
        {"empty magazine", white, true, false, 0.0f, {1.0f, 0.5f, 0.5f}},
        {"inactive, unusable, broken", grey, false, true, -1.0f, {0.225f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColorVector got = WIIHand::stateColor(c.base, c.usable, c.broken, c.ratio);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6);
    }
}

TEST_F(HandSlotTest, FollowsTheActorsHands)
{
    HandItem* rifle = addItem();
    rifle->capacity = 30;
    rifle->loaded = 30;
    rifle->modes = 2;
    HandItem* grenade = addItem();
    grenade->kind = 7;
    grenade->weapon = true;
    HandItem* flares = addItem();
    flares->kind = 3;
    flares->quantity = 9;
    HandItem* spare = addItem();
    // Same kind as the grenade, so its four and the one in the hand make 5; the nine flares are of
    // kind 3 and are left out.
    spare->kind = 7;
    spare->quantity = 4;
    actor->left = rifle->handle();
    actor->right = grenade->handle();
    actor->carried = {flares->handle(), spare->handle()};
    actor->activeHand = 1;
    update();

    EXPECT_EQ(slots[0]->item(), rifle->handle());
    EXPECT_FLOAT_EQ(slots[0]->ammoRatio(), 1.0f);
    EXPECT_FALSE(slots[0]->outOfAmmo());
    EXPECT_EQ(slots[0]->stackTotal(), 0) << "a weapon with a magazine counts no stack";
    EXPECT_FALSE(slots[0]->isActiveHand());
    EXPECT_TRUE(slots[1]->isActiveHand());
    EXPECT_EQ(slots[1]->stackTotal(), 5) << "four in the pack and the one in the hand";
    EXPECT_FLOAT_EQ(slots[1]->ammoRatio(), -1.0f);

    rifle->loaded = 0;
    actor->carried = {flares->handle()};
    update();
    EXPECT_FLOAT_EQ(slots[0]->ammoRatio(), 0.0f);
    EXPECT_TRUE(slots[0]->outOfAmmo());
    // The held grenade alone does not count as a stack: the total is 0 and not 1.
    EXPECT_EQ(slots[1]->stackTotal(), 0) << "none of the kind left in the pack";

    // The actor goes: the slots fall back to an empty hand and draw nothing.
    world().entities().destroyEntity(actor->handle());
    // From here actor points to a deleted object and must not be used; the slots find out through
    // their handle.
    update();
    EXPECT_TRUE(slots[0]->item().isNull());
    EXPECT_FALSE(slots[0]->targetingAvailable());
}

TEST_F(HandSlotTest, DrawsTheGaugeAndGreysTheInactiveHand)
{
    HandItem* rifle = addItem();
    rifle->capacity = 12;
    actor->left = rifle->handle();
    actor->activeHand = 1;
    struct Case {
        int32_t loaded;
        size_t pixels; // two per dash
        int32_t topY;
    };
    // Row r is drawn at y 44 - r with two pixels. 12 of 12 gives 19 dashes, 38 pixels and the top
    // at 44 - 36 = 8; 3 of 12 gives 5 dashes, 10 pixels and the top at 44 - 8 = 36. Empty draws
    // none, and 0 stands for no top.
    const Case cases[] = {{12, 38, 8}, {3, 10, 36}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        rifle->loaded = c.loaded;
        update();
        halcyx::Region area;
        area.addRect(Rect{0, 0, 140, 69});
        auto log = std::make_shared<windowtest::DrawLog>();
        windowtest::RecordingDrawContext context(nullptr, area, Point{0, 0}, log);
        slots[0]->draw(context);
        const auto pixels = log->named("setPixel");
        ASSERT_EQ(pixels.size(), c.pixels);
        // Starts at the lowest gauge row so that the minimum finds the top one.
        int32_t top = pixels.empty() ? 0 : 44;
        for (const windowtest::DrawOp& op : pixels) {
            EXPECT_TRUE(op.rect.left == 134 || op.rect.left == 135);
            EXPECT_LE(op.rect.top, 44);
            top = std::min(top, op.rect.top);
        }
        EXPECT_EQ(top, c.topY);
        // Not the active hand: pictures and icon at half intensity.
        const float half = c.loaded == 0 ? 0.25f : 0.5f; // an empty magazine halves green and blue
        // The tint carries the ammo state, the picture colour does not: with 0 loaded the tint is
        // (0.5, 0.25, 0.25) and the picture stays grey.
        EXPECT_EQ(slots[0]->tint(), ColorVector(0.5f, half, half));
        EXPECT_EQ(slots[0]->pictureColor(), ColorVector(0.5f, 0.5f, 0.5f));
    }

    // An empty hand that cannot be used: the picture itself turns red, at half intensity.
    actor->left = EntityHandle();
    actor->usable = false;
    update();
    halcyx::Region area;
    area.addRect(Rect{0, 0, 140, 69});
    windowtest::RecordingDrawContext context(nullptr, area, Point{0, 0}, std::make_shared<windowtest::DrawLog>());
    slots[0]->draw(context);
    // 0.5 for the inactive hand times 1.5 for unusable is 0.75.
    EXPECT_EQ(slots[0]->pictureColor(), ColorVector(0.75f, 0.0f, 0.0f));
}

TEST_F(HandSlotTest, ClickIsReportedOnReleaseAndDropsNameTheOtherHand)
{
    // Starts as true so that the check fails if the step between press and release is not run.
    bool reportedEarly = true;
    bed.input().mouseDown(inSlot(1, 40, 30)).idle(2).then([&] { reportedEarly = !events.clicks.empty(); });
    bed.input().mouseUp(inSlot(1, 42, 31));
    bed.play(2);
    EXPECT_FALSE(reportedEarly) << "no event on the press";
    ASSERT_EQ(events.clicks.size(), 1u);
    EXPECT_EQ(events.clicks[0], 1);
    EXPECT_FALSE(itemDragPending);

    events.clicks.clear();
    // Pressed in slot 1 and let go in slot 0: the drop names the source hand first, then the
    // target.
    bed.input().mouseDown(inSlot(1, 40, 30)).move(inSlot(0, 40, 30)).mouseUp(inSlot(0, 40, 30));
    bed.play(2);
    EXPECT_TRUE(events.clicks.empty()) << "released outside the pressed slot: no click";
    ASSERT_EQ(events.drops.size(), 1u);
    EXPECT_EQ(events.drops[0], std::make_pair(1, 0));
}

TEST_F(HandSlotTest, AimedShotBox)
{
    openMain();
    HandItem* rifle = addItem();
    rifle->capacity = 10;
    rifle->loaded = 10;
    rifle->mode.canCallShot = 1;
    actor->left = rifle->handle();
    update();
    WCheck* box = slots[0]->targetBox();
    ASSERT_TRUE(slots[0]->targetingAvailable());
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isChecked());

    // Right click on the unchecked box: checked, aiming switched on, the target window opened.
    slots[0]->onTargetRightClick(halcyx::CheckBoxChangeEvent(box, false));
    EXPECT_TRUE(box->isChecked());
    // The event carried the box's state before the click. Being unchecked, it makes the handler
    // send one weapon mode command for the rifle as well as open the window.
    ASSERT_EQ(client->outgoingCommands().size(), 1u);
    EXPECT_EQ(client->outgoingCommands()[0].code, GameCommand::WeaponMode);
    EXPECT_EQ(client->outgoingCommands()[0].handleB, rifle->handle());
    WTarget* first = WTarget::open();
    EXPECT_NE(first, nullptr);

    // Checked already: only the window.
    slots[0]->onTargetRightClick(halcyx::CheckBoxChangeEvent(box, true));
    EXPECT_EQ(client->outgoingCommands().size(), 1u);
    EXPECT_NE(WTarget::open(), nullptr);

    // An actor whose traits forbid aimed shots is offered no box and sends nothing.
    actor->attributes.otraits.flags[OTraits::FastShot] = 1;
    update();
    EXPECT_FALSE(slots[0]->targetingAvailable());
    EXPECT_FALSE(box->isVisible());
    // The handler is called directly although the box is hidden, so the refusal is shown to lie in
    // the handler too and not just in the missing box.
    slots[0]->onTargetToggled(halcyx::CheckBoxChangeEvent(box, true));
    EXPECT_EQ(client->outgoingCommands().size(), 1u);
}

TEST_F(HandSlotTest, CheckRightReleaseReportsWithoutToggling)
{
    auto* box = new WCheck(&bed.manager(), Rect{600, 100, 621, 119},
                           halcyx::EventCallback(&events, &HandEvents::onChange),
                           halcyx::EventCallback(&events, &HandEvents::onRight), false);
    // Button 2 is the right one. The box reports its state as it is, false, through the second
    // callback and leaves the first one silent.
    bed.input().click(Point{605, 105}, 2);
    bed.play(2);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(events.changes.empty());
    ASSERT_EQ(events.rights.size(), 1u);
    EXPECT_FALSE(events.rights[0]);

    // The press alone must not toggle: the release lies outside the box, which ends at x 621 and y
    // 119.
    bed.input().mouseDown(Point{605, 105}).mouseUp(Point{700, 200});
    bed.play(2);
    EXPECT_FALSE(box->isChecked()) << "released outside: nothing";

    // A left click toggles before it reports, so the change carries the new state, true, and the
    // right count stays at 1.
    bed.input().click(Point{605, 105}, 1);
    bed.play(2);
    EXPECT_TRUE(box->isChecked());
    ASSERT_EQ(events.changes.size(), 1u);
    EXPECT_TRUE(events.changes[0]);
    EXPECT_EQ(events.rights.size(), 1u);
}

} // namespace
} // namespace ingametest
