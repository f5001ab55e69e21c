#include "common/UserFolders.h"

#include "common/StartupFlags.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"

namespace kyv {

using halcyx::fileManager;
using halcyx::WideString;

// Folders that cannot be made and a warning file that cannot be written are
// passed over: the game runs without them.
void createUserFolders()
{
    for (const char16_t* folder : {u"user", u"user/save", u"user/char", currentFolder})
        fileManager.makeFolder(WideString(folder));

    const WideString path = halcyx::makePath(WideString(currentFolder), WideString("warning"), WideString("txt"));
    if (halcyx::RefPtr<halcyx::File> file = fileManager.open(path, halcyx::openWrite)) {
        static constexpr char text[] = "anything placed in this folder will be automatically deleted.";
        file->write(text, static_cast<int32_t>(sizeof text - 1));
    }
}

void cleanCurrentFolder()
{
    cleanFolder(WideString(currentFolder));
}

void cleanFolder(const WideString& folder)
{
    halcyx::FolderListing listing;
    if (!fileManager.getFolder(folder, listing))
        return;
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        const WideString path = halcyx::makePath(folder, listing.names[i], WideString());
        // A link is removed itself: the clean-up never follows one out of its folder.
        if ((listing.infos[i].flags & halcyx::fileInfoFolder) && !listing.infos[i].link)
            cleanFolder(path);
        else
            fileManager.removeFile(path); // entries inside archives stay
    }
}

} // namespace kyv
