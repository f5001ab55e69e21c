/*
 * Answers every query of the base device with null or false and leaves the output arguments
 * untouched, so a derived device overrides just what it can serve and a search over several
 * devices moves on.
 */
#include "halcyx/file/FileDevice.h"

namespace halcyx {

WideString FileDevice::className() const
{
    return WideString("FileDevice");
}

RefPtr<File> FileDevice::open(const String&, OpenMode)
{
    return nullptr;
}

bool FileDevice::removeFile(const String&)
{
    return false;
}

bool FileDevice::getInfo(const String&, FileInfo&)
{
    return false;
}

bool FileDevice::makeFolder(const String&)
{
    return false;
}

bool FileDevice::removeFolder(const String&)
{
    return false;
}

bool FileDevice::getFolder(const String&, FolderListing&, const String&)
{
    return false;
}

bool FileDevice::getRealPath(const String&, String&, bool)
{
    return false;
}

bool FileDevice::exists(const String&)
{
    return false;
}

} // namespace halcyx
