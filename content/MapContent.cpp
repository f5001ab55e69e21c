/*
 * Builds two maps in memory and writes each into core/maps, with the shared file manager pointed
 * at the output's core folder meanwhile.
 */
#include "content/MapContent.h"

#include <string>

#include "content/ContentFiles.h"
#include "content/MapBuilder.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/MapManager.h"

namespace fs = std::filesystem;
using namespace halcyx;

namespace kyvcontent {

namespace {

bool writeMap(const fs::path& path, bool (*build)(MapManager&))
{
    MapManager map;
    // Building comes before creating the file, so a failed build does not touch the path.
    if (!build(map))
        return false;
    RefPtr<File> file = createFile(path);
    if (!file)
        return false;
    // The stream works on a raw pointer; the file reference, declared earlier, is destroyed after
    // it.
    BOStream out(file.get(), true);
    return map.write(out, nullptr, 0, 1, 1) && !out.failed();
}

} // namespace

int generateMaps(const GeneratorContext& context)
{
    // The tiles are read back through the file manager, from the data folder being written.
    const WideString previous = fileManager.searchPath();
    fileManager.setSearchPath(WideString::fromUtf8((context.output / "core").string().c_str()));
    const fs::path folder = context.output / "core" / "maps";
    // A failure is noted instead of returned at once, so that the search path is put back on
    // either outcome. If the first map fails, the second is not tried.
    std::string failed;
    if (!writeMap(folder / "one_region.map", &MapBuilder::buildOneRegion))
        failed = "one_region.map";
    else if (!writeMap(folder / "two_regions.map", &MapBuilder::buildTwoRegions))
        failed = "two_regions.map";
    fileManager.setSearchPath(previous);
    return failed.empty() ? 0 : fail("cannot build or write the map " + failed);
}

} // namespace kyvcontent
