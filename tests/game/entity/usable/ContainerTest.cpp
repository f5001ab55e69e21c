// Containers: opening and closing with the loot panel at the end of the
// opening, keys, the always-open kind, lockpicking, the weight limit,
// working without a user, and the record that carries the items.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/usable/Container.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "tests/game/entity/usable/UsableFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Containers are driven by hand here: a use or setActive starts a sequence, and onSequenceEnd()
// stands for the moment the animation finishes, so a test can look at the state before and after
// it. Results are read from the current action, the recorded sounds and the recorded panel
// openings.
class ContainerTest : public UsableTest {
protected:
    static void SetUpTestSuite()
    {
        // The record test rebuilds stowed items from a stream, which needs their classes to be
        // registered. TestKey belongs to the test support, so it is registered separately.
        registerEntityClasses();
        registerEntityClass(&TestKey::type);
    }
    Container& addContainer(const char* tag = "") { return addFixture<Container>(kNearAt, tag); }
    // A key of the tag put into the container past its weight limit.
    TestKey& stow(Container& box, const char* tag)
    {
        TestKey& item = looseKey(tag);
        EntityHandle stack;
        // The last argument forces the item in; a new container's limit of 0 would otherwise
        // refuse a key that weighs anything.
        EXPECT_TRUE(box.addItem(item.handle(), stack, 1, true).isEmpty());
        return item;
    }
};

TEST_F(ContainerTest, TheLootPanelOpensAtTheEndOfTheOpeningForTheOpenerOnly)
{
    FixtureActor& user = addUser(kUserAt);
    Container& box = addContainer();
    ASSERT_TRUE(box.getInventory().isValid());
    // Both would-be users stand at kFarAt, but the container gets InvalidTarget and the actor
    // BadReachRange, so the check for an actor comes before the check of the distance.
    EXPECT_EQ(box.use(addFixture<Container>(kFarAt).handle(), EntityHandle()).flags, Reason::InvalidTarget);
    EXPECT_EQ(box.use(addUser(kFarAt).handle(), EntityHandle()).flags, Reason::BadReachRange);

    EXPECT_TRUE(box.use(user.handle(), EntityHandle()).isEmpty());
    EXPECT_EQ(box.getCurrentAction(), WideString("Opening"));
    EXPECT_TRUE(screen.opened.empty()) << "not when the use returns";
    box.onSequenceEnd();
    EXPECT_EQ(box.getCurrentAction(), WideString("Opened"));
    EXPECT_TRUE(box.isActive());
    ASSERT_EQ(screen.opened.size(), 1u);
    EXPECT_EQ(screen.opened[0].first, user.handle());
    EXPECT_EQ(screen.opened[0].second, box.handle());

    box.use(user.handle(), EntityHandle());
    EXPECT_EQ(box.getCurrentAction(), WideString("Closing"));
    // The container stops being active as soon as the closing starts, not when it ends.
    EXPECT_FALSE(box.isActive());
    box.onSequenceEnd();
    EXPECT_EQ(box.getCurrentAction(), WideString("Closed"));

    // This opening has no user. The panel count staying at 1 also shows that the opener of the
    // earlier use is not kept and shown the contents again.
    box.setActive(true);
    EXPECT_EQ(box.getCurrentAction(), WideString("Opening"));
    box.onSequenceEnd();
    EXPECT_EQ(screen.opened.size(), 1u) << "opened without a user, it shows no panel";
    // Asking for the state the container is already in starts no sequence; the second
    // setActive(false) below checks the same for a closed one.
    box.setActive(true);
    EXPECT_EQ(box.getCurrentAction(), WideString("Opened"));
    box.setActive(false);
    box.onSequenceEnd();
    box.setActive(false);
    EXPECT_EQ(box.getCurrentAction(), WideString("Closed"));
}

TEST_F(ContainerTest, AKeyUnlocksAndOpensInOneUseAndALockedOpenContainerStillCloses)
{
    FixtureActor& user = addUser(kUserAt);
    Container& box = addContainer("chest");
    box.locked = true;
    Reason reply = box.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "isLocked");
    giveKey(user, "chest");
    // One use both unlocks and starts the opening, where a door with a key needs a second use to
    // open.
    reply = box.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0);
    EXPECT_EQ(keyOf(reply), "nowUnlocked");
    EXPECT_EQ(box.getCurrentAction(), WideString("Opening"));
    // The sound code is sent once during the opening and once after it, yet the list at the end of
    // the test holds a single SafeOpen.
    box.playSound(Entity::CodeSoundA);
    box.onSequenceEnd();
    box.playSound(Entity::CodeSoundA);

    // The lock is set while the container stands open. The next use closes it without a refusal,
    // so the lock matters only for opening.
    box.locked = true;
    EXPECT_TRUE(box.use(user.handle(), EntityHandle()).isEmpty());
    EXPECT_EQ(box.getCurrentAction(), WideString("Closing"));
    box.onSequenceEnd();
    // Without a tag there is nothing for a key to match, and the user's "chest" key no longer
    // helps. The message and the rattle are those of the first refusal, but the flags are 0
    // instead of 0x001.
    box.setTagName(WideString());
    reply = box.use(user.handle(), EntityHandle());
    EXPECT_EQ(reply.flags, 0) << "locked without a tag: no refusal bit";
    EXPECT_EQ(keyOf(reply), "isLocked");
    EXPECT_EQ(sounds.stems(), (std::vector<std::string>{"lockRattle", "lockUnlocked", "SafeOpen", "lockRattle"}));
}

TEST_F(ContainerTest, AnAlwaysOpenContainerShowsItsContentsAtOnceAndCannotBePicked)
{
    FixtureActor& user = addUser(kUserAt);
    Container& heap = addContainer();
    heap.alwaysOpen = true;
    heap.soundType = WideString("Rustle_Wood");
    EXPECT_TRUE(heap.use(user.handle(), EntityHandle()).isEmpty());
    ASSERT_EQ(screen.opened.size(), 1u);
    // No opening sequence runs: the panel is up as soon as the use returns, and the action still
    // reads Closed.
    EXPECT_EQ(heap.getCurrentAction(), WideString("Closed"));
    EXPECT_EQ(sounds.stems(), std::vector<std::string>{"Rustle_Wood"});
    // The sound type is played whole as Rustle_Wood, while getRustleSound() gives only the part
    // after the "Rustle_" prefix.
    EXPECT_EQ(heap.getRustleSound(), WideString("Wood"));
    EXPECT_EQ(heap.applySkill(WideString("lockpick"), user.handle(), EntityHandle()).flags, Reason::DoesNothing);
}

TEST_F(ContainerTest, LockpickingPicksEvenWithoutAChanceAndRelocks)
{
    FixtureActor& user = addUser(kUserAt);
    user.attributes_.final.skills.values[Skills::Lockpick] = 50;
    Container& box = addContainer();
    box.locked = true;
    box.lockable = true;
    // Each attempt is given two prepared draws, the first of which is the lockpick roll. With a
    // skill of 50 and no chance set on the lock, a roll of 10 succeeds; a door without a chance
    // refuses before rolling.
    seedDraws({percentileIs(10), percentileIs(100)});
    Reason reply = box.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "lockpickUnlocked");
    EXPECT_FALSE(box.locked);
    // Picking an unlocked container locks it again. The margin is 50 - 48 = 2, which is raised to
    // the minimum of 10 and becomes the lock's new chanceToUnlock.
    seedDraws({percentileIs(48), percentileIs(100)});
    reply = box.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "lockpickLocked");
    EXPECT_EQ(reply.experience, 15);
    EXPECT_TRUE(box.locked);
    EXPECT_EQ(box.chanceToUnlock, 10) << "relocked at least 10";
    // The relocked container now takes 10 off the skill, leaving 50 - 10 = 40, and a roll of 100
    // is well above that.
    seedDraws({percentileIs(100), percentileIs(100)});
    reply = box.applySkill(WideString("lockpick"), user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(reply), "lockpickFail");
    EXPECT_EQ(sounds.stems(), (std::vector<std::string>{"lockPick", "lockPick", "lockRattle"}));
}

TEST_F(ContainerTest, TheWeightLimitHoldsForCharactersOnly)
{
    Container& box = addContainer();
    TestKey& item = looseKey("");
    item.weight = 2.0f;
    EntityHandle stack;
    Reason reply = box.addItem(item.handle(), stack, 1, false);
    EXPECT_EQ(reply.flags, 0x001);
    EXPECT_EQ(keyOf(reply), "tooHeavy") << "the default limit 0 takes nothing of weight";
    // A limit of 3 takes the first item of weight 2, but a second would make 2 + 2 = 4 and is
    // refused. The limit is therefore on the total held, not on a single item.
    box.maximumWeight = 3;
    EXPECT_TRUE(box.addItem(item.handle(), stack, 1, false).isEmpty());
    EXPECT_TRUE(box.containsItem(item.handle()));
    TestKey& more = looseKey("");
    more.weight = 2.0f;
    EXPECT_EQ(keyOf(box.addItem(more.handle(), stack, 1, false)), "tooHeavy");
    EXPECT_TRUE(box.addItem(more.handle(), stack, 1, true).isEmpty()) << "forced past the limit";
    // Taking out something the container does not hold answers BadItem and leaves the contents
    // alone, so the removal that follows still finds its item.
    EXPECT_EQ(box.removeHeldItem(addFixture<Container>(kFarAt).handle(), stack, 1).flags, Reason::BadItem);
    EXPECT_TRUE(box.removeHeldItem(more.handle(), stack, 1).isEmpty());
    EXPECT_FALSE(box.containsItem(more.handle()));
}

TEST_F(ContainerTest, TheRecordCarriesTheItemsAndTheState)
{
    Container& box = addContainer();
    box.maximumWeight = 40;
    // The field is set directly, with no sequence played, so the Opened action of the loaded
    // container can come only from the record.
    box.containerOpen = true;
    box.soundType = WideString("Locker");
    box.locked = true;
    stow(box, "red");
    stow(box, "blue");

    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        // The inner scope ends the writer before a reader is opened on the same file.
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(box.writeStreamRecord(out, true));
    }
    Container& loaded = add<Container>();
    // The handle is taken before the load, because afterwards getInventory() returns the
    // replacement and the old one could not be checked.
    const EntityHandle spawned = loaded.getInventory();
    halcyx::BIStream in(file.get(), true);
    // Reader and writer share one file object, so the reader goes back to the start of the record.
    in.seek(0);
    ASSERT_TRUE(loaded.readStreamRecord(in));
    EXPECT_FALSE(spawned.isValid()) << "the inventory made on spawn is replaced";
    ASSERT_TRUE(loaded.getInventory().isValid());
    // The loaded container must have an inventory of its own; sharing the source's would let one
    // container empty the other.
    EXPECT_NE(loaded.getInventory(), box.getInventory());
    std::vector<EntityHandle> items;
    loaded.listItems(items);
    std::vector<std::string> tags;
    for (EntityHandle item : items)
        tags.push_back(item.get()->tagName().toUtf8());
    // Sorting keeps the test independent of the order in which the items are listed.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"blue", "red"}));
    EXPECT_EQ(loaded.maximumWeight, 40);
    EXPECT_EQ(loaded.getCurrentAction(), WideString("Opened"));
    EXPECT_TRUE(loaded.isActive());
    EXPECT_TRUE(loaded.lockable) << "a locked container is lockable";
    EXPECT_EQ(loaded.soundType, WideString("Locker"));

    // The handle is saved first, since the container cannot be asked for its inventory once it is
    // destroyed.
    const EntityHandle inventory = loaded.getInventory();
    loaded.destroy();
    EXPECT_FALSE(inventory.isValid()) << "the inventory goes with its container";
}

} // namespace
} // namespace kyv::test
