// Feeds arbitrary bytes to the tile-set reader over an empty map: whatever
// the text holds, the picks stay within the placement slots and name entries
// of the map's tile list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/EditorState.h"
#include "editor/WEditorTileWindow.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace {

void ignoreReport(const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    halcyx::setReportSink(ignoreReport);
    halcyx::MapManager map;
    kyv::resetTilePlacement();
    int32_t count = 0;
    bool full = false;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (kyv::WEditorTileWindow::readTileSetText(text, map, &count, &full)) {
        if (count < 0 || count > kyv::kTilePlacementSlots || kyv::tilePlacementLast < 0 ||
            kyv::tilePlacementLast >= kyv::kTilePlacementSlots)
            std::abort();
        for (int32_t i = 0; i < count; ++i)
            if (kyv::tilePlacementList[i] >= map.tileSetSize())
                std::abort();
    }
    halcyx::setReportSink(nullptr);
    return 0;
}
