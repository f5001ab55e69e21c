#include "common/FileProcessor.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Folders inside the search path are listed through its devices; any other
// (an absolute folder chosen in the file dialog) is a native folder.
bool listFolder(const WideString& folder, halcyx::FolderListing& listing)
{
    if (halcyx::isContentPath(halcyx::normalisePath(folder)))
        return halcyx::fileManager.getFolder(folder, listing);
    return halcyx::fileManager.getFolderNative(folder, listing);
}

WideString lowered(const WideString& text)
{
    WideString copy = text;
    copy.toLower();
    return copy;
}

} // namespace

FileProcessor::FileProcessor(const WideString& folder, const WideString& extension, bool recurse)
{
    collect(folder, extension, recurse);
}

void FileProcessor::collect(const WideString& folder, const WideString& extension, bool recurse)
{
    files.clear();
    scan(folder, extension, recurse);
}

void FileProcessor::scan(const WideString& folder, const WideString& extension, bool recurse)
{
    halcyx::FolderListing listing;
    if (!listFolder(folder, listing)) {
        halcyx::reportErrorAt(halcyx::warningChannel, "common/file_processor", __LINE__, "getFolder failed");
        return;
    }
    // Every name the listing holds is taken, one a device lists again as well.
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        const WideString& name = listing.names[i];
        if ((listing.infos[i].flags & halcyx::fileInfoFolder) != 0 || !matches(name, extension))
            continue;
        files.push_back(folder + u"/" + name);
    }
    if (!recurse)
        return;
    // A linked folder is not entered: a link back up the tree would never end.
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
        const WideString& sub = listing.names[i];
        if ((listing.infos[i].flags & halcyx::fileInfoFolder) == 0 || listing.infos[i].link)
            continue;
        scan(folder + u"/" + sub, extension, recurse);
    }
}

bool FileProcessor::matches(const WideString& name, const WideString& extension)
{
    if (extension == WideString("*"))
        return true;
    WideString fileExtension;
    halcyx::splitPath(name, nullptr, nullptr, &fileExtension);
    return lowered(fileExtension) == lowered(extension);
}

void FileProcessor::run(const Operation& operation, halcyx::Status& status)
{
    status.setTitle(WideString("Processing File"));
    const auto count = static_cast<int32_t>(files.size());
    for (int32_t i = 0; i < count; ++i) {
        status.setProgress(i + 1, count);
        if (!operation(files[static_cast<std::size_t>(i)]))
            return;
        if (status.isCancelled())
            return;
    }
}

} // namespace kyv
