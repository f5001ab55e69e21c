#pragma once
// The game's dialog for picking one entry of a game-data list (a perk, a
// trait, a race, a tag skill): a title, a list of the entries' localised
// names, the description panel of the highlighted entry, Done and Cancel.
// Callers run it modally; the run ends with Ok when an entry was picked.
#include <cstdint>
#include <vector>

#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WKadloDesc;
class WKYVListBox;

class WPickList : public halcyx::WWindow {
public:
    // The dialog centred in the parent, on the "gui/back/Perks" picture, without entries.
    WPickList(halcyx::WWindow* parent, const halcyx::WideString& title);
    ~WPickList() override;

    // Return picks the selected entry, Escape cancels; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // Hook called with the picked key just before the dialog closes with Ok (nothing here).
    virtual void picked(const halcyx::WideString& key);

    // One row per key (sorted by key when asked); the first row is selected and described.
    void fill(const std::vector<halcyx::WideString>& keys, bool sort);
    // Picks the selected entry and closes with Ok; nothing without a selection.
    void done();

    WKYVListBox* keyList() const { return keyList_; }
    WKadloDesc* descPanel() const { return descPanel_; }

private:
    // The Done button.
    void onDone(const halcyx::ButtonPressEvent& event);
    // A row was selected: its key goes to the description panel.
    void onRowSelected(const halcyx::WindowEvent& event);

    WKYVListBox* keyList_ = nullptr;
    WKadloDesc* descPanel_ = nullptr;
};

} // namespace kyv
