#pragma once
// A push button drawn from an up picture and a down picture (the up picture
// greyed while disabled), with an optional caption on top.
#include "halcyx/gui/WButton.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class WImageButton : public WButton {
public:
    // A button at the position sized to its down picture; transparent means no border.
    WImageButton(WWindow* parent, const Point& position, const EventCallback& pressCallback,
                 const WideString& upImageName, const WideString& downImageName, bool transparent);
    // The same, with the pictures centred on the window's top-left corner when asked.
    WImageButton(WWindow* parent, const Point& position, bool centered, const EventCallback& pressCallback,
                 const WideString& upImageName, const WideString& downImageName, bool transparent);
    // A button without pictures and an empty rectangle.
    WImageButton(WWindow* parent, const EventCallback& pressCallback);
    ~WImageButton() override;

    // The down or up picture and the caption.
    void draw(DrawContext& context) override;
    // Inside the rectangle, visible or not; the pictures are not looked at.
    bool hitTest(const Point& point) const override;

    // Where the caption's top-left goes while pressed.
    void setPressedCaptionOffset(const Point& offset) { pressedCaptionOffset_ = offset; }
    Image* upImage() const { return upImage_.get(); }
    Image* downImage() const { return downImage_.get(); }
    bool isCentered() const { return centered_; }

protected:
    Point pressedCaptionOffset_{0, 0};
    RefPtr<Image> downImage_;
    RefPtr<Image> upImage_;
    bool centered_ = false;
};

} // namespace halcyx
