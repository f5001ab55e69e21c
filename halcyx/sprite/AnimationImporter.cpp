/*
 * Runs artwork files through a chain of steps that share segments_, grid_ and layerPalettes_ and
 * end in result_. A loader fills segments_ behind an empty entry 0, so that index 0 can stand for
 * no picture in the grid. buildGrid turns each segment's frame, rotation and layer into a place in
 * a cell, and the later steps work the segment's picture over in place. Each step leans on what
 * the earlier ones left behind, so they must run in the order import gives them.
 */
#include "halcyx/sprite/AnimationImporter.h"

#include <algorithm>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/Quantizer.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/text/TIStringStream.h"

namespace halcyx {

namespace {

// Every report of the importer names its loader's source.
const char* const kLoaderSource = "halcyx/sprite/anim_loader";
// A macro and not a function, so that __LINE__ gives the line of the warning itself. The arguments
// are a printf-style format and its values.
#define IMPORT_WARNING(...) reportErrorAt(warningChannel, kLoaderSource, __LINE__, __VA_ARGS__)

// Alpha at or below which a pixel does not count as visible when cropping.
constexpr uint8_t kCropThreshold = 25;
// Colours of a layer palette.
constexpr int32_t kPaletteColors = 256;
// Largest rotation and frame a segment can hold.
constexpr int32_t kMaxGridIndex = 0xFFFF;

// Reports one item done and answers whether to go on (false: the user cancelled).
bool advance(Status& status, int32_t done, int32_t total)
{
    // Progress goes out before the question about cancelling, so a finished item is counted even
    // when the user stops right after it.
    status.setProgress(done, total);
    return !status.isCancelled();
}

// Reads the text as an integer the way the text streams read one.
bool readInteger(const WideString& text, int32_t& value)
{
    // The stream works on narrow text, hence the conversion. When the answer is false, the value
    // must not be used.
    TIStringStream in(text.toNarrow());
    in.readInt(value);
    return !in.failed();
}

// Matches the extension in either case, so a file ending in PNG is taken as well as one ending in
// png.
bool isPngName(const WideString& name)
{
    WideString extension;
    splitPath(name, nullptr, nullptr, &extension);
    // caseSensitivity is a static counter, not an option of this one compare. It is lowered just
    // around the call and raised again at once; a return in between would leave it lowered for
    // later comparisons elsewhere.
    --WideString::caseSensitivity;
    const bool png = extension.compare(WideString("png")) == 0;
    ++WideString::caseSensitivity;
    return png;
}

// The smallest rectangle holding both; an all-zero rectangle counts as none.
Rect merged(const Rect& extent, const Rect& rect)
{
    // Without these two tests, the {0, 0, 0, 0} a cell starts with would pull left and top of the
    // union to 0.
    if (rect.isZero())
        return extent;
    if (extent.isZero())
        return rect;
    // For example, {10, 5, 30, 25} and {8, 12, 20, 40} give {8, 5, 30, 40}.
    return Rect{std::min(extent.left, rect.left), std::min(extent.top, rect.top), std::max(extent.right, rect.right),
                std::max(extent.bottom, rect.bottom)};
}

} // namespace

AnimationImporter::AnimationImporter() = default;

AnimationImporter::~AnimationImporter()
{
    reset();
}

// Leaves the counts and the run state of loadSegment as they are: loadFolder sets them afresh, and
// loadSingleFrame sets the two counts.
void AnimationImporter::reset()
{
    segments_.clear();
    grid_.clear();
    for (RefPtr<Palette>& palette : layerPalettes_)
        palette.reset();
    result_.reset();
    animationName_ = String();
}

// The && chain stops at the first false, so no step works on the output of a failed one. Go by the
// returned value and not by result(): buildAnimation assigns result_ before it has filled the
// cells.
bool AnimationImporter::import(const WideString& path, Status& status, bool singleFile)
{
    reset();
    const bool loaded = singleFile ? loadSingleFrame(path) : loadFolder(path, status);
    return loaded && buildGrid(status) && extractAlpha(status) && processOverlays(status) && cropImages(status) &&
        calculatePalettes(status) && palettize(status) && generateZARs(status) && buildAnimation(status);
}

// ---- Loading.

bool AnimationImporter::loadFolder(const WideString& path, Status& status)
{
    // While files are loaded, the two counts hold the highest index seen, and 1 is added after the
    // loop. A lastRotation_ of -1 equals no accepted rotation, so the first file starts a run at
    // frame 0.
    frameCount_ = 0;
    rotationCount_ = 0;
    lastRotation_ = -1;
    frameCounter_ = 0;
    lastLayerName_ = String();

    WideString folder;
    // Only the folder part of the path matters here, so the path of one file in the folder is
    // enough to load them all.
    splitPath(path, &folder, nullptr, nullptr);
    FolderListing listing;
    if (!fileManager.getFolder(folder, listing))
        return false;
    std::vector<WideString> names;
    for (const WideString& name : listing.names)
        if (isPngName(name))
            names.push_back(name);
    // loadSegment numbers frames by counting neighbours, so the files of one rotation and layer
    // must follow each other, in the order of their frames.
    std::sort(names.begin(), names.end());

    status.setTitle(WideString("Loading images"));
    // Entry 0 is the placeholder that lets the grid use 0 for none; the first file becomes segment
    // 1.
    segments_.assign(1, AnimationSegment{});
    const auto total = static_cast<int32_t>(names.size());
    for (int32_t i = 0; i < total; ++i) {
        if (!loadSegment(makePath(folder, names[size_t(i)], WideString()))) {
            IMPORT_WARNING("error loading segment");
            return false;
        }
        if (!advance(status, i + 1, total))
            return false;
    }
    // From highest index to count: rotations 0 to 7 leave 7 here, which becomes 8. A folder
    // without PNG files passes too and yields a 1 by 1 grid with an empty cell.
    rotationCount_ += 1;
    frameCount_ += 1;
    return true;
}

// Takes walk_base_3_0007 apart into animation walk, layer base, rotation 3 and frame number 7. The
// rotation is stored as given, but the frame number only has to be an integer: what is stored is
// the position in the run, so files numbered 10, 20 and 30 become frames 0, 1 and 2.
bool AnimationImporter::loadSegment(const WideString& path)
{
    WideString name;
    splitPath(path, nullptr, &name, nullptr);
    std::vector<WideString> parts;
    // Fewer parts fail here as well as more. An underscore inside the animation's name makes a
    // fifth part and is refused too.
    if (name.split(WideString("_"), parts) != 4) {
        IMPORT_WARNING("too many substrings, animation png does not comply with naming standard");
        return false;
    }
    int32_t rotation = 0;
    if (!readInteger(parts[2], rotation)) {
        IMPORT_WARNING("could not extract rotation, animation png does not comply with naming standard");
        return false;
    }
    int32_t frameNumber = 0;
    if (!readInteger(parts[3], frameNumber)) {
        IMPORT_WARNING("could not extract frame, animation png does not comply with naming standard");
        return false;
    }
    // The grid has cells only for rotations 0 and up, and a segment holds 16 bits.
    if (rotation < 0 || rotation > kMaxGridIndex) {
        IMPORT_WARNING("rotation %d out of range, animation png does not comply with naming standard", rotation);
        return false;
    }

    const String layerName = parts[1].toNarrow();
    // The run goes on while rotation and layer are those of the file before; a change in either
    // starts again at frame 0.
    if (rotation == lastRotation_ && layerName == lastLayerName_)
        ++frameCounter_;
    else
        frameCounter_ = 0;
    // segment.frame has 16 bits: the 65536th file of a run gets 65535, and one more would wrap
    // round to 0.
    if (frameCounter_ > kMaxGridIndex) {
        IMPORT_WARNING("more than %d frames of one rotation and layer", kMaxGridIndex + 1);
        return false;
    }
    lastRotation_ = rotation;
    lastLayerName_ = layerName;
    if (animationName_.isEmpty())
        animationName_ = parts[0].toNarrow();
    rotationCount_ = std::max(rotationCount_, rotation);
    frameCount_ = std::max(frameCount_, frameCounter_);

    RefPtr<Image> image = loadPicture(path);
    if (!image)
        return false;
    segments_.emplace_back();
    const int32_t layer = Sprite::layerIndex(layerName);
    if (layer < 0) {
        IMPORT_WARNING("Invalid segment name %s", layerName.c_str());
        return false;
    }
    AnimationSegment& segment = segments_.back();
    segment.layer = static_cast<uint8_t>(layer);
    segment.frame = static_cast<uint16_t>(frameCounter_);
    segment.rotation = static_cast<uint16_t>(rotation);
    segment.image = std::move(image);
    return true;
}

bool AnimationImporter::loadSingleFrame(const WideString& path)
{
    // A name that is already there is kept. Under import, reset has just cleared it, so the file's
    // name is taken whole, underscores included.
    if (animationName_.isEmpty()) {
        WideString name;
        splitPath(path, nullptr, &name, nullptr);
        animationName_ = name.toNarrow();
    }
    segments_.assign(1, AnimationSegment{});
    RefPtr<Image> image = loadPicture(path);
    if (!image)
        return false;
    // The segment keeps its defaults of layer 0, frame 0 and rotation 0, which is the one cell of
    // the 1 by 1 grid. The counts below are set as counts, with no later correction as in
    // loadFolder.
    AnimationSegment& segment = segments_.emplace_back();
    segment.image = std::move(image);
    rotationCount_ = 1;
    frameCount_ = 1;
    return true;
}

// Asks for the Image32 type as well as for 32 bits, because extractAlpha finds its pictures by the
// same cast, and cropImages drops a picture that has no alpha.
RefPtr<Image> AnimationImporter::loadPicture(const WideString& path)
{
    RefPtr<Image> image = imageFormatManager.loadImage(path);
    // The alpha split works on the engine's ARGB layout, which every 32-bit reader delivers.
    if (!image || image->depth() != 32 || !dynamic_cast<Image32*>(image.get())) {
        IMPORT_WARNING("could not open file %s", path.toNarrow().c_str());
        return {};
    }
    return image;
}

// ---- Steps.

bool AnimationImporter::buildGrid(Status&)
{
    // All rows get the same width, which buildAnimation relies on when it sizes the animation by
    // grid_[0]. Clamping at 0 keeps a negative count from becoming a huge size_t.
    grid_.assign(size_t(std::max(frameCount_, 0)),
                 std::vector<GridCell>(size_t(std::max(rotationCount_, 0)), GridCell{}));
    for (size_t i = 0; i < segments_.size(); ++i) {
        const AnimationSegment& segment = segments_[i];
        // Entry 0 has no image and is passed over, so index 0 is never stored and keeps its
        // meaning of none.
        if (!segment.image || segment.frame >= grid_.size() || segment.rotation >= grid_[segment.frame].size())
            continue;
        uint32_t& entry = grid_[segment.frame][segment.rotation][segment.layer];
        // When two segments claim the same layer of a cell, the earlier file keeps the place and
        // the later one is not reachable through the grid.
        if (entry == 0)
            entry = static_cast<uint32_t>(i);
    }
    return true;
}

bool AnimationImporter::extractAlpha(Status& status)
{
    status.setTitle(WideString("Extracting Alpha Channels"));
    const auto total = static_cast<int32_t>(segments_.size());
    for (int32_t i = 0; i < total; ++i) {
        AnimationSegment& segment = segments_[size_t(i)];
        // The cast of a null image gives null, so entry 0 passes without an alpha and counts only
        // towards the progress.
        if (auto* image = dynamic_cast<Image32*>(segment.image.get())) {
            segment.alpha = splitAlpha(*image);
            if (!segment.alpha) {
                IMPORT_WARNING("error creating alpha channel");
                return false;
            }
        }
        if (!advance(status, i + 1, total))
            return false;
    }
    return true;
}

// Must run before cropImages: the alphas still cover the whole frame here, so equal coordinates
// mean the same spot in every layer. After cropping, size and origin can differ from layer to
// layer.
bool AnimationImporter::processOverlays(Status& status)
{
    status.setTitle(WideString("Processing Overlays"));
    const int32_t total = frameCount_ * rotationCount_;
    int32_t done = 0;
    for (size_t f = 0; f < grid_.size(); ++f) {
        for (size_t r = 0; r < grid_[f].size(); ++r) {
            const GridCell& cell = grid_[f][r];
            std::array<Image8Gray*, SpriteLayerCount> alphas{};
            Image8Gray* first = nullptr;
            for (int32_t layer = 0; layer < SpriteLayerCount; ++layer) {
                Image8Gray* alpha = cell[size_t(layer)] ? segments_[cell[size_t(layer)]].alpha.get() : nullptr;
                alphas[size_t(layer)] = alpha;
                if (!alpha)
                    continue;
                // The first layer found sets the size for the rest of the cell. With a base of 64
                // by 64, a hair layer of 64 by 60 ends the import before separateOverlays sees
                // either.
                if (!first) {
                    first = alpha;
                } else if (alpha->width() != first->width() || alpha->height() != first->height()) {
                    IMPORT_WARNING("layer images of frame %d, rotation %d differ in size", static_cast<int>(f),
                                   static_cast<int>(r));
                    return false;
                }
            }
            // A cell without a base keeps its overlays' alpha as loaded. The list starts at layer
            // 1, which leaves out the base, and holds the overlays in layer order.
            if (Image8Gray* base = alphas[SpriteLayerBase]) {
                std::vector<Image8Gray*> overlays;
                for (int32_t layer = 1; layer < SpriteLayerCount; ++layer)
                    if (alphas[size_t(layer)])
                        overlays.push_back(alphas[size_t(layer)]);
                separateOverlays(*base, overlays);
            }
            if (!advance(status, ++done, total))
                return false;
        }
    }
    return true;
}

bool AnimationImporter::cropImages(Status& status)
{
    status.setTitle(WideString("Cropping Images"));
    const auto total = static_cast<int32_t>(segments_.size());
    for (int32_t i = 0; i < total; ++i) {
        AnimationSegment& segment = segments_[size_t(i)];
        if (!segment.image)
            continue;
        // The crop rectangle comes from the alpha, so a picture without one cannot be cropped and
        // is let go.
        if (!segment.alpha) {
            segment.image.reset();
            continue;
        }
        // One rectangle cuts both, which keeps picture and alpha aligned pixel for pixel. If the
        // visible part starts at x 12 and y 30, cropX and cropY become 12 and 30, and
        // buildAnimation uses them to put the picture back in its place.
        const Rect rect = findOptimalCropRect(*segment.alpha, kCropThreshold);
        RefPtr<Image> image = createSubImage(*segment.image, rect);
        RefPtr<Image> alpha = createSubImage(*segment.alpha, rect);
        auto* alphaGray = dynamic_cast<Image8Gray*>(alpha.get());
        if (image && image->format().isArgb32() && alphaGray) {
            segment.image = std::move(image);
            segment.alpha.reset(alphaGray);
            segment.cropX = rect.left;
            segment.cropY = rect.top;
        } else {
            // A fully transparent picture has nothing to crop to and disappears here.
            segment.image.reset();
            segment.alpha.reset();
        }
        if (!advance(status, i + 1, total))
            return false;
    }
    return true;
}

bool AnimationImporter::calculatePalettes(Status& status)
{
    status.setTitle(WideString("Calculating Palettes"));
    std::array<std::vector<Image*>, SpriteLayerCount> lists;
    // Null pointers go in as well, from pictures dropped by cropping and from entry 0. Since entry
    // 0 counts as base layer, the base list is never empty, and the base gets a palette even
    // without a base picture.
    for (const AnimationSegment& segment : segments_)
        lists[segment.layer].push_back(segment.image.get());
    for (int32_t layer = 0; layer < SpriteLayerCount; ++layer) {
        const std::vector<Image*>& list = lists[size_t(layer)];
        if (!list.empty()) {
            Quantizer quantizer;
            // The quantizer ends with this block, so its colours are put into a palette that
            // outlives it. Working on cropped pictures keeps the cut-off borders out of the
            // choice.
            const Palette& colours = quantizer.generatePaletteForImages(list, kPaletteColors);
            RefPtr<Palette> palette = makeRef<Palette>();
            palette->setColors(colours.colors());
            layerPalettes_[size_t(layer)] = std::move(palette);
        }
        if (!advance(status, layer + 1, SpriteLayerCount))
            return false;
    }
    return true;
}

bool AnimationImporter::palettize(Status& status)
{
    status.setTitle(WideString("Palettizing and Dithering"));
    // Layer by layer, so that each layer's nearest-colour table is built once.
    const auto total = static_cast<int32_t>(segments_.size());
    int32_t done = 0;
    for (int32_t layer = 0; layer < SpriteLayerCount; ++layer) {
        const Palette* palette = layerPalettes_[size_t(layer)].get();
        if (!palette)
            continue;
        // Two parallel lists: palettised[i] belongs to members[i]. The pointers into segments_
        // hold because no step after loading changes the vector's length.
        std::vector<AnimationSegment*> members;
        std::vector<Image*> images;
        for (AnimationSegment& segment : segments_) {
            if (segment.layer == layer && segment.image) {
                members.push_back(&segment);
                images.push_back(segment.image.get());
            }
        }
        std::vector<RefPtr<Image8Pal>> palettised = createImage8PalSet(images, *palette, true);
        for (size_t i = 0; i < members.size(); ++i) {
            members[i]->palettised = std::move(palettised[i]);
            // The later steps need only the palettised picture and the alpha, so the large 32-bit
            // picture is freed as early as possible.
            members[i]->image.reset();
            if (!advance(status, ++done, total))
                return false;
        }
    }
    // done counts real pictures, while total includes entry 0 and the dropped ones. With ten files
    // and one dropped, done ends at 9 of 11, and this call brings the progress to 11 of 11.
    return advance(status, total, total);
}

bool AnimationImporter::generateZARs(Status& status)
{
    status.setTitle(WideString("Generating ZAR's"));
    const auto total = static_cast<int32_t>(segments_.size());
    for (int32_t i = 0; i < total; ++i) {
        AnimationSegment& segment = segments_[size_t(i)];
        // Entry 0 and dropped pictures have neither, so they get no encoded picture, and
        // buildAnimation leaves their layer empty.
        if (segment.palettised && segment.alpha) {
            segment.picture = ImageZAR::constructFromImageWithPalette(segment.palettised.get(), segment.alpha.get(), 0);
            // Every picture of a layer shares the layer's palette.
            segment.picture->setPalette(layerPalettes_[segment.layer].get());
            segment.palettised.reset();
        }
        if (!advance(status, i + 1, total))
            return false;
    }
    return true;
}

bool AnimationImporter::buildAnimation(Status& status)
{
    status.setTitle(WideString("Generating ZAR's"));
    RefPtr<SpriteAnimation> animation = makeRef<SpriteAnimation>();
    result_ = animation;
    animation->setName(animationName_);
    for (int32_t layer = 0; layer < SpriteLayerCount; ++layer) {
        // The animation has palettes of its own, filled here from the layer palettes. The pictures
        // are pointed at these below, so that they no longer use layerPalettes_, which the next
        // reset releases.
        Palette& target = animation->palette(layer);
        if (const Palette* source = layerPalettes_[size_t(layer)].get()) {
            target.setColors(source->colors());
            target.setModulation(source->modulation());
            target.setBlendColor(source->blendColor(), source->blendAmount());
            target.setColorize(source->colorizeColor(), source->colorizeAmount(), source->desaturation());
        } else {
            target.setGrayscale();
        }
    }
    animation->resize(static_cast<uint32_t>(grid_.size()), grid_.empty() ? 0 : static_cast<uint32_t>(grid_[0].size()));

    const int32_t total = frameCount_ * rotationCount_;
    int32_t done = 0;
    for (uint32_t f = 0; f < grid_.size(); ++f) {
        for (uint32_t r = 0; r < grid_[f].size(); ++r) {
            SpriteCell& cell = *animation->cell(f, r);
            cell.extent = Rect{};
            for (int32_t layer = 0; layer < SpriteLayerCount; ++layer) {
                const uint32_t index = grid_[f][r][size_t(layer)];
                // The grid still names segments whose picture was dropped by cropping, so the
                // picture has to be tested as well as the index.
                if (index == 0 || !segments_[index].picture)
                    continue;
                const AnimationSegment& segment = segments_[index];
                SpriteCellLayer& target = cell.layers[size_t(layer)];
                target.picture = segment.picture;
                target.picture->setPalette(&animation->palette(layer));
                target.x = segment.cropX;
                target.y = segment.cropY;
                // In coordinates of the frame as loaded: a base of 30 by 40 cropped at (10, 20)
                // gives {10, 20, 40, 60}, hair of 10 by 20 at (15, 5) gives {15, 5, 25, 25}, and
                // the extent becomes {10, 5, 40, 60}.
                cell.extent = merged(cell.extent,
                                     Rect{segment.cropX, segment.cropY, segment.cropX + segment.picture->width(),
                                          segment.cropY + segment.picture->height()});
            }
            // Offsets become relative to the extent; the extent stays in frame coordinates.
            for (SpriteCellLayer& layer : cell.layers) {
                // Needs a pass of its own, as the extent is final only after the last layer. With
                // an extent of {10, 5, 40, 60}, a base at (10, 20) moves to (0, 15) and hair at
                // (15, 5) to (5, 0).
                if (layer.picture) {
                    layer.x -= cell.extent.left;
                    layer.y -= cell.extent.top;
                }
            }
            if (!advance(status, ++done, total))
                return false;
        }
    }
    return true;
}

} // namespace halcyx
