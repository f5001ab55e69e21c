#include "halcyx/gui/WUndoOptionsDialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/font/Font.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"

namespace halcyx {

namespace {

constexpr int32_t kWidth = 300;
constexpr int32_t kHeight = 120;
// The largest buffer in KB whose bytes a 32-bit limit holds.
constexpr int32_t kLargestBufferKb = std::numeric_limits<int32_t>::max() / 1000;

Rect centredIn(WWindow* parent)
{
    const int32_t cx = parent ? parent->width() / 2 : kWidth / 2;
    const int32_t cy = parent ? parent->height() / 2 : kHeight / 2;
    return Rect{cx - kWidth / 2, cy - kHeight / 2, cx + kWidth / 2, cy + kHeight / 2};
}

// The number boxes begin at this column: a label left of one ends before it.
constexpr int32_t kBoxLeft = 200;

// A label's words end a few pixels before the number box beside it, which would
// otherwise cover their end: a label the style's normal font draws wider takes
// the style's narrower fonts, the first that holds it.
void fitBeforeBox(WText* label)
{
    Style* style = label->style();
    if (style == nullptr)
        return;
    const int32_t room = kBoxLeft - 4 - label->rect().left;
    const auto fits = [&](Font* font) { return font != nullptr && font->measureString(label->text()).width <= room; };
    Font* normal = label->labelFont() != nullptr ? label->labelFont() : style->normalFont();
    if (normal == nullptr || fits(normal))
        return;
    for (Font* narrower : {style->liteFont(), style->tallThinFont()})
        if (fits(narrower) && narrower->getHeight() <= label->height()) {
            label->setFont(narrower);
            return;
        }
}

} // namespace

WUndoOptionsDialog::WUndoOptionsDialog(WWindow* parent, UndoStack* stack)
    : WDialog(parent, centredIn(parent), WideString("Undo Options")), stack_(stack)
{
    const int32_t w = width();
    const int32_t h = height();
    const int32_t bytes = stack_ ? stack_->sizeLimit() : -1;
    const int32_t levels = stack_ ? stack_->levelLimit() : -1;
    fitBeforeBox(new WText(this, Rect{10, 28, w, 48}, WideString("Buffer Size (-1 for no limit):"), 0));
    new WText(this, Rect{w - 25, 28, w, 48}, WideString("KB"), 0);
    bufferBox_ = new WIntBox(this, Rect{kBoxLeft, 28, w - 30, 48}, bytes < 0 ? -1 : bytes / 1000,
                             EventCallback(this, &WUndoOptionsDialog::onValueChanged));
    fitBeforeBox(new WText(this, Rect{10, 60, w, 80}, WideString("Undo Levels (-1 for no limit):"), 0));
    new WText(this, Rect{w - 25, 60, w, 80}, WideString("Ops"), 0);
    levelsBox_ = new WIntBox(this, Rect{kBoxLeft, 60, w - 30, 80}, levels < 0 ? -1 : levels,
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
    // The stack counts its buffer in 32-bit bytes. A size beyond that is not changed behind the
    // author's back: the box shows the largest size, he is told so, and the dialog stays open for
    // him to take it with Ok or to type another.
    if (bufferBox_->getValue() > kLargestBufferKb) {
        bufferBox_->setValue(kLargestBufferKb);
        WideString text;
        text.format("The undo buffer holds at most %d KB.", kLargestBufferKb);
        WMessageBox::ask(this, WideString("Undo Options"), text, kExitOk);
        return;
    }
    if (stack_) {
        stack_->setSizeLimit(bufferBox_->getValue() < 0 ? -1000 : bufferBox_->getValue() * 1000);
        stack_->setLevelLimit(levelsBox_->getValue());
    }
    close(kExitOk);
}

void WUndoOptionsDialog::onCancel(const ButtonPressEvent&)
{
    requestClose(kExitCancel);
}

} // namespace halcyx
