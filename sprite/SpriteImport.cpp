/*
 * Turns configuration files and single-frame PNG renders into sprite files. For each
 * configuration, convertSpriteFolder() makes a new document, appends the frame, reads and applies
 * the configuration, settles whether the target may be replaced, and then writes. Building, asking
 * and error display go through SpriteFolderHooks, whose default methods lead back to the importer
 * and to writeSpriteFile(). The yes-to-all and no-to-all answers last for one conversion run.
 */
#include "sprite/SpriteImport.h"

#include <string>

#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/math/ValueText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "halcyx/text/Dictionary.h"

using namespace halcyx;

namespace kyv {

namespace {

// The source name the editor's reports carry.
constexpr const char* ReportSource = "sprite/wsprite";

bool hasExtension(const WideString& name, const char* extension)
{
    // Only the file's extension is lowered, so "HERO.CFG" matches "cfg" but the argument itself
    // must be in lower case.
    WideString ext;
    splitPath(name, nullptr, nullptr, &ext);
    return ext.toLower() == WideString(extension);
}

} // namespace

// A name's position is the number stored in the sprite, so reordering the list changes what saved
// numbers mean. "metal_thick" sits at 3, which is also the default in SpriteConfig.
const std::array<const char*, 19>& spriteMaterialNames()
{
    static const std::array<const char*, 19> names = {
        "concrete", "brick",  "metal_thin", "metal_thick", "ceramics", "grass",  "plant_hard",
        "plant_soft", "dirt", "gravel",     "rock",        "mud",      "swamp",  "water",
        "rubber",   "ethereal", "carpet",   "plastic",     "glass"};
    return names;
}

uint16_t spriteMaterialIndex(const WideString& name)
{
    const auto& names = spriteMaterialNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (name == WideString(names[i]))
            return static_cast<uint16_t>(i);
    // An unknown name gives the same index as "concrete", so a caller cannot tell the two apart.
    return 0;
}

bool readSpriteConfig(const Dictionary& dictionary, SpriteConfig& config)
{
    Integer3 box;
    if (!readInteger3Text(dictionary.get(WideString("bounding_box_size")).toUtf8(), true, box)) {
        reportErrorAt(warningChannel, ReportSource, 525, "Failed to parse bounding box, aborting load");
        return false;
    }
    Point foot;
    if (!readPointText(dictionary.get(WideString("foot_position")).toUtf8(), true, foot)) {
        reportErrorAt(warningChannel, ReportSource, 533, "Failed to parse foot position, aborting load");
        return false;
    }
    WideString material = dictionary.get(WideString("material"));
    // Only an empty material falls back to "metal_thick", index 3. A name that is present but not
    // in the table passes through and becomes index 0.
    if (material.isEmpty()) {
        reportErrorAt(warningChannel, ReportSource, 541, "Failed to parse material, using metal_thick");
        material = WideString("metal_thick");
    }
    // The config is first written here, after both parses have succeeded. The casts keep the low 8
    // bits, so a box size of 300 is stored as 44.
    config.box = {static_cast<uint8_t>(box.x), static_cast<uint8_t>(box.y), static_cast<uint8_t>(box.z)};
    config.foot = foot;
    config.material = spriteMaterialIndex(material);
    return true;
}

bool loadSpriteConfig(const WideString& path, SpriteConfig& config)
{
    Dictionary dictionary;
    dictionary.load(path);
    return readSpriteConfig(dictionary, config);
}

void applySpriteConfig(Sprite& sprite, const SpriteConfig& config)
{
    sprite.setMaterial(config.material);
    sprite.setHeaderByte(100);
    sprite.setBoundingBox(config.box);
    sprite.setFootPosition(config.foot);
}

bool SpriteFolderHooks::appendSingleFrame(Sprite& sprite, const WideString& png)
{
    // The import gets a Status of its own, so it does not touch the one that shows the folder's
    // progress. The sprite gains an animation only after the import succeeds.
    Status quiet;
    AnimationImporter importer;
    if (!importer.import(png, quiet, true))
        return false;
    sprite.addAnimation(importer.result());
    return true;
}

bool SpriteFolderHooks::writeSprite(Sprite& sprite, const WideString& path)
{
    return writeSpriteFile(sprite, path);
}

void makeFoldersOf(const WideString& path)
{
    WideString folder;
    splitPath(path, &folder, nullptr, nullptr);
    const std::string parts = folder.toUtf8();
    // For the folder "a/b" the loop tries "a" at the slash and "a/b" at the end, so a parent
    // exists before its child. The loop runs one step past the last byte to catch that final
    // folder. A leading slash gives an empty name, which is skipped. Cutting at a '/' byte cannot
    // split a UTF-8 character.
    for (size_t at = 0; at <= parts.size(); ++at) {
        if (at != parts.size() && parts[at] != '/')
            continue;
        const WideString made = WideString::fromUtf8(parts.substr(0, at).c_str());
        if (!made.isEmpty() && !fileManager.exists(made))
            fileManager.makeFolder(made);
    }
}

bool writeSpriteFile(Sprite& sprite, const WideString& path)
{
    // The sprite goes to a ".tmp" file beside the target, so a failed write leaves the existing
    // target as it was.
    const WideString temporary = path + WideString(".tmp");
    bool ok = false;
    if (RefPtr<File> file = fileManager.open(temporary, openWrite)) {
        BOStream out(file.get(), true);
        ok = sprite.write(out) && !out.failed();
    }
    // The stream and the file reference have gone out of scope by now, before the temporary file
    // is committed. Any failure up to and including the commit leads to its removal.
    ok = ok && fileManager.commitFile(temporary, path);
    if (!ok)
        fileManager.removeFile(temporary);
    return ok;
}

bool convertSpriteFolder(const WideString& configPath, Status& status, SpriteFolderHooks& hooks,
                         RefPtr<Sprite>& document)
{
    WideString folder;
    splitPath(configPath, &folder, nullptr, nullptr);
    FolderListing listing;
    if (!fileManager.getFolder(folder, listing)) {
        hooks.showError(WideString("could not get folder information"));
        return false;
    }
    // The names are gathered before the loop so that the progress total is known. With no
    // configuration the loop is skipped and the result is true.
    std::vector<WideString> configs;
    for (const WideString& entry : listing.names)
        if (hasExtension(entry, "cfg"))
            configs.push_back(entry);

    status.setTitle(WideString("Loading Directory"));
    bool yesToAll = false;
    bool noToAll = false;
    const auto count = static_cast<int32_t>(configs.size());
    for (int32_t i = 0; i < count; ++i) {
        document = makeRef<Sprite>();
        hooks.onNewDocument(*document);
        status.setProgress(i, count);
        // The document has already been replaced, so a cancel leaves the caller with a new sprite
        // that has no frame yet.
        if (status.isCancelled()) {
            reportErrorAt(warningChannel, ReportSource, 666, "user cancelled load sprites");
            return false;
        }
        WideString name;
        splitPath(configs[size_t(i)], nullptr, &name, nullptr);
        if (!hooks.appendSingleFrame(*document, makePath(folder, name + WideString("_BASE_0_0000"), WideString("png")))) {
            hooks.showError(WideString("error loading a file"));
            return false;
        }
        SpriteConfig config;
        if (!loadSpriteConfig(makePath(folder, configs[size_t(i)], WideString()), config)) {
            hooks.showError(WideString("error loading a config"));
            return false;
        }
        applySpriteConfig(*document, config);
        // OperationToolBarChange::loadPreviewSprite() searches for this same sequence name.
        document->setSequenceFrame(0, 0, 0, WideString("default"));
        const WideString target = makePath(folder, name, WideString("spr"));
        // A target that does not exist is written without a question, even after "No to All".
        bool write = yesToAll || !fileManager.exists(target);
        if (!write && !noToAll) {
            const int32_t answer = hooks.askOverwrite(name);
            // Answer 2 writes this file and ends the questions, 3 skips only this file, and 4
            // skips it along with later existing targets. A box closed with 0 counts as permission
            // to write.
            yesToAll = answer == OverwriteYesToAll;
            noToAll = answer == OverwriteNoToAll;
            write = answer != OverwriteNo && answer != OverwriteNoToAll;
        }
        // The frame and configuration were loaded before this point, so a broken input ends the
        // run even when its target would have been skipped.
        if (!write)
            continue;
        if (!hooks.writeSprite(*document, target)) {
            hooks.showError(WideString("error saving a file"));
            return false;
        }
        hooks.onWritten(target);
    }
    return true;
}

} // namespace kyv
