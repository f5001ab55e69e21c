#pragma once
// The world editor's entity properties panel: for the one selected entity,
// its owner, its class and name, and a property bar with one row per
// editable property. Each edit changes the entity at once through an undo
// step on the main window's stack.
#include <cstdint>

#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/undo/UndoOperation.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class UndoStack;
class WText;
} // namespace halcyx

namespace kyv {

class Entity;
class ToolBarParamChangedEvent;
class WToolBar;

// One edit of a property of the first selected entity: applies the new value and keeps the old one.
class OperationEntityEdit : public halcyx::UndoOperation {
public:
    // The row, the value set and the bar whose row shows it; the old value gets the new value's kind.
    OperationEntityEdit(int32_t row, const ToolBarParam& newValue, WToolBar* bar);
    // The property's name and " Change".
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override;
    // Applies the new value (the old one is kept); nothing without a live selected entity.
    void redo() override;
    // Applies the old value (the current one is kept as the new one).
    void undo() override;

    int32_t row() const { return row_; }
    const ToolBarParam& oldValue() const { return oldValue_; }
    const ToolBarParam& newValue() const { return newValue_; }

private:
    // Applies a value to the live first selected entity, keeping its previous value; shows it in the row.
    void apply(const ToolBarParam& value, ToolBarParam& previous);

    int32_t row_;
    ToolBarParam oldValue_;
    ToolBarParam newValue_;
    WToolBar* bar_;
};

class WEditorEditWindow : public halcyx::WWindow {
public:
    // The panel with its empty player line, title line and property bar.
    WEditorEditWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::UndoStack* stack);
    ~WEditorEditWindow() override;

    // A frame around the property bar.
    void draw(halcyx::DrawContext& context) override;
    // Keeps the bar 6 pixels from the sides and the bottom and 46 from the top.
    void layout() override;
    bool isTransparent() const override;

    // Shows the one selected live entity's owner, title and properties, or nothing.
    void refresh();

    halcyx::WText* playerLine() const { return playerLine_; }
    halcyx::WText* titleLine() const { return titleLine_; }
    WToolBar* bar() const { return bar_; }

    // "Player: " and the owner's name for an entity whose player index is in the world's table, else empty.
    static halcyx::WideString playerText(Entity& entity);

private:
    // A row changed: an undo step that applies it.
    void onParamChanged(const ToolBarParamChangedEvent& event);
    // The one selected entity when it is live, else null.
    static Entity* selectedEntity();

    halcyx::UndoStack* stack_;
    halcyx::WText* playerLine_ = nullptr;
    halcyx::WText* titleLine_ = nullptr;
    WToolBar* bar_ = nullptr;
};

} // namespace kyv
