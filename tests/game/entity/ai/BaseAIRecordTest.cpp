// The brain's binary record, its property block and its saved-game extra
// record: round trips, damaged records and reads into a live brain.
#include <gtest/gtest.h>

#include <string>

#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "tests/game/entity/ai/BrainWorldFixture.h"
#include "tests/support/TestFiles.h"

namespace braintest {
namespace {

std::string bytesOf(const halcyx::StringFile& file)
{
    return std::string(file.text().c_str(), file.text().length());
}

halcyx::RefPtr<halcyx::StringFile> fileOf(const std::string& bytes)
{
    return halcyx::makeRef<halcyx::StringFile>(
        halcyx::String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

class BrainRecordTest : public BrainTest {
protected:
    // The brain's record (deep: links it does not own are written as null).
    std::string recordOf(kyv::BaseAI& ai)
    {
        auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
        halcyx::BOStream out(file.get(), true);
        EXPECT_TRUE(ai.writeStreamRecord(out, true));
        return bytesOf(*file);
    }
    bool readRecord(kyv::BaseAI& ai, const std::string& bytes)
    {
        auto file = fileOf(bytes);
        halcyx::BIStream in(file.get(), true);
        return ai.readStreamRecord(in);
    }
    // A brain with every recorded value away from its default.
    void dress(kyv::BaseAI& ai)
    {
        ai.nature = WideString("Looter");
        ai.tactic = WideString("Flank");
        ai.useCover = 0;
        ai.useSneak = 1;
        ai.sleeping = 1;
        ai.itemTag = WideString("Meat");
        ai.taunts = WideString("None");
        ai.targetRating = 0.75f;
        ai.thinkRate = 0.5f;
        ai.highestDesire = 0.9f;
        ai.pathAttempts = 7;
        ai.newThink = 0x100000002LL;
        ai.suppressed = 1;
        ai.attemptSuppressed = 1;
        ai.lastAmmo = 12;
        ai.visibleEntities = {EntityHandle(), EntityHandle()};
        ASSERT_TRUE(ai.bindDemeanours());
        ai.demeanours[3]->desire = 0.66f;
    }
};

TEST_F(BrainRecordTest, RecordRoundTripsEveryValueAndTheDesires)
{
    dress(*brain);
    const std::string bytes = recordOf(*brain);
    auto* copy = addEntity<TestBrain>(world);
    ASSERT_TRUE(readRecord(*copy, bytes));
    EXPECT_EQ(copy->nature.toUtf8(), "Looter");
    EXPECT_EQ(copy->tactic.toUtf8(), "Flank");
    EXPECT_EQ(copy->useCover, 0);
    EXPECT_EQ(copy->useSneak, 1);
    EXPECT_EQ(copy->sleeping, 1);
    EXPECT_EQ(copy->itemTag.toUtf8(), "Meat");
    EXPECT_EQ(copy->taunts.toUtf8(), "None");
    EXPECT_FLOAT_EQ(copy->targetRating, 0.75f);
    EXPECT_FLOAT_EQ(copy->thinkRate, 0.5f);
    EXPECT_FLOAT_EQ(copy->highestDesire, 0.9f);
    EXPECT_EQ(copy->pathAttempts, 7);
    EXPECT_EQ(copy->newThink, 0x100000002LL);
    EXPECT_EQ(copy->suppressed, 1);
    EXPECT_EQ(copy->attemptSuppressed, 1);
    EXPECT_EQ(copy->lastAmmo, 12);
    EXPECT_EQ(copy->visibleEntities.size(), 2u);
    ASSERT_EQ(copy->demeanours.size(), 10u);
    EXPECT_EQ(copy->natureRow, 2);
    EXPECT_FLOAT_EQ(copy->demeanours[3]->desire, 0.66f);
    EXPECT_GE(copy->nextTargetScan, 0.0f);
    EXPECT_LE(copy->nextTargetScan, 2.0f);
}

// A record that breaks off anywhere leaves the brain as it was (before, the
// values read up to the break were kept).
TEST_F(BrainRecordTest, RecordCutShortChangesNothing)
{
    dress(*brain);
    const std::string bytes = recordOf(*brain);
    for (size_t cut : {size_t{3}, size_t{30}, bytes.size() / 2, bytes.size() - 5}) {
        auto* target = addEntity<TestBrain>(world);
        EXPECT_FALSE(readRecord(*target, bytes.substr(0, cut))) << cut;
        EXPECT_EQ(target->nature.toUtf8(), "Default") << cut;
        EXPECT_EQ(target->tactic.toUtf8(), "Hold") << cut;
        EXPECT_FLOAT_EQ(target->thinkRate, 1.5f) << cut;
        EXPECT_TRUE(target->visibleEntities.empty()) << cut;
        EXPECT_TRUE(target->attached() == EntityHandle()) << cut;
    }
}

TEST_F(BrainRecordTest, DamagedCountsAreRefusedBeforeAnythingIsRead)
{
    dress(*brain);
    std::string bytes = recordOf(*brain);
    // The visible count is followed by two null links, the demeanour count and ten floats.
    const size_t demeanourBlock = 4 + 10 * 4;
    brain->visibleEntities.clear();
    const size_t linkSize = (bytes.size() - recordOf(*brain).size()) / 2;
    auto* target = addEntity<TestBrain>(world);

    // A demeanour count above the ten bound: reported, nothing read.
    std::string tooMany = bytes;
    tooMany[tooMany.size() - demeanourBlock] = 11;
    {
        halcyx::test::WarningCapture warnings;
        EXPECT_FALSE(readRecord(*target, tooMany));
        EXPECT_TRUE(warnings.saw("Error reading in AI reaction table")) << warnings.text();
        EXPECT_EQ(target->nature.toUtf8(), "Default");
    }

    // A visible count far beyond the bytes left: refused without reading on.
    const size_t countAt = bytes.size() - demeanourBlock - 2 * linkSize - 4;
    std::string huge = bytes;
    huge.replace(countAt, 4, std::string("\xff\xff\xff\x7f", 4));
    EXPECT_FALSE(readRecord(*target, huge));
    EXPECT_TRUE(target->visibleEntities.empty());
    EXPECT_EQ(target->nature.toUtf8(), "Default");

    // A wrong version.
    std::string version = bytes;
    version[0] = 2;
    halcyx::test::WarningCapture warnings;
    EXPECT_FALSE(readRecord(*target, version));
    EXPECT_TRUE(warnings.saw("incorrect version"));
}

TEST_F(BrainRecordTest, FewerDesiresThanDemeanoursFillTheFirstOnes)
{
    dress(*brain);
    std::string bytes = recordOf(*brain);
    // Rewrite the tail as a count of 2 and two desires.
    const size_t demeanourBlock = 4 + 10 * 4;
    bytes.resize(bytes.size() - demeanourBlock);
    const float desires[2] = {0.25f, 0.75f};
    const uint32_t two = 2;
    bytes.append(reinterpret_cast<const char*>(&two), 4);
    bytes.append(reinterpret_cast<const char*>(desires), 8);
    auto* target = addEntity<TestBrain>(world);
    ASSERT_TRUE(readRecord(*target, bytes));
    EXPECT_FLOAT_EQ(target->demeanours[0]->desire, 0.25f);
    EXPECT_FLOAT_EQ(target->demeanours[1]->desire, 0.75f);
    EXPECT_FLOAT_EQ(target->demeanours[2]->desire, target->demeanours[2]->restingDesire);
}

// Reading into a live brain replaces its links but destroys none of the
// entities they named: the body, the target and the controller are not the brain's.
TEST_F(BrainRecordTest, ReadingIntoALiveBrainLeavesWhatItsLinksNamedAlive)
{
    auto* enemy = addEntity<RecordingBody>(world);
    brain->currentTarget = enemy->handle();
    brain->blockObject = enemy->handle();
    auto* other = addEntity<TestBrain>(world);
    const std::string bytes = recordOf(*other);
    ASSERT_TRUE(readRecord(*brain, bytes));
    EXPECT_TRUE(body->handle().isValid());
    EXPECT_TRUE(squad->handle().isValid());
    EXPECT_TRUE(enemy->handle().isValid());
    EXPECT_FALSE(body->isDestroyed());
    EXPECT_FALSE(enemy->isDestroyed());
    EXPECT_EQ(brain->currentTarget, EntityHandle());
}

TEST_F(BrainRecordTest, ExtraRecordCarriesTheDesiresOfASavedGameOnly)
{
    bind();
    brain->demeanours[0]->desire = 0.9f;
    brain->demeanours[9]->desire = 0.45f;
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        brain->writeExtra(out);
    }
    EXPECT_TRUE(bytesOf(*file).empty()); // not a saved game

    world.savedGame = true;
    {
        halcyx::BOStream out(file.get(), true);
        brain->writeExtra(out);
    }
    const std::string bytes = bytesOf(*file);
    ASSERT_EQ(bytes.substr(0, 11),
              std::string("<baseAI>\0"
                          "1\0",
                          11));
    auto* copy = addEntity<TestBrain>(world);
    auto in = fileOf(bytes);
    halcyx::BIStream reader(in.get(), true);
    copy->readExtra(reader); // binds first
    ASSERT_EQ(copy->demeanours.size(), 10u);
    EXPECT_FLOAT_EQ(copy->demeanours[0]->desire, 0.9f);
    EXPECT_FLOAT_EQ(copy->demeanours[9]->desire, 0.45f);

    // A foreign tag: the reader goes back to where it was and reads nothing.
    auto foreign = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(foreign.get(), true);
        halcyx::writeTaggedHeader(halcyx::TaggedHeader{halcyx::String("<actor>"), 4}, out);
        out.writeUInt(1);
        out.writeFloat(0.1f);
    }
    auto other = addEntity<TestBrain>(world);
    auto foreignBytes = fileOf(bytesOf(*foreign));
    halcyx::BIStream foreignIn(foreignBytes.get(), true);
    other->readExtra(foreignIn);
    EXPECT_FALSE(foreignIn.failed());
    EXPECT_EQ(foreignIn.tell(), 0);
    EXPECT_FLOAT_EQ(other->demeanours[0]->desire, 0.2f);
}

// The think state a saved game needs to go on as it was: the demeanour chosen, the ranking that settles equal
// desires, the timers, marks and remembered orders. A record of version 0 holds the desires alone and leaves the
// rest as the brain had it.
TEST_F(BrainRecordTest, ExtraRecordCarriesTheThinkStateFromVersionOne)
{
    bind();
    world.savedGame = true;
    brain->currentDemeanour = brain->demeanours[4]->name;
    std::swap(brain->ranking[0], brain->ranking[7]);
    brain->nextTargetScan = 9.25f;
    brain->waitUntil = 3.5f;
    brain->lastActionPoints = 6.0f;
    brain->weaponCheckTime = 2.75f;
    brain->turnDone = 0;
    brain->sideStepAllowed = 0;
    brain->moveFinished = 0;
    brain->actionStarted = 1;
    brain->stallCount = 4;
    brain->repeatCount = 2;
    brain->miscTarget = EntityHandle(5, 3);
    brain->lastTargetPosition = halcyx::Vector3(1.0f, 2.0f, 3.0f);
    brain->homeFacing = halcyx::Vector3(0.6f, 0.0f, 0.8f);
    brain->moveHistory.push_back({halcyx::Vector3(4.0f, 0.25f, 5.0f), true, 1.5f, 0.5f, halcyx::Vector3(1.0f, 0.25f, 1.0f)});
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        brain->writeExtra(out);
    }
    const std::string bytes = bytesOf(*file);

    auto* copy = addEntity<TestBrain>(world);
    {
        auto in = fileOf(bytes);
        halcyx::BIStream reader(in.get(), true);
        copy->readExtra(reader);
        EXPECT_FALSE(reader.failed());
    }
    EXPECT_EQ(copy->currentDemeanour, brain->demeanours[4]->name);
    ASSERT_EQ(copy->ranking.size(), 10u);
    EXPECT_EQ(copy->ranking[0]->name, brain->ranking[0]->name);
    EXPECT_EQ(copy->ranking[7]->name, brain->ranking[7]->name);
    EXPECT_EQ(copy->ranking[0], copy->demeanours[7].get()) << "the ranking names the copy's own records";
    EXPECT_EQ(copy->nextTargetScan, 9.25f);
    EXPECT_EQ(copy->waitUntil, 3.5f);
    EXPECT_EQ(copy->lastActionPoints, 6.0f);
    EXPECT_EQ(copy->weaponCheckTime, 2.75f);
    EXPECT_EQ(copy->turnDone, 0);
    EXPECT_EQ(copy->sideStepAllowed, 0);
    EXPECT_EQ(copy->moveFinished, 0);
    EXPECT_EQ(copy->actionStarted, 1);
    EXPECT_EQ(copy->stallCount, 4);
    EXPECT_EQ(copy->repeatCount, 2);
    EXPECT_EQ(copy->miscTarget, EntityHandle(5, 3));
    EXPECT_EQ(copy->lastTargetPosition.y, 2.0f);
    EXPECT_EQ(copy->homeFacing.x, 0.6f);
    ASSERT_EQ(copy->moveHistory.size(), 1u);
    EXPECT_TRUE(copy->moveHistory[0].run);
    EXPECT_EQ(copy->moveHistory[0].destination.z, 5.0f);
    EXPECT_EQ(copy->moveHistory[0].from.x, 1.0f);

    // The same record as version 0, cut after the desires.
    std::string versionZero = bytes.substr(0, 11 + 4 + 40);
    versionZero[9] = '0';
    auto* old = addEntity<TestBrain>(world);
    {
        auto in = fileOf(versionZero);
        halcyx::BIStream reader(in.get(), true);
        old->readExtra(reader);
        EXPECT_FALSE(reader.failed());
    }
    EXPECT_TRUE(old->currentDemeanour.isEmpty());
    EXPECT_EQ(old->ranking[0], old->demeanours[0].get());
    EXPECT_EQ(old->nextTargetScan, 2.0f);
    EXPECT_EQ(old->stallCount, 0);
    EXPECT_TRUE(old->moveHistory.empty());

    // Cut inside the think state: the brain keeps what it had, desires and all.
    auto* cut = addEntity<TestBrain>(world);
    {
        auto in = fileOf(bytes.substr(0, bytes.size() - 3));
        halcyx::BIStream reader(in.get(), true);
        cut->readExtra(reader);
    }
    EXPECT_TRUE(cut->currentDemeanour.isEmpty());
    EXPECT_EQ(cut->nextTargetScan, 2.0f);
}

TEST_F(BrainRecordTest, PropertyBlockRoundTripsTheSheetValuesAndTheVisList)
{
    dress(*brain);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(brain->writeProperties(out, false));
    }
    auto* copy = addEntity<TestBrain>(world);
    auto in = fileOf(bytesOf(*file));
    halcyx::BIStream reader(in.get(), true);
    ASSERT_TRUE(copy->readProperties(reader, false, false));
    EXPECT_EQ(copy->nature.toUtf8(), "Looter");
    EXPECT_EQ(copy->tactic.toUtf8(), "Flank");
    EXPECT_EQ(copy->useSneak, 1);
    EXPECT_EQ(copy->itemTag.toUtf8(), "Meat");
    EXPECT_EQ(copy->lastAmmo, 12);
    EXPECT_EQ(copy->newThink, 0x100000002LL);
    EXPECT_EQ(copy->visibleEntities.size(), 2u);
    // Reading the block binds the demeanours of the nature read.
    EXPECT_EQ(copy->demeanours.size(), 10u);
    EXPECT_EQ(copy->natureRow, 2);
}

// Writing a brain changes neither the brain nor the world's generator, so a
// save or a listing does not move the game on; reading draws the next scan.
TEST_F(BrainRecordTest, WritingDrawsNothingAndReadingDrawsTheNextScan)
{
    dress(*brain);
    brain->nextTargetScan = 7.5f;
    const uint32_t seed = world.random.seed;
    const std::string bytes = recordOf(*brain);
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(brain->writeProperties(out, false));
    }
    EXPECT_EQ(world.random.seed, seed);
    EXPECT_EQ(brain->nextTargetScan, 7.5f);

    auto* copy = addEntity<TestBrain>(world);
    copy->nextTargetScan = 7.5f;
    ASSERT_TRUE(readRecord(*copy, bytes));
    EXPECT_NE(world.random.seed, seed);
    EXPECT_LE(copy->nextTargetScan, 2.0f);
}

TEST_F(BrainRecordTest, PostLoadSetsTheTacticIndexOnlyForTheFourTactics)
{
    struct Case {
        const char* tactic;
        int32_t index;
    };
    for (const Case& c : {Case{"Advance", 1}, Case{"Flank", 3}, Case{"Charge", 3}, Case{"Hold", 0}, Case{"Retreat", 2},
                          Case{"hold", 2}}) {
        brain->tactic = WideString(c.tactic);
        brain->postLoad();
        EXPECT_EQ(brain->tacticIndex, c.index) << c.tactic;
    }
    EXPECT_GE(brain->nextGameThink(), world.clockMs + 10000);
    EXPECT_LT(brain->nextGameThink(), world.clockMs + 30000);
    brain->gameThink();
    ASSERT_EQ(world.idleSpeakers.size(), 1u);
    EXPECT_EQ(world.idleSpeakers[0], body->handle());
}

} // namespace
} // namespace braintest
