/*
 * Keeps no record of the shown page: draw asks the base group for its selected box each time, so a
 * new selection only needs a repaint.
 */
#include "common/WTabGroup.h"

#include "common/WTab.h"
#include "halcyx/render/DrawContext.h"

namespace kyv {

using namespace halcyx;

WTabGroup::WTabGroup(WWindow* parent, const Rect& rect) : WGroupBox(parent, rect)
{
}

WTabGroup::~WTabGroup() = default;

void WTabGroup::selectCheckBox(WCheckBox* box)
{
    WGroupBox::selectCheckBox(box);
    invalidate();
}

void WTabGroup::draw(DrawContext& context)
{
    // Null both without a selection and for a box that is not a WTab; neither draws a page.
    auto* tab = dynamic_cast<WTab*>(selected());
    if (tab && tab->pageImage())
        context.drawImage(*tab->pageImage(), Point{0, 0});
}

bool WTabGroup::isTransparent() const
{
    return true;
}

} // namespace kyv
