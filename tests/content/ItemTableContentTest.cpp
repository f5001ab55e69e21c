// The multiplayer items table as the generator wrote it into core/tables,
// read through the game's own table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/EntityTable.h"
#include "game/entity/MultiplayerItemTable.h"
#include "game/entity/classes/EntityClassList.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace halcyx;

// Reads the multiplayer item list through the game's table class and checks it in two steps, first
// the form of the paths and then the templates behind them. The first test copies the paths out
// and clears the global search path before it asserts anything. The second keeps the path set,
// since it opens each listed file, loads it as an entity and compares the stored form with the
// bytes on disk.
TEST(ItemTableContent, MultiplayerItemsAreEntityFiles)
{
    fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    kyv::MultiplayerItemTable table;
    std::vector<std::string> items;
    for (const WideString& item : table.items())
        items.push_back(item.toUtf8());
    fileManager.setSearchPath(WideString());

    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "entities/items/money/scripKYV.ent");
    for (const std::string& item : items) {
        // A reverse search limited to position 0 finds the text only at the very start, so a
        // result of 0 means the path begins with it.
        EXPECT_EQ(item.rfind("entities/", 0), 0u) << item;
        EXPECT_EQ(item.substr(item.size() - 4), ".ent") << item;
    }
}

// Every listed item has its template, which loads as an entity of that file
// and is stored again byte for byte as the generator wrote it.
TEST(ItemTableContent, EveryListedItemHasATemplateThatStoresAsItWasRead)
{
    kyv::registerEntityClasses();
    fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    kyv::EntityTable table;
    // Follows the class registration and precedes the first load, as in the item fixtures.
    table.makeCurrent();
    kyv::MultiplayerItemTable items;
    ASSERT_FALSE(items.items().empty());
    for (const WideString& path : items.items()) {
        RefPtr<File> file = fileManager.open(path, openRead);
        ASSERT_TRUE(file) << path.toUtf8();
        std::string written(static_cast<size_t>(file->length()), '\0');
        ASSERT_EQ(file->read(written.data(), file->length()), file->length());

        kyv::EntityHandle item = kyv::loadEntityFile(path, -1);
        ASSERT_TRUE(item.isValid()) << path.toUtf8();
        // The entity has to remember the path it came from exactly as the table spells it.
        EXPECT_EQ(item->entPath(), path);
        EXPECT_FALSE(item->getDisplayName().isEmpty());
        auto again = RefPtr<StringFile>::adopt(new StringFile(String()));
        BOStream out(again.get(), true);
        ASSERT_TRUE(kyv::writeEntity(out, item));
        EXPECT_EQ(std::string(again->text().c_str(), again->text().length()), written) << path.toUtf8();
    }
    fileManager.setSearchPath(WideString());
}

} // namespace
