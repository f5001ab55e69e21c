#pragma once
// A row of the mission and character file lists: an icon, the base name of
// its path and the path itself (".." for the row that goes up, the folder's
// name for a folder row, the full path for a file row).
#include <cstdint>
#include <vector>

#include "halcyx/file/FileDevice.h"

#include "halcyx/gui/WStdItem.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class WLoaderItem : public halcyx::WStdItem {
public:
    // Height of the row that goes up, and of every other row.
    static constexpr int32_t UpRowHeight = 25;
    static constexpr int32_t RowHeight = 20;
    // The path of the row that goes up.
    static constexpr const char* UpPath = "..";

    // A row of the height with the icon and text, standing for the path.
    WLoaderItem(int32_t height, halcyx::Image* icon, const halcyx::WideString& text, const halcyx::WideString& path,
                const halcyx::EventCallback& selectCallback, const halcyx::EventCallback& activateCallback);
    ~WLoaderItem() override;

    // The text a path's row shows: its base name (no folder, no extension); empty for "..".
    static halcyx::WideString baseName(const halcyx::WideString& path);
    // The paths of the folder's files whose extension is the given one (any case), made from the folder and
    // each name, sorted by path without regard to case.
    static std::vector<halcyx::WideString> listFiles(const halcyx::WideString& folder,
                                                     const halcyx::FolderListing& listing, const char* extension);

    halcyx::WideString path;
};

} // namespace kyv
