#pragma once
// A small draggable box in the parent's bottom-right corner showing the
// frames drawn in the last second; repainted every frame.
#include "halcyx/gui/WDraggableWindow.h"

namespace halcyx {

class WFPSBox : public WDraggableWindow {
public:
    // A 55 x 20 box in the parent's bottom-right corner.
    explicit WFPSBox(WWindow* parent);
    // Clears the global box pointer when it names this box.
    ~WFPSBox() override;

    // A raised panel with "fps:<count>" in the normal font; then invalidates itself.
    void draw(DrawContext& context) override;
    // The text the box shows now.
    WideString fpsText() const;
};

// The frame-rate box of the running screen (set by the screen that made it); null when none.
extern WFPSBox* fpsBox;

} // namespace halcyx
