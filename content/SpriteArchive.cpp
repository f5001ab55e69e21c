#include "content/SpriteArchive.h"

#include <string>
#include <vector>

#include "content/GameCursorContent.h"
#include "halcyx/file/FileManager.h"
#include "tools/kyvpack/ArchiveWriter.h"
#include "tools/kyvpack/FolderWalk.h"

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

} // namespace kyvcontent
