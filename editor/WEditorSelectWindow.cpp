/*
 * Lays out the Select mode panel and carries out its buttons and edits. Controls of a kind share
 * one callback, and the handlers compare event.source with the stored pointers to find out which
 * control was used. Key and flag edits go straight into the current World's header through
 * headerKey and headerFlag, outside the undo steps, so the handlers mark the undo stack
 * themselves; readWorld copies the other way, from the header to the controls. The clip and bad
 * tile actions work on the current World's map and need a World to be there.
 */
#include "editor/WEditorSelectWindow.h"

#include <cstdio>
#include <memory>

#include "common/WKYVStatus.h"
#include "editor/EditorState.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

const char* const WEditorSelectWindow::DefaultClipPath = "editor/clips/.clp";

namespace {

// The order is that of buttons_, and onButton chooses the action by the same index.
const char* const kButtonCaptions[4] = {"Load Clip", "Save Clip", "Update Bad Bounding Box Info",
                                        "Delete all bad tiles"};
const char* const kKeyCaptions[3] = {"Map Name Key", "Map Author Key", "Map Description Key"};
const char* const kFlagCaptions[3] = {"Teams Only Game", "Allow Choose Squad", "Has Points Limit"};

// Points into the current World's header, so the result must not be kept beyond that World. The
// caller makes sure that World::current is set and that the index is 0 to 2, in the order of
// kKeyCaptions; neither is tested here.
WideString* headerKey(int32_t index)
{
    MissionHeader& h = World::current->header;
    WideString* keys[3] = {&h.nameKey, &h.authorKey, &h.descriptionKey};
    return keys[index];
}

// The counterpart of headerKey for the flags, in the order of kFlagCaptions and under the same
// conditions.
uint8_t* headerFlag(int32_t index)
{
    MissionHeader& h = World::current->header;
    uint8_t* flags[3] = {&h.teamsOnly, &h.allowChooseSquad, &h.hasPointsLimit};
    return flags[index];
}

} // namespace

WEditorSelectWindow::WEditorSelectWindow(halcyx::WWindow* parent, const Rect& rect, halcyx::UndoStack* undoStack)
    : WWindow(parent, rect), undoStack_(undoStack), clipSavePath_(DefaultClipPath), clipLoadPath_(DefaultClipPath)
{
    // One callback serves all four buttons, so a new button also needs its own branch in onButton.
    const halcyx::EventCallback pressed(this, &WEditorSelectWindow::onButton);
    const int32_t w = rect.right - rect.left;
    buttons_[0] = new halcyx::WButton(this, Rect{5, 5, w / 2 - 2, 25}, pressed, WideString(kButtonCaptions[0]));
    buttons_[1] = new halcyx::WButton(this, Rect{w / 2 + 2, 5, w - 5, 25}, pressed, WideString(kButtonCaptions[1]));
    // The two full-width buttons span the whole panel: "Update Bad Bounding Box Info" needs all 200 pixels.
    buttons_[2] = new halcyx::WButton(this, Rect{0, 30, w, 50}, pressed, WideString(kButtonCaptions[2]));
    buttons_[3] = new halcyx::WButton(this, Rect{0, 55, w, 75}, pressed, WideString(kButtonCaptions[3]));

    testGroup_ = new halcyx::WGroupBox(this, Rect{5, 85, w - 5, 135});
    const halcyx::EventCallback testMode(this, &WEditorSelectWindow::onTestMode);
    boundingBox_ = new halcyx::WCheckBox(testGroup_, Rect{5, 3, w - 15, 23}, testMode, WideString("Use Bounding Box"),
                                         true);
    visibleCheck_ = new halcyx::WCheckBox(testGroup_, Rect{5, 25, w - 15, 45}, testMode,
                                          WideString("Use Visible Check"), false);
    testGroup_->selectCheckBox(boundingBox_);

    const halcyx::EventCallback keyChanged(this, &WEditorSelectWindow::onKey);
    // Each key takes 45 pixels: 18 for the caption, 20 for the box and 7 of space. The keys
    // therefore start at 145, 190 and 235, and the flags follow at 280.
    int32_t y = 145;
    for (int32_t i = 0; i < 3; ++i) {
        new halcyx::WText(this, Rect{5, y, w - 5, y + 18}, WideString(kKeyCaptions[i]), halcyx::Style::AlignLeft);
        const WideString value = World::current ? *headerKey(i) : WideString();
        keyBoxes_[i] = new halcyx::WEditBox(this, Rect{5, y + 18, w - 5, y + 38}, value, keyChanged);
        y += 45;
    }
    const halcyx::EventCallback flagChanged(this, &WEditorSelectWindow::onFlag);
    for (int32_t i = 0; i < 3; ++i) {
        // World::current is tested first because headerFlag reads through it; without a World the
        // boxes start unchecked.
        const bool on = World::current && *headerFlag(i) != 0;
        flagBoxes_[i] = new halcyx::WCheckBox(this, Rect{5, y, w - 5, y + 20}, flagChanged,
                                              WideString(kFlagCaptions[i]), on);
        y += 22;
    }
}

WEditorSelectWindow::~WEditorSelectWindow() = default;

void WEditorSelectWindow::readWorld()
{
    if (!World::current)
        return;
    // The texts are set quietly, so onKey does not run and the keys alone do not mark the mission
    // as changed.
    for (int32_t i = 0; i < 3; ++i)
        keyBoxes_[i]->setText(*headerKey(i));
    // With notification: a box that changes stores its value and marks the mission as a click would.
    for (int32_t i = 0; i < 3; ++i)
        flagBoxes_[i]->setChecked(*headerFlag(i) != 0, true);
}

void WEditorSelectWindow::onButton(const halcyx::ButtonPressEvent& event)
{
    if (event.source == buttons_[0])
        loadClip();
    else if (event.source == buttons_[1])
        saveClip();
    else if (event.source == buttons_[2])
        updateBadTileInfo();
    else if (event.source == buttons_[3])
        deleteBadTiles();
}

void WEditorSelectWindow::onTestMode(const halcyx::CheckBoxChangeEvent& event)
{
    // The event of a box going off is ignored; the box going on decides the mode.
    if (!event.checked)
        return;
    if (event.source == boundingBox_)
        selectionTestMode = 0;
    else if (event.source == visibleCheck_)
        selectionTestMode = 1;
}

void WEditorSelectWindow::onKey(const halcyx::TextChangedEvent& event)
{
    if (!World::current)
        return;
    for (int32_t i = 0; i < 3; ++i)
        if (event.source == keyBoxes_[i]) {
            *headerKey(i) = keyBoxes_[i]->text();
            // A key edit is no undo operation, so the stack is marked here; otherwise a quit could
            // drop the new text without asking.
            undoStack_->resetModified();
        }
}

void WEditorSelectWindow::onFlag(const halcyx::CheckBoxChangeEvent& event)
{
    if (!World::current)
        return;
    for (int32_t i = 0; i < 3; ++i)
        if (event.source == flagBoxes_[i]) {
            *headerFlag(i) = event.checked ? 1 : 0;
            // Marked for the same reason as in onKey, and also reached from readWorld when a box
            // changes there.
            undoStack_->resetModified();
        }
}

void WEditorSelectWindow::saveClip()
{
    halcyx::WWindow* over = dialogParent(this);
    halcyx::MapManager& map = World::current->map();
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (!map.hasClip()) {
        halcyx::WMessageBox::showError(over, WideString("Clipboard empty - use Ctrl+C first"));
        return;
    }
    // The dialog works on clipSavePath_ itself, so a chosen path is remembered even when the write
    // then fails.
    if (!halcyx::WFileDialog::askSave(over, clipSavePath_, WideString("Save As")))
        return;
    if (!map.writeClip(clipSavePath_)) {
        halcyx::WMessageBox::showError(over, WideString("Failed write!"));
        return;
    }
    // Moved only after a successful write, so the next Open dialog starts at the clip just saved.
    clipLoadPath_ = clipSavePath_;
}

void WEditorSelectWindow::loadClip()
{
    halcyx::WWindow* over = dialogParent(this);
    if (!halcyx::WFileDialog::askOpen(over, clipLoadPath_, WideString("Open")))
        return;
    halcyx::MapManager& map = World::current->map();
    if (!map.readClip(clipLoadPath_, over)) {
        halcyx::WMessageBox::showError(over, WideString("Failed read!"));
        return;
    }
    // The save path follows the clip just read, and it has to be set before the rewrite below,
    // which uses it.
    clipSavePath_ = clipLoadPath_;
    // Rewrites a clip of the older form in the current one; a failure here loses nothing.
    map.writeClip(clipSavePath_);
}

void WEditorSelectWindow::updateBadTileInfo()
{
    int32_t count = 0;
    {
        // The status window lives only inside this block, so it is gone before the message box
        // opens. Without a window manager none is made, and checkRegions gets null.
        std::unique_ptr<WKYVStatus> wait = manager() ? std::make_unique<WKYVStatus>(this) : nullptr;
        count = World::current->map().checkRegions(wait.get());
    }
    char text[64];
    // The longest int takes 11 characters and the words take 24, so the text fits the 64 bytes.
    std::snprintf(text, sizeof text, "%d overlapping tiles found", count);
    halcyx::WMessageBox::ask(dialogParent(this), WideString("Bad Bounding Box Status"), WideString(text),
                             halcyx::kExitOk);
}

void WEditorSelectWindow::deleteBadTiles()
{
    halcyx::WWindow* over = dialogParent(this);
    // Any answer other than Yes leaves the tiles as they are.
    if (halcyx::WMessageBox::ask(over, WideString("Warning! Deleting ALL bad tiles"), WideString("This cannot be undone"),
                                 halcyx::kExitYes | halcyx::kExitCancel) != halcyx::kExitYes)
        return;
    const int32_t count = World::current->map().deleteBadTiles();
    // The mission stores the tiles and no undo step covers the deletion: a quit asks before dropping it.
    if (count > 0)
        undoStack_->resetModified();
    char text[64];
    // The count is reported even when it is 0, in which case the stack was not marked.
    std::snprintf(text, sizeof text, "%d bad tiles deleted", count);
    halcyx::WMessageBox::ask(over, WideString("Delete Bad Tiles Status"), WideString(text), halcyx::kExitOk);
}

} // namespace kyv
