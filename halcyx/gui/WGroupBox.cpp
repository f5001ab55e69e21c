/*
 * Keeps at most one check box selected through a pointer that selectCheckBox moves and removeChild
 * clears.
 */
#include "halcyx/gui/WGroupBox.h"

#include "halcyx/gui/WCheckBox.h"
#include "halcyx/style/Style.h"

namespace halcyx {

WGroupBox::WGroupBox(WWindow* parent, const Rect& rect) : WWindow(parent, rect)
{
}

WGroupBox::~WGroupBox()
{
    selected_ = nullptr;
}

void WGroupBox::selectCheckBox(WCheckBox* box)
{
    if (selected_)
        selected_->setChecked(false, false);
    selected_ = box;
    if (selected_)
        selected_->setChecked(true, false);
}

void WGroupBox::removeChild(WWindow* child)
{
    // Cleared before the base call, so a later selectCheckBox does not call setChecked on a box
    // that has left.
    if (child == selected_)
        selected_ = nullptr;
    WWindow::removeChild(child);
}

void WGroupBox::draw(DrawContext& context)
{
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
}

} // namespace halcyx
