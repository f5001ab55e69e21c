#include "content/StockCharacters.h"

#include <array>
#include <memory>
#include <string>

#include "content/ContentFiles.h"
#include "game/core/ActorAttributes.h"
#include "game/core/AttributeChanges.h"
#include "game/core/GameData.h"
#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Traits.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"

namespace fs = std::filesystem;
using halcyx::WideString;

namespace kyvcontent {

namespace {

// One stock character: its file, the soldier template it is made from, and
// what the player chose when making it: name, display name, sex and age, the
// statistics its five character points went to, its three tagged skills and
// its traits (null: none); the story the characters' text table tells of it,
// and the campaign's file of it (null: none). The multiplayer file holds the
// change history, name included, which the peers of a network game replay.
// The campaign's file holds the whole soldier without a name of its own: the
// characters' text table names and describes it under its display name,
// which is also its portrait's.
struct StockCharacter {
    const char* file;
    const char* soldierTemplate;
    const char* name;
    const char* displayName;
    int32_t sex;
    int32_t age;
    std::array<kyv::Stats::Index, 5> points;
    std::array<const char*, 3> tags;
    std::array<const char*, 2> traits;
    const char* story;
    const char* campaignFile = nullptr;
    int32_t experience = 0;
};
using S = kyv::Stats;
const StockCharacter kStockCharacters[] = {
    // A scout: quick and sharp-eyed, at home in the wastes.
    {"characters/multiplayer/ashgrove.chr", "entities/actors/soldier_leather.ent", "Ashgrove", "Tamsin Ashgrove", 1, 27,
     {S::Agility, S::Agility, S::Perception, S::Perception, S::Luck},
     {"smallGuns", "sneak", "outdoorsman"},
     {"smallFrame", "finesse"},
     "Raised by salt traders on the ash roads, Tamsin learned to see a raider's dust long before the raider saw "
     "hers. She shoots first and is gone before the answer comes.",
     "characters/campaign/ashgrove.chr"},
    // A bruiser: strong and tough, hits hard up close.
    {"characters/multiplayer/brandt.chr", "entities/actors/soldier_metal.ent", "Brandt", "Oskar Brandt", 0, 41,
     {S::Strength, S::Strength, S::Endurance, S::Endurance, S::Endurance},
     {"bigGuns", "meleeWeapons", "repair"},
     {"bruiser", nullptr},
     "Oskar hauled wreckage out of the refinery pits for twenty years. He can mend a pump with a wrench and end "
     "an argument with the same wrench; he prefers the pump.",
     "characters/campaign/brandt.chr"},
    // A medic and tinkerer: clever, mends people and locks alike.
    {"characters/multiplayer/kestrel.chr", "entities/actors/soldier_environmental.ent", "Kestrel", "Mara Kestrel", 1,
     23,
     {S::Intelligence, S::Intelligence, S::Intelligence, S::Charisma, S::Perception},
     {"firstAid", "doctor", "lockpick"},
     {"goodNatured", "skilled"},
     "Mara kept the Kel Bridge clinic open through two winters of raids. She patches wounds and opens locks with "
     "the same steady hands, and talks her way past what she cannot open.",
     "characters/campaign/kestrel.chr"},
    {"characters/multiplayer/voss.chr", "entities/actors/soldier_power.ent", "Voss", "Ivo Voss", 0, 35,
     {S::Strength, S::Perception, S::Endurance, S::Agility, S::Luck},
     {"smallGuns", "energyWeapons", "science"},
     {"fastShot", nullptr},
     "Ivo walked out of a collapsed research vault wearing the only suit of power armour that still worked. What "
     "he studied there he will not say; he trusts a charged rifle more than people."},
};
// A veteran made as a player makes a custom character, worth far more than
// the default game points (a test's squad over the points limit); no
// session offers it.
const StockCharacter kVeteran = {"characters/test/veteran.chr", "entities/actors/soldier_power.ent", "Veteran",
                                 "Hale Veteran", 0, 52,
                                 {S::Strength, S::Strength, S::Endurance, S::Agility, S::Agility},
                                 {"smallGuns", "bigGuns", "firstAid"},
                                 {nullptr, nullptr}, "", nullptr, 250000};

// Spends the character points, tags the skills and takes the traits, every step checked.
bool makeChoices(const StockCharacter& stock, kyv::AttributeChanges& changes, kyv::ActorAttributes& made)
{
    for (const kyv::Stats::Index stat : stock.points)
        if (!changes.adjustStat(made, stat, +1, true))
            return false;
    if (!changes.setStats(made, made.base.stats, true))
        return false;
    for (const char* trait : stock.traits)
        if (trait != nullptr && !changes.setTrait(made, kyv::OTraits::indexOf(WideString(trait)), true, true))
            return false;
    for (const char* skill : stock.tags)
        if (!changes.setTag(made, kyv::Skills::indexOf(WideString(skill)), true, true))
            return false;
    made.recompute();
    return made.base.traits.value(kyv::Traits::StatsAvailable) == 0 &&
        made.final.traits.value(kyv::Traits::TagsAvailable) == 0;
}

// The race every stock character is made of.
constexpr const char* kStockRace = "KYV";

// The character's change list, made as the character screen makes one: every step checked.
bool makeChanges(const StockCharacter& stock, kyv::AttributeChanges& changes)
{
    kyv::ActorAttributes made;
    return changes.setRace(made, WideString(kStockRace), true) && changes.setName(made, WideString(stock.name), true) &&
        changes.setSex(made, stock.sex, true) && changes.setAge(made, stock.age, true) &&
        changes.setDisplayName(made, WideString(stock.displayName), true) && makeChoices(stock, changes, made) &&
        (stock.experience == 0 || changes.addExperience(made, stock.experience, true));
}

// Writes one character file; the error, or empty.
std::string writeCharacter(const StockCharacter& stock)
{
    kyv::AttributeChanges changes;
    if (!makeChanges(stock, changes))
        return std::string("the character ") + stock.name + " cannot be made";
    kyv::EntityHandle unit = kyv::loadEntityFile(WideString(stock.soldierTemplate), -1);
    auto* actor = unit.isValid() ? dynamic_cast<kyv::Actor*>(unit.get()) : nullptr;
    if (actor == nullptr)
        return std::string("the template ") + stock.soldierTemplate + " gives no actor";
    if (!actor->setCharacterChanges(changes, true))
        return std::string("the soldier of ") + stock.name + " refuses its character";
    if (!kyv::saveCharacterFile(WideString(stock.file), unit))
        return std::string("cannot write ") + stock.file;
    if (stock.campaignFile == nullptr)
        return std::string();
    // The campaign's ready-made character: the whole soldier without a name of its own, starting whole: the
    // template's hit points give way to the character's own maximum.
    actor->setCustomName(WideString());
    kyv::ActorStatus whole = *actor->getStatus();
    whole.hitPoints = actor->getAttributes()->derived.value(kyv::Derived::MaxHitPoints);
    actor->setStatus(whole);
    const bool written = kyv::writeFileRecord(WideString(stock.campaignFile), [&](halcyx::BOStream& out) {
        halcyx::writeTaggedHeader(
            halcyx::TaggedHeader{halcyx::String(kyv::CharacterRecordTag), kyv::CharacterRecordVersion}, out);
        out.writeByte(kyv::CharacterEntityForm);
        return kyv::writeEntity(out, unit);
    });
    return written ? std::string() : std::string("cannot write ") + stock.campaignFile;
}

// Writes every character file, the veteran last; the error, or empty.
std::string writeCharacters()
{
    for (const StockCharacter& stock : kStockCharacters)
        if (std::string error = writeCharacter(stock); !error.empty())
            return error;
    return writeCharacter(kVeteran);
}

} // namespace

std::vector<std::pair<std::string, std::string>> stockCharacterStories()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const StockCharacter& stock : kStockCharacters) {
        texts.emplace_back(std::string("name_") + stock.displayName, stock.name);
        texts.emplace_back(std::string("desc_") + stock.displayName, stock.story);
    }
    return texts;
}

int generateStockCharacters(const GeneratorContext& context)
{
    kyv::registerEntityClasses();
    const fs::path core = context.output / "core";
    fs::create_directories(core / "characters" / "multiplayer");
    fs::create_directories(core / "characters" / "test");
    fs::create_directories(core / "characters" / "campaign");
    std::string list;
    for (const StockCharacter& stock : kStockCharacters)
        list += std::string(stock.file) + "\r\n";
    if (!writeFile(core / "tables" / "mplayer.txt", list))
        return fail("cannot write " + (core / "tables" / "mplayer.txt").string());

    // The templates are read back through the file manager from the data folder being written.
    const WideString previous = halcyx::fileManager.searchPath();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(core.string().c_str()));
    kyv::gameData.load();
    kyv::World::current = std::make_unique<kyv::World>();
    kyv::World::current->reset();
    const std::string error = writeCharacters();
    kyv::World::current.reset();
    kyv::gameData.release();
    halcyx::fileManager.setSearchPath(previous);
    return error.empty() ? 0 : fail(error);
}

} // namespace kyvcontent
