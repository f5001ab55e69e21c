#pragma once
// The item entity files a character may take along into a multiplayer game:
// the tokens of the key "MultiplayerItems" in "tables/multiplayer items.txt",
// read on the first query.
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/string/WideString.h"
#include "halcyx/text/Dictionary.h"

namespace kyv {

class MultiplayerItemTable {
public:
    // The table file, a content path.
    static constexpr const char* FileName = "tables/multiplayer items.txt";
    // The key whose value lists the allowed entity files.
    static constexpr const char* ListKey = "MultiplayerItems";

    // True when the entity's entity file is listed, ignoring letter case; loads the table first if needed.
    bool isMultiplayerItem(EntityHandle item);
    // True when the entity file is listed, ignoring letter case; loads the table first if needed.
    bool isListed(const halcyx::WideString& path);
    // The process-wide table.
    static MultiplayerItemTable& global();
    // The listed entity files in file order (loading the table first if needed).
    const std::vector<halcyx::WideString>& items();

private:
    // Loads the file unless the dictionary already holds entries.
    void ensureLoaded();

    halcyx::Dictionary dictionary_;
    std::vector<halcyx::WideString> items_;
    bool loaded_ = false;
    bool warned_ = false;
};

// The process-wide table's answer for the item.
bool isMultiplayerItem(EntityHandle item);
// The process-wide table's answer for an entity file.
bool isMultiplayerItemPath(const halcyx::WideString& path);

} // namespace kyv
