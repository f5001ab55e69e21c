#pragma once
// Orders for the whole selection of the local player: stances, stop, rotate,
// sentry, overwatch, accuracy, sneaking and the items in the hands. Every
// order becomes one command per acting unit, queued on the client, in squad
// order; nothing else changes. A unit whose handle is null or stale never
// gets a command.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Client;
class Entity;
class Player;

class SelectionOrders {
public:
    // Answers the orders need of item and unit kinds that other parts of the game provide.
    struct Queries {
        // True when the member accepts the skill used on itself (default: no).
        std::function<bool(Entity& member, const halcyx::WideString& skill)> acceptsSkill;
        // The trap's type name, e.g. "Pressure Mine" (default: empty).
        std::function<halcyx::WideString(Entity& trap)> trapType;
        // True when the actor may go on overwatch now (default: no).
        std::function<bool(Entity& actor)> canOverwatch;
    };

    // The skills a player applies directly, by index.
    static constexpr int32_t kUsableSkillCount = 8;
    // The usable skill name for the index clamped to 0..7.
    static halcyx::WideString usableSkillName(int32_t index);

    // Orders queued on the client (may be null: then nothing is queued).
    explicit SelectionOrders(Client* client) : client_(client) {}
    // Sets the kind answers.
    void setQueries(Queries queries) { queries_ = std::move(queries); }

    // The code with no further fields for every selected member.
    void commandSelected(Player* player, uint8_t code) const;
    // Prone, crouch, stand and stop for every selected member.
    void proneOrder(Player* player) const;
    void crouchOrder(Player* player) const;
    void standOrder(Player* player) const;
    void stopOrder(Player* player) const;
    // Turns every selected member (0 left, 1 right).
    void rotateOrder(Player* player, int32_t direction) const;
    // Sentry mode for the selected living members; nothing in the turn-based world modes.
    void sentryOrder(Player* player, int32_t mode, int32_t worldMode) const;
    // Overwatch for the selected actor, only in the turn-based world modes and when it may.
    void overwatchOrder(Player* player, int32_t worldMode) const;
    // The accuracy setting for the selected living members.
    void accuracyOrder(Player* player, int32_t setting) const;
    // Sneaking: a selection that sneaks as a whole or not at all toggles; a mixed one is brought to sneaking.
    void sneakOrder(Player* player) const;
    // Uses, places or reloads what each selected member holds in the hand (0 or 1).
    void useHandItem(Player* player, int32_t hand) const;

    // Stores the selected members as hot-key group i (0..4); not in the turn-based world modes.
    static bool storeGroup(Player* player, int32_t index, int32_t worldMode);
    // Selects the living units of hot-key group i instead; true when it did (same conditions).
    static bool recallGroup(Player* player, int32_t index, int32_t worldMode);

    // The selected members with a live entity, in squad order.
    static std::vector<Entity*> selectedMembers(Player* player, bool livingOnly);

private:
    enum class HandUse { Nothing, Use, Reload };
    // What the first rule that applies does with the item in the member's hand.
    HandUse handUse(Entity& member, Entity& item) const;

    Client* client_ = nullptr;
    Queries queries_;
};

} // namespace kyv
