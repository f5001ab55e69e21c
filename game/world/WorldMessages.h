#pragma once
// The world's answers to the messages: its entities, its players, the
// language's text tables and the in-game screen's hooks. The world owns one
// and makes it current with itself.
#include "game/core/MessageWorld.h"

namespace kyv {

class Entity;
class World;

class WorldMessages : public MessageWorld {
public:
    // Answers for the world.
    explicit WorldMessages(World& world) : world_(world) {}

    // The language's combat table.
    const halcyx::Dictionary& combatTable() override;
    // The language's reason table.
    const halcyx::Dictionary& reasonTable() override;
    // The language's merged game text table.
    const halcyx::Dictionary& rulesTable() override;

    // True when the handle names a live entity.
    bool isValid(EntityHandle entity) override;
    // The entity's gender word; the null entity's for a stale handle.
    halcyx::WideString genderName(EntityHandle entity) override;
    // The name the screens show for the entity.
    halcyx::WideString entityName(EntityHandle entity) override;
    // The entity's "Display Name" field.
    halcyx::WideString rawDisplayName(EntityHandle entity) override;
    // True when the entity's player record exists and is human.
    bool hasHumanPlayer(EntityHandle entity) override;
    // True in single player, or in multiplayer with the allowXP option.
    bool experienceAllowed() override;
    // The entity's final attribute block, or null.
    const Attributes* attributesOf(EntityHandle entity) override;
    // The entity is alive.
    bool isAlive(EntityHandle entity) override;
    // The entity is an actor.
    bool isActor(EntityHandle entity) override;
    // The entity's current action name.
    halcyx::WideString currentActionName(EntityHandle entity) override;
    // The index of the entity's player record when the world has it, else -1.
    int32_t ownerOf(EntityHandle entity) override;

    // The entity floats the text.
    void floatText(EntityHandle entity, const halcyx::WideString& text, halcyx::Color32 colour) override;
    // The entity posts the text to its log at the level, the colour as its second value.
    void postUnitMessage(EntityHandle entity, const halcyx::WideString& text, int32_t level,
                         halcyx::Color32 colour) override;
    // The entity's debug message.
    void debugMessage(EntityHandle entity, const halcyx::WideString& text) override;
    // The entity gains the experience.
    void gainExperience(EntityHandle entity, int32_t amount) override;
    // The world prints the text as a game message.
    void printMessage(const halcyx::WideString& text) override;
    // The world's message list shows the text at the level.
    void logMessage(const halcyx::WideString& text, int32_t level) override;

private:
    World& world_;
};

} // namespace kyv
