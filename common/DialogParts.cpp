/*
 * Places shared dialog parts by plain arithmetic on the rectangles of the dialog and its child
 * windows.
 */
#include "common/DialogParts.h"

#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/style/Style.h"

namespace kyv {

void addDialogOk(halcyx::WDialog* dialog)
{
    const int32_t w = dialog->width();
    const int32_t h = dialog->height();
    // The corner is measured from the size at the time of the call: a 400 by 300 dialog gets a 100
    // by 20 button from (290, 270) to (390, 290).
    new halcyx::WButton(dialog, halcyx::Rect{w - 110, h - 30, w - 10, h - 10},
                        halcyx::EventCallback(static_cast<halcyx::WWindow*>(dialog), &halcyx::WWindow::closeCancel),
                        halcyx::WideString("Ok"));
}

void drawFrameAround(halcyx::WDialog& dialog, halcyx::DrawContext& context, const halcyx::WWindow* window)
{
    if (window == nullptr || dialog.style() == nullptr)
        return;
    const halcyx::Rect& r = window->rect();
    dialog.style()->drawSunkenPanel(context, halcyx::Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
}

} // namespace kyv
