#pragma once
// What the messages ask of the world they are shown in: the text tables,
// the entities they name (validity, gender, name, player, attributes) and
// the channels that show text (the unit's log, floating text, the game's
// message list). The messages sit below the entities and the world, so the
// world answers through this interface and makes itself the current one.
// Without a current one every question answers as no world would: nothing
// is valid, the tables are empty and nothing is shown.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Color32.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Dictionary;
}

namespace kyv {

class Attributes;

class MessageWorld {
public:
    MessageWorld() = default;
    MessageWorld(const MessageWorld&) = delete;
    MessageWorld& operator=(const MessageWorld&) = delete;
    // Stops being the current one.
    virtual ~MessageWorld();

    // The world messages are shown in now; a neutral one when none is current.
    static MessageWorld& current();
    // Makes this the world messages are shown in.
    void makeCurrentMessageWorld();

    // The combat table ("game/combat.txt").
    virtual const halcyx::Dictionary& combatTable();
    // The reason table ("game/reason.txt").
    virtual const halcyx::Dictionary& reasonTable();
    // The merged game text table ("game/stat.txt" ... "game/misc.txt").
    virtual const halcyx::Dictionary& rulesTable();

    // True when the handle names a live entity.
    virtual bool isValid(EntityHandle /*entity*/) { return false; }
    // "Male", "Female" or "Thing" (the null entity's word).
    virtual halcyx::WideString genderName(EntityHandle /*entity*/) { return halcyx::WideString("Thing"); }
    // The localised display name; may be empty.
    virtual halcyx::WideString entityName(EntityHandle /*entity*/) { return halcyx::WideString(); }
    // The raw "Display Name" field.
    virtual halcyx::WideString rawDisplayName(EntityHandle /*entity*/) { return halcyx::WideString(); }
    // True when the entity's player exists and is human.
    virtual bool hasHumanPlayer(EntityHandle /*entity*/) { return false; }
    // True when granted experience counts: single player, or a multiplayer game that allows it.
    virtual bool experienceAllowed() { return true; }
    // The entity's final attribute block; null when it has none.
    virtual const Attributes* attributesOf(EntityHandle /*entity*/) { return nullptr; }
    // True when the entity is alive.
    virtual bool isAlive(EntityHandle /*entity*/) { return false; }
    // True when the entity is an actor.
    virtual bool isActor(EntityHandle /*entity*/) { return false; }
    // The name of the entity's current action; empty for entities that are not actors.
    virtual halcyx::WideString currentActionName(EntityHandle /*entity*/) { return halcyx::WideString(); }
    // The index of the entity's player record; -1 when it has none.
    virtual int32_t ownerOf(EntityHandle /*entity*/) { return -1; }

    // Floats the text over the entity.
    virtual void floatText(EntityHandle /*entity*/, const halcyx::WideString& /*text*/, halcyx::Color32 /*colour*/) {}
    // Posts the text as a unit message about the entity at the level, for the unit's log.
    virtual void postUnitMessage(EntityHandle /*entity*/, const halcyx::WideString& /*text*/, int32_t /*level*/,
                                 halcyx::Color32 /*colour*/)
    {
    }
    // The entity's debug message (its class and name in front).
    virtual void debugMessage(EntityHandle /*entity*/, const halcyx::WideString& /*text*/) {}
    // The entity gains experience (entities that are not actors ignore it).
    virtual void gainExperience(EntityHandle /*entity*/, int32_t /*amount*/) {}
    // Prints the text to the game's message list (with no world, to the log).
    virtual void printMessage(const halcyx::WideString& text);
    // Shows the text in the game's message list only, at the level.
    virtual void logMessage(const halcyx::WideString& /*text*/, int32_t /*level*/) {}

private:
    static MessageWorld* current_;
};

} // namespace kyv
