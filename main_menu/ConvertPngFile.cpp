/*
 * Turns a picture file into a ZAR file of the same name in the same folder. The picture is read
 * through the image format manager, converted in memory and then written out. The target is opened
 * only once the conversion has succeeded, so a failed read or conversion leaves an existing ZAR
 * file as it was. convertPngFile returns true on every path and reports its failures as warnings.
 */
#include "main_menu/ConvertPngFile.h"

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

using halcyx::WideString;

namespace {

// Paths inside the search path go through its devices; any other (an
// absolute path chosen in the file dialog) is a native path.
halcyx::RefPtr<halcyx::File> openPath(const WideString& path, halcyx::OpenMode mode)
{
    if (halcyx::isContentPath(halcyx::normalisePath(path)))
        return halcyx::fileManager.open(path, mode);
    return halcyx::fileManager.openNative(path, mode);
}

halcyx::RefPtr<halcyx::Image> loadPicture(const WideString& path)
{
    // An empty result means the file couldn't be opened; the caller turns it into a warning.
    halcyx::RefPtr<halcyx::File> file = openPath(path, halcyx::openRead);
    if (!file)
        return {};
    halcyx::BIStream in(file.get(), true);
    return halcyx::imageFormatManager.readImage(in);
}

} // namespace

bool convertPngFile(const WideString& path)
{
    WideString folder;
    WideString name;
    halcyx::splitPath(path, &folder, &name, nullptr);
    // Only the extension changes: "art/tree.png" becomes "art/tree.zar".
    const WideString target = halcyx::makePath(folder, name, WideString("zar"));

    halcyx::RefPtr<halcyx::Image> picture = loadPicture(path);
    if (!picture) {
        halcyx::reportErrorAt(halcyx::warningChannel, "main_menu", __LINE__, "Couldn't open png");
        return true;
    }
    halcyx::RefPtr<halcyx::ImageZAR> zar = halcyx::ImageZAR::constructFromImage(picture.get(), 0);
    if (!zar) {
        HX_WARNING("Couldn't convert to ZAR");
        return true;
    }
    halcyx::RefPtr<halcyx::File> file = openPath(target, halcyx::openWrite);
    if (!file) {
        HX_WARNING("Couldn't open ZAR file");
        return true;
    }
    halcyx::BOStream out(file.get(), true);
    zar->write(out);
    return true;
}

} // namespace kyv
