/*
 * Answers questions about entities, players and text tables, and carries out the resulting output,
 * by passing each call on to the entity, the world or the language. It keeps no state but the
 * reference to its world. Handles are resolved anew on every call and used without a null test,
 * because a stale handle reads the null entity.
 */
#include "game/world/WorldMessages.h"

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"

namespace kyv {

using halcyx::WideString;

const halcyx::Dictionary& WorldMessages::combatTable()
{
    return language.combat();
}

const halcyx::Dictionary& WorldMessages::reasonTable()
{
    return language.reason();
}

const halcyx::Dictionary& WorldMessages::rulesTable()
{
    return language.rules();
}

bool WorldMessages::isValid(EntityHandle entity)
{
    return entity.isValid();
}

WideString WorldMessages::genderName(EntityHandle entity)
{
    return entity.get()->getSexName();
}

WideString WorldMessages::entityName(EntityHandle entity)
{
    return getEntityName(*entity.get());
}

WideString WorldMessages::rawDisplayName(EntityHandle entity)
{
    return entity.get()->getDisplayName();
}

bool WorldMessages::hasHumanPlayer(EntityHandle entity)
{
    const Player* player = world_.findPlayer(entity.get()->playerIndex());
    // An entity whose player index has no record counts as not human.
    return player != nullptr && player->isHuman();
}

bool WorldMessages::experienceAllowed()
{
    return world_.multiplayer == 0 || world_.options.allowXP;
}

const Attributes* WorldMessages::attributesOf(EntityHandle entity)
{
    return entity.get()->getAttributes();
}

bool WorldMessages::isAlive(EntityHandle entity)
{
    return entity.get()->isAlive();
}

bool WorldMessages::isActor(EntityHandle entity)
{
    return entity.get()->isActor();
}

WideString WorldMessages::currentActionName(EntityHandle entity)
{
    return entity.get()->getCurrentAction();
}

int32_t WorldMessages::ownerOf(EntityHandle entity)
{
    const int32_t index = entity.get()->playerIndex();
    return world_.findPlayer(index) != nullptr ? index : -1;
}

void WorldMessages::floatText(EntityHandle entity, const WideString& text, halcyx::Color32 colour)
{
    entity.get()->floatText(text, colour);
}

void WorldMessages::postUnitMessage(EntityHandle entity, const WideString& text, int32_t level, halcyx::Color32 colour)
{
    // The cast is there to carry the colour through an integer parameter; the first value is
    // unused and stays 0.
    entity.get()->postLogMessage(level, 0, static_cast<int32_t>(colour.value()), text);
}

void WorldMessages::debugMessage(EntityHandle entity, const WideString& text)
{
    // The text goes in through "%s", so a percent sign in it is not read as a format.
    entity.get()->debugMessage("%s", text.toUtf8().c_str());
}

void WorldMessages::gainExperience(EntityHandle entity, int32_t amount)
{
    entity.get()->gainExperience(amount);
}

void WorldMessages::printMessage(const WideString& text)
{
    world_.printGameMessage(text);
}

void WorldMessages::logMessage(const WideString& text, int32_t level)
{
    // The class name is needed: a bare logMessage would call this method again without end.
    World::logMessage(text, level);
}

} // namespace kyv
