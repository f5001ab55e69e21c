/*
 * Defines the editor's shared globals and the helpers that work on them. captureSelection turns
 * handles into serials, and applySelection looks ids up in the current world again, so a selection
 * can be restored without keeping its handles. Neither calls selectionChanged, so the status
 * display follows only when the caller asks for it.
 */
#include "editor/EditorState.h"

#include "editor/WEditorMain.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

WEditorMain* editorMain = nullptr;
std::vector<EntityHandle> selectedEntities;
std::vector<halcyx::RefPtr<halcyx::File>> entityClipboardFiles;
std::vector<int32_t> entityClipboardIds;
uint16_t tilePlacementList[kTilePlacementSlots] = {};
int32_t tilePlacementLast = 0;
int32_t tilePlacementCurrent = 0;
halcyx::WideString paletteEntityFile;
int32_t palettePlayer = 0;
halcyx::WideString paletteTag;
EntityHandle palettePreview;
int32_t selectionTestMode = 0;
halcyx::ColorVector mapBackgroundColor{0.9f, 0.9f, 0.9f};

void resetTilePlacement()
{
    for (uint16_t& slot : tilePlacementList)
        slot = 0;
    tilePlacementLast = 0;
    tilePlacementCurrent = 0;
}

int32_t snapToGrid(int32_t value, int32_t step)
{
    // Steps of 1 or less also return here, which keeps zero out of the division.
    if (step == kNoSnap || step <= 1)
        return value;
    // Takes the sign of the value because integer division cuts towards zero. With step 10, 15
    // becomes 20 / 10 = 2 and gives 20, -15 gives -20, and 14 gives 10.
    const int64_t half = value > 0 ? step / 2 : -(step / 2);
    return static_cast<int32_t>(step * ((static_cast<int64_t>(value) + half) / step));
}

void captureSelection(std::vector<int32_t>& ids)
{
    ids.clear();
    for (EntityHandle handle : selectedEntities) {
        Entity* entity = handle.isValid() ? handle.get() : nullptr;
        if (entity == nullptr || entity->isDestroyed()) {
            halcyx::reportError("editor/world_undo: ** editor bug: nullEntity selected");
            continue;
        }
        ids.push_back(entity->serial);
    }
}

void markEntitySelected(EntityHandle handle, bool selected)
{
    if (!handle.isValid())
        return;
    const int32_t stamp = World::current ? World::current->frameNumber + 1 : 0;
    handle.get()->setSelected(selected, stamp);
}

void applySelection(const std::vector<int32_t>& ids)
{
    // Marks are cleared while the list still holds the handles. Without a world the selection
    // simply ends up empty.
    for (EntityHandle handle : selectedEntities)
        markEntitySelected(handle, false);
    selectedEntities.clear();
    if (!World::current)
        return;
    for (int32_t id : ids) {
        EntityHandle handle = World::current->findEntityById(id);
        if (!handle.isValid())
            continue;
        markEntitySelected(handle, true);
        selectedEntities.push_back(handle);
    }
}

halcyx::WWindow* dialogParent(halcyx::WWindow* window)
{
    halcyx::WWindow* root = window->getRoot();
    return root != nullptr ? root : window;
}

void selectionChanged()
{
    if (editorMain != nullptr)
        editorMain->updateSelectionStatus();
}

} // namespace kyv
