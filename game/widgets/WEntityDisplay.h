#pragma once
// An entity's sprite figure, standing on a line at 85 percent of the window's
// height, which the player turns direction by direction with clicks (the
// right button back, any other forward) and the wheel. It starts facing the
// viewer (three quarters round) after every change of entity, keeps the
// turned direction while only the entity's change counter moves, and can be
// drawn in the style's console green.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WEntityDisplay : public halcyx::WWindow {
public:
    // The frame before any entity was shown, and after an entity change: both choose the starting frame.
    static constexpr int32_t kFrameUnset = -10000;
    static constexpr int32_t kFrameRestart = -100;

    // An empty figure over the rectangle; green draws it in the console green.
    WEntityDisplay(halcyx::WWindow* parent, const halcyx::Rect& rect, bool green);
    ~WEntityDisplay() override;

    // Repaints when the entity or its change counter moved; a new entity restarts the frame.
    void onUpdate() override;
    // The figure of a valid entity whose sprite exists.
    void draw(halcyx::DrawContext& context) override;
    // Button 2 turns back one frame, any other forward one; consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Turns by the delta, truncated toward zero; consumed.
    uint8_t onMouseWheel(const halcyx::Point& point, float delta, halcyx::KeyModifiers modifiers) override;
    // True: the owner's art shows around the figure.
    bool isTransparent() const override;

    // The frame to draw of an animation with n directions: the starting one after a restart,
    // then wrapped into 0..n-1 (stored back).
    int32_t chooseFrame(int32_t frameCount);

    EntityHandle entity() const { return entity_; }
    void setEntity(EntityHandle entity) { entity_ = entity; }
    int32_t frame() const { return frame_; }
    bool green() const { return green_ != 0; }
    // How often the figure asked to be repainted.
    int32_t repaintCount() const { return repaints_; }

private:
    // Marks the window for drawing.
    void repaint();

    EntityHandle entity_;
    int32_t frame_ = kFrameUnset;
    uint8_t green_ = 0;
    EntityHandle shownEntity_;
    int32_t shownRevision_ = 0;
    int32_t repaints_ = 0;
};

} // namespace kyv
