#pragma once
// The editors' undo options: the history's byte limit (in KB) and level
// limit of one undo stack, -1 meaning no limit. Ok stores both; Cancel keeps them.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {

class ButtonPressEvent;
class TextChangedEvent;
class UndoStack;
class WIntBox;

class WUndoOptionsDialog : public WDialog {
public:
    // A 300 x 120 dialog centred in the parent, showing the stack's limits.
    WUndoOptionsDialog(WWindow* parent, UndoStack* stack);
    ~WUndoOptionsDialog() override;

    // Builds the dialog over the parent and runs it modally.
    static void run(WWindow* parent, UndoStack* stack);

    WIntBox* bufferBox() const { return bufferBox_; }
    WIntBox* levelsBox() const { return levelsBox_; }

    // A negative value in either box becomes -1.
    void onValueChanged(const TextChangedEvent& event);
    // Stores the limits and closes with Ok.
    void onOk(const ButtonPressEvent& event);
    // Closes with Cancel; the stack stays as it is.
    void onCancel(const ButtonPressEvent& event);

private:
    UndoStack* stack_;
    WIntBox* bufferBox_ = nullptr;
    WIntBox* levelsBox_ = nullptr;
};

} // namespace halcyx
