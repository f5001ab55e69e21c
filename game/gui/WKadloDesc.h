#pragma once
// The description panel of the character screens: a 288 x 180 window that
// shows a game-data entry's name, description and modifier text from the
// rules text table and its picture under "gui/kadlo/". The character
// screens fill in its art and layout; this panel shows the name over the
// description and the picture's name is kept for them.
#include "halcyx/math/Point.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WKadloDesc : public halcyx::WWindow {
public:
    // An empty panel with its top-left corner at the point.
    WKadloDesc(halcyx::WWindow* parent, const halcyx::Point& topLeft);
    ~WKadloDesc() override;

    // The name over the description.
    void draw(halcyx::DrawContext& context) override;
    // True: the screen's art shows through.
    bool isTransparent() const override;

    // Shows the entry of a game-data key ("name_", "desc_" and "mod_" texts, the picture).
    void showKey(const halcyx::WideString& key);

    const halcyx::WideString& shownKey() const { return shownKey_; }
    const halcyx::WideString& name() const { return name_; }
    const halcyx::WideString& description() const { return description_; }
    const halcyx::WideString& modifier() const { return modifier_; }
    const halcyx::WideString& pictureName() const { return pictureName_; }

private:
    halcyx::WideString shownKey_;
    halcyx::WideString name_;
    halcyx::WideString description_;
    halcyx::WideString modifier_;
    halcyx::WideString pictureName_;
};

} // namespace kyv
