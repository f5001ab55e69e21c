#pragma once
// The save and load screen: the saved games of "user/save/" ("sav", any
// case), newest first, each a row with its name, thumbnail, squad portraits
// and header texts; the selected save's preview and texts beside the list.
// In save mode the first row stands for the new save, filled from the view
// the screen was opened over. Run modally: 4 (Ok) when a save was written or
// a save was chosen (chosenPath names it), 16 (Cancel) otherwise.
#include <array>
#include <cstdint>

#include "game/gui/SaveHeader.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class WListBox;
class WText;
class WButton;
} // namespace halcyx

namespace kyv {

class SaveStateLink;

// One saved game of the list: its path, and its header read when first drawn or selected.
class WSaveGameItem : public halcyx::WListItem {
public:
    // Row height.
    static constexpr int32_t RowHeight = 102;
    // A folder entry of the listing: the path, the name without extension and the last write time.
    struct Entry {
        halcyx::WideString path;
        halcyx::WideString baseName;
        uint32_t modified = 0;
    };

    // A row of the entry; its header's name is the base name.
    WSaveGameItem(const Entry& entry, const halcyx::EventCallback& selectCallback,
                  const halcyx::EventCallback& activateCallback);
    // The new-save row showing the header.
    WSaveGameItem(const SaveHeader& newSave, const halcyx::EventCallback& selectCallback,
                  const halcyx::EventCallback& activateCallback);
    ~WSaveGameItem() override;

    // Reads the header once; the name stays the base name.
    void loadHeader();
    // Thumbnail, portraits and texts; a selected row is lit, an unselected thumbnail grey.
    void draw(halcyx::DrawContext& context) override;

    halcyx::WideString path; // empty for the new-save row
    SaveHeader header;
    bool headerLoaded = false;
};

class WSaveLoad : public halcyx::WPicture {
public:
    // The characters a save name may not hold.
    static constexpr const char* RefusedCharacters = "\\/:*?<>|";
    // The folder of saved games.
    static constexpr const char* SaveFolder = "user/save/";

    // The screen under the parent, centred, with the keys; pauses the world while it exists. In save mode the
    // view fills the new save's header; the link carries the session's record into the save.
    WSaveLoad(halcyx::WWindow* parent, bool saveMode, SaveHeaderSource* view = nullptr,
              SaveStateLink* link = nullptr);
    // Gives the pause back.
    ~WSaveLoad() override;
    // Closes and gives the keys back to the window that had them.
    void close(int32_t code) override;

    // Save mode: asks the name, checks it and writes the save; load mode: chooses the selected row.
    void onSaveLoad(const halcyx::Event& event);
    // Asks, then deletes the selected row's file and lists the folder again.
    void onDelete(const halcyx::Event& event);
    // Closes with 16.
    void onCancel(const halcyx::Event& event);
    // Shows the selected row's preview and texts and takes its path.
    void onSelect(const halcyx::Event& event);
    // Lists the folder again and selects the new-save row, or the save last used, or the first.
    void refreshList();
    // What the handlers do: save or load the selected row, delete it, show it.
    void saveOrLoad();
    void deleteSelected();
    void showSelected();

    // The background and the selected preview.
    void draw(halcyx::DrawContext& context) override;
    // Escape cancels; every key is handled.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    // Centres the screen in the parent.
    void onParentResized(const halcyx::Point& size) override;

    bool saveMode() const { return saveMode_; }
    bool atWorldMap() const { return atWorldMap_; }
    halcyx::WListBox* list() const { return list_; }
    halcyx::WButton* deleteButton() const { return deleteButton_; }
    const std::array<halcyx::WText*, 5>& infoLines() const { return infoLines_; }
    // The selected save's preview shown beside the list (null when none is shown).
    halcyx::ImageZAR* shownPreview() const { return shownPreview_.get(); }

    // The path of the save written or chosen (after a run that returned Ok).
    halcyx::WideString chosenPath;

private:
    // Writes the save under the name; true when it went through.
    bool writeSave(const halcyx::WideString& path);
    // Asks the gui text with "<name>" replaced, Yes or No; true for Yes.
    bool askYes(const char* key, const halcyx::WideString& name);
    // Shows a gui text (or its key when it has none) in an error box.
    void showText(const char* key, const halcyx::WideString& tail = halcyx::WideString());
    WSaveGameItem* selectedRow() const;
    void givePauseBack();

    bool saveMode_ = false;
    bool atWorldMap_ = false;
    bool pausedWorld_ = false;
    SaveStateLink* link_ = nullptr;
    halcyx::WWindow* previousFocus_ = nullptr;
    halcyx::RefPtr<halcyx::ImageZAR> shownPreview_;
    SaveHeader newSaveHeader_;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WButton* deleteButton_ = nullptr;
    halcyx::WPicture* previewArea_ = nullptr;
    std::array<halcyx::WText*, 5> infoLines_{};
};

// The base name of the save last written or chosen for loading in this run.
extern halcyx::WideString lastSaveName;

} // namespace kyv
