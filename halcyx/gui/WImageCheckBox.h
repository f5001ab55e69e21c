#pragma once
// A check box drawn from a checked and an unchecked picture; only the
// opaque parts of the checked picture take clicks.
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class WImageCheckBox : public WCheckBox {
public:
    // A box at the position sized to its checked picture.
    WImageCheckBox(WWindow* parent, const Point& position, const EventCallback& changeCallback,
                   const WideString& uncheckedImageName, const WideString& checkedImageName, bool checked);
    ~WImageCheckBox() override;

    // The picture of the state a release would give while held, else of the state.
    void draw(DrawContext& context) override;
    // True: the picture's clear parts show what lies below.
    bool isTransparent() const override;
    // Inside the box where the checked picture's alpha is above 10; never without that picture.
    bool hitTest(const Point& point) const override;

    Image* checkedImage() const { return checkedImage_.get(); }
    Image* uncheckedImage() const { return uncheckedImage_.get(); }

private:
    RefPtr<Image> checkedImage_;
    RefPtr<Image> uncheckedImage_;
};

} // namespace halcyx
