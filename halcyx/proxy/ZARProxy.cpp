/*
 * Turns a name into an image by trying up to three file names in turn. Suffixes are appended, not
 * swapped, so "a.png" is followed by "a.png.zar"; once a file opens, no later name is tried, even
 * if reading fails.
 */
#include "halcyx/proxy/ZARProxy.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"

namespace halcyx {

ZARProxy::ZARProxy(const WideString& name, uint8_t flags) : name_(name), flags_(flags)
{
}

RefPtr<Object> ZARProxy::load()
{
    RefPtr<File> file = fileManager.open(name_, openRead);
    if (!file)
        file = fileManager.open(name_ + u".zar", openRead);
    if (!file)
        file = fileManager.open(name_ + u".png", openRead);
    if (!file)
        return {};
    BIStream in(file.get(), true);
    file.reset();
    return RefPtr<Object>(imageFormatManager.readImageZAR(in, flags_));
}

} // namespace halcyx
