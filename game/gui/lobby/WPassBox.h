#pragma once
// The join-password box: asks the password of a protected session before the
// front screen joins it. The owner reads the password box after a run that
// returned 4 (Ok). The password is drawn as stars.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class Event;
} // namespace halcyx

namespace kyv {

class WKYVEditBox;

class WPassBox : public halcyx::WPicture {
public:
    // The box at (250, 250) in the parent with an empty password.
    explicit WPassBox(halcyx::WWindow* parent);
    ~WPassBox() override;

    // The password box needs nothing until the box is closed.
    void onTextChanged(const halcyx::Event& event);

    WKYVEditBox* passwordBox = nullptr;
};

} // namespace kyv
