#pragma once
// A picture tiled over the whole window.
#include "halcyx/gui/WPicture.h"

namespace halcyx {

class WTileWindow : public WPicture {
public:
    // As the two picture forms.
    WTileWindow(WWindow* parent, const Rect& rect, const WideString& imageName);
    WTileWindow(WWindow* parent, const Point& position, const WideString& imageName);

    // Tiles the image over (0, 0, width, height) when there is one.
    void draw(DrawContext& context) override;
};

} // namespace halcyx
