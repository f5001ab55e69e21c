/*
 * Shows an entity's properties as check rows and records the choices in a byte vector owned by the
 * caller. The constructor has the entity fill the rows, and each later row change flips one byte
 * directly in that vector, which must therefore outlive the dialog. The buttons only choose the
 * exit code, so flips made before Cancel remain and the caller has to go by the code.
 */
#include "sprite/WEntityBool.h"

#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/Entity.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

WEntityBool::WEntityBool(halcyx::WWindow* parent, const halcyx::Point& at, EntityHandle entity,
                         std::vector<uint8_t>& selection)
    : WDialog(parent, Rect{at.x, at.y, at.x + 280, at.y + 590}, WideString("Select Fields to Print")),
      entity_(entity),
      selection_(selection)
{
    const int32_t w = width();
    const int32_t h = height();
    const halcyx::EventCallback pressed(this, &WEntityBool::onButton);
    // At a width of 280, Ok spans 130 to 200 and Cancel 205 to 275, which leaves a gap of 5.
    ok_ = new halcyx::WButton(this, Rect{w - 150, h - 28, w - 80, h - 8}, pressed, WideString("Ok"));
    cancel_ = new halcyx::WButton(this, Rect{w - 75, h - 28, w - 5, h - 8}, pressed, WideString("Cancel"));
    bar_ =
        new WToolBar(this, Rect{5, 25, w - 5, h - 35}, halcyx::EventCallback(this, &WEntityBool::onRowChanged), false);
    std::vector<ToolBarParam> rows;
    // When the handle gives no entity, the bar gets an empty list and the selection is not
    // touched.
    if (Entity* e = entity_.get())
        e->listColumns(selection_, rows);
    bar_->setParams(rows, false);
}

WEntityBool::~WEntityBool() = default;

void WEntityBool::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    const Rect r = bar_->rect();
    if (halcyx::Style* s = style())
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
}

void WEntityBool::onRowChanged(const ToolBarParamChangedEvent& event)
{
    if (Entity* e = entity_.get())
        e->toggleColumnFlag(selection_, event.index);
}

void WEntityBool::onButton(const halcyx::ButtonPressEvent& event)
{
    // Any source other than the Ok button counts as Cancel.
    requestClose(event.source == ok_ ? halcyx::kExitOk : halcyx::kExitCancel);
}

} // namespace kyv
