#pragma once
// What the trigger action tests share: a world with four seats (the "no
// player" entry, a human on team 1, computers on teams 2 and 3), units that
// record what the actions ask of them, the warnings reported, and helpers for
// an action's block and run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "game/world/WorldZone.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/TriggerAction.h"
#include "tests/game/world/SquadFixture.h"

namespace kyv::test {

using halcyx::WideString;

// A controller that writes every call it receives into its log.
class RecordingController : public Entity {
public:
    bool isController() override { return true; }
    void setWorkingZone(const WorldZone& zone) override { note("working " + narrow(zone.name)); }
    void setRetreatZone(const WorldZone& zone) override { note("retreat " + narrow(zone.name)); }
    void moveDeactivate() override { note("deactivate"); }
    void moveStationary() override { note("stationary"); }
    void movePerimeterZone() override { note("perimeter"); }
    void moveFlee() override { note("flee"); }
    void setMoveTargetTag(const WideString& tag) override { note("target " + narrow(tag)); }
    void setMoveType(const WideString& type) override { note("type " + narrow(type)); }
    void setMoveTypePriority(int32_t value) override { note("priority " + std::to_string(value)); }
    void setAggression(int32_t value) override { note("aggression " + std::to_string(value)); }
    void setCommunicate(int32_t value) override { note("communicate " + std::to_string(value)); }
    void setMobility(int32_t value) override { note("mobility " + std::to_string(value)); }
    void setKillUnitTag(const WideString& tag, int32_t urgency) override
    {
        note("kill " + narrow(tag) + " " + std::to_string(urgency));
    }
    void setFollowTarget(EntityHandle target) override { note("follow " + narrow(target.get()->tagName())); }

    static std::string narrow(const WideString& text) { return text.toNarrow().c_str(); }
    void note(const std::string& call) { log += (log.empty() ? "" : "; ") + call; }

    std::string log;
};

// An in-game screen that writes down what the world asked of it.
class RecordingHandler : public WorldHandler {
public:
    void centerOnUnit(Player* player, EntityHandle unit) override
    {
        centred.push_back(std::to_string(player != nullptr ? player->playerIndex : -1) + " " +
                          unit.get()->tagName().toNarrow().c_str());
    }
    void message(const WideString& text, int32_t /*level*/, bool /*onScreen*/) override
    {
        messages.emplace_back(text.toNarrow().c_str());
    }
    void leaveForPendingMission() override { ++pendingLeaves; }
    void showText(const WideString& title, const WideString& text) override
    {
        texts.push_back(std::string(title.toNarrow().c_str()) + "|" + text.toNarrow().c_str());
    }
    void setDebriefVoicePosition(int32_t line) override { voicePositions.push_back(line); }
    void scheduleMovies(bool hideWindow) override { movieSchedules.push_back(hideWindow); }
    void jamMinimap(bool jammed) override { jams.push_back(jammed); }
    void pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour) override
    {
        pings.push_back(std::to_string(point.x) + "," + std::to_string(point.y) + "," + std::to_string(point.z) +
                        (colour.r == 1.0f && colour.g == 0.0f ? " red" : " other"));
    }

    std::vector<std::string> centred;
    std::vector<std::string> messages;
    std::vector<std::string> texts;
    std::vector<int32_t> voicePositions;
    std::vector<bool> movieSchedules;
    std::vector<bool> jams;
    std::vector<std::string> pings;
    int32_t pendingLeaves = 0;
};

// A world whose in-game window the test switches on, and whose exit to the
// campaign map is counted (and may clear the triggers, as leaving the mission does).
class ActionWorld : public World {
public:
    bool hasGameWindow() override { return window; }
    void playTriggerSound(int32_t id, const WideString& file) override
    {
        sounds.push_back(std::to_string(id) + " " + file.toNarrow().c_str());
    }
    void playTriggerSoundAt(EntityHandle unit, const WideString& file) override
    {
        sounds.push_back(std::string(unit.get()->tagName().toNarrow().c_str()) + " " + file.toNarrow().c_str());
    }
    bool isTriggerSoundPlaying(int32_t id) override { return id == playingId; }
    bool placeUnit(EntityHandle unit, const halcyx::Vector3& position) override
    {
        placed.push_back(std::string(unit.get()->tagName().toNarrow().c_str()) + "@" +
                         std::to_string(static_cast<int>(position.x)));
        return true;
    }
    void exitToCampaignMap() override
    {
        ++campaignExits;
        if (clearTriggersOnExit)
            triggers.clear();
    }

    bool window = false;
    std::vector<std::string> sounds;
    std::vector<std::string> placed;
    int32_t playingId = 0;
    bool clearTriggersOnExit = false;
    int32_t campaignExits = 0;
    RecordingHandler recorder;
};

class TriggerActionsTest : public ::testing::Test {
public:
    void SetUp() override
    {
        warnings().clear();
        halcyx::setReportSink(collectReport);
        World::clearMessageQueue();
        registerEntityClasses();
        auto made = std::make_unique<ActionWorld>();
        world = made.get();
        World::current = std::move(made);
        world->reset();
        world->resizePlayers(1);
        addPlayer(1, Player::ControlHuman);
        addPlayer(2, Player::ControlComputer);
        addPlayer(3, Player::ControlComputer);
        world->teams[1].name = WideString("Red");
        world->teams[2].name = WideString("Blue");
        world->teams[3].name = WideString("Green");
        for (int32_t i = 1; i <= 3; ++i)
            world->teams[i].enabled = 1;
        redController = addController(2);
        blueController = addController(3);
    }
    void TearDown() override
    {
        world->handler = nullptr;
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
    }

    void addPlayer(uint16_t team, int32_t control)
    {
        Player player;
        player.playerIndex = static_cast<int32_t>(world->players.size());
        player.info.team = team;
        player.name = WideString(control == Player::ControlHuman ? "Hero" : "Bot") +
            WideString(std::to_string(player.playerIndex).c_str());
        player.setControlType(control);
        world->players.push_back(player);
    }
    RecordingController* addController(int32_t player)
    {
        auto* controller =
            static_cast<RecordingController*>(world->entities().addEntity(std::make_unique<RecordingController>()));
        world->players[static_cast<size_t>(player)].controller = controller->handle();
        return controller;
    }
    SquadUnit* addUnit(const char* tag)
    {
        auto* unit = static_cast<SquadUnit*>(world->entities().addEntity(std::make_unique<SquadUnit>()));
        unit->setTagName(WideString(tag));
        return unit;
    }
    SquadUnit* addMember(int32_t player, const char* tag)
    {
        SquadUnit* unit = addUnit(tag);
        world->players[static_cast<size_t>(player)].addMember(unit->handle());
        return unit;
    }

    // Runs the action once per tick (0.07 s) until it finishes or the ticks run out; true when it finished.
    bool runFor(TriggerAction& action, int32_t ticks)
    {
        for (int32_t i = 0; i < ticks; ++i) {
            world->worldTime += 0.07f;
            if (action.run())
                return true;
        }
        return false;
    }

    static std::vector<std::string>& warnings()
    {
        static std::vector<std::string> list;
        return list;
    }
    static void collectReport(const char* text) { warnings().emplace_back(text); }
    // True when a warning holding the text was reported.
    static bool warned(const char* text)
    {
        for (const std::string& warning : warnings())
            if (warning.find(text) != std::string::npos)
                return true;
        return false;
    }

    ActionWorld* world = nullptr;
    RecordingController* redController = nullptr;
    RecordingController* blueController = nullptr;
};

// The bytes of the action's property block.
inline std::string blockOf(TriggerProperty& property)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        property.writeProperties(out);
    }
    return std::string(file->text().chars(), file->text().length());
}

// True when the block holds an entry of the key (its length, then its bytes).
inline bool blockHasKey(const std::string& block, const char* key)
{
    const std::string name(key);
    std::string entry;
    for (int i = 0; i < 4; ++i)
        entry.push_back(static_cast<char>((name.size() >> (8 * i)) & 0xFF));
    return block.find(entry + name) != std::string::npos;
}

// Makes an action and fills its fields.
template <class A> std::unique_ptr<TriggerAction> makeAction(const std::function<void(A&)>& fill)
{
    auto made = std::make_unique<A>();
    fill(*made);
    return made;
}

// One row of an action table: the action with its fields, its exact
// description, the keys its block must hold (none of them in a new action's).
struct ActionRow {
    const char* what;
    std::function<std::unique_ptr<TriggerAction>()> make;
    const char* description;
    std::vector<const char*> keys;
};

// Checks a row's description, its block's keys and that a copy through the block describes itself alike.
inline void checkDescriptionAndBlock(const ActionRow& row)
{
    SCOPED_TRACE(row.what);
    std::unique_ptr<TriggerAction> action = row.make();
    EXPECT_EQ(action->getDescription().toNarrow(), halcyx::String(row.description));
    const std::string block = blockOf(*action);
    std::unique_ptr<TriggerProperty> fresh = action->newInstance();
    const std::string freshBlock = blockOf(*fresh);
    for (const char* key : row.keys) {
        EXPECT_TRUE(blockHasKey(block, key)) << key;
        EXPECT_FALSE(blockHasKey(freshBlock, key)) << key << " is at its default in a new action";
    }
    std::unique_ptr<TriggerProperty> copied = action->copy();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getDescription(), action->getDescription());
    EXPECT_EQ(copied->getName(), action->getName());
}

} // namespace kyv::test
