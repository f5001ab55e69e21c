/*
 * Runs a frame's drawing in order: begin prepares depth and clears the region, items are then
 * drawn as they are added, and flush draws the held-back strings so that they land on top. Drawn
 * items are kept alive until the flush although their pixels are already on the canvas. The
 * last-drawn kind is static state shared with the immediate drawing, so begin resets it for each
 * frame.
 */
#include "halcyx/display/directx7/RenderList.h"

#include <chrono>
#include <thread>

#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/DD7DisplayDevice.h"
#include "halcyx/display/directx7/DD7RenderState.h"
#include "halcyx/display/directx7/ImmediateDrawing.h"
#include "halcyx/memory/ErrorReport.h"
#include "platform/HardwareCanvas.h"

namespace halcyx {

namespace {
// Reports pass this name with a fixed literal as the position, so moving code does not change what
// they say.
const char* const kRenderListSource = "halcyx/display/directx7/dd7_renderlist";
}

void RenderList::begin(DD7Display& display, const Region& region)
{
    platform::HardwareCanvas* canvas = display.device3D();
    if (canvas == nullptr) {
        reportErrorAt(fatalChannel, kRenderListSource, 501, "No D3D device");
        return;
    }
    if (display.hasZBuffer()) {
        // Testing is on but writing off; a flat shape at depth 0.01 passes against the cleared
        // 0.999.
        canvas->setDepth(true, false, platform::CanvasCompare::less);
        ImmediateDrawing::clearRegion(display, 0xFF000000u, 0.999f, region,
                                      ImmediateDrawing::kClearTarget | ImmediateDrawing::kClearDepth);
    } else {
        canvas->setDepth(false, false, platform::CanvasCompare::less);
        ImmediateDrawing::clearRegion(display, 0xFF000000u, 0.999f, region, ImmediateDrawing::kClearTarget);
    }
    ImmediateDrawing::lastDrawKind = RenderItem::kNone;
    display.renderState().apply(*canvas, None);
}

void RenderList::addDrawn(DD7Display& display, std::unique_ptr<RenderItem> item)
{
    if (!item)
        return;
    // Must come before the move, which leaves the pointer empty.
    item->draw(display);
    drawn_.push_back(std::move(item));
}

void RenderList::addString(std::unique_ptr<RenderItem> item)
{
    if (item)
        strings_.push_back(std::move(item));
}

bool RenderList::flush(DD7Display& display)
{
    if (display.device3D() == nullptr) {
        reportErrorAt(fatalChannel, kRenderListSource, 542, "No 3D device");
        clear();
        return false;
    }
    // Done ahead of the early return, or a primary display without strings would pile up items
    // frame after frame.
    drawn_.clear();
    // A display without a device object counts as primary.
    const bool primary = display.device() == nullptr || display.device()->adapter().primaryAdapter;
    if (primary && strings_.empty())
        return false;
    // An item's draw must not queue another string, as growing the vector would invalidate this
    // loop.
    for (const std::unique_ptr<RenderItem>& item : strings_)
        item->draw(display);
    strings_.clear();
    if (!primary)
        drawCursorMarker(display);
    // A negative setting skips the pause.
    if (frameSleepMilliseconds >= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(frameSleepMilliseconds));
    return true;
}

void RenderList::drawCursorMarker(DD7Display& display)
{
    platform::HardwareCanvas* canvas = display.device3D();
    if (canvas == nullptr) {
        reportErrorAt(fatalChannel, kRenderListSource, 452, "No 3D device");
        return;
    }
    // True means refused; the marker is still drawn after the warning.
    if (ImmediateDrawing::applyBlock(display, Shade))
        reportErrorAt(warningChannel, kRenderListSource, 472, "No render state");
    ImmediateDrawing::bindTexture(display, 0, nullptr);
    const platform::CanvasState& state = canvas->state();
    // Only the comparison changes, so the marker shows whatever the depth buffer holds. Afterwards
    // it is set to less, as begin does, not to a saved value.
    canvas->setDepth(state.depthTest, state.depthWrite, platform::CanvasCompare::always);
    const float cx = static_cast<float>(display.cursorPosition().x);
    const float cy = static_cast<float>(display.cursorPosition().y);
    // A cursor at (100, 50) gives the corners (100, 50), (112, 58) and (108, 62).
    const ColourVertex marker[3] = {
        ColourVertex{cx, cy, kFlatDepth, kFlatRhw, 0xFFFFFFFFu},
        ColourVertex{cx + 12.0f, cy + 8.0f, kFlatDepth, kFlatRhw, 0xFFFFFFFFu},
        ColourVertex{cx + 8.0f, cy + 12.0f, kFlatDepth, kFlatRhw, 0xFFFFFFFFu},
    };
    const Rect back{0, 0, canvas->width(), canvas->height()};
    ImmediateDrawing::drawClippedPolygon(display, marker, 3, &back);
    canvas->setDepth(state.depthTest, state.depthWrite, platform::CanvasCompare::less);
}

void RenderList::clear()
{
    drawn_.clear();
    strings_.clear();
}

} // namespace halcyx
