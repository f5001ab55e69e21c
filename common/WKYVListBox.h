#pragma once
// The game's list box: no background and no frame, the rows drawing
// themselves over the screen's art.
#include "halcyx/gui/WListBox.h"

namespace kyv {

class WKYVListBox : public halcyx::WListBox {
public:
    // As the engine list: parent, rectangle.
    WKYVListBox(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WKYVListBox() override;

    // Draws nothing.
    void draw(halcyx::DrawContext& context) override;
    // True: the art behind the list shows through.
    bool isTransparent() const override;
};

} // namespace kyv
