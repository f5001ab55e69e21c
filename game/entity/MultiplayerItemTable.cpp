#include "game/entity/MultiplayerItemTable.h"

#include "game/entity/Entity.h"
#include "halcyx/memory/ErrorReport.h"

using halcyx::WideString;

namespace kyv {

void MultiplayerItemTable::ensureLoaded()
{
    if (loaded_)
        return;
    // A file that is missing or gives no entry is tried again on the next
    // query; one that gives entries is read once, with or without the key.
    const bool read = dictionary_.load(WideString(FileName));
    std::vector<WideString> keys;
    dictionary_.getKeys(keys);
    if (keys.empty()) {
        if (!warned_)
            HX_WARNING("%s: %s; no item may be taken into a multiplayer game", FileName,
                       read ? "holds no entries" : "cannot be read");
        warned_ = true;
        return;
    }
    loaded_ = true;
    std::vector<WideString> tokens;
    halcyx::tokenize(dictionary_.get(WideString(ListKey)), tokens);
    items_.insert(items_.end(), tokens.begin(), tokens.end());
}

const std::vector<WideString>& MultiplayerItemTable::items()
{
    ensureLoaded();
    return items_;
}

bool MultiplayerItemTable::isMultiplayerItem(EntityHandle item)
{
    return isListed(item.get()->entPath());
}

bool MultiplayerItemTable::isListed(const WideString& path)
{
    ensureLoaded();
    // The comparison ignores case only for this call; the setting is restored
    // however it was before.
    struct IgnoreCase {
        IgnoreCase() { --WideString::caseSensitivity; }
        ~IgnoreCase() { ++WideString::caseSensitivity; }
    } ignoreCase;
    for (const WideString& listed : items_)
        if (path.compare(listed) == 0)
            return true;
    return false;
}

MultiplayerItemTable& MultiplayerItemTable::global()
{
    static MultiplayerItemTable table;
    return table;
}

bool isMultiplayerItem(EntityHandle item)
{
    return MultiplayerItemTable::global().isMultiplayerItem(item);
}

bool isMultiplayerItemPath(const WideString& path)
{
    return MultiplayerItemTable::global().isListed(path);
}

} // namespace kyv
