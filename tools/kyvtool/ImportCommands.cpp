// kyvtool sprite-import-dir, tile-import and tile-info: sprites and tiles
// built from rendered frames through the editors' own import functions, and
// the listing of a tile file.
#include <cstdio>
#include <filesystem>

#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/Status.h"
#include "tile/TileImport.h"
#include "sprite/SpriteImport.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

namespace fs = std::filesystem;
using halcyx::WideString;

// "<path> [--overwrite]"; false for anything else.
bool parseImport(const Arguments& arguments, std::string& path, bool& overwrite)
{
    overwrite = false;
    // An empty path means "no path seen yet" in the loop and at the return, so whatever the caller
    // left in it has to go first.
    path.clear();
    for (const std::string& word : arguments) {
        // The known option is matched before the "--" test, which would otherwise refuse it. The
        // flag may stand before or after the path and may repeat; a second path, as in "a.cfg
        // b.cfg", is refused.
        if (word == "--overwrite")
            overwrite = true;
        else if (word.rfind("--", 0) == 0 || !path.empty())
            return false;
        else
            path = word;
    }
    // "--overwrite" alone ends here with an empty path and is refused like no arguments at all.
    return !path.empty();
}

// Existing files are kept unless --overwrite was given; each write is listed.
class SpriteAnswers : public kyv::SpriteFolderHooks {
public:
    explicit SpriteAnswers(bool overwrite) : overwrite_(overwrite) {}
    int32_t askOverwrite(const WideString&) override
    {
        // The answer depends on the flag alone and nobody is prompted, so a run can go unattended.
        return overwrite_ ? kyv::OverwriteYesToAll : kyv::OverwriteNoToAll;
    }
    // Errors go to stderr and written files to stdout, so the listing can be redirected on its
    // own.
    void showError(const WideString& message) override { std::fprintf(stderr, "kyvtool: %s\n", message.toUtf8().c_str()); }
    void onWritten(const WideString& path) override { std::printf("wrote %s\n", path.toUtf8().c_str()); }

private:
    bool overwrite_;
};

// Answers for the folder form of tile-import only; the single-file form makes its own overwrite
// check in tileImport.
class TileAnswers : public kyv::TileFolderHooks {
public:
    explicit TileAnswers(bool overwrite) : overwrite_(overwrite) {}
    int32_t askOverwrite(const WideString&) override
    {
        return overwrite_ ? kyv::OverwriteYesToAll : kyv::OverwriteNoToAll;
    }
    void showError(const WideString& message) override { std::fprintf(stderr, "kyvtool: %s\n", message.toUtf8().c_str()); }
    void onWritten(const WideString& path) override { std::printf("wrote %s\n", path.toUtf8().c_str()); }

private:
    bool overwrite_;
};

// Makes the file manager search the folder of a native path; the path's name as a content path.
WideString contentName(const std::string& native)
{
    const fs::path path(native);
    // A bare name has no parent path, so the current folder is searched: "tiles/wall.cfg" searches
    // "tiles" and gives "wall.cfg", while "wall.cfg" searches ".".
    searchFolder(path.has_parent_path() ? path.parent_path().string() : std::string("."));
    return nativePath(path.filename().string());
}

} // namespace

int spriteImportDir(const Arguments& arguments)
{
    std::string folder;
    bool overwrite = false;
    if (!parseImport(arguments, folder, overwrite)) {
        std::fprintf(stderr, "usage: kyvtool sprite-import-dir <folder> [--overwrite]\n");
        return 2;
    }
    if (!fs::is_directory(folder))
        return fail("no such folder: " + folder);
    // The conversion below is handed only the ".cfg" extension, not the folder, so the folder must
    // be made searchable first.
    searchFolder(folder);
    halcyx::Status status;
    SpriteAnswers answers(overwrite);
    halcyx::RefPtr<halcyx::Sprite> document = halcyx::makeRef<halcyx::Sprite>();
    if (!kyv::convertSpriteFolder(WideString(".cfg"), status, answers, document))
        return fail("could not convert " + folder);
    return 0;
}

// Takes a folder through the editors' folder import, or converts one config into a .til beside it.
// Wrong usage returns 2, and a target that was kept counts as success.
int tileImport(const Arguments& arguments)
{
    std::string path;
    bool overwrite = false;
    if (!parseImport(arguments, path, overwrite)) {
        std::fprintf(stderr, "usage: kyvtool tile-import <file.cfg | folder> [--overwrite]\n");
        return 2;
    }
    TileAnswers answers(overwrite);
    if (fs::is_directory(path)) {
        searchFolder(path);
        halcyx::Status status;
        kyv::TilePair current;
        if (!kyv::importTileFolder(WideString(".cfg"), status, answers, current))
            return fail("could not import " + path);
        return 0;
    }
    if (!fs::is_regular_file(path))
        return fail("no such file or folder: " + path);
    // Besides giving the name, this call makes the config's folder searchable, so it has to come
    // before the import.
    const WideString config = contentName(path);
    // Only the extension changes: "tiles/wall.cfg" gives "tiles/wall.til".
    const std::string target = fs::path(path).replace_extension(".til").string();
    // This is decided before the config is read, so errors in a config go unreported while its
    // tile file is kept.
    if (fs::exists(target) && !overwrite) {
        std::printf("kept %s\n", target.c_str());
        return 0;
    }
    kyv::TilePair tile;
    std::string why;
    const kyv::TileImportError error = kyv::importTile(config, tile, &why);
    // The message joins the error's text, the path and, if the import filled it in, the detail
    // after another colon.
    if (error != kyv::TileImportError::None)
        return fail(std::string(kyv::tileImportMessage(error)) + ": " + path + (why.empty() ? "" : ": " + why));
    // The write gets the bare file name, while target keeps its folder for the existence check and
    // the messages.
    const WideString name = nativePath(fs::path(target).filename().string());
    if (kyv::writeTileFile(name, *tile.tile, *tile.data) != kyv::TileWrite::Written)
        return fail("cannot write " + target);
    std::printf("wrote %s\n", target.c_str());
    return 0;
}

int tileInfo(const Arguments& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: kyvtool tile-info <file.til>\n");
        return 2;
    }
    const std::string& path = arguments[0];
    // Checked ahead of the read so that a missing file and an unreadable tile get different
    // messages.
    if (!fs::is_regular_file(path))
        return fail("cannot open " + path);
    kyv::TilePair tile;
    if (!kyv::readTileFile(contentName(path), tile))
        return fail("not a readable tile file: " + path);
    const halcyx::Tile& t = *tile.tile;
    const auto& types = kyv::tileTypeNames();
    const auto& materials = kyv::tileMaterialNames();
    std::printf("tile %s\n", path.c_str());
    std::printf("box %d %d %d, shape %d, foot %d %d, image %dx%d\n", t.size[0], t.size[1], t.size[2], t.shape,
                t.anchor.x, t.anchor.y, t.imageSize.x, t.imageSize.y);
    // Type and material index the name tables, so a number past a table's end prints "?" instead
    // of reading beyond it.
    std::printf("type %d %s, material %d %s\n", t.type, t.type < types.size() ? types[t.type] : "?", t.material,
                t.material < materials.size() ? materials[t.material] : "?");
    static const std::pair<uint16_t, const char*> flagNames[] = {
        {kyv::TileEthereal, "Ethereal"},   {kyv::TileAnimated, "Animated"},   {kyv::TileWindow, "Window"},
        {kyv::TileCover, "Cover"},         {kyv::TileClimbable, "Climbable"}, {kyv::TileNoShadow, "NoShadow"},
        {kyv::TileInvisible, "Invisible"}, {kyv::TileNoAlpha, "No Alpha"},    {kyv::TileTrellis, "Trellis"}};
    std::printf("flags 0x%04x", t.flags);
    // Names come out in table order, so a tile with Cover and Window set prints "Window Cover". A
    // set bit without an entry shows only in the hex value.
    for (const auto& [bit, name] : flagNames)
        if (t.flags & bit)
            std::printf(" %s", name);
    std::printf("\n");
    const auto& images = tile.data->images();
    const auto& offsets = tile.data->offsets();
    std::printf("frames %zu, palette %s\n", images.size(), tile.data->palette() ? "yes" : "no");
    for (size_t i = 0; i < images.size(); ++i) {
        // The two lists may differ in length: with three images and two offsets, frame 2 prints a
        // default point. An empty image slot is listed as 0x0, which keeps the frame numbers in
        // step with the file.
        const halcyx::Point at = i < offsets.size() ? offsets[i] : halcyx::Point{};
        std::printf("  frame %zu: %dx%d at %d %d\n", i, images[i] ? images[i]->width() : 0,
                    images[i] ? images[i]->height() : 0, at.x, at.y);
    }
    return 0;
}

} // namespace kyvtool
