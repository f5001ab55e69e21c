#pragma once
// The base of the map views (the game's world view and the world editor's
// map). The map view subsystem fills in the scrolling and drawing; so far a
// view keeps the point it was last centred on.
#include "halcyx/math/Vector3.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WMapWindow : public halcyx::WWindow {
public:
    // A map view in the rectangle.
    WMapWindow(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WMapWindow() override;

    // Stops any scrolling and moves the view so that the position lies in its centre.
    virtual void centerOn(const halcyx::Vector3& position);

    // The position last centred on, and how often the view was centred.
    const halcyx::Vector3& centre() const { return centre_; }
    int32_t centreCount() const { return centreCount_; }

private:
    halcyx::Vector3 centre_{0.0f, 0.0f, 0.0f};
    int32_t centreCount_ = 0;
};

} // namespace kyv
