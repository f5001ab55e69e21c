#pragma once
// The entity and character editor: one entity at a time, from an entity
// file, a character file or a class, in a world of its own. Its properties
// fill the property bar, each change goes through the editor's undo stack,
// and the sprite preview shows its sprite with its four tints. Closing it
// runs what its starter handed it (the title screen comes back).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class Image;
class UndoStack;
class WButton;
class WFPSBox;
class WListBox;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class Entity;
class ToolBarParamChangedEvent;
class WSpriteBox;
class WToolBar;

// Whether refreshes load the entity's sprite into the preview (the View menu's "Sprite"); kept for the process.
extern bool spritePreviewOn;

class WEntityEditor : public halcyx::WWindow {
public:
    // Modes of the character screen for the character commands.
    static constexpr uint8_t modeMake = 9;
    static constexpr uint8_t modeLevel = 32;
    static constexpr uint8_t modeEditSkills = 8;
    static constexpr uint8_t modeCheatStats = 13;
    static constexpr uint8_t modeCheatSkills = 12;

    // A fresh world, the buttons, title, preview, bar and file list; closer runs on a granted close.
    WEntityEditor(halcyx::WWindow* parent, const halcyx::Rect& rect, std::function<void()> closer);
    ~WEntityEditor() override;

    void draw(halcyx::DrawContext& context) override;
    // True unless the entity is modified and the save question is not answered to go on.
    bool canClose() override;
    // When it may close: the entity is destroyed and the closer runs.
    void requestClose(int32_t code) override;
    // Deletes the entities destroyed since the last update.
    void onUpdate() override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    void onParentResized(const halcyx::Point& size) override;

    // Commands.
    void newEntity();
    void open();
    void openCharacter();
    // Saves to the document path (asking for one when told to or when it does not exist); true when written.
    bool saveEntity(bool askForPath);
    void saveCharacter();
    // "Save Changes?": true when the caller may go on.
    bool askSaveChanges();
    // Opens the selected row's file.
    void openSelectedFile();
    void fillFileList();
    void changeFolder();
    // Runs the character screen on the entity in a mode.
    void characterCommand(uint8_t mode);
    // File "Print ...": a table of the chosen properties of every entity of the template's class in the
    // template's folder tree.
    void printEntities();
    // File "Update ...": every entity file of a folder tree saved again with relative template paths.
    void updateEntities();
    // Print's step for one file: its row when it is of the template's class; true (go on).
    bool printEntityFile(const halcyx::WideString& path);
    // Update's step for one file: read, paths made relative, saved, destroyed; true (go on).
    bool updateEntityFile(const halcyx::WideString& path);
    // Makes the entity's "EntPath" and those of the entities it owns relative to the core folder,
    // reporting each that does not then lie under "entities".
    static void fixEntityPaths(EntityHandle handle, const halcyx::WideString& path);

    // Creates an entity of the class in the world and binds it.
    void createEntity(const halcyx::WideString& className);
    // Binds the entity anew to the bar and the preview.
    void refresh();
    // Reloads the preview from the entity's sprite.
    void reloadPreviewSprite();
    // The bar's change callback: an undoable change; "Gender" and "sex" rebuild the bar.
    void onParamChanged(const ToolBarParamChangedEvent& event);
    // The undo stack's callback: the title shows the path, "*" while modified.
    void onDirtyChanged(const halcyx::Event& event);

    // The bound entity, or null when there is none (or it is gone).
    Entity* entity();
    EntityHandle handle() const { return entity_; }
    halcyx::UndoStack& undoStack() { return *undoStack_; }
    WToolBar* bar() const { return bar_; }
    WSpriteBox* preview() const { return preview_; }
    halcyx::WListBox* fileList() const { return fileList_; }
    halcyx::WText* title() const { return title_; }
    const halcyx::WideString& documentPath() const { return documentPath_; }
    void setDocumentPath(const halcyx::WideString& path) { documentPath_ = path; }
    const halcyx::WideString& folder() const { return folder_; }
    void setFolder(const halcyx::WideString& folder) { folder_ = folder; }

private:
    // Binds another entity; its history starts empty.
    void bind(EntityHandle handle);
    void destroyEntity();
    // Reads the entity file and binds it as the document ("Failed entity read!" when it yields none).
    bool openEntityFile(const halcyx::WideString& path);
    // Runs the open or save dialog from the path; true with the chosen content path in path.
    bool askPath(bool save, halcyx::WideString& path, const halcyx::WideString& caption);
    // Whether the entity cannot be saved (none, destroyed, or a plain entity).
    bool isNullEntity();
    void layoutChildren();
    void showTitle();
    void openMenu(int32_t which);
    void onMenuButton(const halcyx::ButtonPressEvent& event);
    void onMenuCommand(const halcyx::WindowEvent& event);
    void onMake(const halcyx::ButtonPressEvent& event);
    void onLevel(const halcyx::ButtonPressEvent& event);
    void onChangeDir(const halcyx::ButtonPressEvent& event);
    void onRowSelected(const halcyx::WindowEvent& event);
    void runCommand(int32_t command);

    halcyx::WideString openPath_;
    halcyx::WideString documentPath_;
    std::unique_ptr<halcyx::UndoStack> undoStack_;
    EntityHandle entity_;
    std::vector<halcyx::WideString> expandedGroups_;
    halcyx::WText* title_ = nullptr;
    WSpriteBox* preview_ = nullptr;
    WToolBar* bar_ = nullptr;
    halcyx::RefPtr<halcyx::Image> fileIcon_;
    halcyx::WListBox* fileList_ = nullptr;
    halcyx::WButton* changeDir_ = nullptr;
    halcyx::WFPSBox* fpsBox_ = nullptr;
    halcyx::WideString folder_;
    std::vector<halcyx::WButton*> menuButtons_;
    std::map<halcyx::WWindow*, int32_t> menuCommands_;
    std::function<void()> closer_;
};

} // namespace kyv
