#pragma once
// The full-screen picture behind the insert-disc question: one image drawn
// at the window's corner, kept in the middle of its parent.
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WCDScreen : public halcyx::WWindow {
public:
    // A window with the rectangle showing the named image (none when it cannot be loaded).
    WCDScreen(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& pictureName);
    // Releases the picture.
    ~WCDScreen() override;

    // Draws the picture at (0, 0).
    void draw(halcyx::DrawContext& context) override;
    // Moves to the middle of a parent of the size.
    void onParentResized(const halcyx::Point& size) override;

    // The picture, or null.
    halcyx::Image* picture() const { return picture_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> picture_;
};

} // namespace kyv
