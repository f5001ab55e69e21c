// The tutorial missions as the generator stored them: the skirmish on the
// one-region map and its variants on the two-region map, every unit armed,
// full, named and out of the raiders' sight; a fight in the first tutorial
// reports no warning.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/collectable/ReadingItems.h"
#include "game/world/EntityNames.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/CapturedReports.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

const char* const kTutorials[] = {"tut1", "tut2a", "tut2b", "tut2c"};
const char* const kMembers[] = {"member1", "member2", "member3", "member4", "member5", "member6"};
const char* const kRaiders[] = {"foe1", "foe2"};

class TutorialMissionTest : public BuiltContentFixture {
protected:
    // The tutorial in a new world, its squad spawned.
    void openTutorial(const char* name)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(
            WideString::fromUtf8((std::string("campaigns/missions/tutorials/") + name + ".mis").c_str()), true,
            nullptr);
        // The player seated as the game seats the local one, in the mission's first seat.
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    }
};

TEST_F(TutorialMissionTest, EachTutorialPitsSixArmedMembersAgainstArmedRaiders)
{
    struct Case {
        const char* name;
        size_t regions;
    };
    const Case cases[] = {{"tut1", 1}, {"tut2a", 2}, {"tut2b", 2}, {"tut2c", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial(c.name);
        EXPECT_EQ(world().map().regions().size(), c.regions);
        std::string prefix = std::string("MISSION_") + c.name;
        for (char& ch : prefix)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_FALSE(world().missionText(WideString::fromUtf8((prefix + "_NAME").c_str())).isEmpty());

        for (int32_t i = 0; i < 6; ++i)
            EXPECT_TRUE(world().players[1].getActorMember(i).isValid()) << "member " << i;
        EXPECT_FALSE(world().players[1].getActorMember(6).isValid());
        Entity* member = tagged("member1");
        ASSERT_NE(member, nullptr);
        for (const char* unitTag : {"member1", "member6", "foe1", "foe2"}) {
            Entity* unit = tagged(unitTag);
            ASSERT_NE(unit, nullptr) << unitTag;
            EntityHandle held = unit->getItemInSlot(0);
            ASSERT_TRUE(held.isValid()) << unitTag;
            // Held, not a bare hand: the unit's template carries the pistol, so it stays when
            // the mission re-reads its units from their templates.
            EXPECT_EQ(held.get()->entPath().toUtf8(), "entities/weapons/pistols/pistol9mm.ent") << unitTag;
            EXPECT_GT(held.get()->getLoadedAmmoCount(), 0) << unitTag << "'s pistol is loaded";
        }
        for (const char* foe : {"foe1", "foe2"})
            EXPECT_TRUE(member->isEnemyOf(tagged(foe)->handle())) << foe;
    }
}

TEST_F(TutorialMissionTest, EveryUnitStartsFullWithANameOfItsOwnAndEachMemberWithAPortrait)
{
    for (const char* tutorial : kTutorials) {
        SCOPED_TRACE(tutorial);
        openTutorial(tutorial);
        std::set<std::string> names;
        std::vector<const char*> units(std::begin(kMembers), std::end(kMembers));
        units.insert(units.end(), std::begin(kRaiders), std::end(kRaiders));
        for (const char* tag : units) {
            Entity* unit = tagged(tag);
            ASSERT_NE(unit, nullptr) << tag;
            EXPECT_EQ(unit->getHitPoints(), unit->getAttributes()->derived.value(Derived::MaxHitPoints)) << tag;
            const std::string name = getEntityName(*unit).toUtf8();
            EXPECT_FALSE(name.empty()) << tag;
            EXPECT_LE(name.size(), 11u) << tag << ": " << name << " fits a squad tab";
            EXPECT_TRUE(names.insert(name).second) << tag << ": " << name << " is another unit's name";
        }
        for (const char* tag : kMembers) {
            const std::string portrait = "gui/char/" + tagged(tag)->getDisplayName().toUtf8() + ".zar";
            EXPECT_TRUE(halcyx::fileManager.open(WideString::fromUtf8(portrait.c_str()), halcyx::openRead))
                << tag << ": " << portrait;
        }
    }
}

// The squad has the first move: no raider sees or senses a member when the tutorial opens, and
// left alone for the first minute the squad loses no hit point.
TEST_F(TutorialMissionTest, TheRaidersWaitOutOfSightSoTheSquadMovesFirst)
{
    for (const char* tutorial : kTutorials) {
        SCOPED_TRACE(tutorial);
        openTutorial(tutorial);
        for (const char* foeTag : kRaiders)
            for (const char* memberTag : kMembers) {
                Entity* foe = tagged(foeTag);
                Entity* member = tagged(memberTag);
                ASSERT_TRUE(foe && member);
                EXPECT_FALSE(world().canSee(foe, member)) << foeTag << " sees " << memberTag;
                EXPECT_EQ(foe->getVisibility(member->handle(), true, false), 0) << foeTag << " senses " << memberTag;
            }
    }
    openTutorial("tut1");
    std::vector<int32_t> before;
    for (const char* tag : kMembers)
        before.push_back(tagged(tag)->getHitPoints());
    runTicks(860); // a minute of game time
    for (size_t i = 0; i < std::size(kMembers); ++i)
        EXPECT_EQ(tagged(kMembers[i])->getHitPoints(), before[i]) << kMembers[i];
}

// The second tutorial alone has a recruit master, a few steps from the squad's entry, on no side of the
// fight: the raiders and the squad leave it alone.
TEST_F(TutorialMissionTest, TheSecondTutorialHasARecruitMasterByTheSquadsEntryOnNoSide)
{
    for (const char* tutorial : kTutorials) {
        SCOPED_TRACE(tutorial);
        openTutorial(tutorial);
        Entity* master = tagged("recruiter");
        if (std::string(tutorial) != "tut2a") {
            EXPECT_EQ(master, nullptr);
            continue;
        }
        ASSERT_NE(master, nullptr);
        EXPECT_TRUE(master->isRecruitMaster());
        Entity* entry = tagged("squadEntry");
        ASSERT_NE(entry, nullptr);
        const halcyx::Vector3 apart = master->getPosition() - entry->getPosition();
        EXPECT_LT(apart.x * apart.x + apart.z * apart.z, 6.0f * 6.0f) << "near the squad's entry";
        for (const char* tag : {"foe1", "foe2", "member1"}) {
            EXPECT_FALSE(tagged(tag)->isEnemyOf(master->handle())) << tag;
            EXPECT_FALSE(master->isEnemyOf(tagged(tag)->handle())) << tag;
        }
    }
}

// A tapecard has something to read: the template's own notes in any mission, and in the second tutorial a disk
// by the squad's entry whose page the wrist computer files under its title.
TEST_F(TutorialMissionTest, TapecardsHoldATextTheWristComputerFiles)
{
    openTutorial("tut1");
    Entity* reader = tagged("member1");
    ASSERT_NE(reader, nullptr);
    EntityHandle plain = loadEntityFile(WideString("entities/items/misc/tapecard.ent"), -1);
    ASSERT_TRUE(plain.isValid());
    auto* notes = dynamic_cast<Tapecard*>(plain.get());
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(notes->textLabel().isEmpty()) << "the template's disk would read nothing";
    EXPECT_EQ(notes->use(reader->handle(), EntityHandle()).key.toUtf8(), "InfoUploaded");

    for (const char* tutorial : kTutorials) {
        SCOPED_TRACE(tutorial);
        openTutorial(tutorial);
        if (std::string(tutorial) != "tut2a") {
            EXPECT_EQ(tagged("raiderTape"), nullptr);
            continue;
        }
        auto* disk = dynamic_cast<Tapecard*>(tagged("raiderTape"));
        ASSERT_NE(disk, nullptr);
        const halcyx::Vector3 apart = disk->getPosition() - tagged("squadEntry")->getPosition();
        EXPECT_LT(apart.x * apart.x + apart.z * apart.z, 6.0f * 6.0f) << "near the squad's entry";
        const size_t pages = world().kadletPageNames.size();
        EXPECT_EQ(disk->use(tagged("member1")->handle(), EntityHandle()).key.toUtf8(), "InfoUploaded");
        ASSERT_EQ(world().kadletPageNames.size(), pages + 1);
        EXPECT_EQ(world().kadletPageNames.back().toUtf8(), "Raider Sighting");
        EXPECT_EQ(disk->use(tagged("member2")->handle(), EntityHandle()).key.toUtf8(), "AlreadyUploaded");
    }
}

// A fight in the first tutorial, three members sent round the house: shots, wounds, blood and a light,
// and not one warning from the content.
TEST_F(TutorialMissionTest, AFightInTheFirstTutorialReportsNoWarning)
{
    openTutorial("tut1");
    testsupport::g_reports.clear();
    halcyx::setReportSink(&testsupport::captureReport);
    const halcyx::Vector3 roundTheHouse[] = {halcyx::Vector3(5.5f, 0.25f, 8.0f), halcyx::Vector3(6.5f, 0.25f, 7.5f),
                                             halcyx::Vector3(7.0f, 0.25f, 8.5f)};
    for (size_t i = 0; i < std::size(roundTheHouse); ++i)
        tagged(kMembers[i])->moveTo(roundTheHouse[i], true, 0.0f, 1.0f, false);
    runTicks(900);
    // A light, as a weapon's flash makes one, shows its marker sprite.
    EntityClassRegistry& classes = EntityClassRegistry::global();
    const Entity::ClassType* lightClass = classes.classAt(classes.findClass(WideString("Light")));
    ASSERT_NE(lightClass, nullptr);
    Entity* light = lightClass->create(true);
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->sprite(), nullptr) << light->spriteName().toUtf8() << " is in the content";
    light->destroy();
    halcyx::setReportSink(nullptr);
    int32_t hurt = 0;
    for (const char* tag : kMembers)
        hurt += tagged(tag)->getHitPoints() < tagged(tag)->getAttributes()->derived.value(Derived::MaxHitPoints) ? 1 : 0;
    EXPECT_GT(hurt, 0) << "no shot hit: no fight to speak of";
    EXPECT_EQ(testsupport::g_reports, "");
}

} // namespace
} // namespace kyv::test
