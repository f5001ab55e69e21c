// The multiplayer items table as the generator wrote it into core/tables,
// read through the game's own table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/MultiplayerItemTable.h"
#include "halcyx/file/FileManager.h"

namespace {

using namespace halcyx;

TEST(ItemTableContent, MultiplayerItemsAreEntityFiles)
{
    fileManager.setSearchPath(WideString::fromUtf8(KYV_DATA_DIR "/core"));
    kyv::MultiplayerItemTable table;
    std::vector<std::string> items;
    for (const WideString& item : table.items())
        items.push_back(item.toUtf8());
    fileManager.setSearchPath(WideString());

    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "entities/items/money/scrip.ent");
    for (const std::string& item : items) {
        EXPECT_EQ(item.rfind("entities/items/", 0), 0u) << item;
        EXPECT_EQ(item.substr(item.size() - 4), ".ent") << item;
    }
}

} // namespace
