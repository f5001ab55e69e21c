// Books, tapecards, the geiger counter, keys, lockpicks and generic items,
// the capture flags and the vehicle turret: their uses, records and the
// edge cases of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/MessageWorld.h"
#include "game/core/Skills.h"
#include "game/entity/collectable/CaptureItem.h"
#include "game/entity/collectable/GenericItem.h"
#include "game/entity/collectable/Geiger.h"
#include "game/entity/collectable/ReadingItems.h"
#include "game/entity/collectable/VehicleWeapon.h"
#include "game/entity/vehicle/Vehicle.h"
#include "game/world/WorldHandler.h"
#include "halcyx/math/StrictMath.h"
#include "tests/game/entity/collectable/TrapFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// Notes the sounds played for players and the wrist-computer pages opened.
class GearScreen : public WorldHandler {
public:
    // Both overrides only append in call order, so a test can check how many there were, which
    // player each was for, and what was played or opened.
    void playSound(Player* player, const WideString& sound) override
    {
        sounds.push_back({player, sound.toUtf8()});
    }
    void openKadletPage(Player* reader, int32_t page) override { pages.push_back({reader, page}); }
    std::vector<std::pair<Player*, std::string>> sounds;
    std::vector<std::pair<Player*, int32_t>> pages;
};

// Records the key of every Reason posted.
class PostedKeys : public MessageWorld {
public:
    // Constructing the object is what makes it the current message world, so a test declares it
    // before the actions whose messages it wants to read.
    PostedKeys() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool hasHumanPlayer(EntityHandle) override { return true; }
    void debugMessage(EntityHandle, const WideString& text) override
    {
        // The key is taken from the text reported when no localised message exists for it, so this
        // depends on the wording of that line. Searching backwards from position 0 makes rfind a
        // starts-with test, and text with any other beginning is ignored.
        const std::string line = text.toUtf8();
        const std::string prefix = "No localised message set for ";
        if (line.rfind(prefix, 0) == 0)
            keys.push_back(line.substr(prefix.size()));
    }
    std::vector<std::string> keys;
};

// A gunner whose aim is always good enough.
class Gunner : public TrapUnit {
public:
    AttackCheck chanceToHitEntity(EntityHandle, bool) override { return AttackCheck(); }
    AttackCheck chanceToHitPoint(const Vector3&) override { return AttackCheck(); }
};

// Shared base for the gear tests: it adds a recording screen to the trap tests' world, plus
// helpers that read and write a unit's base skills. The capture and turret fixtures build on it.
class GearTest : public TrapTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the handler is then installed in the world it
        // prepares.
        TrapTest::SetUp();
        world().setHandler(&screen);
    }
    void TearDown() override
    {
        // The screen is a member of this fixture and dies with it, so the world must let go of the
        // pointer before the rest is torn down.
        world().setHandler(nullptr);
        TrapTest::TearDown();
    }
    static std::string keyOf(const UseResult& result) { return result.key.toUtf8(); }
    // Sets a skill in the unit's base block (its current block follows).
    static void setBaseSkill(TrapUnit& unit, const char* skill, int32_t value)
    {
        // The whole base block is copied first so that only the named skill changes; the block is
        // then handed back in one piece through setBaseAttributes.
        Attributes base;
        base.assign(unit.attributes_.base);
        base.skills.setByName(WideString(skill), value);
        unit.setBaseAttributes(base);
    }
    static int32_t baseSkill(TrapUnit& unit, const char* skill)
    {
        // Reads the base block rather than the current one, so a lasting gain is seen apart from
        // anything lent by effects.
        return unit.attributes_.base.skills.valueByName(WideString(skill));
    }

    GearScreen screen;
};

// ---- Books

TEST(BookGainTest, TheGainFollowsTheSkillWithinFifteenAndComprehensionAddsHalf)
{
    struct Row {
        int32_t skill;
        bool comprehension;
        int32_t gain;
    };
    // Every row agrees with a third of what the skill lacks to 100, rounded down and kept between
    // 0 and 15, then half as much again with comprehension, rounded down. Skill 61 lacks 39,
    // giving 13, and with comprehension 19.5 becomes 19. Skill 98 lacks 2, which is already 0,
    // while -20 would give 40 and is held at 15.
    const Row rows[] = {{0, false, 15},  {40, false, 15}, {55, false, 15}, {61, false, 13}, {90, false, 3},
                        {98, false, 0},  {99, false, 0},  {100, false, 0}, {150, false, 0}, {-20, false, 15},
                        {0, true, 22},   {61, true, 19},  {90, true, 4},   {97, true, 1},   {99, true, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(Book::gainFor(row.skill, row.comprehension), row.gain)
            << row.skill << (row.comprehension ? " with comprehension" : "");
}

TEST_F(GearTest, ABookThatTeachesIsUsedUpAndOneThatDoesNotGoesBackToTheReader)
{
    TrapUnit& reader = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    setBaseSkill(reader, "smallGuns", 40);
    // The stack's handle is kept, not a reference to the book, because the use destroys the book
    // and only the handle can still be asked whether it is valid.
    const EntityHandle first = give(reader, make<Book>());
    UseResult result = reader.applyUse(first, reader.handle());
    EXPECT_EQ(keyOf(result), "learntSomething");
    // 40 lacks 60, a third of which is 20, so the cap of 15 applies: 40 + 15 = 55.
    EXPECT_EQ(baseSkill(reader, "smallGuns"), 55);
    EXPECT_FALSE(first.isValid()) << "the book is used up";
    ASSERT_EQ(screen.sounds.size(), 1u);
    EXPECT_EQ(screen.sounds[0].first, world().playerAt(1)) << "only the reader's player hears it";
    EXPECT_EQ(screen.sounds[0].second, "sound/game/UseBook.wav");

    setBaseSkill(reader, "smallGuns", 99);
    const EntityHandle second = give(reader, make<Book>());
    result = reader.applyUse(second, reader.handle());
    EXPECT_EQ(keyOf(result), "noBenefit");
    EXPECT_EQ(baseSkill(reader, "smallGuns"), 99);
    // The first book is gone by now, so the single item left in the pack is the second one.
    std::vector<EntityHandle> carried;
    reader.listItems(carried);
    EXPECT_EQ(carried.size(), 1u) << "a book that taught nothing is not lost";

    // A skill below zero still gains the full 15, so -20 ends at -5 rather than being lifted to
    // zero first.
    setBaseSkill(reader, "smallGuns", -20);
    EntityHandle thirdHandle = give(reader, make<Book>());
    ASSERT_EQ(thirdHandle.get()->getQuantity(), 2) << "the new book joined the one that taught nothing";
    // The stack holds two books here, so using one lowers the count to 1 and the handle stays
    // valid, unlike the single book at the start.
    reader.applyUse(thirdHandle, reader.handle());
    EXPECT_EQ(baseSkill(reader, "smallGuns"), -5);
    EXPECT_EQ(thirdHandle.get()->getQuantity(), 1) << "the book that taught is used up";
}

TEST_F(GearTest, ABookOfAnUnknownSkillIsUsedUpTeachingNothingAndAnItemCannotRead)
{
    TrapUnit& reader = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Book& book = make<Book>();
    book.setSkillEffected(WideString("juggling"));
    // A copy, not a reference, so the loop below compares against the skills as they were before
    // the reading.
    const Attributes before = reader.attributes_.base;
    const EntityHandle kept = book.handle();
    // The answer is the same key as for a real lesson, so the key alone does not prove that a
    // skill rose.
    EXPECT_EQ(keyOf(book.use(reader.handle(), EntityHandle())), "learntSomething");
    EXPECT_FALSE(kept.isValid());
    for (int32_t i = 0; i < Skills::Count; ++i)
        EXPECT_EQ(reader.attributes_.base.skills.value(i), before.skills.value(i));

    Book& other = make<Book>();
    // A plain collectable stands in the reader's place, and the book answers with the
    // invalid-target flag instead of teaching.
    Collectable& notAReader = make<Collectable>();
    EXPECT_EQ(other.use(notAReader.handle(), EntityHandle()).flags, Reason::InvalidTarget);
}

// ---- Tapecards

TEST_F(GearTest, ATapecardFilesItsTextOnceAndOpensTheWristComputerForItsReader)
{
    // disk_a and disk_b have different texts but share the title "Vault", while disk_c has a text
    // and no title. This shows that a repeat is recognised by title and not by label or text.
    world().speechText.insert(WideString("disk_a"), WideString("The vault code is 4711."));
    world().speechText.insert(WideString("title_disk_a"), WideString("Vault"));
    world().speechText.insert(WideString("disk_b"), WideString("Another text."));
    world().speechText.insert(WideString("title_disk_b"), WideString("Vault"));
    world().speechText.insert(WideString("disk_c"), WideString("No title."));
    TrapUnit& reader = unit(2, Vector3(10.0f, 0.0f, 10.0f));
    // Page counts are measured from whatever the world already holds, so the test does not depend
    // on the list starting empty.
    const size_t pagesBefore = world().kadletPageNames.size();

    struct Row {
        const char* label;
        const char* key;
        size_t pagesAfter;
    };
    // The rows run in order against the same world, and pagesAfter is a running total. The third
    // row is refused because the first has already filed a page titled "Vault", and the last
    // because an empty title is already filed.
    const Row rows[] = {{"disk_a", "InfoUploaded", 1},    {"disk_a", "AlreadyUploaded", 1},
                        {"disk_b", "AlreadyUploaded", 1}, {"missing", "NoInfo", 1},
                        {"disk_c", "InfoUploaded", 2},    {"disk_c", "AlreadyUploaded", 2}};
    for (const Row& row : rows) {
        Tapecard& card = make<Tapecard>();
        card.setTextLabel(WideString(row.label));
        const UseResult result = card.use(reader.handle(), EntityHandle());
        EXPECT_EQ(keyOf(result), row.key) << row.label;
        EXPECT_EQ(world().kadletPageNames.size(), pagesBefore + row.pagesAfter) << row.label;
        EXPECT_TRUE(card.handle().isValid()) << "a tapecard stays";
    }
    // Six cards were used but only the two that filed something opened a page; the repeats and the
    // missing text opened none.
    ASSERT_EQ(screen.pages.size(), 2u);
    EXPECT_EQ(screen.pages[0].first, world().playerAt(2));
    // The page number is an index into kadletPageNames, so the first new page has the index that
    // equalled the old count.
    EXPECT_EQ(screen.pages[0].second, static_cast<int32_t>(pagesBefore));
    EXPECT_EQ(world().kadletPageNames[pagesBefore + 1], WideString()) << "a missing title names the page empty";
}

// ---- Geiger counter

TEST_F(GearTest, TheGeigerSwitchesOnlyInTheActiveHandAndReadsTheRadiationEitherWay)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    user.status_.radPoints = 37;
    // The counter is reached through the handle that give returns, since that names the stack
    // actually holding it in the pack.
    Geiger& counter = *static_cast<Geiger*>(give(user, make<Geiger>()).get());
    UseResult result = counter.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(result), "geigerOn");
    EXPECT_EQ(result.amount, 37);
    EXPECT_EQ(result.thing, user.handle());
    EXPECT_FALSE(counter.isOn()) << "in the pack it only reads";

    EntityHandle displaced;
    EntityHandle moved;
    ASSERT_EQ(user.equipFromInventory(counter.handle(), moved, Actor::PlaceHand1).flags, 0);
    // From here on the item is reached through the handle that equipping filled in, which names
    // the one in the hand.
    Geiger& held = *static_cast<Geiger*>(moved.get());
    result = held.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(result), "geigerOn");
    EXPECT_TRUE(held.isOn());
    EXPECT_TRUE(held.isArmed());
    result = held.use(user.handle(), EntityHandle());
    EXPECT_EQ(keyOf(result), "itemOff");
    // Switching off sets the lowest flag bit as well as the key; the other bits are left
    // unchecked.
    EXPECT_EQ(result.flags & 0x1, 0x1);
    EXPECT_FALSE(held.isOn());
    // Three uses made two sounds: the reading from the pack and the switching on. Switching off is
    // silent.
    EXPECT_EQ(screen.sounds.size(), 2u) << "the switch-on sound, each time it read out";
}

TEST_F(GearTest, AnOnGeigerInTheOtherHandClicksLouderAboveFivePoints)
{
    PostedKeys posted;
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    const EntityHandle counter = give(user, make<Geiger>());
    EntityHandle moved;
    ASSERT_EQ(user.equipFromInventory(counter, moved, Actor::PlaceHand2).flags, 0);
    // Hand 2 has the active index 1. The counter switches only in the active hand, so that hand is
    // made active for the use and hand 0 is chosen again afterwards.
    user.setActiveHand(1);
    static_cast<Geiger*>(moved.get())->use(user.handle(), EntityHandle());
    ASSERT_TRUE(moved.get()->isArmed());
    user.setActiveHand(0);
    // Switching on may have posted keys of its own; clearing them leaves only what the radiation
    // causes.
    posted.keys.clear();
    // 6 points give the louder click and exactly 5 the ordinary one, so the limit is strictly
    // above five. The counter clicks although its hand is no longer the active one.
    user.addRadiation(6.0f);
    user.addRadiation(5.0f);
    std::vector<std::string> clicks;
    for (const std::string& key : posted.keys)
        if (key.rfind("geigerClick", 0) == 0)
            clicks.push_back(key);
    EXPECT_EQ(clicks, (std::vector<std::string>{"geigerClick2", "geigerClick1"}));

    // Taken out of the hand it goes off.
    EntityHandle unequipped;
    user.unequipSlot(Actor::PlaceHand2, unequipped);
    EXPECT_FALSE(unequipped.get()->isArmed());
}

TEST_F(GearTest, GeigersStackOnlyWhileOffAndComeBackOffFromARecord)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    Geiger& a = make<Geiger>();
    Geiger& b = make<Geiger>();
    EXPECT_TRUE(a.canMergeWith(b.handle()));
    EntityHandle moved;
    ASSERT_EQ(user.equipFromInventory(give(user, a), moved, Actor::PlaceHand1).flags, 0);
    Geiger& on = *static_cast<Geiger*>(moved.get());
    on.use(user.handle(), EntityHandle());
    ASSERT_TRUE(on.isOn());
    // Checked from both sides, because either item may be the one asked when stacks are joined.
    EXPECT_FALSE(on.canMergeWith(b.handle()));
    EXPECT_FALSE(b.canMergeWith(on.handle()));
    // The record is taken while the counter is on, so the off state found afterwards comes from
    // loading and not from the source.
    Geiger* read = readRecord<Geiger>(record(on));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->isOn()) << "a counter saved while on loads off";
}

// ---- Keys, lockpicks, generic items

TEST_F(GearTest, AKeysRecordCarriesTwoVersionsAndASecondWrongOneIsRefused)
{
    // The record opens with two four-byte versions, each with its low byte first, so offsets 0 and
    // 4 hold the values checked below.
    Keys& key = make<Keys>();
    key.setTagName(WideString("vault"));
    halcyx::String bytes = record(key);
    ASSERT_NE(readRecord<Keys>(bytes), nullptr);
    // The record begins with the two versions: Keys' and the generic item's.
    ASSERT_GE(bytes.length(), 8u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[4], 1);
    halcyx::String broken = bytes;
    // Only the second version is spoilt. The first still matches, so the refusal must come from
    // the generic item's part of the record.
    broken.writableChars()[4] = 2;
    reports().clear();
    EXPECT_EQ(readRecord<Keys>(broken), nullptr);
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("incorrect version"), std::string::npos);
}

TEST_F(GearTest, TheSmallItemsAnswerTheirUsesAsTheirKindsDo)
{
    TrapUnit& user = unit(1, Vector3(10.0f, 0.0f, 10.0f));
    GenericItem& junk = make<GenericItem>();
    Entity plain;
    // The answer of a bare entity is measured rather than written as a number, so the checks below
    // hold whatever that default is.
    const int32_t plainAnswer = plain.use(user.handle(), EntityHandle()).flags;
    EXPECT_EQ(junk.use(user.handle(), EntityHandle()).flags, plainAnswer) << "the plain entity's answer";
    EXPECT_FALSE(junk.isUsable());
    EXPECT_FALSE(junk.isUsableItem());

    Keys& key = make<Keys>();
    EXPECT_TRUE(key.isKey());
    EXPECT_EQ(key.getName(), WideString("useOn"));
    // The second argument is the thing the key is used on. The key passes the use along, so the
    // result is the junk's answer.
    EXPECT_EQ(key.use(user.handle(), junk.handle()).flags, plainAnswer) << "the target's own answer";

    Lockpick& pick = make<Lockpick>();
    EXPECT_TRUE(pick.appliesSkill(WideString("lockpick")));
    EXPECT_FALSE(pick.appliesSkill(WideString("None")));
    EXPECT_EQ(pick.getItemCategory(), WideString("kits"));
    const uint32_t seed = world().rng().seed;
    // The roles are swapped on purpose: the junk item acts as the user and the unit is the target.
    // Something that is not an actor cannot pick locks, and the unchanged seed shows that no
    // random number was drawn.
    const UseResult refused = pick.use(junk.handle(), user.handle());
    EXPECT_EQ(refused.flags, Reason::CannotDoThat);
    EXPECT_EQ(refused.thing, pick.handle());
    EXPECT_EQ(world().rng().seed, seed) << "the target is not asked";

    // A lockpick in a hand lends its effect to the holder's skill until it leaves the hand.
    pick.effect().skills.values[Skills::Lockpick] = 10;
    const EntityHandle held = give(user, pick);
    EntityHandle moved;
    ASSERT_EQ(user.equipFromInventory(held, moved, Actor::PlaceHand1).flags, 0);
    // Read while the pick is held and compared with the value after it leaves the hand, so the
    // unit's own skill does not matter, only the difference of 10.
    const int32_t inHand = user.getAttributes()->skills.value(Skills::Lockpick);
    EntityHandle unequipped;
    user.unequipSlot(Actor::PlaceHand1, unequipped);
    EXPECT_EQ(inHand, user.getAttributes()->skills.value(Skills::Lockpick) + 10);
}

// ---- Records of every class

TEST_F(GearTest, EveryGearClassComesBackFromItsRecordAndRefusesAnotherVersion)
{
    Book& book = make<Book>();
    book.setSkillEffected(WideString("science"));
    Tapecard& card = make<Tapecard>();
    card.setTextLabel(WideString("disk"));
    Lockpick& pick = make<Lockpick>();
    pick.setElectronic(true);
    CaptureItem& flag = make<CaptureItem>();
    flag.setCaptureTeam(2);
    Entity* const made[] = {&book, &card, &make<Geiger>(), &make<GenericItem>(), &make<Keys>(), &pick,
                            &make<CaptureInvItem>(), &flag, &make<VehicleWeapon>()};
    for (Entity* item : made) {
        const std::string name = item->getClassType().name().toUtf8();
        const halcyx::String bytes = record(*item);
        // The new object comes from the item's own class type, so one loop serves every class
        // without naming it.
        Entity* read = item->getClassType().create(true);
        {
            auto file = halcyx::makeRef<halcyx::StringFile>(bytes);
            halcyx::BIStream in(file.get(), true);
            in.seek(0);
            EXPECT_TRUE(read->readStreamRecord(in)) << name;
        }
        // Writing the loaded item again and comparing bytes covers all that the record holds,
        // without a check for each field.
        EXPECT_EQ(record(*read), bytes) << name << " reads back what it wrote";
        halcyx::String other = bytes;
        // Byte 0 is the low byte of the version that begins each of these records, so this one
        // change turns it into 9 and leaves the rest intact.
        other.writableChars()[0] = 9;
        Entity* refused = item->getClassType().create(true);
        auto file = halcyx::makeRef<halcyx::StringFile>(other);
        halcyx::BIStream in(file.get(), true);
        in.seek(0);
        EXPECT_FALSE(refused->readStreamRecord(in)) << name << " refuses version 9";
    }
    // Equal bytes cannot reveal a field that is neither written nor read, so a value set above is
    // also checked by itself for three of the classes.
    Book* readBook = readRecord<Book>(record(book));
    ASSERT_NE(readBook, nullptr);
    EXPECT_EQ(readBook->skillEffected(), WideString("science"));
    Lockpick* readPick = readRecord<Lockpick>(record(pick));
    ASSERT_NE(readPick, nullptr);
    EXPECT_TRUE(readPick->electronic());
    CaptureItem* readFlag = readRecord<CaptureItem>(record(flag));
    ASSERT_NE(readFlag, nullptr);
    EXPECT_EQ(readFlag->captureTeam(), 2);
}

// ---- Capture flags

class CaptureTest : public GearTest {
protected:
    // The flag is placed before postLoad and nothing moves it in between, so the placed spot is
    // the home that the tests measure from.
    CaptureItem& flag(int32_t team, const Vector3& at)
    {
        CaptureItem& made = make<CaptureItem>();
        made.setCaptureTeam(team);
        place(made, at, {4, 8, 4});
        made.postLoad();
        return made;
    }
    // Two links describe a carried flag: the flag's attached() names the carrier, and the form in
    // the carrier's pack has an attached() naming the flag. This checks the second, so a form of
    // another flag does not count.
    static bool carries(Entity& unit, CaptureItem& f)
    {
        std::vector<EntityHandle> items;
        unit.listItems(items);
        return std::any_of(items.begin(), items.end(), [&](EntityHandle item) {
            return item.get()->isCaptureItem() && item.get()->attached() == f.handle();
        });
    }
    // The team number indexes the table without a range check, which is why the test with team 9
    // walks the table instead of calling this.
    int32_t score(int32_t team) { return world().teams[static_cast<size_t>(team)].roundCounter; }
};

TEST_F(CaptureTest, TwoEnemyFlagsBroughtHomeScoreTwoAndGoHome)
{
    CaptureItem& own = flag(1, Vector3(10.0f, 0.0f, 10.0f));
    CaptureItem& enemyA = flag(2, Vector3(60.0f, 0.0f, 60.0f));
    CaptureItem& enemyB = flag(2, Vector3(70.0f, 0.0f, 60.0f));
    TrapUnit& runner = unit(1, Vector3(60.0f, 0.0f, 60.0f));
    EXPECT_EQ(enemyA.use(runner.handle(), EntityHandle()).flags, 0);
    EXPECT_EQ(enemyB.use(runner.handle(), EntityHandle()).flags, 0);
    ASSERT_TRUE(carries(runner, enemyA));
    ASSERT_TRUE(carries(runner, enemyB));
    EXPECT_EQ(enemyA.attached(), runner.handle());

    moveTo(runner, Vector3(12.0f, 0.0f, 10.0f));
    // Moving the runner does not move the flags by itself; each one catches up in its own think.
    enemyA.think();
    enemyB.think();
    EXPECT_EQ(enemyA.position, runner.position) << "a carried flag follows";

    // The runner touches its own flag while that is at home, and this one use delivers both
    // carried flags, a point for each.
    const UseResult result = own.use(runner.handle(), EntityHandle());
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(score(1), 2);
    EXPECT_TRUE(enemyA.isAtHome());
    EXPECT_TRUE(enemyB.isAtHome());
    EXPECT_FALSE(enemyA.attached().isValid());
    EXPECT_FALSE(carries(runner, enemyA));
    EXPECT_FALSE(carries(runner, enemyB));

    // Nothing carried: nothing changes.
    EXPECT_TRUE(own.use(runner.handle(), EntityHandle()).isEmpty());
    EXPECT_EQ(score(1), 2);
}

TEST_F(CaptureTest, ACarrierDropsTheFlagWhereItStandsAndTheOwnerSendsItHome)
{
    CaptureItem& enemy = flag(2, Vector3(60.0f, 0.0f, 60.0f));
    TrapUnit& runner = unit(1, Vector3(60.0f, 0.0f, 60.0f));
    TrapUnit& guard = unit(2, Vector3(40.0f, 0.0f, 40.0f));
    TrapUnit& rival = unit(1, Vector3(40.0f, 0.0f, 50.0f));
    enemy.use(runner.handle(), EntityHandle());
    // The rival is on the runner's side, yet a flag with a living carrier is refused even to a
    // team-mate.
    EXPECT_EQ(enemy.use(rival.handle(), EntityHandle()).flags, Reason::CannotDoThat) << "another carries it";

    moveTo(runner, Vector3(50.0f, 0.0f, 45.0f));
    enemy.think();
    // The same call that picked the flag up puts it down when its present carrier makes it.
    enemy.use(runner.handle(), EntityHandle());
    EXPECT_FALSE(enemy.attached().isValid());
    EXPECT_FALSE(carries(runner, enemy));
    EXPECT_EQ(enemy.position, runner.position) << "dropped where the carrier stands";
    EXPECT_FALSE(enemy.isAtHome());

    // Losing the form from the pack drops the flag too.
    enemy.use(runner.handle(), EntityHandle());
    ASSERT_TRUE(carries(runner, enemy));
    moveTo(runner, Vector3(52.0f, 0.0f, 45.0f));
    enemy.think();
    std::vector<EntityHandle> items;
    // The handles are gathered into a separate list first, so removing the form does not disturb
    // the loop that finds it.
    runner.listItems(items);
    EntityHandle moved;
    for (EntityHandle item : items)
        if (item.get()->isCaptureItem())
            runner.removeItem(item, moved, 1, 0);
    EXPECT_FALSE(enemy.attached().isValid());
    EXPECT_FALSE(moved.isValid()) << "the form goes";
    EXPECT_EQ(enemy.position, runner.position);

    enemy.use(guard.handle(), EntityHandle());
    EXPECT_TRUE(enemy.isAtHome()) << "the owner sends a dropped flag home";
    // Sending the flag home earns the owner nothing; points come from enemy flags brought in.
    EXPECT_EQ(score(2), 0);
}

TEST_F(CaptureTest, AnyOffsetCountsAsAwayAndATeamOutsideTheNineScoresNothing)
{
    CaptureItem& own = flag(1, Vector3(10.0f, 0.0f, 10.0f));
    // Near 10 a float can hold steps of about a millionth, so 0.0001 really changes the position.
    // Any tolerance in the home test would make the flag count as home and fail this check.
    own.position.x += 0.0001f;
    TrapUnit& owner = unit(1, Vector3(10.0f, 0.0f, 12.0f));
    own.use(owner.handle(), EntityHandle());
    EXPECT_TRUE(own.isAtHome()) << "a hair's breadth away is away: it went home";

    // Changing the player's team puts the existing unit on team 9, so the stray flag is now its
    // own and the flag of team 2 is an enemy's.
    world().players[1].info.team = 9;
    CaptureItem& stray = flag(9, Vector3(30.0f, 0.0f, 30.0f));
    CaptureItem& enemy = flag(2, Vector3(40.0f, 0.0f, 40.0f));
    enemy.use(owner.handle(), EntityHandle());
    stray.use(owner.handle(), EntityHandle());
    // The delivery still completes and the flag returns home; only the point is left out, since no
    // team record matches.
    EXPECT_TRUE(enemy.isAtHome());
    for (const TeamRecord& team : world().teams)
        EXPECT_EQ(team.roundCounter, 0);
}

TEST_F(CaptureTest, ADeadCarriersFormIsTakenAwayBeforeTheFlagIsFree)
{
    CaptureItem& enemy = flag(2, Vector3(60.0f, 0.0f, 60.0f));
    TrapUnit& runner = unit(1, Vector3(60.0f, 0.0f, 60.0f));
    TrapUnit& second = unit(1, Vector3(62.0f, 0.0f, 60.0f));
    enemy.use(runner.handle(), EntityHandle());
    ASSERT_TRUE(carries(runner, enemy));
    // Both the hit points and the death mark are set, and the assertion below confirms that the
    // unit counts as dead. The flag is still attached to it at that moment.
    runner.status_.hitPoints = 0;
    runner.makeDead_ = true;
    ASSERT_FALSE(runner.isAlive());
    // A living carrier would cause a refusal here. With a dead one the flag changes hands in a
    // single use, and the old form must go so that two packs never claim the same flag.
    EXPECT_EQ(enemy.use(second.handle(), EntityHandle()).flags, 0);
    EXPECT_FALSE(carries(runner, enemy)) << "no stale form stays with the dead";
    EXPECT_TRUE(carries(second, enemy));
    EXPECT_EQ(enemy.attached(), second.handle());
}

// ---- Vehicle turret

class TurretTest : public GearTest {
protected:
    void SetUp() override
    {
        GearTest::SetUp();
        ride = static_cast<Vehicle*>(Vehicle::ClassTypeVehicle.create(true));
        // With a maximum of 100, a fifth is 20 hit points, which the wreck test goes just below.
        ride->vehicleAttributes.derived.values[Derived::MaxHitPoints] = 100;
        ride->status.hitPoints = 100;
        ride->currentAction = WideString("Parked");
        turret = &make<VehicleWeapon>();
        turret->setVehicle(ride->handle());
        // The world takes ownership of the gunner, and the plain pointer is kept only to finish
        // setting it up. Unlike unit(), this makes a Gunner, whose aim checks do not depend on
        // skill or range.
        auto* made = static_cast<Gunner*>(world().entities().addEntity(std::make_unique<Gunner>()));
        made->init();
        made->onSpawn();
        turret->setAttached(made->handle());
        turret->modeAt(0).enabled = 1;
        turret->modeAt(0).ammoUsage = 3;
    }
    // A target standing at a facing (degrees) from the turret at the origin.
    Entity& targetAt(float degrees)
    {
        // Facing 0 looks along +z and grows towards +x, hence sine for x and cosine for z. At 90
        // degrees the target stands at about (10, 0, 0).
        const float a = degrees * 0.017453292f;
        Collectable& t = make<Collectable>();
        t.position = Vector3(10.0f * halcyx::strictSin(a), 0.0f, 10.0f * halcyx::strictCos(a));
        return t;
    }
    static float degrees(float radians) { return radians * 57.29578f; }

    Vehicle* ride = nullptr;
    VehicleWeapon* turret = nullptr;
};

TEST_F(TurretTest, AQuarterTurnTakesEighteenThinksAndATargetNearlyAheadIsFiredAtAtOnce)
{
    Entity& side = targetAt(90.0f);
    turret->requestAttack(side.handle(), 2, false);
    EXPECT_FALSE(turret->destinationReached());
    int32_t thinks = 0;
    // The bound of 100 ends the loop if the turret never arrives, so a fault shows as a failed
    // count and not as a hang.
    while (!turret->destinationReached() && thinks < 100) {
        turret->turnStep();
        ++thinks;
    }
    // Each step turns 5 degrees, and 90 / 5 = 18.
    EXPECT_EQ(thinks, 18);
    EXPECT_EQ(turret->combatRecord().target, side.handle()) << "the pending attack runs once it faces it";
    EXPECT_EQ(turret->combatRecord().location, 2);
    // The count equals the ammoUsage of 3 given to mode 0 in SetUp.
    EXPECT_EQ(turret->combatRecord().hits, 3);

    // A second turret is used because the first has already turned and holds a filled combat
    // record.
    VehicleWeapon& other = make<VehicleWeapon>();
    other.setVehicle(ride->handle());
    other.setAttached(turret->attached());
    Entity& near = targetAt(10.0f);
    other.requestAttack(near.handle(), 0, false);
    EXPECT_TRUE(other.destinationReached()) << "within 15 degrees it fires without turning";
    EXPECT_EQ(other.combatRecord().target, near.handle());
}

TEST_F(TurretTest, TurningAcrossNorthTakesTheShortWayAndAWreckIgnoresOrders)
{
    // 355 -> 360 (0) -> 5: the short way round, in two steps of +5.
    const float once = VehicleWeapon::stepToward(355.0f * 0.017453292f, 5.0f * 0.017453292f);
    // A full turn may come out just under 360 or just over 0 through rounding, and both mean
    // north.
    EXPECT_TRUE(degrees(once) > 359.99f || degrees(once) < 0.01f) << degrees(once);
    EXPECT_NEAR(degrees(VehicleWeapon::stepToward(once, 5.0f * 0.017453292f)), 5.0f, 0.01f);
    EXPECT_NEAR(degrees(VehicleWeapon::stepToward(0.0f, 5.0f * 0.017453292f)), 5.0f, 0.01f);
    // From 10 to 350 the short way is 20 degrees downwards, so one step gives 5 and not 15.
    EXPECT_NEAR(degrees(VehicleWeapon::stepToward(10.0f * 0.017453292f, 350.0f * 0.017453292f)), 5.0f, 0.01f);
    EXPECT_FLOAT_EQ(VehicleWeapon::facingOf(Vector3(1.0f, 0.0f, 0.0f)), 1.5707964f);
    // Facings run from 0 up to a full turn, so -x gives three quarters of a turn rather than minus
    // a quarter. A zero direction has no angle and yields 0.
    EXPECT_FLOAT_EQ(VehicleWeapon::facingOf(Vector3(-1.0f, 0.0f, 0.0f)), 4.712389f);
    EXPECT_FLOAT_EQ(VehicleWeapon::facingOf(Vector3(0.0f, 0.0f, 0.0f)), 0.0f);
    EXPECT_NEAR(degrees(VehicleWeapon::facingOf(Vector3(-1.0f, 0.0f, -1.0f))), 225.0f, 0.01f);

    ride->status.hitPoints = 19;
    Entity& ahead = targetAt(0.0f);
    turret->requestAttack(ahead.handle(), 0, false);
    // An invalid weapon in the combat record means that no attack was written there. The target is
    // straight ahead, so only the vehicle's state can have stopped it.
    EXPECT_FALSE(turret->combatRecord().weapon.isValid()) << "below a fifth of its hit points";
    turret->requestAttackPoint(Vector3(0.0f, 0.0f, 5.0f));
    EXPECT_FALSE(turret->combatRecord().weapon.isValid());
}

TEST_F(TurretTest, AnActionTheSpriteLacksReadsParkedAndAReleaseWithoutARecordFiresNothing)
{
    VehicleWeapon& read = make<VehicleWeapon>();
    read.setAction(WideString("Spinning"), false);
    EXPECT_EQ(read.getCurrentAction(), WideString("Parked"));
    reports().clear();
    const int32_t rounds = turret->getQuantity();
    // No attack was requested beforehand, so the combat record has no weapon when the release
    // comes. The unchanged quantity shows that no round was spent.
    turret->attack(halcyx::Integer3(0, 4, 8));
    EXPECT_EQ(turret->getQuantity(), rounds);
    EXPECT_FALSE(turret->combatRecord().weapon.isValid());
}

} // namespace
} // namespace kyv::test
