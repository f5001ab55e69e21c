#include "editor/WEditorResizeWorldWindow.h"

#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {
// The left edge of the two size fields, right of the wider caption "Map Height (regions):".
constexpr int32_t kFieldLeft = 172;
} // namespace

WEditorResizeWorldWindow::WEditorResizeWorldWindow(halcyx::WWindow* parent, const Rect& rect, halcyx::UndoStack* stack)
    : WDialog(parent, rect, WideString("Resize Level")), stack_(stack)
{
    const int32_t w = width();
    const int32_t h = height();
    new halcyx::WButton(this, Rect{w - 140, h - 28, w - 75, h - 8},
                        halcyx::EventCallback(this, &WEditorResizeWorldWindow::onOk), WideString("OK"));
    new halcyx::WButton(this, Rect{w - 70, h - 28, w - 5, h - 8},
                        halcyx::EventCallback(static_cast<halcyx::WWindow*>(this), &halcyx::WWindow::closeCancel),
                        WideString("Cancel"));
    halcyx::IntegerBox bounds;
    if (World::current)
        bounds = World::current->map().bounds();
    const int32_t left = halcyx::Style::AlignLeft;
    new halcyx::WText(this, Rect{5, 30, kFieldLeft - 2, 48}, WideString("Map Width (regions):"), left);
    widthBox_ = new halcyx::WIntBox(this, Rect{kFieldLeft, 30, w - 5, 48},
                                    (bounds.maximum.x - bounds.minimum.x) / kRegionSize, halcyx::EventCallback());
    new halcyx::WText(this, Rect{5, 55, kFieldLeft - 2, 73}, WideString("Map Height (regions):"), left);
    heightBox_ = new halcyx::WIntBox(this, Rect{kFieldLeft, 55, w - 5, 73},
                                     (bounds.maximum.z - bounds.minimum.z) / kRegionSize, halcyx::EventCallback());
}

WEditorResizeWorldWindow::~WEditorResizeWorldWindow() = default;

void WEditorResizeWorldWindow::onOk(const halcyx::ButtonPressEvent&)
{
    if (World::current) {
        halcyx::MapManager& map = World::current->map();
        const halcyx::IntegerBox old = map.bounds();
        // The typed size goes to the map as it is: a side of 0 is the map's to refuse.
        const int64_t w = static_cast<int64_t>(widthBox_->getValue()) * kRegionSize;
        const int64_t h = static_cast<int64_t>(heightBox_->getValue()) * kRegionSize;
        const auto side = [](int64_t v) {
            return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        };
        map.resizeGrid(halcyx::IntegerBox{{0, old.minimum.y, 0}, {side(w), old.maximum.y, side(h)}});
        // The mission holds the new size: the resize is not undone, but a quit must not drop it unasked.
        if (stack_)
            stack_->resetModified();
    }
    close(halcyx::kExitOk);
}

} // namespace kyv
