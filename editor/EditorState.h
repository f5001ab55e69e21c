#pragma once
// What the world editor's windows and undo operations share for the run of
// the program: the main window, the entity selection, the entity
// clipboard, the tile palette's placement slots, the entity palette's
// placement template, the tile pick mode and the map's background colour.
// It also holds the grid snapping rule and the selection helpers that move
// the selection between handles and map object ids.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/file/File.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WWindow;
}

namespace kyv {

class WEditorMain;

// The one world editor main window; null while none exists.
extern WEditorMain* editorMain;
// The entity selection in selection order.
extern std::vector<EntityHandle> selectedEntities;
// The entity clipboard: one in-memory entity record per entity and the id each had.
extern std::vector<halcyx::RefPtr<halcyx::File>> entityClipboardFiles;
extern std::vector<int32_t> entityClipboardIds;

// The tile palette's placement slots: map tile-set indices, slot 0 first.
inline constexpr int32_t kTilePlacementSlots = 400;
extern uint16_t tilePlacementList[kTilePlacementSlots];
// The slot of the last pick (0 for one and for none) and the slot placed next.
extern int32_t tilePlacementLast;
extern int32_t tilePlacementCurrent;
// Empties the placement slots.
void resetTilePlacement();

// The entity palette's placement template and the preview entity following the cursor.
extern halcyx::WideString paletteEntityFile;
extern int32_t palettePlayer;
extern halcyx::WideString paletteTag;
extern EntityHandle palettePreview;

// 0 picks tiles by a dragged box, 1 by the visible picture under the pointer.
extern int32_t selectionTestMode;
// The map view's clear colour, 0..1 per channel.
extern halcyx::ColorVector mapBackgroundColor;

// The grid step that switches snapping off.
inline constexpr int32_t kNoSnap = 99;
// A value snapped to the nearest multiple of the step, halves away from zero; unchanged at kNoSnap.
int32_t snapToGrid(int32_t value, int32_t step);

// The ids of the selected entities in order (stale handles reported and skipped).
void captureSelection(std::vector<int32_t>& ids);
// Makes the entities of the ids, in order, the selection (ids finding nothing skipped).
void applySelection(const std::vector<int32_t>& ids);
// Sets or clears an entity's selected mark, stamping it for the next frame.
void markEntitySelected(EntityHandle handle, bool selected);
// Tells the main window that the selection changed (nothing without one).
void selectionChanged();
// The window the editor's boxes and dialogs open over: the root of the window's tree.
halcyx::WWindow* dialogParent(halcyx::WWindow* window);

} // namespace kyv
