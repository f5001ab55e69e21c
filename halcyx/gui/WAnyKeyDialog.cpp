/*
 * Runs a modal box with one centred message, which the first key press ends with Cancel as its
 * exit code.
 */
#include "halcyx/gui/WAnyKeyDialog.h"

#include "halcyx/gui/WText.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

WAnyKeyDialog::WAnyKeyDialog(WWindow* parent, const Rect& rect, const WideString& title) : WDialog(parent, rect, title)
{
}

WAnyKeyDialog::~WAnyKeyDialog() = default;

int32_t WAnyKeyDialog::show(WWindow* parent, const WideString& title)
{
    // Deleted by the window manager once its run has returned.
    auto* box = new WAnyKeyDialog(parent, Rect{100, 100, 350, 200}, title);
    // Half the final 300 x 120 size is taken off the parent's centre: in an 800 x 600 parent the
    // box lands at (250, 240).
    box->moveTo(Point{parent->width() / 2 - 150, parent->height() / 2 - 60});
    box->setSize(Point{300, 120});
    // Comes after setSize because the label's rectangle is read from the box.
    new WText(box, Rect{0, 20, box->width(), box->height()}, WideString("Press Any Key To Continue ..."),
              Style::AlignCenter);
    return box->runModal();
}

bool WAnyKeyDialog::onKeyPress(uint8_t, uint8_t, KeyModifiers)
{
    close(kExitCancel);
    return true;
}

} // namespace halcyx
