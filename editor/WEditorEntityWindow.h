#pragma once
// The world editor's entity palette: the entity file to place (from the
// folder tree under "entities/"), the player that owns placed entities and
// their tag. It keeps its choices in the editor-wide placement state and
// loads the chosen file as the preview entity that follows the cursor.
#include <cstdint>
#include <vector>

#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Image;
class TextChangedEvent;
class WButton;
class WEditBox;
class WIntBox;
class WListBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WEditorEntityWindow : public halcyx::WWindow {
public:
    // The folder the palette starts in and never leaves upwards.
    static const char* const RootFolder;

    // The palette over "entities/"; the chosen file is emptied.
    WEditorEntityWindow(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WEditorEntityWindow() override;

    // A frame around the list.
    void draw(halcyx::DrawContext& context) override;
    // The Up button at the right end of the first row, the list filling the rest.
    void layout() override;
    bool isTransparent() const override;

    // Rebuilds the list from the current folder (kept when it cannot be listed).
    void scanFolder();
    // Goes one folder up (nothing at the root).
    void goUp();
    // Shows the palette's player's name and loads the preview of the chosen file.
    void showPanel();
    // Destroys the preview entity.
    static void dropPreview();

    const halcyx::WideString& folder() const { return folder_; }
    halcyx::WIntBox* playerBox() const { return playerBox_; }
    halcyx::WText* playerName() const { return playerName_; }
    halcyx::WEditBox* tagBox() const { return tagBox_; }
    halcyx::WListBox* list() const { return list_; }
    halcyx::WButton* upButton() const { return upButton_; }
    // The number of folder rows at the top of the list.
    int32_t folderRowCount() const { return folderRows_; }

private:
    void showPlayerName();
    // Loads the chosen file as the preview, placed in the map's index.
    static void loadPreview();
    void onPlayer(const halcyx::TextChangedEvent& event);
    void onTag(const halcyx::TextChangedEvent& event);
    void onUp(const halcyx::ButtonPressEvent& event);
    void onFolderActivated(const halcyx::WindowEvent& event);
    void onFileSelected(const halcyx::WindowEvent& event);

    halcyx::WideString folder_;
    halcyx::RefPtr<halcyx::Image> folderIcon_;
    halcyx::RefPtr<halcyx::Image> fileIcon_;
    halcyx::WIntBox* playerBox_ = nullptr;
    halcyx::WText* playerName_ = nullptr;
    halcyx::WButton* upButton_ = nullptr;
    halcyx::WEditBox* tagBox_ = nullptr;
    halcyx::WListBox* list_ = nullptr;
    int32_t folderRows_ = 0;
};

} // namespace kyv
