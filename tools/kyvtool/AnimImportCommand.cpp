// kyvtool anim-import: PNG frames into a sprite file, through the engine's
// own animation importer and sprite writer.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/sprite/Sprite.h"
#include "tools/kyvtool/Commands.h"
#include "tools/kyvtool/ToolEnvironment.h"

namespace kyvtool {

namespace {

namespace fs = std::filesystem;
using halcyx::RefPtr;
using halcyx::Sprite;
using halcyx::SpriteAnimation;
using halcyx::WideString;

// What the command line asks for, filled by parse(). frames is a folder, or one picture file when
// single is set. An empty sequence means that the animation's own name is used. foot counts only
// when hasFoot is set, because 0,0 is a valid position and cannot stand for "not given".
struct ImportOptions {
    std::string frames;
    std::string output;
    std::string sequence;
    bool single = false;
    bool append = false;
    bool hasFoot = false;
    halcyx::Point foot;
};

// "x,y" as two integers.
bool parsePoint(const std::string& text, halcyx::Point& point)
{
    int x = 0;
    int y = 0;
    char end = 0;
    // The %c catches text after the second number: "12,30" converts two items and is taken,
    // "12,30x" converts three and "12" one, and both are refused.
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &end) != 2)
        return false;
    point = halcyx::Point{x, y};
    return true;
}

// Options may stand before, between or after the two paths. False means a wrong command line, and
// options may then be partly filled.
bool parse(const Arguments& arguments, ImportOptions& options)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // An option that needs a value but is the last word does not match its own branch; it
        // falls through to the "--" test and is refused.
        const bool hasValue = i + 1 < arguments.size();
        if (word == "--single") {
            options.single = true;
        } else if (word == "--append") {
            options.append = true;
        } else if (word == "--sequence" && hasValue) {
            options.sequence = arguments[++i];
        } else if (word == "--foot" && hasValue) {
            if (!parsePoint(arguments[++i], options.foot))
                return false;
            options.hasFoot = true;
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(word);
        }
    }
    // The order matters: the frames come first, the sprite file second.
    if (positional.size() != 2)
        return false;
    options.frames = positional[0];
    options.output = positional[1];
    return true;
}

// The sprite of an existing file, pictures included; null when it does not read.
RefPtr<Sprite> readSprite(const std::string& path)
{
    RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(path), halcyx::openRead);
    if (!file)
        return {};
    // The sprite is named after the file without its folders, the same way animImport names a new
    // one.
    RefPtr<Sprite> sprite = halcyx::makeRef<Sprite>(nativePath(fs::path(path).filename().string()));
    halcyx::BIStream in(file.get(), true);
    return sprite->readWithImages(in) ? sprite : RefPtr<Sprite>();
}

// Writes beside the target and renames it into place, so a failed write loses nothing.
bool writeSprite(Sprite& sprite, const std::string& path)
{
    // The temporary file lies in the target's folder, so the rename does not have to cross from
    // one volume to another.
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        // The inner scope lets go of the stream and the file before the rename, since Windows may
        // refuse to rename a file that is open.
        RefPtr<halcyx::File> file = halcyx::fileManager.openNative(nativePath(temporary), halcyx::openWrite);
        if (!file)
            return false;
        halcyx::BOStream out(file.get(), true);
        // The flush counts too: buffered data may fail to reach the disk only at this point.
        written = sprite.write(out) && file->flush() == 0;
    }
    std::error_code error;
    if (written)
        fs::rename(temporary, path, error);
    if (!written || error) {
        // Reuses error for the removal and does not look at it again; the answer is false either
        // way.
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

// Runs in a fixed order: the file manager is pointed at the frames, the frames are imported, the
// sprite is read or made, the animation and its sequence are added, and the file is written last.
// A failure in any step before the writing leaves the output file untouched.
int animImport(const Arguments& arguments)
{
    ImportOptions options;
    if (!parse(arguments, options)) {
        std::fprintf(stderr,
                     "usage: kyvtool anim-import <frames-folder> <out.spr> [--single] [--sequence <name>] "
                     "[--append] [--foot <x>,<y>]\n");
        return 2;
    }

    // The importer reads through the file manager, which then searches the frames' folder only.
    WideString importPath;
    // For a single picture the search folder is its parent and importPath its bare name. For a
    // folder, importPath stays empty and the folder itself is searched.
    if (options.single) {
        if (!fs::is_regular_file(options.frames))
            return fail("no such file: " + options.frames);
        searchFolder(fs::path(options.frames).parent_path().string());
        importPath = nativePath(fs::path(options.frames).filename().string());
    } else {
        if (!fs::is_directory(options.frames))
            return fail("no such folder: " + options.frames);
        searchFolder(options.frames);
    }
    halcyx::Status status;
    halcyx::AnimationImporter importer;
    if (!importer.import(importPath, status, options.single))
        return fail("could not import " + options.frames);
    RefPtr<SpriteAnimation> animation(importer.result());
    // Frame numbers go into the sequence as int16_t, whose largest value is 0x7FFF, or 32767.
    if (animation->frameCount() > 0x7FFF)
        return fail("too many frames for one sequence");

    RefPtr<Sprite> sprite;
    // Only --append reads the output file. Without it a new sprite is made, and an existing file
    // of that name is replaced.
    if (options.append) {
        sprite = readSprite(options.output);
        if (!sprite)
            return fail("cannot read sprite file " + options.output);
    } else {
        sprite = halcyx::makeRef<Sprite>(nativePath(fs::path(options.output).filename().string()));
    }
    const WideString sequence = options.sequence.empty() ? animation->name().toWide() : nativePath(options.sequence);
    // Tested before the sprite is changed, so an appended animation cannot write its frames into a
    // sequence that is already there.
    if (sprite->hasSequence(sequence))
        return fail(std::string("the sprite already has a sequence named ") + sequence.toNarrow().c_str());

    sprite->addAnimation(animation.get());
    // The new animation is the last one: if the sprite held two, the count is now three and the
    // index 2.
    const auto index = static_cast<uint16_t>(sprite->getAnimationCount() - 1);
    // Frame n of the sequence shows frame n of the new animation, so it plays in the imported
    // order.
    for (uint32_t frame = 0; frame < animation->frameCount(); ++frame)
        sprite->setSequenceFrame(static_cast<int32_t>(frame), static_cast<int16_t>(frame), index, sequence);
    // The foot position is set on the sprite as a whole, so with --append it replaces the one read
    // from the file.
    if (options.hasFoot)
        sprite->setFootPosition(options.foot);

    if (!writeSprite(*sprite, options.output))
        return fail("cannot write " + options.output);
    std::printf("kyvtool: %s: animation %d \"%s\", %u frames, %u rotations, sequence \"%s\"\n", options.output.c_str(),
                index, animation->name().c_str(), animation->frameCount(), animation->rotationCount(),
                sequence.toNarrow().c_str());
    return 0;
}

} // namespace kyvtool
