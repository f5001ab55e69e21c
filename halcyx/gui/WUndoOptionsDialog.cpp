#include "halcyx/gui/WUndoOptionsDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

namespace {

constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 120;

Rect centredIn(WWindow* parent)
{
    const int32_t cx = parent ? parent->width() / 2 : kWidth / 2;
    const int32_t cy = parent ? parent->height() / 2 : kHeight / 2;
    return Rect{cx - kWidth / 2, cy - kHeight / 2, cx + kWidth / 2, cy + kHeight / 2};
}

} // namespace

WUndoOptionsDialog::WUndoOptionsDialog(WWindow* parent, UndoStack* stack)
    : WDialog(parent, centredIn(parent), WideString("Undo Options")), stack_(stack)
{
    const int32_t w = width();
    const int32_t h = height();
    const int32_t bytes = stack_ ? stack_->sizeLimit() : -1;
    const int32_t levels = stack_ ? stack_->levelLimit() : -1;
    new WText(this, Rect{10, 28, w, 48}, WideString("Buffer Size (-1 for no limit):"), 0);
    new WText(this, Rect{w - 25, 28, w, 48}, WideString("KB"), 0);
    bufferBox_ = new WIntBox(this, Rect{200, 28, w - 30, 48}, bytes < 0 ? -1 : bytes / 1000,
                             EventCallback(this, &WUndoOptionsDialog::onValueChanged));
    new WText(this, Rect{10, 60, w, 80}, WideString("Undo Levels (-1 for no limit):"), 0);
    new WText(this, Rect{w - 25, 60, w, 80}, WideString("Ops"), 0);
    levelsBox_ = new WIntBox(this, Rect{200, 60, w - 30, 80}, levels < 0 ? -1 : levels,
                             EventCallback(this, &WUndoOptionsDialog::onValueChanged));
    new WButton(this, Rect{w / 2 - 100, h - 26, w / 2 - 10, h - 6}, EventCallback(this, &WUndoOptionsDialog::onOk),
                WideString("Ok"));
    new WButton(this, Rect{w / 2 + 10, h - 26, w / 2 + 100, h - 6},
                EventCallback(this, &WUndoOptionsDialog::onCancel), WideString("Cancel"));
}

WUndoOptionsDialog::~WUndoOptionsDialog() = default;

void WUndoOptionsDialog::run(WWindow* parent, UndoStack* stack)
{
    auto* dialog = new WUndoOptionsDialog(parent, stack);
    dialog->runModal();
}

void WUndoOptionsDialog::onValueChanged(const TextChangedEvent&)
{
    for (WIntBox* box : {bufferBox_, levelsBox_})
        if (box && box->getValue() < 0 && box->getValue() != -1)
            box->setValue(-1);
}

void WUndoOptionsDialog::onOk(const ButtonPressEvent&)
{
    onValueChanged(TextChangedEvent(nullptr, WideString(), 0, 0.0f, 0));
    if (stack_) {
        // Kilobytes to bytes in 64 bits, held to what the stack can store: a large size stays a limit
        // instead of wrapping round to a negative one, which would mean no limit.
        const int64_t bytes = static_cast<int64_t>(bufferBox_->getValue()) * 1000;
        stack_->setSizeLimit(static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max())));
        stack_->setLevelLimit(levelsBox_->getValue());
    }
    close(kExitOk);
}

void WUndoOptionsDialog::onCancel(const ButtonPressEvent&)
{
    requestClose(kExitCancel);
}

} // namespace halcyx
