/*
 * Shows a selected entity's properties and turns each edited row into an undoable step. refresh()
 * reads the entity into the bar and the two text lines, and an edited row comes back through
 * onParamChanged(), which hands an OperationEntityEdit to the undo stack. The operation holds no
 * entity of its own: it takes the front of the shared selection each time it runs. Redo and undo
 * are one exchange run in opposite directions, each storing the value it replaced for the other to
 * use.
 */
#include "editor/WEditorEditWindow.h"

#include "editor/EditorState.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "game/world/World.h"
#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {
constexpr int32_t kMargin = 6;
constexpr int32_t kBarTop = 46;
constexpr int32_t kLineHeight = 16;
} // namespace

// ---- The edit operation

OperationEntityEdit::OperationEntityEdit(int32_t row, const ToolBarParam& newValue, WToolBar* bar)
    : row_(row), newValue_(newValue), bar_(bar)
{
    // Only the kind is known here; the value itself arrives with the first redo(), which writes
    // what it replaced into oldValue_.
    oldValue_.kind = newValue.kind;
}

WideString OperationEntityEdit::description() const
{
    return newValue_.name + WideString(" Change");
}

int32_t OperationEntityEdit::sizeInBytes() const
{
    return static_cast<int32_t>(sizeof(*this));
}

bool OperationEntityEdit::changesDocument() const
{
    return true;
}

// Both early returns leave previous untouched, so a run without a live entity loses neither stored
// value.
void OperationEntityEdit::apply(const ToolBarParam& value, ToolBarParam& previous)
{
    if (selectedEntities.empty())
        return;
    // A stale handle would read the world's null entity: an entity that is gone is not edited.
    EntityHandle handle = selectedEntities.front();
    if (!handle.isValid())
        return;
    Entity* entity = handle.get();
    // The entity takes its values by position, so the list is padded up to the edited row: for row
    // 2 it has three entries, and only the last carries the edit.
    std::vector<ToolBarParam> values(static_cast<size_t>(row_) + 1);
    values.back() = value;
    ToolBarParam replaced = entity->applyPropertyValues(values, row_, true);
    // The previous value keeps the row's kind and name, so that the row takes it back on undo.
    replaced.kind = value.kind;
    // description() reads newValue_.name, and an undo overwrites newValue_ with this result;
    // without the name carried over, the step could lose its caption.
    if (replaced.name.isEmpty())
        replaced.name = value.name;
    previous = replaced;
    // The row is written as well because undo and redo change the entity without the user touching
    // the bar.
    if (bar_)
        bar_->updateParamValue(row_, value);
    entity->stampRedraw();
}

void OperationEntityEdit::redo()
{
    // A negative row must stop here: for -1 the list built in apply() would have size 0, and
    // back() on it is undefined.
    if (row_ < 0)
        return;
    apply(newValue_, oldValue_);
}

void OperationEntityEdit::undo()
{
    if (row_ < 0)
        return;
    // The arguments are swapped against redo(), so the value found now becomes the one that the
    // next redo puts back.
    apply(oldValue_, newValue_);
}

// ---- The panel

WEditorEditWindow::WEditorEditWindow(halcyx::WWindow* parent, const Rect& rect, halcyx::UndoStack* stack)
    : WWindow(parent, rect), stack_(stack)
{
    // The two text lines take 16 pixels each, from 6 to 22 and from 22 to 38, which leaves 8
    // pixels before the bar at 46.
    playerLine_ = new halcyx::WText(this, Rect{kMargin, kMargin, width() - kMargin, kMargin + kLineHeight},
                                    WideString(), halcyx::Style::AlignLeft);
    titleLine_ = new halcyx::WText(this,
                                   Rect{kMargin, kMargin + kLineHeight, width() - kMargin, kMargin + 2 * kLineHeight},
                                   WideString(), halcyx::Style::AlignLeft);
    bar_ = new WToolBar(this, Rect{kMargin, kBarTop, width() - kMargin, height() - kMargin},
                        halcyx::EventCallback(this, &WEditorEditWindow::onParamChanged), true);
}

WEditorEditWindow::~WEditorEditWindow() = default;

void WEditorEditWindow::draw(halcyx::DrawContext& context)
{
    if (halcyx::Style* s = style()) {
        // The frame lies 2 pixels outside the bar, within the 6 pixel margin that layout() keeps.
        const Rect& r = bar_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WEditorEditWindow::layout()
{
    // bar_ is null until the constructor has made it, so a layout before that has nothing to
    // place.
    if (bar_)
        bar_->setRect(Rect{kMargin, kBarTop, width() - kMargin, height() - kMargin});
}

bool WEditorEditWindow::isTransparent() const
{
    return true;
}

Entity* WEditorEditWindow::selectedEntity()
{
    if (selectedEntities.size() != 1)
        return nullptr;
    EntityHandle handle = selectedEntities.front();
    // A stale handle shows nothing (it would read the world's null entity).
    return handle.isValid() ? handle.get() : nullptr;
}

WideString WEditorEditWindow::playerText(Entity& entity)
{
    const int32_t player = entity.playerIndex();
    // The upper bound is exclusive: with 4 players the indexes 0 to 3 give a name, and 4 gives an
    // empty line.
    if (!World::current || player < 0 || player >= static_cast<int32_t>(World::current->players.size()))
        return WideString();
    return WideString("Player: ") + World::current->players[static_cast<size_t>(player)].name;
}

void WEditorEditWindow::refresh()
{
    // These stay empty when there is no single live entity, and setting them below then clears
    // what the former selection showed.
    WideString player;
    WideString title;
    std::vector<ToolBarParam> params;
    if (Entity* entity = selectedEntity()) {
        title = entity->className() + WideString(": ") + entity->getDisplayName();
        entity->getPropertyValues(params, true);
        player = playerText(*entity);
    }
    bar_->setParams(params, false);
    playerLine_->setText(player);
    titleLine_->setText(title);
}

void WEditorEditWindow::onParamChanged(const ToolBarParamChangedEvent& event)
{
    if (stack_)
        stack_->execute(std::make_unique<OperationEntityEdit>(event.index, event.param, bar_));
    // Looked up after the step has run, because the edit may have changed the owner that the
    // player line names.
    Entity* entity = selectedEntities.empty() || !selectedEntities.front().isValid() ? nullptr
                                                                                    : selectedEntities.front().get();
    playerLine_->setText(entity ? playerText(*entity) : WideString());
    if (halcyx::WWindow* p = parent())
        p->invalidate();
}

} // namespace kyv
