/*
 * Turns a folder's contents into list rows and finds the folder above a given one. Folder rows
 * come first, followed by the files of one extension under their bare names, so the returned
 * folder count also marks where the files begin.
 */
#include "editor/toolbar/FolderRows.h"

#include <algorithm>
#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using namespace halcyx;

bool folderRows(const WideString& folder, const WideString& extension, Image* folderIcon, Image* fileIcon,
                int32_t rowHeight, const FolderRowCallbacks& callbacks, const FolderRowSource& source,
                std::vector<WListItem*>& rows, int32_t& folderCount)
{
    rows.clear();
    folderCount = 0;
    FolderListing listing;
    // Both sources fill the same listing. The archive is asked first in the test below, so it is
    // read even when the loose folder was found; only when neither has the folder does the call
    // fail, with rows left empty.
    const bool loose = fileManager.getFolder(folder, listing);
    // Packed content shows beside the loose files, each name once.
    if (!fileManager.getArchivedFolder(folder, listing) && !loose) {
        reportErrorAt(warningChannel, source.file, source.line, "could not get folder information");
        return false;
    }
    for (const WideString& name : listing.folders)
        rows.push_back(new WStdItem(Point{0, rowHeight}, folderIcon, name, callbacks.folderSelect,
                                    callbacks.folderActivate));
    folderCount = static_cast<int32_t>(rows.size());
    // Both sides are lowered before comparing, so "Arrow.SPR" matches "spr".
    WideString wanted = extension;
    wanted.toLower();
    for (size_t i = 0; i < listing.names.size(); ++i) {
        if (i < listing.infos.size() && (listing.infos[i].flags & 1u) != 0)
            continue; // a folder, listed above
        WideString name;
        WideString ext;
        splitPath(listing.names[i], nullptr, &name, &ext);
        ext.toLower();
        if (ext.compare(wanted) != 0)
            continue;
        rows.push_back(new WStdItem(Point{0, rowHeight}, fileIcon, name, callbacks.fileSelect, callbacks.fileActivate));
    }
    return true;
}

WideString folderAbove(const WideString& folder, const WideString& root)
{
    if (folder == root || folder.length() < 2)
        return folder;
    // The search starts before the trailing slash: for "entities/items/", 15 characters long, it
    // begins at 13, meets the slash at 8 and returns "entities/".
    for (int32_t i = static_cast<int32_t>(folder.length()) - 2; i >= 0; --i)
        if (folder[static_cast<uint32_t>(i)] == u'/')
            return folder.substr(0, static_cast<uint32_t>(i) + 1);
    return folder;
}

} // namespace kyv
