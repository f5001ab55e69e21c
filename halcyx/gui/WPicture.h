#pragma once
// A window showing one shared image by name, centred, optionally tinted
// with the console green. Mouse events that reach it stop there.
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class WPicture : public WWindow {
public:
    // A picture in the rectangle.
    WPicture(WWindow* parent, const Rect& rect, const WideString& imageName);
    // A picture at the position, sized to its image when there is one.
    WPicture(WWindow* parent, const Point& position, const WideString& imageName);
    ~WPicture() override;

    // Draws the image centred (nothing without an image).
    void draw(DrawContext& context) override;
    // The transparent field.
    bool isTransparent() const override;
    // Replaces the image (empty name: none); resizes to it on request when it exists.
    void setImage(const WideString& imageName, bool resize);

    Image* image() const { return image_.get(); }
    bool tinted() const { return tinted_; }
    void setTinted(bool on) { tinted_ = on; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }

protected:
    // The shared image of a name, or null.
    static RefPtr<Image> loadShared(const WideString& imageName);

    RefPtr<Image> image_;
    bool tinted_ = false;
    bool transparent_ = false;
};

} // namespace halcyx
