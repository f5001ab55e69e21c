#pragma once
// One tab of a WTabGroup: an invisible check box over the tab row that the
// group draws, holding the page picture shown while the tab is selected.
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WTab : public halcyx::WCheckBox {
public:
    // A tab over the rectangle with its page picture; pressing an unchecked tab plays the tab sound.
    WTab(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::EventCallback callback,
         const halcyx::WideString& pageImage, bool checked);
    ~WTab() override;

    // Nothing: the group draws the page.
    void draw(halcyx::DrawContext& context) override;
    // True.
    bool isTransparent() const override;

    // The picture shown while this tab is selected, or null.
    halcyx::Image* pageImage() const { return pageImage_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> pageImage_;
};

} // namespace kyv
