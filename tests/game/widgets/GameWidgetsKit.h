#pragma once
// What the game widget tests share: the themed test bed with text tables of
// their own (gui texts and rules texts given by the test) loaded into the
// game's language, and the backgrounds of the dialogs.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"

namespace gamewidgetstest {

using namespace themedtest;

// The size of the pick lists' background and of the number dialogs' one.
constexpr Point kPerksBackSize{560, 230};
constexpr Point kMultiTakeSize{300, 250};
// The sizes of the round keypad buttons.
constexpr int32_t kSmallRoundSize = 30;
constexpr int32_t kLargeRoundSize = 50;

// An entity whose answers the test sets.
class TestEntity : public kyv::Entity {
public:
    TestEntity(const char* className, const char* displayName, int32_t player)
    {
        className_ = WideString(className);
        displayName_ = WideString(displayName);
        playerIndex_ = player;
    }
    void setErrorLog(const char* log) { errorLog_ = WideString(log); }
    // Bound entities have a footprint on the map.
    void bindAt(const Vector3& where)
    {
        footprint.minX = 1;
        footprint.maxX = 2;
        position = where;
    }
    void setCustom(const char* name) { customName_ = WideString(name); }

    int32_t getQuantity() override { return quantity; }
    int32_t getNLCount() override { return nlCount; }
    bool isTimerMine() override { return timerMine; }
    bool isTriggerMine() override { return triggerMine; }
    bool isTrap() override { return trap; }
    bool isActor() override { return actor; }
    bool isWayPoint() override { return waypoint >= 0; }
    int32_t waypointIndex() override { return waypoint; }
    bool containsItem(kyv::EntityHandle item) override
    {
        return std::find(held.begin(), held.end(), item) != held.end();
    }

    int32_t quantity = 0;
    int32_t nlCount = 0;
    bool timerMine = false;
    bool triggerMine = false;
    bool trap = false;
    bool actor = false;
    int32_t waypoint = -1;
    std::vector<kyv::EntityHandle> held;
};

class GameWidgetsFixture : public ThemedFixture {
protected:
    GameWidgetsFixture()
    {
        writeSolid("gui/back/Perks", kPerksBackSize.x, kPerksBackSize.y);
        writeSolid("gui/back/multi-take", kMultiTakeSize.x, kMultiTakeSize.y);
        for (const char* button : {"roundsm_up", "roundsm_dn"})
            writeSolid(std::string("gui/btn/") + button, kSmallRoundSize, kSmallRoundSize);
        for (const char* button : {"roundlg_up", "roundlg_dn"})
            writeSolid(std::string("gui/btn/") + button, kLargeRoundSize, kLargeRoundSize);
    }

    // Puts a test entity into the current world's table.
    TestEntity* addEntity(const char* className, const char* displayName, int32_t player)
    {
        auto* entity = static_cast<TestEntity*>(
            kyv::World::current->entities().addEntity(std::make_unique<TestEntity>(className, displayName, player)));
        EXPECT_NE(entity, nullptr);
        return entity;
    }

    // Loads the tables: the gui texts and the perk texts of the rules, each "key = {value}" lines.
    void loadTables(const std::string& guiText, const std::string& perkText, const std::string& itemText = "",
                    const std::string& characterText = "")
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"game/reason.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "gui/help_text.txt"})
            halcyx::test::writeBytes(folder_ / "locale" / table, sentinel);
        halcyx::test::writeBytes(folder_ / "locale/gui/gui_text.txt", sentinel + guiText);
        halcyx::test::writeBytes(folder_ / "locale/game/perk.txt", perkText);
        halcyx::test::writeBytes(folder_ / "locale/game/items.txt", sentinel + itemText);
        halcyx::test::writeBytes(folder_ / "locale/game/characters.txt", sentinel + characterText);
        kyv::language.load(WideString("locale"));
    }
};

// The current world's player table: one player per name, with the
// frequency it last set.
inline void setPlayers(std::initializer_list<std::pair<const char*, int32_t>> players)
{
    kyv::World::current->players.clear();
    for (const auto& [name, frequency] : players) {
        kyv::Player& player = kyv::World::current->players.emplace_back();
        player.name = halcyx::WideString(name);
        player.lastFrequency = frequency;
    }
}

} // namespace gamewidgetstest
