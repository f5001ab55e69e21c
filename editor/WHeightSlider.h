#pragma once
// The world editor's height slider: a window of map heights as rows over
// one coloured band per storey. A left click picks the current height, a
// left drag with Space scrolls the window, a right drag with Space zooms it,
// and a right click or drag switches heights' visibility on the map.
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WHeightSlider : public halcyx::WWindow {
public:
    // The heights 110 to 189 shown, 128 current; the callback hears every change.
    WHeightSlider(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& changeCallback);
    ~WHeightSlider() override;

    // The current height.
    int32_t getHeight() const { return bottom_ + currentRow_; }
    // Selects the row of a height (the nearest end row outside the window); callback and redraw.
    void setHeight(int32_t height);
    // Scrolls the window of heights to a height outside it (a quarter of the
    // rows below it, never below 0), then selects it as setHeight does.
    void showHeight(int32_t height);
    // The lowest height shown and the number of rows.
    int32_t bottomHeight() const { return bottom_; }
    int32_t rowCount() const { return rows_; }
    // The row under a point's y.
    int32_t rowAt(int32_t y) const;
    // The y of a row's line.
    int32_t rowY(int32_t row) const;

    void draw(halcyx::DrawContext& context) override;
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;

    // The key code of Space, held to scroll and zoom.
    static constexpr uint8_t kSpaceKey = 32;

private:
    // Flips a height's visibility on the current map and marks the map's heights changed.
    static void flipHeight(int32_t height);
    // True while Space is held.
    static bool spaceHeld();
    void changed();
    float pitch() const;

    halcyx::EventCallback changeCallback_;
    float bottomF_ = 110.0f;
    int32_t bottom_ = 110;
    float rowsF_ = 80.0f;
    int32_t rows_ = 80;
    int32_t currentRow_ = 0;
    int32_t pressHeight_ = 0;
    halcyx::Point last_{0, 0};
    bool scrollDrag_ = false;
    bool captured_ = false;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
};

} // namespace kyv
