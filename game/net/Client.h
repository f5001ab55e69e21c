#pragma once
// The game client through which every game runs. Its window is created under
// the given parent, so under the menu manager it replaces the current
// front-end screen. The games themselves are not built yet: each way into a
// game shows the "not available yet" box over the client's window and
// returns, as a game that ended at once would.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "common/GameOptions.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/net/GameCommand.h"
#include "halcyx/file/File.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Network;
class WWindow;
} // namespace halcyx

namespace kyv {

class Client {
public:
    // The run modes of runMode; the game stand-in also hears of the two other
    // ways into a game (startLocalGame, runLobbyGame).
    enum Mode : int32_t {
        kLobbyGame = -2,
        kLocalGame = -1,
        kHostGame = 0,
        kMultiplayer = 1,
        kWorldEditor = 2,
        kCampaign = 3
    };

    // What stands in for a game until the game runs here: the mode and the
    // file; may throw XRuntime.
    using GameStandIn = std::function<void(Client& client, Mode mode, const halcyx::WideString& path)>;

    // Creates the client's window (the parent's size) under the parent.
    explicit Client(halcyx::WWindow* parent);
    // The window stays with the window tree.
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs a game of the mode to its end (host set-up, multiplayer, world editor, campaign loop).
    void runMode(Mode mode);
    // Plays the saved game or mission of the path on a local server until it ends.
    void startLocalGame(const halcyx::WideString& path);
    // Runs the multiplayer game that a lobby program launched.
    void runLobbyGame(halcyx::Network* network);

    // Order builders: each fills a zeroed command with the fields of its code
    // and hands it to queueCommand; the acting unit comes first (the timer and
    // frequency builders take the item first). A count of 0, or one that does
    // not fit the 29-bit parameter, builds nothing.

    // Code 1, 8, 9, 10, 13, 30, 31, 33 or 34 with no further fields.
    void commandSimple(EntityHandle unit, uint8_t code);
    // The code with handle B and the parameter value (5, 6, 7, 18, 35).
    void commandWithItem(EntityHandle unit, EntityHandle item, int32_t parameter, uint8_t code);
    // Code 5: drops count items of the stack.
    void commandDrop(EntityHandle unit, EntityHandle item, int32_t count);
    // Code 6: equips the item into the slot.
    void commandEquip(EntityHandle unit, EntityHandle item, int32_t slot);
    // Code 7: unequips the item.
    void commandUnequip(EntityHandle unit, EntityHandle item);
    // Code 18: reloads the weapon.
    void commandItemAction(EntityHandle unit, EntityHandle item);
    // Code 0: moves to the point; flags 0-2 from bits 11, 3 and 6 of the click's modifier word.
    void commandMove(EntityHandle unit, const halcyx::Vector3& point, uint32_t modifiers);
    // Code 2: attacks the target; flag 1 with the body location as parameter for an aimed shot.
    void commandAttack(EntityHandle unit, EntityHandle target, bool flag0, int32_t parameter, bool flag1);
    // Code 3: walks to the item on the map and picks it up.
    void commandPickUp(EntityHandle unit, EntityHandle item, int32_t parameter, bool flag0);
    // Code 4: uses the item (handle B) on the target (handle A).
    void commandUse(EntityHandle unit, EntityHandle item, EntityHandle target, bool flag0);
    // Code 12: cycles the weapon's mode (backwards with flag 0).
    void commandCycleMode(EntityHandle unit, EntityHandle weapon, bool backwards);
    // Code 29: the weapon's aiming on (value not 0) or off; the low 8 bits of value travel.
    void commandWeaponMode(EntityHandle unit, EntityHandle weapon, int32_t value);
    // Code 17: fires the hand weapon at the point.
    void commandAttackPoint(EntityHandle unit, const halcyx::Vector3& point, bool flag0);
    // Code 22: uses the skill on the target (null for oneself).
    void commandSkill(EntityHandle unit, EntityHandle target, int32_t skill, bool flag0);
    // Code 23: walks to the actor and interacts with it.
    void commandInteract(EntityHandle unit, EntityHandle target, bool flag0);
    // Code 19: moves count items of the stack between the unit and the target.
    void commandTransfer(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 20: takes count items of the stack out of the container.
    void commandTake(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 24: steals count items of the stack from the actor.
    void commandSteal(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 25: puts count items of the stack onto the actor.
    void commandPlant(EntityHandle unit, EntityHandle target, EntityHandle item, int32_t count);
    // Code 21: takes everything out of the container; nothing when it holds no items.
    void commandTakeAll(EntityHandle unit, EntityHandle container);
    // Code 26: the trap's (handle B) timer is set to the seconds.
    void commandSetTimer(EntityHandle item, EntityHandle unit, int32_t seconds);
    // Code 27: the trap's or trigger's (handle B) frequency is set.
    void commandSetFrequency(EntityHandle item, EntityHandle unit, int32_t frequency);
    // Code 32: overwatch.
    void commandOverwatch(EntityHandle unit);
    // Code 14: the sentry AI's mode (0 off, 1 scout, 2 on).
    void commandSentryMode(EntityHandle unit, int32_t value);
    // Code 15: the sentry AI's accuracy.
    void commandSentryAccuracy(EntityHandle unit, int32_t value);
    // Code 16: the sentry AI's aimed body location.
    void commandSentryLocation(EntityHandle unit, int32_t value);
    // Code 11: the active hand.
    void commandSelectHand(EntityHandle unit, int32_t value);
    // Code 37: leaves the vehicle at the point.
    void commandDisembark(EntityHandle unit, const halcyx::Vector3& point);

    // Once play has begun: stamps the actor's table index into the command and
    // appends it to the outgoing list; before that the command is dropped.
    void queueCommand(EntityHandle actor, GameCommand command);
    // The commands queued and not yet sent, oldest first.
    const std::vector<GameCommand>& outgoingCommands() const { return outgoing_; }
    // Whether every player has loaded: commands are taken from then on.
    bool allLoaded() const { return allLoaded_; }
    void setAllLoaded(bool loaded) { allLoaded_ = loaded; }

    // The session's game options (the lobby's copy).
    const GameOptions& gameOptions() const { return gameOptions_; }
    GameOptions& gameOptions() { return gameOptions_; }
    // The stock character files offered for recruiting.
    const std::vector<halcyx::WideString>& recruitFiles() const { return recruitFiles_; }
    void setRecruitFiles(std::vector<halcyx::WideString> files) { recruitFiles_ = std::move(files); }

    // The payload of a squad member: kind 1 and its "chr" path for a stock
    // character, else kind 0 and its character record; false (payload empty)
    // when the unit cannot be written.
    bool makeCharacterPayload(EntityHandle unit, std::vector<uint8_t>& payload) const;
    // A file to read the payload's character from: a listed stock file, or the
    // inline record when the session allows custom characters; null otherwise
    // or for a malformed payload.
    halcyx::RefPtr<halcyx::File> openCharacterPayload(const uint8_t* payload, size_t size) const;

    // The client's window (null without a parent); owned by the window tree.
    halcyx::WWindow* window() const { return window_; }

    // Replaces what stands in for the games (empty: the "not available yet" box).
    static void setGameStandIn(GameStandIn standIn);

private:
    // The stand-in game of the mode and path.
    void playStandIn(Mode mode, const halcyx::WideString& path);
    // Queues the code with the unit's value alone as parameter.
    void queueValue(EntityHandle unit, uint8_t code, int32_t value);
    // Queues the code with target, item and count; nothing when the count does not fit.
    void queueCount(EntityHandle unit, uint8_t code, EntityHandle target, EntityHandle item, int32_t count);

    halcyx::WWindow* window_ = nullptr;
    std::vector<GameCommand> outgoing_;
    bool allLoaded_ = false;
    GameOptions gameOptions_;
    std::vector<halcyx::WideString> recruitFiles_;
};

} // namespace kyv
