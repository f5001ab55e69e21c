#pragma once
// A panel filled with the style's face colour, or tiled with an image lined
// up with the screen so that neighbouring backgrounds form one pattern.
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WBackground : public WWindow {
public:
    // Tiled with the image (one reference taken; null: the colour); clicks pass through.
    WBackground(WWindow* parent, const Rect& rect, Image* image);
    // Filled with the panel face colour.
    WBackground(WWindow* parent, const Rect& rect);
    ~WBackground() override;

    // Tiles the image, or fills the window with its colour.
    void draw(DrawContext& context) override;

    Image* image() const { return image_.get(); }
    // Whether the tiles start at the window's corner instead of the screen's.
    bool localTiling() const { return localTiling_; }
    void setLocalTiling(bool on) { localTiling_ = on; }

private:
    bool localTiling_ = false;
    RefPtr<Image> image_;
};

} // namespace halcyx
