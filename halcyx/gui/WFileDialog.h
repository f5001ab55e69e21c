#pragma once
// The modal dialog for choosing a file to open or a name to save under. It
// browses native folders from the file system's root, lists folders first
// and then the files of one extension, and accepts a typed name or path.
// Inside a content folder it lists what the archives hold there beside the
// loose files, so packed content is opened from its place like a loose file.
#include "halcyx/gui/WDialog.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class ButtonPressEvent;
class TextChangedEvent;
class WEditBox;
class WListBox;
class WText;
class WindowEvent;

class WFileDialog : public WDialog {
public:
    // A 400 x 500 dialog centred in the parent, starting in the folder of the file path.
    WFileDialog(WWindow* parent, const WideString& title, const WideString& path, bool saveMode);
    ~WFileDialog() override;
    // Return takes the name box's text (an edit of the name box takes it itself first).
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers) override;
    // Runs an open dialog; on Open stores the chosen path into path and returns true.
    static bool askOpen(WWindow* parent, WideString& path, const WideString& title);
    // Runs a save dialog; on Save stores the chosen path into path and returns true.
    static bool askSave(WWindow* parent, WideString& path, const WideString& title);
    // The dialog, then a sunken frame around the listing.
    void draw(DrawContext& context) override;

    WText* folderLabel() const { return folderLabel_; }
    WEditBox* nameBox() const { return nameBox_; }
    WListBox* fileList() const { return fileList_; }
    WText* typeLabel() const { return typeLabel_; }
    const WideString& resultPath() const { return resultPath_; }
    const WideString& folderPath() const { return folderPath_; }
    const WideString& typeFilter() const { return typeFilter_; }
    bool saveMode() const { return saveMode_; }

private:
    // Lists the current folder into the list box.
    void refresh();
    // Goes to the parent folder (nothing at the root).
    void goUp();
    // Walks the typed text segment by segment, then lists the folder reached.
    void processText(const WideString& text);
    // Enters one segment of a typed path; false ends the walk.
    bool enterSegment(const WideString& segment, bool last);
    // Takes the name as the result and closes (asking before an overwrite).
    void accept(const WideString& name);

    void onUp(const ButtonPressEvent& event);
    void onRoot(const ButtonPressEvent& event);
    void onAcceptButton(const ButtonPressEvent& event);
    void onNameChanged(const TextChangedEvent& event);
    void onFolderActivated(const WindowEvent& event);
    void onFileSelected(const WindowEvent& event);
    void onFileActivated(const WindowEvent& event);

    WText* folderLabel_ = nullptr;
    WEditBox* nameBox_ = nullptr;
    WListBox* fileList_ = nullptr;
    WText* typeLabel_ = nullptr;
    WideString resultPath_;
    WideString folderPath_;
    WideString typeFilter_;
    bool saveMode_ = false;
    // The row icons (null when the art is missing).
    RefPtr<Image> fileIcon_;
    RefPtr<Image> folderIcon_;
    RefPtr<Image> folderUpIcon_;
};

} // namespace halcyx
