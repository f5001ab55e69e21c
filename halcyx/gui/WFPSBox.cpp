/*
 * Shows the frame rate on a raised panel. draw asks the window manager for its count through
 * fpsText and then invalidates the box, and the destructor clears the shared pointer that names
 * it.
 */
#include "halcyx/gui/WFPSBox.h"

#include <cstdio>

#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"

namespace halcyx {

WFPSBox* fpsBox = nullptr;

WFPSBox::WFPSBox(WWindow* parent) : WDraggableWindow(parent, Rect{0, 0, 0, 0})
{
    setSize(Point{55, 20});
    if (parent)
        moveTo(Point{parent->width() - 55, parent->height() - 20});
}

// The box dies with its parent window: the global pointer must not outlive it.
WFPSBox::~WFPSBox()
{
    if (fpsBox == this)
        fpsBox = nullptr;
}

WideString WFPSBox::fpsText() const
{
    char line[32];
    // With no window manager the text is "fps:0".
    std::snprintf(line, sizeof line, "fps:%u", manager() ? static_cast<unsigned>(manager()->framesPerSecond()) : 0u);
    return WideString(line);
}

void WFPSBox::draw(DrawContext& context)
{
    if (Style* s = style()) {
        const Rect all{0, 0, width(), height()};
        s->drawRaisedPanel(context, all, true);
        s->drawText(context, s->normalFont(), s->windowTextColor(), all, fpsText(), Style::AlignLeft, false);
    }
    // Without this the shown number would stay as it is until something else repainted the box.
    invalidate();
}

} // namespace halcyx
