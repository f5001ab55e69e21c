/*
 * Fills a new dialog from the stored log lines, then takes over the global pointer that names the
 * open log window.
 */
#include "common/WLog.h"

#include "common/LogList.h"
#include "common/WTextBox.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

WLog* openLogWindow = nullptr;

WLog::WLog(halcyx::WWindow* parent) : WDialog(parent, halcyx::Rect{0, 0, 800, 200}, halcyx::WideString("Log"))
{
    const int32_t w = width();
    const int32_t h = height();
    // Children: the window tree owns them.
    textBox_ = new WTextBox(this, halcyx::Rect{5, 30, w - 5, h - 5});
    new halcyx::WButton(this, halcyx::Rect{w - 25, 5, w - 5, 25}, halcyx::EventCallback(this, &WWindow::closeOk),
                        halcyx::WideString("X"));
    for (const halcyx::WideString& line : logList)
        addLine(line);
    // Closes the former window before the pointer is replaced.
    if (openLogWindow)
        openLogWindow->close(halcyx::kExitCancel);
    openLogWindow = this;
}

WLog::~WLog()
{
    // The check keeps an older log window, destroyed after a new one took over, from clearing the
    // newer one's pointer.
    if (openLogWindow == this)
        openLogWindow = nullptr;
}

void WLog::addLine(const halcyx::WideString& text)
{
    textBox_->addLine(text);
}

} // namespace kyv
