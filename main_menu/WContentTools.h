#pragma once
// The content-tools dialog over the title screen (Alt+T): one button per
// tool starter and the picture converter's two options. A button closes the
// dialog and its starter runs on the title screen; Escape closes it.
#include <cstdint>
#include <vector>

#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class WButton;
class WCheckBox;
} // namespace halcyx

namespace kyv {

class WMainMenu;

class WContentTools : public halcyx::WDialog {
public:
    // Gui text keys of the title and of the two converter options.
    static constexpr const char* titleKey = "contentTools_title";
    static constexpr const char* wholeFolderKey = "contentTools_wholeFolder";
    static constexpr const char* subFoldersKey = "contentTools_subFolders";
    // One starter: its caption's gui text key and the title screen's operation.
    struct Starter {
        const char* key;
        void (WMainMenu::*start)(const halcyx::Event&);
    };
    // The starters in the order of their buttons.
    static const std::vector<Starter>& starters();

    // The dialog centred on the parent, its boxes checked as given.
    WContentTools(halcyx::WWindow* parent, bool wholeFolder, bool subFolders);
    ~WContentTools() override;

    // Runs the dialog over the title screen modally, keeps the options on the
    // title screen, then runs the starter whose button was pressed.
    static void run(WMainMenu& title);

    // Escape closes with Cancel; every key is consumed while the dialog is up.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;

    // The starter chosen (an index into starters()), or -1.
    int32_t chosen() const { return chosen_; }
    const std::vector<halcyx::WButton*>& starterButtons() const { return buttons_; }
    halcyx::WCheckBox* wholeFolderBox() const { return wholeFolderBox_; }
    halcyx::WCheckBox* subFoldersBox() const { return subFoldersBox_; }

private:
    // Notes the starter of the button and closes with Ok.
    void onStarter(const halcyx::ButtonPressEvent& event);

    std::vector<halcyx::WButton*> buttons_;
    halcyx::WCheckBox* wholeFolderBox_ = nullptr;
    halcyx::WCheckBox* subFoldersBox_ = nullptr;
    int32_t chosen_ = -1;
};

} // namespace kyv
