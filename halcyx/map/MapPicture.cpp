// The map drawn off screen through the attached render: the whole map into
// one numbered JPEG picture, and an area of the view into an image.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/imageformat/ImageFormatDevice.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/render/DrawContext.h"

namespace halcyx {

namespace {

constexpr const char* Source = "halcyx/map/map_picture";
constexpr uint8_t PictureQuality = 70;

// True when the picture fits the image limits; otherwise a warning.
bool pictureFits(int64_t width, int64_t height)
{
    // Both sides are checked before they are multiplied, so the product is taken only of sides
    // within MaxSide, and in 64 bits. A zero or negative side also fails here and gives the
    // warning.
    if (width >= 1 && height >= 1 && width <= ImageFormatDevice::MaxSide && height <= ImageFormatDevice::MaxSide &&
        width * height <= ImageFormatDevice::MaxPixels)
        return true;
    reportErrorAt(warningChannel, Source, __LINE__, "A map picture of %lld x %lld pixels is beyond the image limits",
                  static_cast<long long>(width), static_cast<long long>(height));
    return false;
}

// A new image of the size, black and transparent.
RefPtr<Image32> blankImage(const Size& size)
{
    RefPtr<Image32> image = makeRef<Image32>(size);
    Image::Access access(image.get());
    for (int32_t y = 0; y < size.height; ++y)
        std::memset(image->row(y), 0, static_cast<size_t>(size.width) * 4);
    return image;
}

// The render's context during one drawing, the one it had put back afterwards.
class ContextScope {
public:
    // Remembers the context the render had, then makes one on the image, clipped to its full size,
    // and begins a frame on it. Drawing belongs inside the life of this object.
    ContextScope(Render& render, Image* image, const Size& size) : render_(render), saved_(render.context())
    {
        Region clip;
        clip.addRect(Rect{0, 0, size.width, size.height});
        context_ = render.createDrawContext(image, clip, Point{0, 0});
        render.setContext(context_.get());
        render.beginFrame();
    }
    ~ContextScope()
    {
        // The frame ends while the scope's own context is still set. The old one goes back before
        // the member context_ is destroyed, which happens after this body, so the render is never
        // left pointing at a dead context.
        render_.endFrame();
        render_.setContext(saved_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    Render& render_;
    DrawContext* saved_;
    std::unique_ptr<DrawContext> context_;
};

} // namespace

// Joins the stored screen bounds of the placed tiles; entities are not counted. Tiles spanning 10
// to 50 and -20 to 30 across give left -20 and right 50.
Rect MapManager::pictureBounds() const
{
    // 64-bit extremes: a map without tiles gives an empty rectangle, never a wrapped one.
    int64_t left = INT64_MAX;
    int64_t top = INT64_MAX;
    int64_t right = INT64_MIN;
    int64_t bottom = INT64_MIN;
    for (const auto& region : regions_) {
        if (!region)
            continue;
        for (const auto& tile : region->tiles()) {
            const MapObjectCore::ScreenBounds& s = tile->screenBounds;
            left = std::min<int64_t>(left, s.left);
            top = std::min<int64_t>(top, s.top);
            right = std::max<int64_t>(right, s.right);
            bottom = std::max<int64_t>(bottom, s.bottom);
        }
    }
    if (left > right || top > bottom)
        return Rect{};
    return Rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                static_cast<int32_t>(bottom)};
}

// Lists the folder once and takes the lowest free number from 0. With "town - 0000.jpg" and "town
// - 0002.jpg" present, the target "town" gives "town - 0001.jpg". Four digits is the least width,
// so 10000 would simply print five.
WideString MapManager::pictureFileName(const WideString& target)
{
    WideString folder;
    WideString name;
    splitPath(target, &folder, &name, nullptr);
    FolderListing listing;
    // A target without a folder is looked up in the current directory, yet its name is returned
    // bare, without the "." in front.
    fileManager.getFolderNative(folder.isEmpty() ? WideString(".") : folder, listing);
    for (int32_t n = 0;; ++n) {
        char text[32];
        std::snprintf(text, sizeof text, " - %04d.jpg", n);
        const WideString candidate = name + WideString(text);
        if (std::find(listing.names.begin(), listing.names.end(), candidate) == listing.names.end())
            return folder.isEmpty() ? candidate : makePath(folder, candidate, WideString());
    }
}

// Sizes the picture from the tiles' bounds, borrows the view's projection and viewport for one
// drawing, puts them back and only then writes the file. A null status is replaced by a local one,
// so progress can be reported without further checks.
void MapManager::renderWholeMap(const WideString& target, MapLightManager* lights, Status* status)
{
    Status quiet;
    Status& report = status ? *status : quiet;
    if (!render_) {
        HX_WARNING("The map has no render to draw its picture with");
        return;
    }
    const Rect area = pictureBounds();
    if (area.isEmpty()) {
        reportErrorAt(warningChannel, Source, __LINE__, "The map has no placed tiles to make a picture of");
        return;
    }
    // Widened before subtracting: a left of -2000000000 and a right of 2000000000 are 4000000000
    // apart, more than 32 bits can hold.
    const int64_t width = int64_t(area.right) - area.left;
    const int64_t height = int64_t(area.bottom) - area.top;
    if (!pictureFits(width, height))
        return;
    const Size size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    RefPtr<Image32> image = blankImage(size);

    // Origin and viewport are copied before they are replaced, because the same view goes on being
    // used after the picture.
    const Vector3 origin = projection_.origin();
    const Rect viewport = render_->viewport();
    projection_.setOrigin(Vector3(0.0f, 0.0f, 0.0f));
    render_->setViewport(area);
    viewMoved_ = true;
    report.setTitle(WideString("Pre-Rendering entire map"));
    report.setFraction(50.0f);
    const std::vector<MapEntity*> noObjects;
    updateView(render_.get(), nullptr, 0, 1, lights, noObjects, nullptr);
    {
        // The inner block ends the frame and restores the old context before the origin and
        // viewport change back.
        ContextScope scope(*render_, image.get(), size);
        report.setTitle(WideString("Rendering entire map"));
        drawView(render_.get(), &report);
    }
    projection_.setOrigin(origin);
    render_->setViewportCentered(viewport);
    viewMoved_ = true;

    const WideString path = pictureFileName(target);
    RefPtr<File> file = fileManager.openNative(path, openWrite);
    if (!file) {
        reportErrorAt(warningChannel, Source, __LINE__, "Failed to open picture file (%s) for write",
                      path.toUtf8().c_str());
        return;
    }
    report.setTitle(WideString("Writing target image to disk"));
    bool written = false;
    {
        // The stream lives only in this block, so it is gone before the file is flushed and
        // released.
        BOStream out(file.get(), true);
        written = JpegFormat::write(*image, out, PictureQuality, report) > 0;
        out.clearLookahead();
        written = written && out.good();
    }
    // Success needs a positive result from the encoder, a good stream and a flush that returns 0;
    // a failure at any stage discards the picture.
    written = written && file->flush() == 0;
    // The reference is given up before a failed picture is removed, so this function no longer
    // holds the file at that point.
    file.reset();
    if (!written) {
        fileManager.removeFileNative(path);
        reportErrorAt(warningChannel, Source, __LINE__, "Failed to write picture file (%s)", path.toUtf8().c_str());
    }
}

// Draws the view with the caller's objects into a new image and leaves the projection's origin as
// it is. Returns null without a render or when the size is outside the image limits.
RefPtr<Image32> MapManager::renderArea(const Size& size, MapLightManager* lights,
                                       const std::vector<MapEntity*>& objects)
{
    if (!render_ || !pictureFits(size.width, size.height))
        return nullptr;
    const Rect viewport = render_->viewport();
    const int32_t cx = (viewport.left + viewport.right) / 2;
    const int32_t cy = (viewport.top + viewport.bottom) / 2;
    RefPtr<Image32> image = blankImage(size);
    render_->setViewport(Rect{cx - size.width, cy - size.height, cx, cy});
    viewMoved_ = true;
    updateView(render_.get(), nullptr, 0, 1, lights, objects, nullptr);
    {
        ContextScope scope(*render_, image.get(), size);
        drawView(render_.get(), nullptr);
    }
    render_->setViewportCentered(viewport);
    viewMoved_ = true;
    Image::Access access(image.get());
    // The image began fully transparent, so the fourth byte of each pixel is set to 0xFF. The
    // result is opaque even where nothing was drawn.
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t* row = image->row(y);
        for (int32_t x = 0; x < size.width; ++x)
            row[x * 4 + 3] = 0xFF;
    }
    return image;
}

} // namespace halcyx
