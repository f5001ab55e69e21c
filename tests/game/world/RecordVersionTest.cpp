// Most tagged records of a mission or saved game read only the versions their
// reader knows: one written by a newer program, version 0 where no writer
// ever made it, or a negative one is refused, never read as the newest. A few
// readers check the tag alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/AttributeChanges.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/ai/BaseAI.h"
#include "game/entity/ai/Controller.h"
#include "game/entity/unusable/CombatFX.h"
#include "game/net/ClientQueues.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/MinimapObjective.h"
#include "game/world/MissionHeader.h"
#include "game/world/Player.h"
#include "game/world/PlayerGroup.h"
#include "game/world/PlayerInfo.h"
#include "game/world/SpeechNode.h"
#include "game/world/TeamRecord.h"
#include "game/world/TimerTable.h"
#include "game/world/TurnGroup.h"
#include "game/core/VarTable.h"
#include "game/world/WorldZone.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"
#include "tests/game/world/SquadFixture.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using test::Written;

// Where the version digits of the first header tagged `tag` start and end; npos when there is none.
std::pair<size_t, size_t> versionDigits(const std::string& bytes, const char* tag)
{
    const std::string head = std::string(tag) + '\0';
    const size_t at = bytes.find(head);
    if (at == std::string::npos)
        return {std::string::npos, std::string::npos};
    const size_t digits = at + head.size();
    return {digits, bytes.find('\0', digits)};
}

// The bytes with the version of the first header tagged `tag` replaced.
std::string withVersion(const std::string& bytes, const char* tag, int32_t version)
{
    const auto [digits, end] = versionDigits(bytes, tag);
    if (digits == std::string::npos || end == std::string::npos)
        return bytes;
    return bytes.substr(0, digits) + std::to_string(version) + bytes.substr(end);
}

// One record: its tag, the oldest version its reader knows, its writer (which
// writes the newest) and its reader (true when the record was taken).
struct Case {
    const char* tag;
    int32_t oldest;
    std::function<void(halcyx::BOStream&)> write;
    std::function<bool(halcyx::BIStream&)> read;
};

// The written record reads at the version written (the newest); one above it,
// one below the oldest and -1 are refused.
void checkVersions(const Case& c)
{
    SCOPED_TRACE(c.tag);
    Written written;
    c.write(written.out);
    const std::string bytes = written.bytes();
    const auto [digits, end] = versionDigits(bytes, c.tag);
    ASSERT_NE(end, std::string::npos);
    const int32_t newest = std::stoi(bytes.substr(digits, end - digits));
    {
        halcyx::BIStream in = test::readerOf(bytes);
        EXPECT_TRUE(c.read(in)) << "version " << newest;
    }
    for (int32_t version : {newest + 1, c.oldest - 1, -1}) {
        halcyx::BIStream in = test::readerOf(withVersion(bytes, c.tag, version));
        EXPECT_FALSE(c.read(in)) << "version " << version;
    }
}

// A case for a record class with const write and read members.
template <typename Record>
Case recordCase(const char* tag, int32_t oldest = 1)
{
    return Case{tag, oldest, [](halcyx::BOStream& out) { Record().write(out); },
                [](halcyx::BIStream& in) {
                    Record record;
                    return record.read(in);
                }};
}

// An entity's binary record read on its own: taken when the stream held.
Case extraCase(const char* tag, const char* className, int32_t oldest = 1)
{
    const auto make = [className] {
        EntityClassRegistry& registry = EntityClassRegistry::global();
        const Entity::ClassType* type = registry.classAt(registry.findClass(halcyx::WideString(className)));
        return type != nullptr ? type->create(true) : nullptr;
    };
    return Case{tag, oldest,
                [make](halcyx::BOStream& out) {
                    Entity* entity = make();
                    ASSERT_NE(entity, nullptr);
                    entity->writeExtra(out);
                    entity->destroy();
                },
                [make](halcyx::BIStream& in) {
                    Entity* entity = make();
                    if (entity == nullptr)
                        return false;
                    entity->readExtra(in);
                    entity->destroy();
                    return !in.failed();
                }};
}

class RecordVersionTest : public test::WorldFixture {
protected:
    void TearDown() override
    {
        World::savedGameMode = 0;
        WorldFixture::TearDown();
    }
};

TEST_F(RecordVersionTest, MissionRecordsRefuseVersionsTheirReadersDoNotKnow)
{
    const std::vector<Case> cases = {
        recordCase<MissionHeader>("<mph>"),
        recordCase<WorldZone>("<world_zone>"),
        recordCase<Player>("<Player>"),
        recordCase<TeamRecord>("<Team>"),
        recordCase<MinimapObjective>("<mnob>"),
        recordCase<SpeechNode>("<speech_node>"),
        recordCase<PlayerInfo>("<PInfoH>"),
        recordCase<TurnGroup>("CT"),
        recordCase<TimerTable>("timerTableHeader"),
        recordCase<VarTable>("varTableHeader"),
        Case{"<Group Header>", 1,
             [](halcyx::BOStream& out) { PlayerGroup().write(out, {}); },
             [](halcyx::BIStream& in) { return PlayerGroup().read(in); }},
    };
    for (const Case& c : cases)
        checkVersions(c);
}

TEST_F(RecordVersionTest, SavedGameRecordsRefuseVersionsTheirReadersDoNotKnow)
{
    Server host;
    SessionLink link(&host);
    const std::vector<Case> cases = {
        Case{"<sgd>", 1, [&](halcyx::BOStream& out) { world().writeSaveGameData(out, &link); },
             [&](halcyx::BIStream& in) { return world().readSaveGameData(in, &link); }},
        // The server's clock record: refused, the block that holds it fails.
        Case{Server::stateTag, 1, [&](halcyx::BOStream& out) { host.writeState(out); },
             [&](halcyx::BIStream& in) {
                 Server reader;
                 reader.readState(in);
                 return !in.failed();
             }},
        // The client's queues of orders under way after it: refused, the block fails.
        Case{ClientQueues::tag, 1, [](halcyx::BOStream& out) { ClientQueues().write(out); },
             [](halcyx::BIStream& in) { return ClientQueues().read(in); }},
    };
    for (const Case& c : cases)
        checkVersions(c);
}

TEST_F(RecordVersionTest, EntityRecordsRefuseVersionsTheirReadersDoNotKnow)
{
    // The brain writes its record into saved games only.
    World::savedGameMode = 1;
    const std::vector<Case> cases = {
        extraCase("<actor>", "Actor"),
        extraCase("<controller>", "Controller"),
        // Both records have always been written as version 0.
        extraCase("<gameEvent>", "Controller", 0),
        extraCase(BaseAI::ExtraTag, "BaseAI", 0),
    };
    for (const Case& c : cases)
        checkVersions(c);
}

// These readers check the tag alone: a version above the newest reads like the
// newest, and where the layout does not depend on the version, any number reads.
TEST_F(RecordVersionTest, SomeRecordsAreReadWhateverTheirVersion)
{
    struct AnyVersion {
        Case record;
        bool sameLayoutForAll;
    };
    const std::vector<AnyVersion> cases = {
        {Case{"<speechList>", 1, [this](halcyx::BOStream& out) { world().writeSpeechLists(out); },
              [this](halcyx::BIStream& in) { return world().readSpeechLists(in); }},
         true},
        {Case{"<TriggerManager>", 1, [](halcyx::BOStream& out) { TriggerManager().write(out); },
              [](halcyx::BIStream& in) { return TriggerManager().read(in); }},
         true},
        // Versions 1 and 3 lay a trigger out differently.
        {Case{"<Trigger>", 1, [](halcyx::BOStream& out) { Trigger().write(out); },
              [](halcyx::BIStream& in) { return Trigger().read(in); }},
         false},
        // Versions 1 and 2 of the attribute block are shorter.
        {Case{"<attribs>", 1, [](halcyx::BOStream& out) { Attributes().writeBinary(out); },
              [](halcyx::BIStream& in) { return Attributes().readBinary(in); }},
         false},
        {Case{AttributeChanges::Tag, 1, [](halcyx::BOStream& out) { AttributeChanges().writeDelta(out); },
              [](halcyx::BIStream& in) { return AttributeChanges().readDelta(in); }},
         true},
        {extraCase(CombatFX::ExtraTag, "CombatFX"), true},
        {extraCase("<vehicle>", "Vehicle"), true},
    };
    for (const AnyVersion& c : cases) {
        SCOPED_TRACE(c.record.tag);
        Written written;
        c.record.write(written.out);
        const std::string bytes = written.bytes();
        const auto [digits, end] = versionDigits(bytes, c.record.tag);
        ASSERT_NE(end, std::string::npos);
        const int32_t newest = std::stoi(bytes.substr(digits, end - digits));
        std::vector<int32_t> versions = {newest, newest + 1, 99};
        if (c.sameLayoutForAll)
            versions.insert(versions.end(), {0, -1});
        for (int32_t version : versions) {
            halcyx::BIStream in = test::readerOf(withVersion(bytes, c.record.tag, version));
            EXPECT_TRUE(c.record.read(in)) << "version " << version;
        }
    }

    // An effect's extra record under another tag is passed over: the stream holds.
    const Case effect = extraCase(CombatFX::ExtraTag, "CombatFX");
    Written written;
    effect.write(written.out);
    std::string bytes = written.bytes();
    const size_t at = bytes.find(CombatFX::ExtraTag);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, std::string(CombatFX::ExtraTag).size(), "<otherFX>");
    halcyx::BIStream in = test::readerOf(bytes);
    EXPECT_TRUE(effect.read(in));
}

} // namespace
} // namespace kyv
