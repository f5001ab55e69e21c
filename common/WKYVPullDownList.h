#pragma once
// The game's drop-down list: no frame and no drop button, the selection in
// the console green; a press anywhere on it opens a menu on the drop-down
// picture, 4 pixels under the list, with one row per entry.
#include <memory>

#include "halcyx/gui/WPullDownList.h"

namespace kyv {

class WKYVPullDownList : public halcyx::WPullDownList {
public:
    // A list over the rectangle; with darkBacking the art behind it is darkened.
    WKYVPullDownList(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& changeCallback,
                     bool darkBacking);
    ~WKYVPullDownList() override;

    // The dark backing when asked for; the selection label draws itself.
    void draw(halcyx::DrawContext& context) override;
    // True: the art behind the list shows through.
    bool isTransparent() const override;
    // Opens the themed menu of every entry; nothing while one is open.
    void open() override;

    bool darkBacking() const { return darkBacking_; }

private:
    bool darkBacking_ = false;
    // The engine list's drop button, taken out of the window tree and kept until the list goes.
    std::unique_ptr<halcyx::WWindow> detachedButton_;
};

} // namespace kyv
