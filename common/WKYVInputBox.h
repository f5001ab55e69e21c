#pragma once
// The game's one-line input box: a title, a prompt, an edit box, OK and
// Cancel over the single-line input picture. The caller runs it modally and
// reads editBox when the run returns Ok (4); Cancel returns 16.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class TextChangedEvent;
}

namespace kyv {

class WKYVEditBox;

class WKYVInputBox : public halcyx::WPicture {
public:
    // The box at (250, 250) in the parent; title and prompt are gui text keys.
    WKYVInputBox(halcyx::WWindow* parent, const halcyx::WideString& initialText, const halcyx::WideString& titleKey,
                 const halcyx::WideString& promptKey);
    ~WKYVInputBox() override;

    // The entry; read its text after a run that returned Ok.
    WKYVEditBox* editBox = nullptr;

private:
    // Enter in the edit box accepts the box.
    void onEdited(const halcyx::TextChangedEvent& event);
};

} // namespace kyv
