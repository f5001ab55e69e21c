#pragma once
// A drop-down selection box: a sunken field that shows the selected text and
// a button; either opens a menu of the entries just below the field (a
// scrolling list for long lists). Choosing an entry updates the field and
// fires the change callback.
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {

class ButtonPressEvent;
class WButton;
class WPullDown;
class WText;
class WindowEvent;

class WPullDownList : public WWindow {
public:
    // An empty list with its label and drop button.
    WPullDownList(WWindow* parent, const Rect& rect, const EventCallback& changeCallback);
    ~WPullDownList() override;
    // Replaces the entries; the label shows the first one (or nothing); no event.
    void setEntries(const std::vector<WideString>& entries);
    // Shows the entry equal to the text; else the first entry and fires the change callback.
    void setSelectedText(const WideString& text);
    // Shows the entry at the index; other indexes are ignored; no event.
    void setSelectedIndex(int32_t index);
    // The label's text.
    WideString getSelectedText() const;
    // The first entry equal to the label's text, -1 when none.
    int32_t getSelectedIndex() const;
    // The sunken field.
    void draw(DrawContext& context) override;
    // Menu sound, then opens the menu; consumed.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Opens the menu under the field; nothing while one is open.
    virtual void open();

    const std::vector<WideString>& entries() const { return entries_; }
    WText* selectionLabel() const { return selectionLabel_; }
    WButton* dropButton() const { return dropButton_; }
    // The open menu, or null.
    WPullDown* openMenu() const;

protected:
    // For lists that build a menu of their own: records it as the open menu, with no rows yet.
    void adoptMenu(WPullDown* menu);
    // Records the row of the next entry of the adopted menu.
    void addMenuRow(const void* row) { rows_.push_back(row); }
    // The handler a row of the menu fires when chosen.
    EventCallback chooseHandler();
    // The handler the menu fires when dismissed.
    EventCallback menuCancelHandler();

private:
    void onDropPressed(const ButtonPressEvent& event);
    void onMenuCancelled(const WindowEvent& event);
    // A menu item was chosen.
    void onChoose(const WindowEvent& event);
    // A list-box row was chosen: the menu is closed here.
    void onChooseAndClose(const WindowEvent& event);
    // The entry behind a row or item of the open menu, or -1.
    int32_t entryOfRow(const void* row) const;
    void forgetMenu();

    std::vector<WideString> entries_;
    WText* selectionLabel_ = nullptr;
    WButton* dropButton_ = nullptr;
    WPullDown* openMenu_ = nullptr;
    // Bound to the open menu: its target clears when the menu is destroyed.
    EventCallback menuWatch_;
    // The rows of the open menu, one per entry (compared, never followed).
    std::vector<const void*> rows_;
    EventCallback changeCallback_;
};

} // namespace halcyx
