// The names and descriptions shown for entities: custom names, the
// characters and items tables, the mission text and the raw Display Name.
#include "game/world/EntityNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/world/WorldFixture.h"
#include "tests/support/TestFiles.h"

namespace kyv {
namespace {

using halcyx::WideString;
namespace fs = std::filesystem;

// An entity of a Display Name that is an actor or not.
class NamedEntity : public Entity {
public:
    // Sets the Display Name straight into the inherited field, so a case needs neither an entity
    // file nor a loaded record.
    NamedEntity(const char* displayName, bool actor) : actor_(actor) { displayName_ = WideString(displayName); }
    // Steers the lookup: a Raider that is an actor gets the description from the characters table,
    // while the same name on an item gets none.
    bool isActor() override { return actor_; }

private:
    bool actor_;
};

class EntityNamesTest : public test::WorldFixture {
protected:
    // The order matters: the tables must be on disk and the search path must point at the scratch
    // folder before the language loads, because "locale" is a relative path.
    void SetUp() override
    {
        WorldFixture::SetUp();
        const fs::path folder = halcyx::test::scratchFolder();
        // Only these two tables carry entries the cases look for; the keys are the Display Name
        // behind a name_ or desc_ prefix.
        const std::map<std::string, std::string> tables = {
            {"game/characters.txt", "name_Raider = {Raider Boss}\r\ndesc_Raider = {A raider.}\r\n"},
            {"game/items.txt", "name_Knife = {Combat Knife}\r\ndesc_Knife = {Sharp.}\r\n"},
        };
        for (const char* table :
             {"gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
              "game/items.txt", "game/ammo.txt", "game/weapon.txt", "game/taunts.txt"}) {
            const auto extra = tables.find(table);
            // Each of the nine tables gets the sentinel line, so one without entries of its own is
            // still not empty.
            halcyx::test::writeBytes(folder / "locale" / table,
                                     "sentinel = !\r\n" + (extra != tables.end() ? extra->second : std::string()));
        }
        // Two characters of two bytes each, low byte first. The explicit length of 4 is needed
        // because a plain C string would end at the first zero byte, after the H.
        halcyx::test::writeBytes(folder / "gui/misc/mouse.txt", std::string("H\0i\0", 4));
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.string().c_str()));
        language.load(WideString("locale"));
        // The mission text belongs to the world, not to the language tables, so these entries
        // disappear when the world does.
        world().speechText.insert(WideString("name_Mystery"), WideString("Strange Box"));
        world().speechText.insert(WideString("desc_Mystery"), WideString("Rattles."));
    }
    void TearDown() override
    {
        // The file manager is global and outlives the fixture, so the path is cleared to keep
        // later tests from reading this scratch folder.
        halcyx::fileManager.setSearchPath(WideString());
        WorldFixture::TearDown();
    }
};

TEST_F(EntityNamesTest, ActorsAndItemsWithAndWithoutACustomName)
{
    // One row per route through the lookup. An actor no table knows falls back to its Display
    // Name, as Drifter does, but an unknown item such as Nothing gets an empty name.
    const struct {
        const char* displayName;
        bool actor;
        const char* customName;
        const char* name;
        const char* description;
    } cases[] = {
        {"Raider", true, "", "Raider Boss", "A raider."},
        {"Raider", true, "Hank", "Hank", ""}, // an own name: no longer described by its kind
        {"Drifter", true, "", "Drifter", ""}, // no table names it: the Display Name
        {"Knife", false, "", "Combat Knife", "Sharp."},
        {"Knife", false, "Old Faithful", "Old Faithful", ""},
        {"Raider", false, "", "Raider Boss", ""}, // an item named only by the characters table
        {"Mystery", false, "", "Strange Box", "Rattles."},
        {"Nothing", false, "", "", ""},
        {"", true, "", "", ""},
        {"mouseDebacle", false, "", "", "Hi"},
    };
    for (const auto& c : cases) {
        NamedEntity entity(c.displayName, c.actor);
        // An empty custom name counts as none: the rows that pass "" still get their names from
        // the tables.
        entity.setCustomName(WideString(c.customName));
        EXPECT_EQ(getEntityName(entity).toUtf8(), c.name) << c.displayName << " / " << c.customName;
        EXPECT_EQ(getEntityDescription(entity).toUtf8(), c.description) << c.displayName << " / " << c.customName;
    }
    // The world goes before the entity is made, so the lookup has to cope with a null
    // World::current; the same Display Name gave "Strange Box" while the world existed.
    World::current.reset();
    NamedEntity mystery("Mystery", false);
    EXPECT_EQ(getEntityName(mystery).toUtf8(), "") << "without a world there is no mission text";
}

} // namespace
} // namespace kyv
