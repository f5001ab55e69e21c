#pragma once
// The folder walk the content pickers share: the rows of one folder (its
// sub-folders, then its files of one extension) and the folder above one.
#include <cstdint>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Image;
class WListItem;
class WWindow;
} // namespace halcyx

namespace kyv {

// What a folder row and a file row do when selected and when activated.
struct FolderRowCallbacks {
    halcyx::EventCallback folderSelect;
    halcyx::EventCallback folderActivate;
    halcyx::EventCallback fileSelect;
    halcyx::EventCallback fileActivate;
};

// Where a listing failure is reported from.
struct FolderRowSource {
    const char* file;
    long line;
};

// The rows of the folder ("a/b/") as the search path's folders and archives hold it: one per sub-folder
// in listing order (folder icon, its name), then one per file whose extension equals the extension
// without regard to case (file icon, the name without folder and extension); folderCount receives the
// number of folder rows. A folder that neither lists is reported as "could not get folder information"
// from the source, and false is answered with no rows.
bool folderRows(const halcyx::WideString& folder, const halcyx::WideString& extension, halcyx::Image* folderIcon,
                halcyx::Image* fileIcon, int32_t rowHeight, const FolderRowCallbacks& callbacks,
                const FolderRowSource& source, std::vector<halcyx::WListItem*>& rows, int32_t& folderCount);

// The folder one level up: cut after the last "/" before the final character. Unchanged at the root
// and for a folder without such a "/".
halcyx::WideString folderAbove(const halcyx::WideString& folder, const halcyx::WideString& root);


} // namespace kyv
