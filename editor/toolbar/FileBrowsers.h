#pragma once
// The content-file controls of the property bar: the folder browser dialog
// that walks the folders below a content folder and picks a file of one
// extension, the file field (a text box with a "..." button that opens the
// browser for one kind of content) and the item list window that edits
// entity files with their counts.
#include <cstdint>
#include <vector>

#include "game/entity/stream/ParamChoice.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {
class ButtonPressEvent;
class Image;
class TextChangedEvent;
class WButton;
class WEditBox;
class WIntBox;
class WListBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WFolderBrowserDialog : public halcyx::WDialog {
public:
    // The exit code of "Dir": add the whole folder of the clicked file.
    static constexpr int32_t kExitFolder = 8392;

    // A 200 x 500 dialog at (100, 100) listing the start folder ("a/b/"); filter is ".ext".
    WFolderBrowserDialog(halcyx::WWindow* parent, const halcyx::WideString& title, const halcyx::WideString& root,
                         const halcyx::WideString& start, const halcyx::WideString& filter);
    ~WFolderBrowserDialog() override;
    // The dialog and a frame around the list.
    void draw(halcyx::DrawContext& context) override;

    // Lists the current folder (the list stays as it was when it cannot be listed).
    void listFolder();
    // One folder up; nothing at the root.
    void up();
    // Closes with kExitFolder once a file was clicked.
    void chooseFolder();

    const halcyx::WideString& currentFolder() const { return folder_; }
    const halcyx::WideString& result() const { return result_; }
    halcyx::WListBox* list() const { return list_; }
    // Null unless the filter is ".ent".
    halcyx::WButton* dirButton() const { return dirButton_; }

private:
    void onClose(const halcyx::ButtonPressEvent& event);
    void onUp(const halcyx::ButtonPressEvent& event);
    void onDir(const halcyx::ButtonPressEvent& event);
    void onFolderActivated(const halcyx::WindowEvent& event);
    void onFileSelected(const halcyx::WindowEvent& event);
    void onFileActivated(const halcyx::WindowEvent& event);

    halcyx::RefPtr<halcyx::Image> folderIcon_;
    halcyx::RefPtr<halcyx::Image> fileIcon_;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WButton* upButton_ = nullptr;
    halcyx::WButton* dirButton_ = nullptr;
    halcyx::WideString root_;
    halcyx::WideString folder_;
    halcyx::WideString filter_;
    halcyx::WideString result_;
};

// A file path field for one kind of content: 0 sprites, 1 entities, 2 images, 3 missions, 4 sounds.
// Reports a TextChangedEvent with itself as source at every change of the path.
class WBrowserWindow : public halcyx::WWindow {
public:
    WBrowserWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::WideString& text,
                   const halcyx::EventCallback& changeCallback, int32_t kind);
    ~WBrowserWindow() override;
    // Fills the field with the panel face.
    void draw(halcyx::DrawContext& context) override;
    // Shows the path (no event).
    void setText(const halcyx::WideString& text) override;

    // Opens the folder browser where the path points (the kind's defaults for missing parts); on a
    // chosen file takes its path and reports it.
    void browse();
    // The browser the field would open: its root, start folder and filter.
    void browserPlace(halcyx::WideString& root, halcyx::WideString& start, halcyx::WideString& filter) const;

    int32_t kind() const { return kind_; }
    halcyx::WEditBox* editBox() const { return edit_; }
    halcyx::WButton* browseButton() const { return button_; }
    // The browser while it runs, else null.
    WFolderBrowserDialog* dialog() const { return dialog_; }

private:
    void onEdit(const halcyx::TextChangedEvent& event);
    void onBrowse(const halcyx::ButtonPressEvent& event);

    int32_t kind_;
    halcyx::WEditBox* edit_ = nullptr;
    halcyx::WButton* button_ = nullptr;
    halcyx::EventCallback changeCallback_;
    WFolderBrowserDialog* dialog_ = nullptr;
    // True while a folder is being added.
    bool adding_ = false;
};

// Entity files with their counts (what a container or character carries). Reports a WindowEvent
// with itself as source at every change of the entries.
class WInventoryWindow : public halcyx::WWindow {
public:
    // A (width - 20) x 400 window at the position showing the entries.
    WInventoryWindow(halcyx::WWindow* parent, const halcyx::Point& position, int32_t width,
                     const std::vector<ParamChoice>& entries, const halcyx::EventCallback& changeCallback);
    ~WInventoryWindow() override;
    // The panel face and a frame around the list.
    void draw(halcyx::DrawContext& context) override;

    // Copies the entries and rebuilds the list (the first selected).
    void setEntries(const std::vector<ParamChoice>& entries);
    const std::vector<ParamChoice>& entries() const { return entries_; }
    // Adds an entity file when it loads as a collectable item (with its counts); false otherwise.
    bool addFile(const halcyx::WideString& path);
    // addFile for a file the author chose: a refusal is told in an error box.
    bool addChosenFile(const halcyx::WideString& path);
    // Adds every entity file of the folder (not its sub-folders) under a progress report.
    void addFolder(const halcyx::WideString& folder);
    // Removes the selected entry.
    void removeSelected();
    // Opens the browser over "entities/" and adds what it chooses.
    void add();

    halcyx::WListBox* list() const { return list_; }
    halcyx::WIntBox* countBox() const { return countBox_; }
    halcyx::WIntBox* nonLootableBox() const { return nonLootableBox_; }
    WFolderBrowserDialog* dialog() const { return dialog_; }

private:
    void rebuild();
    void showSelected();
    int32_t selected() const;
    void changed();
    void onAdd(const halcyx::ButtonPressEvent& event);
    void onDelete(const halcyx::ButtonPressEvent& event);
    void onRow(const halcyx::WindowEvent& event);
    void onCount(const halcyx::TextChangedEvent& event);
    void onNonLootable(const halcyx::TextChangedEvent& event);

    std::vector<ParamChoice> entries_;
    halcyx::WideString refusal_; // why the last file was not added
    halcyx::WListBox* list_ = nullptr;
    halcyx::WIntBox* countBox_ = nullptr;
    halcyx::WIntBox* nonLootableBox_ = nullptr;
    halcyx::EventCallback changeCallback_;
    WFolderBrowserDialog* dialog_ = nullptr;
    // True while a folder is being added.
    bool adding_ = false;
};

} // namespace kyv
