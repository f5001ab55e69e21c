#pragma once
// The log window: a draggable dialog that shows the log list and grows with
// it while it is open. At most one is open: a new one closes the one before.
#include "halcyx/gui/WDialog.h"

namespace kyv {

class WTextBox;

class WLog : public halcyx::WDialog {
public:
    // An 800 x 200 dialog titled "Log" with the lines of the log list and an
    // "X" button (closes with Ok); closes the log window open before it.
    explicit WLog(halcyx::WWindow* parent);
    // No longer the open log window.
    ~WLog() override;

    // Shows one more line at the end.
    void addLine(const halcyx::WideString& text);

    // The pane that shows the lines.
    WTextBox* textBox() const { return textBox_; }

private:
    // The log's text box (a child of the dialog).
    WTextBox* textBox_ = nullptr;
};

// The log window that is open, or null.
extern WLog* openLogWindow;

} // namespace kyv
