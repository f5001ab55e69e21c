/*
 * Turns drawn frames into sprite animations and packs the staged sprite files into one archive.
 * importCanvasFrames writes its frames as PNG files and hands the folder to
 * importScratchAnimation, which reads them back through the shared file manager.
 * generateSpriteArchive packs what the stage folder holds when it runs, so staging has to come
 * first.
 */
#include "content/SpriteArchive.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "content/GameCursorContent.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"
#include "content/ArchiveWriter.h"
#include "content/FolderWalk.h"

using namespace halcyx;

namespace kyvcontent {

int generateSpriteArchive(const GeneratorContext& context)
{
    const std::string stage = (context.output / spriteArchiveStage).string();
    const std::string archive = (context.output / "core/spr-sprites_0.kyv").string();
    std::error_code ignored;
    std::filesystem::create_directories(stage, ignored);
    std::filesystem::create_directories(context.output / "core", ignored);

    std::vector<std::string> files;
    std::string error;
    // Listed before the archive is opened for writing, so a failed listing leaves an existing
    // archive untouched.
    if (!kyvpack::listFiles(stage, files, error))
        return fail(error);
    RefPtr<File> out = fileManager.openNative(WideString::fromUtf8(archive.c_str()), openWrite);
    if (!out)
        return fail("cannot write " + archive);
    kyvpack::ArchiveWriter writer(out.get(), false);
    for (const std::string& name : files) {
        const std::string source = kyvpack::joinPath(stage, name);
        RefPtr<File> in = fileManager.openNative(WideString::fromUtf8(source.c_str()), openRead);
        std::string bytes;
        if (!in || !kyvpack::readWhole(in.get(), bytes))
            return fail("cannot read " + source);
        if (!writer.add(name, bytes, error))
            return fail(error);
    }
    if (!writer.finish(error))
        return fail(error);
    return 0;
}

halcyx::RefPtr<halcyx::SpriteAnimation> importScratchAnimation(const std::filesystem::path& scratch,
                                                               const std::string& name)
{
    using namespace halcyx;
    const WideString saved = fileManager.searchPath();
    fileManager.setSearchPath(WideString::fromUtf8(scratch.c_str()));
    AnimationImporter importer;
    Status quiet;
    const bool imported = importer.import(WideString::fromUtf8((name + "/any.png").c_str()), quiet, false);
    // The search path is shared by all users of the file manager, so it is put back before the
    // result is checked; the failure return below then leaves it restored too.
    fileManager.setSearchPath(saved);
    if (!imported || importer.result() == nullptr)
        return nullptr;
    RefPtr<SpriteAnimation> animation(importer.result());
    animation->setName(String(name.c_str()));
    return animation;
}

halcyx::RefPtr<halcyx::SpriteAnimation> importCanvasFrames(const std::filesystem::path& scratch,
                                                           const std::string& name, const std::vector<Canvas>& frames)
{
    const std::filesystem::path folder = scratch / name;
    std::error_code ignored;
    // Clears frames of an earlier run: if that wrote eight and this one writes five, the old
    // frames 5 to 7 would otherwise remain beside the new ones.
    std::filesystem::remove_all(folder, ignored);
    for (size_t f = 0; f < frames.size(); ++f) {
        char file[128];
        std::snprintf(file, sizeof file, "%s_base_0_%04zu.png", name.c_str(), f);
        if (!frames[f].writePng(folder / file))
            return nullptr;
    }
    return importScratchAnimation(scratch, name);
}

void addCodedSequence(halcyx::Sprite& sprite, const char* name, uint16_t animation, const std::vector<int16_t>& entries)
{
    const halcyx::WideString sequenceName(name);
    for (size_t i = 0; i < entries.size(); ++i)
        sprite.setSequenceFrame(static_cast<int32_t>(i), entries[i], animation, sequenceName);
    const int32_t index = sprite.findSequence(sequenceName);
    // Each code also gets the next entry as its frame value, while the operand keeps its own place
    // in the sequence: 0, 1, -2, 5 stores four entries and gives entry 2 the value 5.0. A negative
    // operand is itself handled as a code. The bound is written as i + 1 so that an empty list
    // does not wrap around, and a code in last place gets no value.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i] < 0)
            sprite.setFrameValue(index, static_cast<int32_t>(i), static_cast<float>(entries[i + 1]));
}

} // namespace kyvcontent
