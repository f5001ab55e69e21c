#pragma once
// The world editor's undo operations on entities: placing, selecting,
// moving, deleting, cutting, copying and pasting. They remember entities by
// their map object ids (handles do not survive a re-creation) and keep
// removed or clipped entities as in-memory "<entity>" records.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/file/File.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/IntegerBox.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/undo/UndoOperation.h"

namespace kyv {

using EntityFiles = std::vector<halcyx::RefPtr<halcyx::File>>;

// Writes the entity into a new in-memory file; null when it cannot be written.
halcyx::RefPtr<halcyx::File> writeEntityRecord(EntityHandle handle);
// Reads an entity back from such a file (from its start); null when it yields none.
EntityHandle readEntityRecord(halcyx::File* file);
// Moves an entity by an offset (world units): its map placement follows, or its box when not on the map.
void shiftEntity(EntityHandle handle, const halcyx::Vector3& offset);

// Loads an entity file and places it at a point (map units) for a player with a tag.
class OperationPlaceEntity : public halcyx::UndoOperation {
public:
    OperationPlaceEntity(const halcyx::WideString& path, const halcyx::Integer3& point, int32_t player,
                         const halcyx::WideString& tag, bool add);
    halcyx::WideString description() const override { return halcyx::WideString("Place Entity"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

    int32_t id() const { return id_; }

private:
    halcyx::WideString path_;
    halcyx::Integer3 point_;
    int32_t player_;
    halcyx::WideString tag_;
    int32_t id_;
    std::vector<int32_t> after_;
    std::vector<int32_t> before_;
};

// Changes the entity selection by a click or by a box.
class OperationSelectEntity : public halcyx::UndoOperation {
public:
    // The clicked entity alone, or toggled in the selection with add.
    OperationSelectEntity(EntityHandle clicked, bool add);
    // The entities whose boxes collide with the box, or each toggled with add.
    OperationSelectEntity(const halcyx::IntegerBox& box, bool add);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return false; }
    void redo() override;
    void undo() override;

    const std::vector<int32_t>& after() const { return after_; }

private:
    std::vector<int32_t> after_;
    std::vector<int32_t> before_;
};

// Clears the entity selection.
class OperationUnSelectEntity : public halcyx::UndoOperation {
public:
    OperationUnSelectEntity();
    halcyx::WideString description() const override { return halcyx::WideString("UnSelect Entity"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return false; }
    void redo() override;
    void undo() override;

private:
    std::vector<int32_t> before_;
};

// Moves the selected entities, each by its own offset (world units).
class OperationMoveEntity : public halcyx::UndoOperation {
public:
    // The same offset for every selected entity.
    explicit OperationMoveEntity(const halcyx::Vector3& offset);
    // One offset per entity of the selection, in its order.
    explicit OperationMoveEntity(const std::vector<halcyx::Vector3>& offsets);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    void apply(float sign);
    std::vector<halcyx::Vector3> offsets_;
};

// Removes the selected entities, keeping their records. An entity whose
// record cannot be written is left alone (reported), so nothing is lost.
class OperationDeleteEntity : public halcyx::UndoOperation {
public:
    OperationDeleteEntity();
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    EntityFiles files_;
    std::vector<int32_t> ids_;
};

// Moves the selected entities into the clipboard (unwritable ones stay, reported).
class OperationCutEntity : public halcyx::UndoOperation {
public:
    OperationCutEntity();
    halcyx::WideString description() const override { return halcyx::WideString("Cut Entities"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    EntityFiles clipFilesBefore_;
    std::vector<int32_t> clipIdsBefore_;
};

// Copies the selected entities into the clipboard.
class OperationCopyEntity : public halcyx::UndoOperation {
public:
    OperationCopyEntity();
    halcyx::WideString description() const override { return halcyx::WideString("Copy Entities"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    EntityFiles clipFilesBefore_;
    std::vector<int32_t> clipIdsBefore_;
};

// Makes new entities of the clipboard's records, 2 units along x and z from where they were.
class OperationPasteEntity : public halcyx::UndoOperation {
public:
    OperationPasteEntity();
    halcyx::WideString description() const override { return halcyx::WideString("Paste Entities"); }
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    std::vector<int32_t> pasted_;
    std::vector<int32_t> after_;
    std::vector<int32_t> before_;
};

} // namespace kyv
