// The "<Trigger>" and "<TriggerManager>" blocks: the bytes written, the
// older versions read, types this program does not know, and damaged blocks.
#include <gtest/gtest.h>

#include "game/script/ActionWait.h"
#include "tests/script/TriggerTestWorld.h"

namespace kyv::triggertest {
namespace {

// The block of a "Wait" whose duration and blocking flag differ from their defaults.
Bytes& waitEntry(Bytes& b, int32_t seconds)
{
    // The number after the header counts the entries, the closing empty record included: blocking,
    // duration and that record make 3. Each entry gives its payload length, 1 byte for the flag
    // and 4 for the integer.
    return b.wide("Wait")
        .header("<esh>", 1)
        .u32(3)
        .entry("blocking", 1, 1)
        .u8(1)
        .entry("Duration (secs)", 3, 4)
        .i32(seconds)
        .emptyExtra();
}

// The block of the test condition with "holds" set.
Bytes& flagEntry(Bytes& b)
{
    // Two entries: "holds" and the closing record. The condition's "note" is still at its default,
    // an empty text, so it is left out and not counted.
    return b.wide("Test Flag").header("<esh>", 1).u32(2).entry("holds", 1, 1).u8(1).emptyExtra();
}

// Both fields are moved off their defaults on purpose, since a field at its default would not
// appear in the written block.
std::unique_ptr<ActionWait> blockingWait(int32_t seconds)
{
    auto wait = std::make_unique<ActionWait>();
    wait->setDuration(seconds);
    wait->setBlocking(true);
    return wait;
}

// A trigger as the golden block holds it.
std::unique_ptr<Trigger> guardTrigger()
{
    // Must agree field by field with guardBytes(): a change to one needs the same change in the
    // other. The action is added before the condition, which is also the order of the two lists in
    // the block.
    auto trigger = std::make_unique<Trigger>();
    trigger->setName(WideString("Guard"));
    trigger->setInterval(2.5f);
    trigger->setRepeatable(true);
    trigger->addProperty(blockingWait(5));
    trigger->addProperty(std::make_unique<FlagCondition>(true));
    return trigger;
}

Bytes guardBytes()
{
    Bytes b;
    // In order: name, interval, next check time, triggered flag, repeatable flag, then the number
    // of actions. The trigger was never run, so the next check is 0 and the triggered flag is
    // clear.
    b.header("<Trigger>", 4).wide("Guard").f32(2.5f).f32(0.0f).u8(0).u8(1).u32(1);
    // The count that follows the action is the number of conditions, so both lists carry their own
    // count in front.
    waitEntry(b, 5).u32(1);
    flagEntry(b);
    return b;
}

TEST(TriggerStreamTest, ATriggerIsWrittenAsItsGoldenBlockWithOnlyTheFieldsThatDifferFromTheirDefaults)
{
    registerTestPrototypes();
    std::unique_ptr<Trigger> trigger = guardTrigger();
    EXPECT_EQ(writtenBytes([&](halcyx::BOStream& out) { EXPECT_TRUE(trigger->write(out)); }), guardBytes().data);

    TriggerManager manager;
    manager.add(guardTrigger());
    Bytes block;
    // The manager's block is a header, a count and the trigger blocks end to end, with nothing
    // between them.
    block.header("<TriggerManager>", 1).u32(1).raw(guardBytes().data);
    EXPECT_EQ(writtenBytes([&](halcyx::BOStream& out) { EXPECT_TRUE(manager.write(out)); }), block.data);
}

TEST(TriggerStreamTest, VersionsOneToThreeReadWithTheirOwnItems)
{
    registerTestPrototypes();
    struct Case {
        int32_t version;
        bool repeatableStored;
        bool extraText;
    };
    // Version 1 has no repeatable flag, version 2 adds it, version 3 puts a text after it, and
    // version 4 drops that text again. The reader must consume exactly the items of its version,
    // or all that follows is shifted.
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Bytes b;
        b.header("<Trigger>", c.version).wide("Old").f32(3.0f).f32(12.5f).u8(1);
        if (c.repeatableStored)
            b.u8(1);
        if (c.extraText)
            b.wide("left over from an older editor");
        // A condition stored among the actions goes to the conditions.
        b.u32(2);
        waitEntry(b, 7);
        flagEntry(b);
        // The condition list is empty, and the value after it does not belong to the trigger. Read
        // back at the end, it shows whether the reader took a byte too many or too few.
        b.u32(0).u32(0xC0FFEEu);
        ByteStream stream(b.data);
        Trigger trigger;
        ASSERT_TRUE(trigger.read(stream.in()));
        EXPECT_EQ(trigger.getName(), WideString("Old"));
        EXPECT_EQ(trigger.interval(), 3.0f);
        EXPECT_EQ(trigger.nextCheck(), 12.5f);
        EXPECT_TRUE(trigger.isTriggered());
        // Version 1 stores no flag, so the trigger must come out as not repeatable; the others
        // store 1.
        EXPECT_EQ(trigger.isRepeatable(), c.repeatableStored);
        // Two entries were stored as actions, but only the wait stays there. The reader sorts by
        // what each object is, not by the list it was stored in.
        ASSERT_EQ(trigger.actionList().size(), 1u);
        ASSERT_EQ(trigger.conditionList().size(), 1u);
        EXPECT_EQ(static_cast<ActionWait*>(trigger.actionList()[0])->duration(), 7);
        EXPECT_TRUE(static_cast<FlagCondition*>(trigger.conditionList()[0])->holds);
        // Nothing here calls computeEventMask(), so reading has to leave the mask worked out from
        // the conditions it found.
        EXPECT_EQ(trigger.eventMask(), Trigger::EventPolled);
        EXPECT_EQ(stream.in().readUInt(), 0xC0FFEEu) << "read exactly to its end";
    }
}

TEST(TriggerStreamTest, AnUnknownTypeIsLostAloneAndTheRestOfTheStreamReads)
{
    registerTestPrototypes();
    Bytes b;
    b.header("<TriggerManager>", 1).u32(2);
    // Three actions are announced: a wait, the unknown type and another wait. The unknown one
    // stands in the middle so that the action after it shows whether reading resumed at the right
    // byte.
    b.header("<Trigger>", 4).wide("First").f32(1.0f).f32(0.0f).u8(0).u8(0).u32(3);
    waitEntry(b, 5);
    // No prototype has this name, but the block is well formed, so its entries can be passed over
    // by their lengths. "Lair" has length 8: 4 bytes of count and the 4 characters of "cave".
    b.wide("Summon Dragon").header("<esh>", 1).u32(3).entry("Dragons", 3, 4).i32(3).entry("Lair", 4, 8).narrow("cave");
    b.emptyExtra();
    waitEntry(b, 9).u32(1);
    flagEntry(b);
    b.raw(guardBytes().data);

    ByteStream stream(b.data);
    TriggerManager manager;
    // An unknown type is not a failed read: the result is still true, and only that action is
    // missing.
    EXPECT_TRUE(manager.read(stream.in()));
    const std::vector<Trigger*> list = manager.triggerList();
    ASSERT_EQ(list.size(), 2u);
    const std::vector<TriggerProperty*> actions = list[0]->actionList();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(static_cast<ActionWait*>(actions[0])->duration(), 5);
    EXPECT_EQ(static_cast<ActionWait*>(actions[1])->duration(), 9);
    EXPECT_EQ(list[0]->conditionList().size(), 1u);
    // The second trigger comes out whole, so the loss in the first did not shift the stream for
    // its neighbour either.
    EXPECT_EQ(list[1]->getName(), WideString("Guard"));
    EXPECT_EQ(list[1]->actionList().size(), 1u);
}

TEST(TriggerStreamTest, ReadingOverAListDeletesTheTriggersItReplaces)
{
    registerTestPrototypes();
    TriggerManager manager;
    // The registered prototype is itself a live condition, so the counts are taken relative to
    // this value and not to zero.
    const int32_t before = FlagCondition::alive;
    for (int32_t i = 0; i < 3; ++i)
        manager.add(guardTrigger());
    EXPECT_EQ(FlagCondition::alive, before + 3);
    Bytes b;
    b.header("<TriggerManager>", 1).u32(1).raw(guardBytes().data);
    ByteStream stream(b.data);
    ASSERT_TRUE(manager.read(stream.in()));
    EXPECT_EQ(manager.triggerList().size(), 1u);
    // The three old conditions are gone and one has been read: before + 3 - 3 + 1.
    EXPECT_EQ(FlagCondition::alive, before + 1);

    // A wrong tag makes the read fail, yet the old list is given up all the same. A caller cannot
    // count on keeping its triggers after a failed read.
    ByteStream wrongTag(Bytes().header("<Triggers>", 1).u32(0).data);
    EXPECT_FALSE(manager.read(wrongTag.in()));
    EXPECT_TRUE(manager.triggerList().empty());
    EXPECT_EQ(FlagCondition::alive, before);
}

TEST(TriggerStreamTest, CountsBeyondTheBytesLeftAreRefused)
{
    registerTestPrototypes();
    // The list's count, a trigger's action count and its condition count, each far above what follows.
    Bytes list;
    // Announces 1000 triggers while the bytes of a single one follow.
    list.header("<TriggerManager>", 1).u32(1000).raw(guardBytes().data);
    ByteStream listStream(list.data);
    TriggerManager manager;
    EXPECT_FALSE(manager.read(listStream.in()));
    EXPECT_TRUE(manager.triggerList().empty()) << "no trigger is made for a count the stream cannot hold";

    Bytes actions;
    actions.header("<Trigger>", 4).wide("A").f32(1.0f).f32(0.0f).u8(0).u8(0).u32(100000);
    waitEntry(actions, 5).u32(0);
    Bytes conditions;
    conditions.header("<Trigger>", 4).wide("C").f32(1.0f).f32(0.0f).u8(0).u8(0).u32(1);
    // Here the action count is honest and the condition count is not, so the refusal has to come
    // at the second list, after the action has been read.
    waitEntry(conditions, 5).u32(100000);
    flagEntry(conditions);
    for (const Bytes* b : {&actions, &conditions}) {
        ByteStream stream(b->data);
        Trigger trigger;
        EXPECT_FALSE(trigger.read(stream.in()));
        EXPECT_TRUE(trigger.conditionList().empty());
    }
}

TEST(TriggerStreamTest, AListStopsAtTheFirstTriggerThatFailsToRead)
{
    registerTestPrototypes();
    Bytes b;
    // Three are announced: a good one, one with a misspelt tag and another good one. Were the
    // third read as well, the list would hold 3 and not 2.
    b.header("<TriggerManager>", 1).u32(3).raw(guardBytes().data);
    b.header("<Trigxer>", 4).wide("Broken").f32(1.0f).f32(0.0f).u8(0).u8(0).u32(0).u32(0);
    b.raw(guardBytes().data);
    ByteStream stream(b.data);
    TriggerManager manager;
    EXPECT_FALSE(manager.read(stream.in()));
    const std::vector<Trigger*> list = manager.triggerList();
    ASSERT_EQ(list.size(), 2u) << "the failed trigger is kept with its defaults; nothing after it is read";
    EXPECT_EQ(list[0]->getName(), WideString("Guard"));
    // "description" is the name a new trigger carries, so nothing of the stored name "Broken" was
    // taken over.
    EXPECT_EQ(list[1]->getName(), WideString("description"));
}

TEST(TriggerStreamTest, CopiesKeepEveryFieldTheRunStateIncluded)
{
    registerTestPrototypes();
    // The wait takes its time from the current world, so one must exist before run() is called.
    TestTriggerWorld world;
    world.seconds = 4.0f;
    std::unique_ptr<ActionWait> wait = blockingWait(6);
    // The first run starts the wait and reports it as not finished. It starts at 4 s and lasts 6
    // s, which gives the expiry of 10 s checked on the copy.
    EXPECT_FALSE(wait->run());
    std::unique_ptr<TriggerProperty> copied = wait->copy();
    auto* copy = dynamic_cast<ActionWait*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->duration(), 6);
    EXPECT_TRUE(copy->isBlocking());
    EXPECT_TRUE(copy->isStarted());
    EXPECT_FALSE(copy->isFinished());
    EXPECT_EQ(copy->nextTick(), 4.0f);
    EXPECT_EQ(copy->expire(), 10.0f);

    std::unique_ptr<Trigger> original = guardTrigger();
    // Next check and triggered flag are run state and not settings. Setting both makes a copy that
    // falls back to a new trigger's values differ.
    original->setNextCheck(8.0f);
    original->setTriggered(true);
    std::unique_ptr<Trigger> twin = original->copy();
    ASSERT_NE(twin, nullptr);
    // Comparing written bytes covers the stored fields of the trigger and its properties at once,
    // without an accessor for each.
    auto bytesOf = [](Trigger& t) { return writtenBytes([&](halcyx::BOStream& out) { t.write(out); }); };
    EXPECT_EQ(bytesOf(*twin), bytesOf(*original));
    EXPECT_TRUE(twin->isTriggered());
}

} // namespace
} // namespace kyv::triggertest
