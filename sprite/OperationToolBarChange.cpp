/*
 * Carries one property value into an entity, then into the tool bar row and the sprite preview.
 * redo() and undo() both go through apply() with the two stored values in opposite roles, and
 * apply() overwrites the one it is not writing with what the entity held. The preview step comes
 * last because it reads the sprite, tints or inventory back from the entity.
 */
#include "sprite/OperationToolBarChange.h"

#include <algorithm>
#include <vector>

#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/sprite/Sprite.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteBox.h"

namespace kyv {

using halcyx::WideString;

OperationToolBarChange::OperationToolBarChange(int32_t row, const ToolBarParam& value, EntityHandle entity,
                                               WToolBar* bar, WSpriteBox* preview)
    : row_(row), newValue_(value), entity_(entity), bar_(bar), preview_(preview)
{
    // Only the kind is known at this point. The first redo() fills in the rest of the old value,
    // so it has to run before undo().
    oldValue_.kind = value.kind;
}

WideString OperationToolBarChange::description() const
{
    return newValue_.name + WideString(" Change");
}

int32_t OperationToolBarChange::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this));
}

bool OperationToolBarChange::changesDocument() const
{
    return true;
}

void OperationToolBarChange::apply(const ToolBarParam& value, ToolBarParam& previous)
{
    // A stale handle would write into the world's null entity: a change of an entity that is gone does nothing.
    if (row_ < 0 || !entity_.isValid()) {
        entity_ = EntityHandle();
        return;
    }
    // The property list is addressed by row, so the vector is padded up to it: row 4 gives five
    // records with the value at index 4, and the same 4 is passed along as the row.
    std::vector<ToolBarParam> values(static_cast<size_t>(row_) + 1);
    values.back() = value;
    ToolBarParam replaced = entity_.get()->applyPropertyValues(values, row_, false);
    // This record is the value of the next undo or redo, and updatePreview() picks its branch by
    // kind. The name is filled in because description() reads it from newValue_, which undo()
    // overwrites.
    replaced.kind = value.kind;
    if (replaced.name.isEmpty())
        replaced.name = value.name;
    previous = replaced;
    if (bar_)
        bar_->updateParamValue(row_, value);
    updatePreview(value);
}

void OperationToolBarChange::redo()
{
    apply(newValue_, oldValue_);
}

void OperationToolBarChange::undo()
{
    apply(oldValue_, newValue_);
}

void OperationToolBarChange::loadPreviewSprite(WSpriteBox& preview, const WideString& spriteName)
{
    // A file that cannot be opened leaves the sprite as constructed, and the preview still
    // receives it in place of the former one.
    auto sprite = halcyx::makeRef<halcyx::Sprite>(spriteName);
    if (halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(spriteName, halcyx::openRead)) {
        halcyx::BIStream in(file.detach(), false);
        sprite->read(in);
    }
    preview.setSprite(sprite.get());
    preview.setFootPosition(sprite->footPosition().x, sprite->footPosition().y);
    preview.setBoundingBox(sprite->boundingBox()[0], sprite->boundingBox()[1], sprite->boundingBox()[2]);
    // A negative search result is raised to 0, so a sprite without a "default" sequence shows its
    // first one.
    const int32_t sequence = std::max(0, sprite->findSequence(WideString("default")));
    preview.setSequence(sequence);
    preview.setFrame(0);
    preview.invalidate();
}

void OperationToolBarChange::copyTints(WSpriteBox& preview, const halcyx::SpriteTints& tints)
{
    for (size_t i = 0; i < 4; ++i) {
        preview.tintColours[i] = tints.layers[i].colour;
        preview.tintAmounts[i] = tints.layers[i].amount;
        preview.tintDesaturations[i] = tints.layers[i].desaturation;
    }
    preview.invalidate();
}

void OperationToolBarChange::updatePreview(const ToolBarParam& value)
{
    if (!entity_.isValid())
        return;
    Entity* entity = entity_.get();
    if (value.kind == spriteKind) {
        if (spritePreviewOn && preview_)
            loadPreviewSprite(*preview_, entity->spriteName());
    } else if (value.kind == tintKind) {
        // Tints are copied whether or not spritePreviewOn is set; that switch only governs loading
        // the sprite.
        if (preview_)
            copyTints(*preview_, entity->tints);
    } else if (value.kind == inventoryKind) {
        // The row shows what the entity now holds, read back without applying the list again.
        std::vector<ToolBarParam> values;
        entity->getPropertyValues(values, false);
        // A negative row turns into a huge unsigned number and fails this test, as does a row past
        // the end of the list.
        if (bar_ && static_cast<size_t>(row_) < values.size()) {
            ToolBarParam held = values[static_cast<size_t>(row_)];
            held.kind = inventoryKind;
            held.name = value.name;
            bar_->updateParamValue(row_, held);
        }
    }
}

} // namespace kyv
