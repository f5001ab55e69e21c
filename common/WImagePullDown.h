#pragma once
// A pop-up menu drawn as a picture instead of the raised panel.
#include "halcyx/gui/WPullDown.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WImagePullDown : public halcyx::WPullDown {
public:
    // A menu over the rectangle with the named picture (missing: no background) and a cancel callback.
    WImagePullDown(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& cancelCallback,
                   const halcyx::WideString& imageName);
    // Releases the picture.
    ~WImagePullDown() override;

    // Size of the game's drop-down picture and of the menus drawn on it.
    static constexpr int32_t kDropDownWidth = 140;
    static constexpr int32_t kDropDownHeight = 300;
    // A menu on the drop-down picture 4 pixels under the rectangle, items 10 pixels in.
    static WImagePullDown* openDropDown(halcyx::WWindow* owner, const halcyx::Rect& under,
                                        const halcyx::EventCallback& cancelCallback);
    // Back to the drop-down picture's size, whatever the items asked for.
    void fitDropDown();

    // The picture at the top-left corner; nothing without one.
    void draw(halcyx::DrawContext& context) override;

    // Where the next item goes.
    using halcyx::WPullDown::setNextPosition;
    halcyx::Image* backgroundImage() const { return backgroundImage_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> backgroundImage_;
};

} // namespace kyv
