// The multiplayer items table: which entity files a character may take along.
#include "game/entity/MultiplayerItemTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/entity/Entity.h"
#include "tests/game/entity/EntityWorldFixture.h"
#include "tests/support/TestFiles.h"

using halcyx::WideString;
using kyv::Entity;
using kyv::EntityHandle;
using kyv::MultiplayerItemTable;

namespace {

class MultiplayerItemTableTest : public entitytest::EntityWorldTest {
protected:
    void putTable(const std::string& text)
    {
        device->files[MultiplayerItemTable::FileName] = halcyx::String(text.c_str());
    }
    EntityHandle item(const char* path)
    {
        Entity* entity = world->table.addEntity(std::make_unique<Entity>());
        entity->setEntPath(WideString(path));
        return entity->handle();
    }
};

TEST_F(MultiplayerItemTableTest, ListedPathsMatchWholeAndIgnoringCase)
{
    putTable("// allowed\r\nOther = {entities/items/other.ent}\r\n"
             "MultiplayerItems = {entities/items/money/scrip.ent \"entities/items/ammo/rifle rounds.ent\"\r\n"
             "    entities/items/weapons/Pistol.ent}\r\n");
    MultiplayerItemTable table;
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"entities/items/money/scrip.ent", true},
        {"ENTITIES/Items/Money/SCRIP.ENT", true},       // letter case differs
        {"entities/items/weapons/pistol.ent", true},    // listed with a capital
        {"entities/items/ammo/rifle rounds.ent", true}, // a quoted token keeps its blank
        {"entities/items/money/scrip", false},          // a prefix is not the whole path
        {"entities/items/money/scrip.ent ", false},     // nor a longer string
        {"entities/items/other.ent", false},            // under another key
        {"", false},                                    // no entity path
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.isMultiplayerItem(item(c.path)), c.allowed) << c.path;

    EXPECT_EQ(WideString::caseSensitivity, 1) << "the case setting is restored";
    EXPECT_FALSE(table.isMultiplayerItem(EntityHandle())) << "the null entity has no path";
    EntityHandle gone = item("entities/items/money/scrip.ent");
    world->table.freeEntity(gone.get());
    EXPECT_FALSE(table.isMultiplayerItem(gone)) << "a stale handle answers for the null entity";
}

TEST_F(MultiplayerItemTableTest, MissingOrEmptyFileRefusesEverythingAndIsTriedAgain)
{
    const EntityHandle scrip = item("entities/items/money/scrip.ent");
    MultiplayerItemTable table;
    {
        halcyx::test::WarningCapture warnings;
        EXPECT_FALSE(table.isMultiplayerItem(scrip));
        EXPECT_FALSE(table.isMultiplayerItem(scrip));
        EXPECT_EQ(warnings.count(), 1u) << warnings.text();
        EXPECT_TRUE(warnings.saw("multiplayer items.txt")) << warnings.text();
    }
    putTable("// nothing yet\r\n");
    EXPECT_FALSE(table.isMultiplayerItem(scrip));
    // The file gained its list: a table that had no entries reads it now.
    putTable("MultiplayerItems = {entities/items/money/scrip.ent}");
    EXPECT_TRUE(table.isMultiplayerItem(scrip));
}

TEST_F(MultiplayerItemTableTest, FileWithEntriesIsReadOnce)
{
    const EntityHandle scrip = item("entities/items/money/scrip.ent");
    // Without the key every query is false, and the file is not read again.
    putTable("Other = 1");
    MultiplayerItemTable withoutKey;
    EXPECT_FALSE(withoutKey.isMultiplayerItem(scrip));
    putTable("MultiplayerItems = {entities/items/money/scrip.ent}");
    EXPECT_FALSE(withoutKey.isMultiplayerItem(scrip));

    MultiplayerItemTable listed;
    EXPECT_TRUE(listed.isMultiplayerItem(scrip));
    putTable("MultiplayerItems = {}");
    EXPECT_TRUE(listed.isMultiplayerItem(scrip)) << "the list never changes once read";
    EXPECT_EQ(listed.items().size(), 1u);
}

TEST_F(MultiplayerItemTableTest, MalformedFileNeverCrashes)
{
    const EntityHandle scrip = item("entities/items/money/scrip.ent");
    // What the dictionary refuses gives no entry and no item; what it keeps
    // (a block the end of the text closes) is read as far as it goes.
    const struct {
        const char* text;
        bool allowed;
    } files[] = {
        {"= {entities/items/money/scrip.ent}", false},                  // no key
        {"MultiplayerItems = \"entities/items/money/scrip.ent", false}, // unclosed quote
        {"{", false},
        {"\xFF\xFE", false},
        {"MultiplayerItems = {entities/items/money/scrip.ent", true}, // unclosed block
    };
    for (const auto& file : files) {
        halcyx::test::WarningCapture warnings;
        putTable(file.text);
        MultiplayerItemTable table;
        EXPECT_EQ(table.isMultiplayerItem(scrip), file.allowed) << file.text;
        if (!file.allowed) {
            EXPECT_TRUE(warnings.saw("multiplayer items.txt")) << file.text << ": " << warnings.text();
        }
    }
}

} // namespace
