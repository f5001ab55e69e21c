/*
 * Turns rendered 32-bit frames and a small text configuration into a tile with its pictures, and
 * moves such pairs to and from files. importTile reads the configuration, picks and checks the
 * frame files, and hands the images to buildTile, which crops them, gives them one palette and
 * converts them. importTileFolder repeats this for each configuration of a folder and leaves
 * questions, messages and saving to its hooks, whose default save ends in writeTileFile. A pair
 * passed in for the result is assigned only at the very end, so a failed call leaves the previous
 * tile in place.
 */
#include "tile/TileImport.h"

#include <algorithm>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageConvert.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/Quantizer.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/ValueText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/Dictionary.h"
#include "sprite/SpriteImport.h"

using namespace halcyx;

namespace kyv {

namespace {

// The source name the tile editor's reports carry.
constexpr const char* ReportSource = "tile/wtile";
// A pixel whose alpha is at most this is not part of the picture.
constexpr uint8_t AlphaThreshold = 25;

void report(const char* message)
{
    // The message goes in as an argument, not as the format, so a percent sign in it is printed as
    // it stands.
    reportErrorAt(warningChannel, ReportSource, 0, "%s", message);
}

// The index of a name in the table, compared with regard to case; an empty
// name is entry 0 and so, with a warning, is a name of no entry.
uint8_t nameIndex(const std::vector<const char*>& names, const WideString& name, const char* key)
{
    if (name.isEmpty())
        return 0;
    // Case matters here: "wall" does not match "Wall" and ends in the warning below with entry 0.
    for (size_t i = 0; i < names.size(); ++i)
        if (name == WideString(names[i]))
            return static_cast<uint8_t>(i);
    reportErrorAt(warningChannel, ReportSource, 0, "unknown %s \"%s\", using %s", key, name.toUtf8().c_str(), names[0]);
    return 0;
}

bool sameIgnoringCase(const WideString& a, const WideString& b)
{
    WideString x = a;
    WideString y = b;
    return x.toLower() == y.toLower();
}

// What buildTile keeps of a frame between cropping and conversion: the colours, the alpha split
// off as its own 8-bit image, and where the crop's top left corner lay in the rendered frame.
struct CroppedFrame {
    RefPtr<Image32> image;
    RefPtr<Image8Gray> alpha;
    Point origin;
};

} // namespace

// The position in this list is the number a tile carries as its type, so reordering or inserting
// names changes what existing numbers mean. Entry 0 is also the fallback of nameIndex.
const std::vector<const char*>& tileTypeNames()
{
    static const std::vector<const char*> names = {"Wall", "Floor", "Object", "Stair", "Roof"};
    return names;
}

const std::vector<const char*>& tileMaterialNames()
{
    static const std::vector<const char*> names = {"Stone", "Gravel", "Metal", "Wood", "Water", "Snow"};
    return names;
}

RefPtr<Tile> makeStartTile()
{
    RefPtr<Tile> tile = makeRef<Tile>();
    tile->size[0] = tile->size[1] = tile->size[2] = 1;
    tile->shape = Tile::tileShape(1, 1, 1);
    tile->anchor = Point{20, 20};
    return tile;
}

bool readTileConfig(const Dictionary& dictionary, TileConfig& config)
{
    // Both values are parsed into locals first, so that a bad foot after a good box still leaves
    // config unchanged.
    Integer3 box;
    Point foot;
    if (!readInteger3Text(dictionary.get(WideString("bounding_box_size")).toUtf8(), false, box) ||
        !readPointText(dictionary.get(WideString("foot_position")).toUtf8(), false, foot))
        return false;
    // This only warns: the values are still taken over and the function returns true.
    if (box.x <= 0 || box.y <= 0 || box.z <= 0)
        report("Empty bounding box!");
    config.box = box;
    config.foot = foot;
    config.type = nameIndex(tileTypeNames(), dictionary.get(WideString("type")), "type");
    config.material = nameIndex(tileMaterialNames(), dictionary.get(WideString("material")), "material");
    return true;
}

std::vector<WideString> tileFrameNames(const WideString& configName, const std::vector<WideString>& entries)
{
    const uint32_t n = configName.length();
    std::vector<WideString> frames;
    for (const WideString& entry : entries) {
        WideString extension;
        splitPath(entry, nullptr, nullptr, &extension);
        // The length is tested before substr, so the prefix is cut only from entries long enough
        // to have it. For "floor", both "floor.png" and "Floor_0001.PNG" match.
        if (sameIgnoringCase(extension, WideString("png")) && entry.length() >= n &&
            sameIgnoringCase(entry.substr(0, n), configName))
            frames.push_back(entry);
    }
    // Name order becomes frame order, whatever order the folder listing had. Numbers padded with
    // zeros, such as 0002 and 0010, therefore keep their sequence.
    std::sort(frames.begin(), frames.end());
    return frames;
}

const char* tileFrameProblem(Image* frame)
{
    // A null frame gets a default format just so that the reference has something to bind to; the
    // null test comes first in the condition below, before the frame is used.
    const PixelFormat& format = frame ? frame->format() : PixelFormat();
    if (!frame || frame->depth() != 32 || format.redMask != 0xff0000 || format.greenMask != 0xff00 ||
        format.blueMask != 0xff || !dynamic_cast<Image32*>(frame))
        return "has no alpha channel: save it as RGBA PNG";
    // Visible means an alpha above the threshold: 26 counts, 25 does not. An empty crop rectangle
    // means that no such pixel exists.
    if (findOptimalCropRect(*frame, AlphaThreshold).isEmpty())
        return "is all transparent";
    return nullptr;
}

bool buildTile(const TileConfig& config, std::span<Image* const> frames, TilePair& out, std::string* why)
{
    // Gives every failure the same form: it stores the reason if the caller wants one and returns
    // false for buildTile to pass on.
    const auto refuse = [why](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    std::vector<CroppedFrame> cropped;
    Rect all{};
    for (size_t i = 0; i < frames.size(); ++i) {
        Image* frame = frames[i];
        // importTile has made this check already, but buildTile can also be called directly.
        // Messages count frames from 1.
        if (const char* problem = tileFrameProblem(frame))
            return refuse("frame " + std::to_string(i + 1) + " " + problem);
        const Rect rect = findOptimalCropRect(*frame, AlphaThreshold);
        RefPtr<Image> part = rect.isEmpty() ? RefPtr<Image>() : createSubImage(*frame, rect);
        auto* part32 = dynamic_cast<Image32*>(part.get());
        if (!part32)
            return refuse("frame " + std::to_string(i + 1) + " cannot be cropped");
        CroppedFrame& entry = cropped.emplace_back();
        entry.image = RefPtr<Image32>(part32);
        entry.alpha = splitAlpha(*part32);
        entry.origin = Point{rect.left, rect.top};
        // Four zeros stand for "no rectangle yet". A real crop cannot look like that, since empty
        // ones were refused above. Without this case the minimum with 0 would hold the union at
        // the top left corner. Crops (4,2)-(12,20) and (6,3)-(14,21) give (4,2)-(14,21).
        if (all.left == 0 && all.top == 0 && all.right == 0 && all.bottom == 0) {
            all = rect;
        } else {
            all.left = std::min(all.left, rect.left);
            all.top = std::min(all.top, rect.top);
            all.right = std::max(all.right, rect.right);
            all.bottom = std::max(all.bottom, rect.bottom);
        }
    }
    if (cropped.empty())
        return refuse("there is no frame");
    // The foot may lie outside the frame (a tile standing below its picture), but no further
    // than one frame's size from it: a value beyond that is a typing error, and far enough
    // out it would not even fit the anchor.
    int64_t reachX = 0;
    // The reach is the largest width and height among the uncropped frames, because the foot is
    // given in their coordinates.
    int64_t reachY = 0;
    for (Image* frame : frames) {
        reachX = std::max<int64_t>(reachX, frame->width());
        reachY = std::max<int64_t>(reachY, frame->height());
    }
    // Frames 24 pixels wide accept a foot x from -24 to 48: one width to the left of the frame and
    // one beyond its right edge.
    if (config.foot.x < -reachX || config.foot.x > 2 * reachX || config.foot.y < -reachY ||
        config.foot.y > 2 * reachY) {
        reportErrorAt(warningChannel, ReportSource, 0, "foot position (%d,%d) lies beyond the image",
                      static_cast<int>(config.foot.x), static_cast<int>(config.foot.y));
        return refuse("the foot position (" + std::to_string(config.foot.x) + "," + std::to_string(config.foot.y) +
                      ") lies beyond the image");
    }

    // These are borrowed pointers; cropped owns the images and must stay unchanged while they are
    // in use.
    std::vector<Image*> images;
    for (const CroppedFrame& frame : cropped)
        images.push_back(frame.image.get());
    Quantizer quantizer;
    RefPtr<Palette> palette = makeRef<Palette>();
    // The palette is made from all the frames together, so an index means the same colour in each
    // of them; 256 is as many as an 8-bit index can address.
    palette->setColors(quantizer.generatePaletteForImages(images, 256).colors());

    RefPtr<Tile> tile = makeRef<Tile>();
    tile->size[0] = static_cast<uint8_t>(config.box.x);
    tile->size[1] = static_cast<uint8_t>(config.box.y);
    tile->size[2] = static_cast<uint8_t>(config.box.z);
    // The shape is computed from the sizes as stored, not from config.box, so that the two agree.
    tile->shape = Tile::tileShape(tile->size[0], tile->size[1], tile->size[2]);
    // Moves the foot from frame to union coordinates: foot (8,20) with the union (4,2)-(14,21)
    // gives anchor (4,18) and, below, an image size of 10 x 19.
    tile->anchor = Point{config.foot.x - all.left, config.foot.y - all.top};
    tile->imageSize = Point{all.width(), all.height()};
    tile->type = config.type;
    tile->material = config.material;

    RefPtr<TileData> data = makeRef<TileData>();
    const std::vector<RefPtr<Image8Pal>> indexed = createImage8PalSet(images, *palette, true);
    for (size_t i = 0; i < cropped.size(); ++i) {
        const CroppedFrame& frame = cropped[i];
        RefPtr<ImageZAR> zar = indexed[i]
            ? ImageZAR::constructFromImageWithPalette(indexed[i].get(), frame.alpha.get(), 0)
            : RefPtr<ImageZAR>();
        if (!zar)
            return refuse("frame " + std::to_string(i + 1) + " cannot be converted");
        zar->setPalette(palette.get());
        // Each frame keeps its place within the union, so the picture does not jump between
        // frames: a crop starting at (6,3) in a union starting at (4,2) is added at (2,1).
        data->addImage(zar.get(), frame.origin.x - all.left, frame.origin.y - all.top);
    }
    data->setPalette(palette.get());
    if (cropped.size() > 1)
        tile->flags |= TileAnimated;
    // Nothing can refuse the tile any more, so this is where out changes.
    out.tile = std::move(tile);
    out.data = std::move(data);
    return true;
}

const char* tileImportMessage(TileImportError error)
{
    switch (error) {
    case TileImportError::None: return "";
    case TileImportError::Config: return "could not load config";
    case TileImportError::Folder: return "could not get folder information";
    case TileImportError::Mismatch: return "cfg-png mismatch";
    case TileImportError::Frame: return "error loading a file";
    }
    // Reached only by a value outside the enumerators. With no default label above, compilers can
    // warn when a new error lacks its case.
    return "";
}

WideString tileImportText(const char* message, const std::string& why)
{
    return why.empty() ? WideString(message) : WideString(message) + WideString("\n") + WideString::fromUtf8(why.c_str());
}

TileImportError importTile(const WideString& configPath, TilePair& out, std::string* why)
{
    Dictionary dictionary;
    dictionary.load(configPath);
    TileConfig config;
    // The result of load is not looked at; what decides is whether the box and the foot can be
    // read from the dictionary.
    if (!readTileConfig(dictionary, config)) {
        report("could not load config");
        return TileImportError::Config;
    }
    WideString folder;
    WideString name;
    splitPath(configPath, &folder, &name, nullptr);
    FolderListing listing;
    // This failure and the mismatch below leave why untouched, so a caller that shows it has just
    // the general message.
    if (!fileManager.getFolder(folder, listing))
        return TileImportError::Folder;
    const std::vector<WideString> names = tileFrameNames(name, listing.names);
    if (names.empty())
        return TileImportError::Mismatch;
    // What is wrong with a frame is told with its file's name.
    const auto refuse = [why](const WideString& entry, const std::string& problem) {
        report("error loading a file");
        if (why)
            *why = entry.toUtf8() + " " + problem;
        return TileImportError::Frame;
    };
    std::vector<RefPtr<Image>> loaded;
    for (const WideString& entry : names) {
        loaded.push_back(imageFormatManager.loadImage(makePath(folder, entry, WideString())));
        if (!loaded.back())
            return refuse(entry, "is no PNG picture that reads");
        if (const char* problem = tileFrameProblem(loaded.back().get()))
            return refuse(entry, problem);
    }
    // buildTile takes plain pointers, while loaded keeps the images alive until it returns.
    std::vector<Image*> frames;
    for (const RefPtr<Image>& image : loaded)
        frames.push_back(image.get());
    std::string built;
    if (!buildTile(config, frames, out, &built)) {
        report("error loading a file");
        if (why)
            *why = built;
        return TileImportError::Frame;
    }
    return TileImportError::None;
}

bool readTileFile(const WideString& path, TilePair& out)
{
    RefPtr<File> file = fileManager.open(path, openRead);
    if (!file)
        return false;
    RefPtr<Tile> tile = makeRef<Tile>();
    RefPtr<TileData> data = makeRef<TileData>();
    BIStream in(file.get(), true);
    // The tile comes first and its pictures second, the order in which writeTileFile writes them.
    // A negative result is the tile's sign of failure.
    if (tile->read(in) < 0 || !data->read(in) || in.failed())
        return false;
    out.tile = std::move(tile);
    out.data = std::move(data);
    return true;
}

TileWrite writeTileFile(const WideString& path, const Tile& tile, const TileData& data)
{
    const WideString temporary = path + WideString(".tmp");
    bool ok = false;
    {
        // The inner block ends the stream and this file reference before commitFile puts the
        // temporary file in the target's place.
        RefPtr<File> file = fileManager.open(temporary, openWrite);
        if (!file)
            return TileWrite::CannotOpen;
        BOStream out(file.get(), true);
        ok = tile.write(out) && data.write(out) && !out.failed();
    }
    // The commit is skipped after a failed write, so the old target stays; in either failure the
    // temporary file is removed.
    ok = ok && fileManager.commitFile(temporary, path);
    if (!ok)
        fileManager.removeFile(temporary);
    return ok ? TileWrite::Written : TileWrite::Failed;
}

bool TileFolderHooks::save(const TilePair& tile, const WideString& path)
{
    return writeTileFile(path, *tile.tile, *tile.data) == TileWrite::Written;
}

bool importTileFolder(const WideString& path, Status& status, TileFolderHooks& hooks, TilePair& current)
{
    WideString folder;
    splitPath(path, &folder, nullptr, nullptr);
    FolderListing listing;
    if (!fileManager.getFolder(folder, listing)) {
        hooks.showError(WideString("could not get folder information"));
        return false;
    }
    std::vector<WideString> configs;
    for (const WideString& entry : listing.names) {
        WideString extension;
        splitPath(entry, nullptr, nullptr, &extension);
        if (sameIgnoringCase(extension, WideString("cfg")))
            configs.push_back(entry);
    }
    status.setTitle(WideString("Loading Directory"));
    // Both answers hold for the rest of the folder, which is why they live outside the loop.
    bool yesToAll = false;
    bool noToAll = false;
    const auto count = static_cast<int32_t>(configs.size());
    for (int32_t i = 0; i < count; ++i) {
        status.setProgress(i, count);
        // Cancelling is noticed between configurations, so a tile already begun is still finished
        // and saved.
        if (status.isCancelled()) {
            report("user cancelled load tiles");
            return false;
        }
        std::string why;
        const TileImportError error = importTile(makePath(folder, configs[size_t(i)], WideString()), current, &why);
        if (error != TileImportError::None) {
            hooks.showError(tileImportText("error loading a file", why));
            return false;
        }
        WideString name;
        splitPath(configs[size_t(i)], nullptr, &name, nullptr);
        const WideString target = makePath(folder, name, WideString("til"));
        hooks.onImported(current, target, i + 1 == count);
        // After "yes to all" neither the file test nor the question is needed. After "no to all"
        // existing files are skipped, but tiles without a file are still written.
        if (!yesToAll && fileManager.exists(target)) {
            if (noToAll)
                continue;
            const int32_t answer = hooks.askOverwrite(name);
            yesToAll = answer == OverwriteYesToAll;
            noToAll = answer == OverwriteNoToAll;
            if (answer == OverwriteNo || answer == OverwriteNoToAll)
                continue;
        }
        if (!hooks.save(current, target)) {
            hooks.showError(WideString("error saving a file"));
            return false;
        }
        hooks.onWritten(target);
    }
    // Also reached when the folder has no configuration at all; the loop then makes no hook call.
    return true;
}

} // namespace kyv
