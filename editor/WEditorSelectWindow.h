#pragma once
// The world editor's Select mode panel: saves and loads the map's tile
// clipboard as clip files, counts and deletes tiles with overlapping
// bounding boxes, picks how the map view tests tiles under the mouse, and
// edits the mission header's three text keys and three flags.
#include <cstdint>

#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class TextChangedEvent;
class UndoStack;
class WButton;
class WCheckBox;
class WEditBox;
class WGroupBox;
} // namespace halcyx

namespace kyv {

class WEditorSelectWindow : public halcyx::WWindow {
public:
    // The path both clip dialogs start at until a clip is saved or loaded.
    static const char* const DefaultClipPath;

    // The panel over the rectangle; its changes of the mission end on the undo stack (not owned).
    WEditorSelectWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::UndoStack* undoStack);
    ~WEditorSelectWindow() override;

    bool isTransparent() const override { return true; }

    // Copies the current world's keys (quietly) and flags (with notification) into the controls.
    void readWorld();
    // Saves the tile clipboard to a clip file the user picks.
    void saveClip();
    // Loads a clip file the user picks into the tile clipboard and writes it back in the current form.
    void loadClip();
    // Counts the overlapping tiles and reports the count.
    void updateBadTileInfo();
    // Deletes every overlapping tile after a question.
    void deleteBadTiles();

    const halcyx::WideString& clipSavePath() const { return clipSavePath_; }
    const halcyx::WideString& clipLoadPath() const { return clipLoadPath_; }
    halcyx::WButton* button(int32_t index) const { return index >= 0 && index < 4 ? buttons_[index] : nullptr; }
    halcyx::WCheckBox* boundingBoxCheck() const { return boundingBox_; }
    halcyx::WCheckBox* visibleCheck() const { return visibleCheck_; }
    // The map name, author and description key boxes (0 to 2).
    halcyx::WEditBox* keyBox(int32_t index) const { return index >= 0 && index < 3 ? keyBoxes_[index] : nullptr; }
    // The Teams Only Game, Allow Choose Squad and Has Points Limit boxes (0 to 2).
    halcyx::WCheckBox* flagBox(int32_t index) const { return index >= 0 && index < 3 ? flagBoxes_[index] : nullptr; }

private:
    void onButton(const halcyx::ButtonPressEvent& event);
    void onTestMode(const halcyx::CheckBoxChangeEvent& event);
    void onKey(const halcyx::TextChangedEvent& event);
    void onFlag(const halcyx::CheckBoxChangeEvent& event);

    halcyx::UndoStack* undoStack_;
    halcyx::WideString clipSavePath_;
    halcyx::WideString clipLoadPath_;
    halcyx::WButton* buttons_[4] = {};
    halcyx::WGroupBox* testGroup_ = nullptr;
    halcyx::WCheckBox* boundingBox_ = nullptr;
    halcyx::WCheckBox* visibleCheck_ = nullptr;
    halcyx::WEditBox* keyBoxes_[3] = {};
    halcyx::WCheckBox* flagBoxes_[3] = {};
};

} // namespace kyv
