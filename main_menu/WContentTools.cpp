/*
 * Builds a modal dialog from one table that pairs a caption key with an operation of the title
 * screen, and carries the user's pick back to that screen. The table's length sets the number of
 * buttons and the dialog's height, and a button's position in the list is the index of its table
 * row. run() opens the dialog, reads its state once the modal loop ends and only then calls the
 * picked operation.
 */
#include "main_menu/WContentTools.h"

#include "common/Language.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "main_menu/WMainMenu.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr uint8_t escapeKey = 11;
constexpr int32_t dialogWidth = 260;
constexpr int32_t rowTop = 26;
constexpr int32_t rowHeight = 22;
constexpr int32_t margin = 10;

// The gui text of a key, or the key itself when the table lacks it.
WideString caption(const char* key)
{
    const WideString text = language.text(WideString(key));
    return text.isEmpty() ? WideString(key) : text;
}

// Room for the table's rows plus the two check boxes. Ten starters make 12 rows: 26 + 12 x 22 + 10
// = 300 pixels.
int32_t dialogHeight()
{
    const auto rows = static_cast<int32_t>(WContentTools::starters().size()) + 2;
    return rowTop + rows * rowHeight + margin;
}

} // namespace

const std::vector<WContentTools::Starter>& WContentTools::starters()
{
    // Built on the first call and kept, so references to it stay valid and the base class
    // initialiser can already use its size.
    static const std::vector<Starter> table = {
        {"contentTools_gameSetup", &WMainMenu::startGameSetup},
        {"contentTools_worldEditor", &WMainMenu::startWorldEditor},
        {"contentTools_campaignEditor", &WMainMenu::startCampaignEditor},
        {"contentTools_spriteEditor", &WMainMenu::startSpriteEditor},
        {"contentTools_tileEditor", &WMainMenu::startTileEditor},
        {"contentTools_entityEditor", &WMainMenu::startEntityEditor},
        {"contentTools_grapher", &WMainMenu::startGrapher},
        {"contentTools_log", &WMainMenu::openLog},
        {"contentTools_loadGame", &WMainMenu::loadGameFromList},
        {"contentTools_convertPng", &WMainMenu::convertPngToZar},
    };
    return table;
}

WContentTools::WContentTools(halcyx::WWindow* parent, bool wholeFolder, bool subFolders)
    : WDialog(parent, Rect{0, 0, dialogWidth, dialogHeight()}, caption(titleKey))
{
    centerInParent();
    // Children: the window tree owns them.
    int32_t top = rowTop;
    // Buttons go in table order, which onStarter() relies on to turn a position into a starter.
    // The first spans y 26 to 46 and the next begins at 48.
    for (const Starter& starter : starters()) {
        buttons_.push_back(new halcyx::WButton(this, Rect{margin, top, dialogWidth - margin, top + rowHeight - 2},
                                               halcyx::EventCallback(this, &WContentTools::onStarter),
                                               caption(starter.key)));
        top += rowHeight;
    }
    // The boxes have no callback: their state matters only when run() reads it after the modal
    // loop.
    wholeFolderBox_ = new halcyx::WCheckBox(this, Rect{margin, top, dialogWidth - margin, top + rowHeight - 2},
                                            halcyx::EventCallback(), caption(wholeFolderKey), wholeFolder);
    top += rowHeight;
    subFoldersBox_ = new halcyx::WCheckBox(this, Rect{margin, top, dialogWidth - margin, top + rowHeight - 2},
                                           halcyx::EventCallback(), caption(subFoldersKey), subFolders);
}

WContentTools::~WContentTools() = default;

void WContentTools::run(WMainMenu& title)
{
    auto* dialog = new WContentTools(&title, title.convertWholeFolder, title.convertSubFolders);
    dialog->runModal();
    // The dialog is deleted at the next poll: its state is read now.
    title.convertWholeFolder = dialog->wholeFolderBox_->isChecked();
    // Both options are kept however the dialog ended, Escape included, and are stored before the
    // starter is called.
    title.convertSubFolders = dialog->subFoldersBox_->isChecked();
    const int32_t choice = dialog->chosen_;
    // Escape leaves the choice at -1, so nothing is started.
    if (choice >= 0)
        (title.*starters()[static_cast<std::size_t>(choice)].start)(halcyx::WindowEvent(&title));
}

bool WContentTools::onKeyPress(uint8_t keyCode, uint8_t, halcyx::KeyModifiers)
{
    if (keyCode == escapeKey)
        requestClose(halcyx::kExitCancel);
    return true;
}

void WContentTools::onStarter(const halcyx::ButtonPressEvent& event)
{
    // The position of the pressed button in buttons_ is also its row in starters().
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<halcyx::WWindow*>(buttons_[i]) == event.source) {
            chosen_ = static_cast<int32_t>(i);
            requestClose(halcyx::kExitOk);
            return;
        }
    }
}

} // namespace kyv
