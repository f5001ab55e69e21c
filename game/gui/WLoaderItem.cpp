/*
 * Supplies the rows of a file list and the paths they stand for. listFiles turns a folder listing
 * into sorted full paths, and baseName gives the text to show for such a path.
 */
#include "game/gui/WLoaderItem.h"

#include <algorithm>

#include "halcyx/file/FilePath.h"

namespace kyv {

WLoaderItem::WLoaderItem(int32_t height, halcyx::Image* icon, const halcyx::WideString& text,
                         const halcyx::WideString& path, const halcyx::EventCallback& selectCallback,
                         const halcyx::EventCallback& activateCallback)
    : WStdItem(halcyx::Point{0, height}, icon, text, selectCallback, activateCallback), path(path)
{
}

WLoaderItem::~WLoaderItem() = default;

halcyx::WideString WLoaderItem::baseName(const halcyx::WideString& path)
{
    // The row that goes up is no file name, so it is answered before the path is split.
    if (path == halcyx::WideString(UpPath))
        return halcyx::WideString();
    halcyx::WideString name;
    halcyx::splitPath(path, nullptr, &name, nullptr);
    return name;
}

std::vector<halcyx::WideString> WLoaderItem::listFiles(const halcyx::WideString& folder,
                                                      const halcyx::FolderListing& listing, const char* extension)
{
    std::vector<halcyx::WideString> paths;
    // Names and infos are parallel by index; the shorter one ends the loop.
    for (size_t i = 0; i < listing.names.size() && i < listing.infos.size(); ++i) {
        if (listing.infos[i].flags & halcyx::fileInfoFolder)
            continue;
        halcyx::WideString ext;
        halcyx::splitPath(listing.names[i], nullptr, nullptr, &ext);
        // Only the file's extension is lowered, so the caller must pass its own in lower case.
        if (ext.toLower() == halcyx::WideString(extension))
            paths.push_back(halcyx::makePath(folder, listing.names[i], halcyx::WideString()));
    }
    // Lowered copies are compared, so the returned paths keep their case; paths differing only in
    // case stay in listing order.
    std::stable_sort(paths.begin(), paths.end(), [](const halcyx::WideString& a, const halcyx::WideString& b) {
        return halcyx::WideString(a).toLower().compare(halcyx::WideString(b).toLower()) < 0;
    });
    return paths;
}

} // namespace kyv
