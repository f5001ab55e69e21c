#pragma once
// A box asking for one text or one number: a prompt, an entry box and Ok;
// Return in the entry box closes it too.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {

class TextChangedEvent;
class WEditBox;
class WIntBox;
class WTextList;
class ButtonPressEvent;

class WInputBox : public WDialog {
public:
    // A text box holding the initial text.
    WInputBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& prompt,
              const WideString& initial);
    // A number box holding the initial value.
    WInputBox(WWindow* parent, const Rect& rect, const WideString& title, const WideString& prompt, int32_t initial);
    ~WInputBox() override;

    // Runs a 200 x 100 text box centred in the parent; its text however it closed.
    static WideString ask(WWindow* parent, const WideString& prompt, const WideString& initial);
    // The same with a number box; its value however it closed.
    static int32_t askInt(WWindow* parent, const WideString& prompt, int32_t initial);

    // Starts editing in the entry box.
    void onModalStart() override;

    WTextList* promptList() const { return promptList_; }
    WEditBox* entryBox() const { return entryBox_; }
    // The number box of the number variant, else null.
    WIntBox* intBox() const { return intBox_; }

private:
    // The prompt and Ok, around the entry box.
    void build(const WideString& prompt);
    // Closes the box when Return ended the edit.
    void onEntryChanged(const TextChangedEvent& event);
    // Closes with Ok.
    void onOk(const ButtonPressEvent& event);

    WTextList* promptList_ = nullptr;
    WEditBox* entryBox_ = nullptr;
    WIntBox* intBox_ = nullptr;
};

} // namespace halcyx
