#pragma once
// One property change of the entity editor's bar, kept on its undo stack:
// it writes the value into the entity through its property list, shows it in
// the bar's row and brings the sprite preview up to date. Undo and redo swap
// the old and new value; each apply keeps the value it replaced.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/undo/UndoOperation.h"

namespace kyv {

class WSpriteBox;
class WToolBar;

class OperationToolBarChange : public halcyx::UndoOperation {
public:
    // The row, the record the bar reported, the entity, the bar and the preview (not owned).
    OperationToolBarChange(int32_t row, const ToolBarParam& value, EntityHandle entity, WToolBar* bar,
                           WSpriteBox* preview);

    // The row's name followed by " Change".
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override;
    // Writes the new value (nothing once the entity is gone).
    void redo() override;
    // Writes the old value back.
    void undo() override;

    // Shows the sprite, the tints or the inventory as the entity now holds them, by the record's kind.
    void updatePreview(const ToolBarParam& value);
    // Reads the entity's sprite into the preview at its "default" sequence.
    static void loadPreviewSprite(WSpriteBox& preview, const halcyx::WideString& spriteName);
    // Copies the entity's four tints into the preview.
    static void copyTints(WSpriteBox& preview, const halcyx::SpriteTints& tints);

    // Kinds of the rows that touch the preview.
    static constexpr int32_t inventoryKind = 9;
    static constexpr int32_t tintKind = 10;
    static constexpr int32_t spriteKind = 11;

private:
    // Writes value into the row and keeps the value it replaced in previous.
    void apply(const ToolBarParam& value, ToolBarParam& previous);

    int32_t row_;
    ToolBarParam oldValue_;
    ToolBarParam newValue_;
    EntityHandle entity_;
    WToolBar* bar_;
    WSpriteBox* preview_;
};

} // namespace kyv
