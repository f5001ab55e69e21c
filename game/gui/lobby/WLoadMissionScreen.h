#pragma once
// The mission loader: chooses a mission file ("mis", any case) under the
// folder "missions", one folder at a time: a row to go up (below the top
// folder), the sub-folders, then the mission files sorted by name without
// regard to case. A selected mission shows its header's picture, game type,
// player limit, name, author and description. Runs modally: 4 when a file
// was chosen (chosenPath names it), 16 on Cancel or Escape.
#include <cstdint>

#include "halcyx/gui/WPicture.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Event;
class WButton;
class WListBox;
class WTextList;
} // namespace halcyx

namespace kyv {

class WLoaderItem;

class WLoadMissionScreen : public halcyx::WPicture {
public:
    // The top folder of the tree.
    static constexpr const char* TopFolder = "missions";

    // The screen under the parent, centred, showing the initial path's folder with its file selected.
    WLoadMissionScreen(halcyx::WWindow* parent, const halcyx::WideString& initialPath);
    ~WLoadMissionScreen() override;

    // Lists the current folder and selects its first row.
    void refreshList();
    // A folder row: the folder's information, Load opens it.
    void onFolderSelect(const halcyx::Event& event);
    // A file row: its header's preview and information; Load chooses it when the header reads.
    void onFileSelect(const halcyx::Event& event);
    // Opens the selected folder row (".." goes up).
    void openFolder(const halcyx::Event& event);
    // Opens the selected folder, or closes with Ok on a file.
    void onLoad(const halcyx::Event& event);
    // A file row was activated: onLoad.
    void onFileActivate(const halcyx::Event& event);
    // Closes with Cancel.
    void onCancel(const halcyx::Event& event);
    // What the handlers do.
    void showFolder();
    void showFile();
    void open();
    void load();

    // The background, then the preview at 80% opacity.
    void draw(halcyx::DrawContext& context) override;
    // Return loads, Escape cancels; every key is handled.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centres the screen in the parent.
    void onParentResized(const halcyx::Point& size) override;

    const halcyx::WideString& currentFolder() const { return currentFolder_; }
    bool folderSelected() const { return folderSelected_; }
    halcyx::ImageZAR* shownPreview() const { return shownPreview_.get(); }
    halcyx::WListBox* list() const { return list_; }
    halcyx::WButton* loadButton() const { return loadButton_; }
    halcyx::WTextList* infoText() const { return infoText_; }

    // At first the base name of the initial path; then the selected file's path.
    halcyx::WideString chosenPath;

private:
    WLoaderItem* selectedRow() const;

    halcyx::RefPtr<halcyx::Image> fileIcon_;
    halcyx::RefPtr<halcyx::Image> folderIcon_;
    halcyx::RefPtr<halcyx::Image> folderUpIcon_;
    halcyx::WideString currentFolder_;
    bool folderSelected_ = false;
    halcyx::RefPtr<halcyx::ImageZAR> shownPreview_;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WButton* loadButton_ = nullptr;
    halcyx::WPicture* previewArea_ = nullptr;
    halcyx::WTextList* infoText_ = nullptr;
};

} // namespace kyv
