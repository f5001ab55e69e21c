/*
 * Runs the editor's entity edits forward and back. Constructors note what the edit needs (ids,
 * offsets, records or the old clipboard), and redo and undo then act on the current world. A
 * destroyed entity comes back as a new object, so it is named by its serial and kept as an
 * in-memory record in between. The operations share selectedEntities and the two clipboard lists,
 * and several read them as they stand when run. They therefore rely on being redone and undone in
 * stack order.
 */
#include "editor/EntityOperations.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/world/World.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyv {

namespace {

constexpr int32_t kIdBytes = static_cast<int32_t>(sizeof(int32_t));

int32_t idBytes(size_t count)
{
    return static_cast<int32_t>(count) * kIdBytes;
}

// Null entries add nothing to the total.
int32_t fileBytes(const EntityFiles& files)
{
    int32_t total = 0;
    for (const halcyx::RefPtr<halcyx::File>& file : files)
        if (file)
            total += file->length();
    return total;
}

// Invalid handles and entities already destroyed are passed over, so an undo may name an entity
// that has gone since.
void destroyEntity(EntityHandle handle)
{
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    if (!entity->isDestroyed())
        entity->destroy();
}

void destroyById(int32_t id)
{
    if (World::current)
        destroyEntity(World::current->findEntityById(id));
}

// Reads each file back as an entity with its kept id, selected, appended to the selection.
void restoreEntities(const EntityFiles& files, const std::vector<int32_t>& ids)
{
    // The lists are parallel: files[i] holds the entity whose serial was ids[i]. The shorter one
    // ends the loop.
    for (size_t i = 0; i < files.size() && i < ids.size(); ++i) {
        EntityHandle handle = readEntityRecord(files[i].get());
        if (!handle.isValid())
            continue;
        // The old serial goes back on the new object, because other operations on the stack
        // remember the entity by that number and look it up again.
        handle.get()->serial = ids[i];
        markEntitySelected(handle, true);
        selectedEntities.push_back(handle);
    }
}

// An invalid handle gives 0.
int32_t idOf(EntityHandle handle)
{
    return handle.isValid() ? handle.get()->serial : 0;
}

} // namespace

halcyx::RefPtr<halcyx::File> writeEntityRecord(EntityHandle handle)
{
    if (!handle.isValid())
        return halcyx::RefPtr<halcyx::File>();
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    halcyx::BOStream out(file.get(), true);
    // A write that fails part way also ends here, so callers get a whole record or null, never
    // half of one.
    if (!writeEntity(out, handle) || out.failed())
        return halcyx::RefPtr<halcyx::File>();
    return halcyx::RefPtr<halcyx::File>(file);
}

EntityHandle readEntityRecord(halcyx::File* file)
{
    if (file == nullptr)
        return EntityHandle();
    // One record can be read many times, by repeated pastes or undos, and each use of the stream
    // leaves the position elsewhere. Without the rewind the next read would start there.
    file->seek(0);
    halcyx::BIStream in(file, true);
    EntityHandle handle = readEntity(in, false);
    // An entity that is already destroyed after reading is still returned, but it is not put on
    // the map.
    if (handle.isValid() && !handle.get()->isDestroyed())
        handle.get()->updateMapPlacement();
    return handle;
}

void shiftEntity(EntityHandle handle, const halcyx::Vector3& offset)
{
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    // The position changes first, as both branches below bring the map placement or the box into
    // line with it.
    entity->position = entity->position + offset;
    if (entity->isPlacedOnMap())
        entity->updateMapPlacement();
    else
        entity->moveBoxToPosition();
}

// ---- Place

OperationPlaceEntity::OperationPlaceEntity(const halcyx::WideString& path, const halcyx::Integer3& point,
                                           int32_t player, const halcyx::WideString& tag, bool add)
    : path_(path), point_(point), player_(player), tag_(tag), id_(halcyx::MapObjectCore::newSerial())
{
    // With add the new entity joins the current selection, and without it stands alone: with 4 and
    // 7 selected and 9 as the new serial, after_ is 4, 7, 9 or just 9.
    if (add)
        captureSelection(after_);
    // The serial is drawn at construction, so after_ can name the entity before it exists and each
    // redo gives it the same number.
    after_.push_back(id_);
    captureSelection(before_);
}

int32_t OperationPlaceEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + path_.length() + tag_.length() + idBytes(after_.size() + before_.size());
}

// Loads the entity file again on each run, since undo destroys the entity. If the file yields no
// entity, the map and the selection stay as they were.
void OperationPlaceEntity::redo()
{
    EntityHandle handle = loadEntityFile(path_, -1);
    if (!handle.isValid())
        return;
    World& world = *World::current;
    // The palette preview is lifted off the map while the entity looks for its place, or it could
    // stand in the way itself. It returns once the placing is over, whether that worked or not.
    const bool previewOn = palettePreview.isValid() && palettePreview.get()->isPlacedOnMap();
    if (previewOn) {
        world.map().invalidateObjectIfDrawn(*palettePreview.get());
        world.map().removeObject(*palettePreview.get());
    }
    // Four map units make one world unit, so a point at x = 10 becomes 2.5.
    const halcyx::Vector3 spot(static_cast<float>(point_.x) * 0.25f, static_cast<float>(point_.y) * 0.25f,
                               static_cast<float>(point_.z) * 0.25f);
    // A marker without a body (no sprite: a box without ground area) blocks
    // nothing and has nothing to stand on: it goes to the point itself when
    // that lies on the map, where the search for a free spot would never find
    // room for it.
    Entity* loaded = handle.get();
    const halcyx::IntegerBox& bounds = world.map().bounds();
    // A box with no extent in x or in z counts as bodiless, while one flat only in y does not. The
    // bounds include their minimum and exclude their maximum: from 0 to 256, the point 255 is
    // inside and 256 is not.
    const bool bodiless =
        (loaded->box.maximum.x == loaded->box.minimum.x || loaded->box.maximum.z == loaded->box.minimum.z) &&
        point_.x >= bounds.minimum.x && point_.x < bounds.maximum.x && point_.y >= bounds.minimum.y &&
        point_.y < bounds.maximum.y && point_.z >= bounds.minimum.z && point_.z < bounds.maximum.z;
    if (bodiless) {
        loaded->position = spot;
        loaded->moveBoxToPosition();
    }
    // For a bodiless entity the test stops at the first half, so placeEntity is not called and the
    // position set above stands.
    if (bodiless || world.placeEntity(handle, spot)) {
        Entity* entity = handle.get();
        entity->updateMapPlacement();
        entity->setPlayerIndex(player_);
        // An empty Tag box keeps the template's own tag, which keys and switches name.
        if (!tag_.isEmpty())
            entity->setTagName(tag_);
        // The reserved serial replaces the one from loading. This has to happen before after_ is
        // applied below, which looks for the entity under id_.
        entity->serial = id_;
        entity->onPlaced();
    } else {
        // No free spot was found, so the loaded entity is destroyed rather than left in the world
        // without a place.
        destroyEntity(handle);
    }
    if (previewOn)
        palettePreview.get()->updateMapPlacement();
    applySelection(after_);
    selectionChanged();
}

void OperationPlaceEntity::undo()
{
    // The entity goes first, then the earlier selection returns. before_ was captured before the
    // entity existed and does not name it.
    destroyById(id_);
    applySelection(before_);
    selectionChanged();
}

// ---- Select

OperationSelectEntity::OperationSelectEntity(EntityHandle clicked, bool add)
{
    captureSelection(before_);
    const int32_t id = idOf(clicked);
    if (add) {
        after_ = before_;
        // A click with add toggles: from 4 and 7, clicking 7 leaves 4, and clicking 9 gives 4, 7,
        // 9.
        const auto found = std::find(after_.begin(), after_.end(), id);
        if (found != after_.end())
            after_.erase(found);
        else
            after_.push_back(id);
    } else {
        after_.push_back(id);
    }
}

OperationSelectEntity::OperationSelectEntity(const halcyx::IntegerBox& box, bool add)
{
    captureSelection(before_);
    halcyx::ListCollision search(box.minimum, box.maximum, nullptr);
    search.includeEthereal = 1;
    search.skipTiles = 1;
    World::current->map().runSearch(search);
    if (add)
        after_ = before_;
    for (halcyx::MapObjectCore* object : search.results) {
        // Tiles must be dropped before the cast below, which takes the object for a MapEntity
        // without checking.
        if (object == nullptr || object->isPlacedTile())
            continue;
        // The dynamic cast sorts out map entities of other kinds, which give null and are skipped.
        auto* entity = dynamic_cast<Entity*>(static_cast<halcyx::MapEntity*>(object));
        if (entity == nullptr)
            continue;
        const int32_t id = entity->serial;
        const auto found = std::find(after_.begin(), after_.end(), id);
        // With add, an entity found in the list is removed and a new one appended. Without add,
        // one that is already listed is not repeated. If 4 is selected and the box holds 4 and 9,
        // add leaves 9, and a plain box gives 4 and 9.
        if (add && found != after_.end())
            after_.erase(found);
        else if (found == after_.end() || add)
            after_.push_back(id);
    }
}

halcyx::WideString OperationSelectEntity::description() const
{
    // The plural needs growth by more than one: going from 2 to 4 gives it, from 2 to 3 does not.
    // Adding 1 to the old size, instead of subtracting, keeps the unsigned sizes from wrapping
    // when the selection shrinks.
    return halcyx::WideString(after_.size() > before_.size() + 1 ? "Select Entities" : "Select Entity");
}

int32_t OperationSelectEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + idBytes(after_.size() + before_.size());
}

void OperationSelectEntity::redo()
{
    applySelection(after_);
    selectionChanged();
}

void OperationSelectEntity::undo()
{
    applySelection(before_);
    selectionChanged();
}

OperationUnSelectEntity::OperationUnSelectEntity()
{
    captureSelection(before_);
}

int32_t OperationUnSelectEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + idBytes(before_.size());
}

void OperationUnSelectEntity::redo()
{
    applySelection({});
    selectionChanged();
}

void OperationUnSelectEntity::undo()
{
    applySelection(before_);
    selectionChanged();
}

// ---- Move

OperationMoveEntity::OperationMoveEntity(const halcyx::Vector3& offset) : offsets_(selectedEntities.size(), offset) {}

OperationMoveEntity::OperationMoveEntity(const std::vector<halcyx::Vector3>& offsets) : offsets_(offsets) {}

halcyx::WideString OperationMoveEntity::description() const
{
    return halcyx::WideString(offsets_.size() > 1 ? "Move Entities" : "Move Entity");
}

int32_t OperationMoveEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + static_cast<int32_t>(offsets_.size() * sizeof(halcyx::Vector3));
}

// Offsets belong to entities by index in selectedEntities, so the selection must have the same
// order here as when the offsets were made. The shorter list ends the loop.
void OperationMoveEntity::apply(float sign)
{
    // Each moved entity hears of its new place (a rotating door recomputes its leaf's boxes).
    for (size_t i = 0; i < selectedEntities.size() && i < offsets_.size(); ++i) {
        // The sign turns one stored offset into both directions: (2, 0, -1) shifts by itself on
        // redo and by (-2, 0, 1) on undo.
        shiftEntity(selectedEntities[i], offsets_[i] * sign);
        if (selectedEntities[i].isValid() && !selectedEntities[i].get()->isDestroyed())
            selectedEntities[i].get()->onPlaced();
    }
    selectionChanged();
}

void OperationMoveEntity::redo()
{
    apply(1.0f);
}

void OperationMoveEntity::undo()
{
    apply(-1.0f);
}

// ---- Delete, cut, copy, paste

OperationDeleteEntity::OperationDeleteEntity()
{
    // The records are written now, while the entities are alive. Redo only destroys, and undo
    // reads these same records each time.
    for (EntityHandle handle : selectedEntities) {
        halcyx::RefPtr<halcyx::File> file = writeEntityRecord(handle);
        if (!file) {
            // Without its record the entity could not come back: it stays.
            halcyx::reportError("editor/world_undo: failed delete entity");
            continue;
        }
        files_.push_back(file);
        // Both lists grow together and only after a successful write, which keeps the index
        // pairing that restoreEntities depends on.
        ids_.push_back(idOf(handle));
    }
}

halcyx::WideString OperationDeleteEntity::description() const
{
    return halcyx::WideString(ids_.size() > 1 ? "Delete Entities" : "Delete Entity");
}

int32_t OperationDeleteEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + idBytes(ids_.size()) + fileBytes(files_);
}

void OperationDeleteEntity::redo()
{
    // Entities are matched by serial, so those without a record are not destroyed and stay
    // selected. Invalid handles drop out. The kept list replaces the selection after the loop,
    // since the loop is still walking the old one.
    std::vector<EntityHandle> kept;
    for (EntityHandle handle : selectedEntities) {
        if (std::find(ids_.begin(), ids_.end(), idOf(handle)) != ids_.end())
            destroyEntity(handle);
        else if (handle.isValid())
            kept.push_back(handle);
    }
    selectedEntities = kept;
    selectionChanged();
}

void OperationDeleteEntity::undo()
{
    // Restored entities are appended to the selection, next to any that redo kept.
    restoreEntities(files_, ids_);
    selectionChanged();
}

OperationCutEntity::OperationCutEntity() : clipFilesBefore_(entityClipboardFiles), clipIdsBefore_(entityClipboardIds)
{
}

int32_t OperationCutEntity::sizeInBytes() const
{
    // Counts only the earlier clipboard held by this operation. The cut records sit in the shared
    // clipboard lists.
    return static_cast<int32_t>(sizeof(*this)) + idBytes(clipIdsBefore_.size()) + fileBytes(clipFilesBefore_);
}

// Writes the records at each run instead of at construction, so it cuts whatever is selected at
// that moment.
void OperationCutEntity::redo()
{
    entityClipboardFiles.clear();
    entityClipboardIds.clear();
    std::vector<EntityHandle> kept;
    for (EntityHandle handle : selectedEntities) {
        halcyx::RefPtr<halcyx::File> file = writeEntityRecord(handle);
        if (!file) {
            halcyx::reportError("editor/world_undo: failed cut entity");
            if (handle.isValid())
                kept.push_back(handle);
            continue;
        }
        entityClipboardFiles.push_back(file);
        entityClipboardIds.push_back(idOf(handle));
        // Destroyed only once its record is in the clipboard, because undo has no other copy to
        // rebuild it from.
        destroyEntity(handle);
    }
    selectedEntities = kept;
    selectionChanged();
}

void OperationCutEntity::undo()
{
    // The cut entities are read out of the clipboard, so this must come before the old contents
    // are put back. It relies on the clipboard still holding what redo stored there.
    restoreEntities(entityClipboardFiles, entityClipboardIds);
    entityClipboardFiles = clipFilesBefore_;
    entityClipboardIds = clipIdsBefore_;
    selectionChanged();
}

OperationCopyEntity::OperationCopyEntity() : clipFilesBefore_(entityClipboardFiles), clipIdsBefore_(entityClipboardIds)
{
}

int32_t OperationCopyEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + idBytes(clipIdsBefore_.size()) + fileBytes(clipFilesBefore_);
}

// Replaces the clipboard and leaves entities and selection alone, so no selection change is
// announced. An entity that cannot be written is reported and left out.
void OperationCopyEntity::redo()
{
    entityClipboardFiles.clear();
    entityClipboardIds.clear();
    for (EntityHandle handle : selectedEntities) {
        halcyx::RefPtr<halcyx::File> file = writeEntityRecord(handle);
        if (!file) {
            halcyx::reportError("editor/world_undo: failed copy entity");
            continue;
        }
        entityClipboardFiles.push_back(file);
        entityClipboardIds.push_back(idOf(handle));
    }
}

void OperationCopyEntity::undo()
{
    // Files and ids go back together, as they are paired by index.
    entityClipboardFiles = clipFilesBefore_;
    entityClipboardIds = clipIdsBefore_;
}

OperationPasteEntity::OperationPasteEntity()
{
    captureSelection(before_);
}

int32_t OperationPasteEntity::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this)) + idBytes(pasted_.size() + after_.size() + before_.size());
}

void OperationPasteEntity::redo()
{
    // The old selection is cleared first, so that only the pasted entities end up selected.
    applySelection({});
    // Each redo makes new entities from the records, so ids gathered by an earlier run no longer
    // apply.
    pasted_.clear();
    for (const halcyx::RefPtr<halcyx::File>& file : entityClipboardFiles) {
        // The clipboard's ids are not put back here as they are for an undone delete: after a copy
        // the original is still in the world, and two entities with one serial could not be told
        // apart.
        EntityHandle handle = readEntityRecord(file.get());
        if (!handle.isValid())
            continue;
        markEntitySelected(handle, true);
        // An entity recorded at x = 10, z = 4 lands at 12, 6. The shift starts from the recorded
        // position, so pasting twice does not add up.
        shiftEntity(handle, halcyx::Vector3(2.0f, 0.0f, 2.0f));
        selectedEntities.push_back(handle);
        pasted_.push_back(idOf(handle));
    }
    captureSelection(after_);
    selectionChanged();
}

void OperationPasteEntity::undo()
{
    // Destroys what the last redo made, by id, before the selection from construction time
    // returns.
    for (int32_t id : pasted_)
        destroyById(id);
    applySelection(before_);
    selectionChanged();
}

} // namespace kyv
