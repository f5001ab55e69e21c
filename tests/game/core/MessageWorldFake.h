/*
 * Lets a test run message code without a live game and then read back what was produced.
 * Constructing FakeMessageWorld resets the shared combat-text state and makes the object the
 * current world, so it has to exist before the code under test posts anything. The test adds
 * entities, fills the dictionaries, triggers a message and compares shown with the lines it
 * expects. Queries about unknown entities get fallback answers, while gainExperience writes to the
 * stored entity.
 */
#pragma once
// A small world for the message tests: entities by handle with a gender, a
// name and a player kind, tables filled by the test, and every text shown
// recorded as one line "channel|entity|level|text".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/CombatText.h"
#include "game/core/MessageWorld.h"
#include "halcyx/text/Dictionary.h"

namespace kyv::test {

// The defaults describe a living actor with a human player and no owner, so a test sets just the
// fields it is about.
struct FakeEntity {
    std::string gender = "Thing";
    std::string name;
    std::string rawName;
    bool human = true;
    int32_t experience = 0;
    bool alive = true;
    bool actor = true;
    std::string action; // the current action's name
    int32_t owner = -1; // the player record's index; -1 none
};

// An entity of the gender and name, with a raw "Display Name", of a human player or not.
inline FakeEntity fake(const char* gender, const char* name, const char* rawName = "", bool human = true)
{
    FakeEntity entity;
    entity.gender = gender;
    entity.name = name;
    entity.rawName = rawName;
    entity.human = human;
    return entity;
}

class FakeMessageWorld : public MessageWorld {
public:
    // Pronouns and the text generator are state outside this object. Clearing the one and seeding
    // the other with 0 keeps earlier tests from changing the texts chosen in this one.
    FakeMessageWorld()
    {
        forgetCombatPronouns();
        seedCombatTextGenerator(0);
        makeCurrentMessageWorld();
    }
    ~FakeMessageWorld() override { forgetCombatPronouns(); }

    // Adds an entity; answers its handle.
    EntityHandle add(FakeEntity entity)
    {
        // Nothing is ever erased from entities, so size plus one is a new index each time. The
        // first entity added shows as 1 in a recorded line, the second as 2.
        const EntityHandle handle(static_cast<uint16_t>(entities.size() + 1), 7);
        entities[handle.value()] = std::move(entity);
        return handle;
    }
    // Throws std::out_of_range for a handle that add did not give out; gainExperience goes through
    // here and does the same.
    FakeEntity& at(EntityHandle handle) { return entities.at(handle.value()); }

    const halcyx::Dictionary& combatTable() override { return combat; }
    const halcyx::Dictionary& reasonTable() override { return reason; }
    const halcyx::Dictionary& rulesTable() override { return rules; }
    bool isValid(EntityHandle entity) override { return find(entity) != nullptr; }
    halcyx::WideString genderName(EntityHandle entity) override
    {
        // Counted before the look-up, so queries about unknown entities count too. A test can
        // compare the number to see whether a gender was asked for again.
        ++genderQueries;
        const FakeEntity* found = find(entity);
        return halcyx::WideString(found ? found->gender.c_str() : "Thing");
    }
    halcyx::WideString entityName(EntityHandle entity) override { return text(find(entity), &FakeEntity::name); }
    halcyx::WideString rawDisplayName(EntityHandle entity) override { return text(find(entity), &FakeEntity::rawName); }
    bool hasHumanPlayer(EntityHandle entity) override { return find(entity) && find(entity)->human; }
    bool experienceAllowed() override { return allowExperience; }
    bool isAlive(EntityHandle entity) override { return find(entity) && find(entity)->alive; }
    bool isActor(EntityHandle entity) override { return find(entity) && find(entity)->actor; }
    halcyx::WideString currentActionName(EntityHandle entity) override
    {
        return text(find(entity), &FakeEntity::action);
    }
    int32_t ownerOf(EntityHandle entity) override { return find(entity) ? find(entity)->owner : -1; }

    void floatText(EntityHandle entity, const halcyx::WideString& text, halcyx::Color32 colour) override
    {
        // The colour is folded into the level column: white records 0 and any other colour -1, so
        // an unexpected colour makes the line differ.
        record("float", entity, colour.value() == 0xFFFFFFFFu ? 0 : -1, text);
    }
    void postUnitMessage(EntityHandle entity, const halcyx::WideString& text, int32_t level,
                         halcyx::Color32 colour) override
    {
        // White keeps the real level; any other colour replaces it with -1.
        record("log", entity, colour.value() == 0xFFFFFFFFu ? level : -1, text);
    }
    void debugMessage(EntityHandle entity, const halcyx::WideString& text) override
    {
        record("debug", entity, 0, text);
    }
    void gainExperience(EntityHandle entity, int32_t amount) override { at(entity).experience += amount; }
    void printMessage(const halcyx::WideString& text) override { record("print", EntityHandle(), 0, text); }
    void logMessage(const halcyx::WideString& text, int32_t level) override
    {
        record("list", EntityHandle(), level, text);
    }

    halcyx::Dictionary combat;
    halcyx::Dictionary reason;
    halcyx::Dictionary rules;
    bool allowExperience = true;
    int32_t genderQueries = 0;
    std::vector<std::string> shown;

private:
    // Gives null for the null handle and for one that was not added; the queries turn that into
    // their fallback answers.
    FakeEntity* find(EntityHandle handle)
    {
        auto it = entities.find(handle.value());
        return handle.isNull() || it == entities.end() ? nullptr : &it->second;
    }
    // The pointer to member picks which string to read, and a null entity gives an empty text.
    static halcyx::WideString text(const FakeEntity* entity, std::string FakeEntity::*field)
    {
        return halcyx::WideString(entity ? (entity->*field).c_str() : "");
    }
    void record(const char* channel, EntityHandle entity, int32_t level, const halcyx::WideString& text)
    {
        // Only the index is written, so the 7 that add puts in each handle stays out of the
        // expected lines.
        shown.push_back(std::string(channel) + "|" + std::to_string(entity.index()) + "|" + std::to_string(level) +
                        "|" + text.toUtf8().c_str());
    }

    // Keyed by the handle's value() and not by index().
    std::map<uint32_t, FakeEntity> entities;
};

// Fills a table from key/value pairs.
inline void fill(halcyx::Dictionary& table, const std::vector<std::pair<const char*, const char*>>& entries)
{
    for (const auto& [key, value] : entries)
        table.insert(halcyx::WideString(key), halcyx::WideString(value));
}

} // namespace kyv::test
