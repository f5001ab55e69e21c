#pragma once
// The character file screen: the character files of "user/char/" ("chr",
// any case) sorted by name. In save mode a first row stands for the
// character being saved, and saving writes it under a name the player gives;
// in edit mode the screen chooses a file. Selecting a row shows the
// character's name. Run modally: 4 (Ok) when the character was saved or a
// file chosen (chosenPath names it), 16 (Cancel) otherwise.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/image/Image.h"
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

class WSaveCharScreen : public halcyx::WPicture {
public:
    // The folder of character files.
    static constexpr const char* CharFolder = "user/char/";

    // The screen under the parent, centred, for the character (null handle in edit mode).
    WSaveCharScreen(halcyx::WWindow* parent, EntityHandle character, bool save);
    ~WSaveCharScreen() override;

    // Lists the folder again and selects the first row.
    void refreshList();
    // Shows the selected row's character name and takes its path.
    void onSelect(const halcyx::Event& event);
    // Edit mode: chooses the selected file; save mode: asks a name and writes the character.
    void onSaveEdit(const halcyx::Event& event);
    // Asks, then deletes the selected row's file and lists the folder again.
    void onDelete(const halcyx::Event& event);
    // The activated row: onSaveEdit.
    void onActivate(const halcyx::Event& event);
    // Closes with Cancel.
    void onCancel(const halcyx::Event& event);
    // What the handlers do.
    void showSelected();
    void saveOrEdit();
    void deleteSelected();

    // Return saves or edits, Escape cancels; every key is handled.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centres the screen in the parent.
    void onParentResized(const halcyx::Point& size) override;

    EntityHandle character() const { return character_; }
    bool saving() const { return saveMode_; }
    halcyx::WListBox* list() const { return list_; }
    halcyx::WButton* mainButton() const { return mainButton_; }
    halcyx::WButton* deleteButton() const { return deleteButton_; }
    halcyx::WTextList* infoText() const { return infoText_; }

    // The selected file (after a run that returned Ok in edit mode: the file chosen).
    halcyx::WideString chosenPath;

private:
    WLoaderItem* selectedRow() const;
    // Writes the character to the path through a temporary file; true when it is in place.
    bool writeCharacterFile(const halcyx::WideString& path);
    // Shows a gui text (or its key when it has none) in an error box.
    void showText(const char* key, const halcyx::WideString& tail = halcyx::WideString());
    // Asks the gui text with "<name>" replaced, Yes or No; true for Yes.
    bool askYes(const char* key, const halcyx::WideString& name);

    EntityHandle character_;
    bool saveMode_ = false;
    halcyx::RefPtr<halcyx::Image> newFileIcon_;
    halcyx::RefPtr<halcyx::Image> fileIcon_;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WButton* mainButton_ = nullptr;
    halcyx::WButton* deleteButton_ = nullptr;
    halcyx::WPicture* previewArea_ = nullptr;
    halcyx::WTextList* infoText_ = nullptr;
};

} // namespace kyv
