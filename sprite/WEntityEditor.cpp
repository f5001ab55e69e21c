/*
 * Runs a one-entity editor: menu items, file rows, buttons and keys end in commands that load,
 * create, edit or save the bound entity. A load or create ends in bind(), which swaps the handle
 * and empties the undo history, and then in refresh(), which fills the property bar and preview
 * from the entity. Edits travel the other way, from the bar through onParamChanged() onto the undo
 * stack, whose modified state drives the title's "*" and the save question. Commands that replace
 * the entity must settle unsaved changes first, then destroy the old entity, then bind the new
 * one.
 */
#include "sprite/WEntityEditor.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "common/ContentPath.h"
#include "editor/toolbar/FolderRows.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/character/WCharacter.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownSeperator.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WUndoOptionsDialog.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/undo/UndoStack.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/OperationToolBarChange.h"
#include "sprite/WSpriteBox.h"
#include "sprite/WTypeSelector.h"

namespace kyv {

using namespace halcyx;

bool spritePreviewOn = true;

namespace {

constexpr int32_t kBufferLimit = 1000000;
constexpr int32_t kTopBand = 24;
constexpr int32_t kBarWidth = 260;
constexpr int32_t kListWidth = 180;
constexpr int32_t kRowHeight = 18;
constexpr uint8_t kKeyUp = 26;
constexpr uint8_t kKeyDown = 27;
constexpr const char* kSource = "sprite/wentity_editor";

// CmdNone marks a separator row in the menu tables and never enters menuCommands_, so runCommand()
// only gets the other values from a menu.
enum Command : int32_t {
    CmdNone,
    CmdNew,
    CmdOpen,
    CmdSave,
    CmdSaveAs,
    CmdPrint,
    CmdUpdate,
    CmdOpenChr,
    CmdSaveChr,
    CmdQuit,
    CmdUndo,
    CmdRedo,
    CmdBlockUndo,
    CmdBlockRedo,
    CmdUndoOptions,
    CmdEditStats,
    CmdEditSkills,
    CmdCheatStats,
    CmdCheatSkills,
    CmdSprite,
};

// The key text is only handed to the menu item for its row. onKeyPress() tests the shortcuts by
// itself, so a changed shortcut has to be changed in both places.
struct MenuEntry {
    const char* caption;
    const char* key;
    int32_t command;
};

const std::vector<MenuEntry> fileMenu = {
    {"New", "Ctrl+N", CmdNew},      {"", "", CmdNone},        {"Open", "Ctrl+O", CmdOpen},
    {"Save", "Ctrl+S", CmdSave},    {"Save As", "", CmdSaveAs}, {"", "", CmdNone},
    {"Print ...", "", CmdPrint},    {"Update ...", "", CmdUpdate}, {"", "", CmdNone},
    {"Open Chr", "", CmdOpenChr},   {"Save Chr", "", CmdSaveChr}, {"", "", CmdNone},
    {"Quit", "Ctrl+Q", CmdQuit},
};

const std::vector<MenuEntry> editMenu = {
    {"Undo ", "Ctrl+Z", CmdUndo},
    {"Redo ", "Ctrl+Y", CmdRedo},
    {"Block Undo", "Alt+Z", CmdBlockUndo},
    {"Block Redo", "Alt+Y", CmdBlockRedo},
    {"", "", CmdNone},
    {"Undo Options ...", "", CmdUndoOptions},
    {"", "", CmdNone},
    {"Edit Character Stat/Trait ...", "", CmdEditStats},
    {"Edit Character Skill/Perk ...", "", CmdEditSkills},
    {"", "", CmdNone},
    {"Cheat Character Stat/Trait ...", "", CmdCheatStats},
    {"Cheat Character Skill/Perk ...", "", CmdCheatSkills},
};

} // namespace

// The path members start as a folder with a nameless ".ent" file, the form the dialogs and
// splitPath() calls here start from. The undo stack is built before title_ exists, and its
// callback ends in showTitle(), which dereferences title_; nothing may change the modified state
// until the title has been created.
WEntityEditor::WEntityEditor(WWindow* parent, const Rect& rect, std::function<void()> closer)
    : WWindow(parent, rect), openPath_("entities/.ent"), documentPath_("entities/.ent"),
      undoStack_(std::make_unique<UndoStack>(EventCallback(this, &WEntityEditor::onDirtyChanged), kBufferLimit, -1)),
      folder_("entities/.ent"), closer_(std::move(closer))
{
    recreateWorld();
    const char* captions[] = {"File", "Edit", "View", "Make", "Level"};
    // The index fixes both place and callback: the first three buttons open menus, the last two
    // start character screens after an extra gap of 20. View (i = 2) spans 104 to 152, Make (i =
    // 3) starts at 4 + 150 + 20 = 174, and Level ends at 272, clear of the title at 300.
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t left = 4 + 50 * i + (i >= 3 ? 20 : 0);
        EventCallback press = i == 3 ? EventCallback(this, &WEntityEditor::onMake)
            : i == 4                 ? EventCallback(this, &WEntityEditor::onLevel)
                                     : EventCallback(this, &WEntityEditor::onMenuButton);
        menuButtons_.push_back(new WButton(this, Rect{left, 2, left + 48, kTopBand - 2}, press, WideString(captions[i])));
    }
    title_ = new WText(this, Rect{300, 4, width() - 4, kTopBand - 4}, documentPath_, Style::AlignLeft);
    // The children from here on get an empty or default place; layoutChildren() sets the real one.
    // It dereferences each of them, so it can run only once the last, fpsBox_, exists.
    preview_ = new WSpriteBox(this, Rect{}, true);
    preview_->showGrid = false;
    preview_->showExtents = false;
    bar_ = new WToolBar(this, Rect{}, EventCallback(this, &WEntityEditor::onParamChanged), false);
    fileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    changeDir_ = new WButton(this, Rect{}, EventCallback(this, &WEntityEditor::onChangeDir), WideString("Change Dir"));
    fileList_ = new WListBox(this, Rect{});
    fpsBox_ = new WFPSBox(this);
    layoutChildren();
    fillFileList();
}

WEntityEditor::~WEntityEditor() = default;

// Bar and list keep fixed widths and the preview takes what remains. At a width of 1000 the bar
// spans 4 to 264, the preview 272 to 808 and the list 816 to 996. The gaps also hold the frames
// that draw() puts around bar and list, so they must not shrink below the frame width.
void WEntityEditor::layoutChildren()
{
    const int32_t w = width();
    const int32_t h = height();
    title_->setRect(Rect{300, 4, w - 4, kTopBand - 4});
    bar_->setRect(Rect{4, kTopBand + 4, 4 + kBarWidth, h - 4});
    preview_->setRect(Rect{kBarWidth + 12, kTopBand + 4, w - kListWidth - 12, h - 4});
    changeDir_->setRect(Rect{w - kListWidth - 4, kTopBand + 4, w - 4, kTopBand + 24});
    fileList_->setRect(Rect{w - kListWidth - 4, kTopBand + 28, w - 4, h - 24});
    fpsBox_->moveTo(Point{w - 59, h - 21});
}

void WEntityEditor::onParentResized(const Point& size)
{
    setRect(Rect{0, 0, size.x, size.y});
    layoutChildren();
}

void WEntityEditor::draw(DrawContext& context)
{
    // Without a style only the title's outline is drawn; the panels need one.
    Style* s = style();
    if (s)
        s->drawRaisedPanel(context, Rect{0, 0, width(), height()}, true);
    const Rect& t = title_->rect();
    context.rect(Rect{t.left - 1, t.top - 1, t.right + 1, t.bottom + 1}, Color32::rgb(120, 120, 120), false);
    if (s) {
        for (WWindow* framed : {static_cast<WWindow*>(bar_), static_cast<WWindow*>(fileList_)}) {
            // The frame lies 2 pixels outside the child's own rectangle, so it is the editor that
            // paints it and not the child.
            const Rect& r = framed->rect();
            s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
        }
    }
}

// Looks the handle up anew on each call and clears it once it is stale, so an entity destroyed
// elsewhere turns into null here. Callers test the result instead of keeping the pointer across
// commands.
Entity* WEntityEditor::entity()
{
    if (!entity_.isValid()) {
        entity_ = EntityHandle();
        return nullptr;
    }
    return entity_.get();
}

// Does not destroy the entity bound before: the commands call destroyEntity() ahead of this, and a
// new caller has to do the same or the old entity stays in the world without a handle here.
void WEntityEditor::bind(EntityHandle handle)
{
    entity_ = handle;
    // The history's operations name the entity they were made on: another entity starts a new one.
    undoStack_->reset(false);
}

// destroy() only marks the entity; onUpdate() sweeps it later. The handle is dropped at once, so
// entity() gives null from here on.
void WEntityEditor::destroyEntity()
{
    if (Entity* e = entity())
        e->destroy();
    entity_ = EntityHandle();
}

void WEntityEditor::showTitle()
{
    title_->setText(undoStack_->isModified() ? documentPath_ + WideString("*") : documentPath_);
}

void WEntityEditor::onDirtyChanged(const Event&)
{
    showTitle();
}

void WEntityEditor::onUpdate()
{
    if (World::current)
        World::current->entities().purgeDestroyedEntities();
}

// The dialog works on a copy, so a cancelled dialog leaves the caller's path as it was.
bool WEntityEditor::askPath(bool save, WideString& path, const WideString& caption)
{
    WideString chosen = path;
    if (!(save ? WFileDialog::askSave(this, chosen, caption) : WFileDialog::askOpen(this, chosen, caption)))
        return false;
    return contentPathOfChoice(this, chosen, path);
}

// ---- The file list

void WEntityEditor::fillFileList()
{
    WideString folder;
    splitPath(folder_, &folder, nullptr, nullptr);
    FolderListing listing;
    // On failure the function returns before setItems(), so the list keeps the rows it had.
    if (!fileManager.getFolder(folder, listing)) {
        reportErrorAt(warningChannel, kSource, __LINE__, "could not get folder information");
        return;
    }
    std::vector<WListItem*> rows;
    for (size_t i = 0; i < listing.names.size(); ++i) {
        // The size test guards against a listing with fewer infos than names; a name without an
        // info is treated as a file.
        if (i < listing.infos.size() && (listing.infos[i].flags & 1u) != 0)
            continue;
        WideString name;
        WideString extension;
        splitPath(listing.names[i], nullptr, &name, &extension);
        // Lower case first, so that "ORC.ENT" is listed as well. The row then shows the bare name,
        // and openSelectedFile() puts folder and extension back.
        extension.toLower();
        if (extension.compare(WideString("ent")) != 0)
            continue;
        rows.push_back(new WStdItem(Point{0, kRowHeight}, fileIcon_.get(), name,
                                    EventCallback(this, &WEntityEditor::onRowSelected), EventCallback()));
    }
    fileList_->setItems(rows);
}

void WEntityEditor::changeFolder()
{
    WideString folder;
    splitPath(folder_, &folder, nullptr, nullptr);
    WideString path = folder + WideString("/.ent");
    if (!askPath(false, path, WideString("Open")))
        return;
    // Only the folder of the chosen file counts. Choosing "entities/mplayer/hero.ent" makes
    // folder_ "entities/mplayer/.ent"; the nameless file at the end is needed because each reader
    // of folder_ passes it through splitPath() to get the folder.
    WideString chosen;
    splitPath(path, &chosen, nullptr, nullptr);
    folder_ = chosen + WideString("/.ent");
    fillFileList();
}

void WEntityEditor::onChangeDir(const ButtonPressEvent&)
{
    changeFolder();
}

void WEntityEditor::onRowSelected(const WindowEvent&)
{
    openSelectedFile();
}

void WEntityEditor::openSelectedFile()
{
    WListItem* row = fileList_->getSelectedItem();
    if (row == nullptr)
        return;
    // The path is built before the save below, from folder_ and the row, and so does not depend on
    // documentPath_, which that save may change when it has to ask for a path.
    WideString folder;
    splitPath(folder_, &folder, nullptr, nullptr);
    const WideString path = makePath(folder, row->text(), WideString(".ent"));
    // The silent save of a modified entity; when it is not written the entity stays.
    if (undoStack_->isModified() && !saveEntity(false))
        return;
    destroyEntity();
    if (!fileManager.exists(path)) {
        WMessageBox::showError(this, WideString("Could not open file!"));
        return;
    }
    // Only a file that was read becomes the start of the next Open dialog.
    if (openEntityFile(path))
        openPath_ = path;
}

// ---- File commands

void WEntityEditor::newEntity()
{
    // The class is chosen before the save question, so leaving the selector asks nothing and
    // changes nothing.
    auto* selector = new WTypeSelector(this);
    const int32_t answer = selector->runModal();
    const WideString className = selector->selectedClass();
    if (answer != kExitOk || className.isEmpty())
        return;
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    destroyEntity();
    recreateWorld();
    // The new document keeps the folder but loses the name: after "entities/orc.ent" it is
    // "entities/.ent". As long as no file has that path, the first Save asks for one and cannot
    // overwrite the previous document.
    WideString folder;
    splitPath(documentPath_, &folder, nullptr, nullptr);
    documentPath_ = folder + WideString("/.ent");
    createEntity(className);
    showTitle();
}

// An unknown class, or one that creates nothing, leaves the handle empty. That is bound all the
// same, and refresh() then empties the bar. The previous entity must already be destroyed, as
// newEntity() does.
void WEntityEditor::createEntity(const WideString& className)
{
    EntityHandle handle;
    if (const Entity::ClassType* type = EntityClassRegistry::global().classAt(findEntityClass(className)))
        if (Entity* created = type->create(true))
            handle = created->handle();
    bind(handle);
    if (Entity* e = entity())
        e->recalculate();
    refresh();
}

void WEntityEditor::open()
{
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    destroyEntity();
    WideString path = openPath_;
    if (!askPath(false, path, WideString("Open an entity file")))
        return;
    openPath_ = path;
    if (fileManager.exists(path))
        openEntityFile(path);
}

bool WEntityEditor::openEntityFile(const WideString& path)
{
    // A file that cannot be opened and one that yields no entity both leave this handle invalid,
    // so one test below covers the two cases.
    EntityHandle read;
    if (RefPtr<File> file = fileManager.open(path, openRead)) {
        BIStream in(file.detach(), false);
        read = readEntity(in, true);
    }
    if (!read.isValid()) {
        WMessageBox::showError(this, WideString("Failed entity read!"));
        return false;
    }
    // bind() comes before showTitle() because it resets the history, and the title's "*" is taken
    // from the history's modified state.
    bind(read);
    documentPath_ = path;
    showTitle();
    refresh();
    return true;
}

void WEntityEditor::openCharacter()
{
    // Changes are not dropped unasked.
    if (undoStack_->isModified() && !askSaveChanges())
        return;
    destroyEntity();
    WideString path("entities/mplayer/.chr");
    if (!askPath(false, path, WideString("Open an entity file")))
        return;
    EntityHandle read = loadCharacterFile(path, 1);
    if (!read.isValid()) {
        WMessageBox::showError(this, WideString("Failed entity read!"));
        return;
    }
    bind(read);
    showTitle();
    refresh();
}

// Besides a missing or destroyed entity this refuses the two placeholder classes. The save methods
// rely on it: after a false result they use entity() without another null test.
bool WEntityEditor::isNullEntity()
{
    Entity* e = entity();
    if (e == nullptr || e->isDestroyed())
        return true;
    const WideString& type = e->className();
    return type == WideString("Entity") || type == WideString("nullEntity");
}

bool WEntityEditor::saveEntity(bool askForPath)
{
    if (isNullEntity()) {
        if (World::current) {
            World::current->entities().printEntities();
            World::current->entities().printLeakedEntities();
        }
        WMessageBox::showError(this, WideString("Trying to save null entity"));
        return false;
    }
    // Even a plain Save asks for a path when the document does not exist yet, as after New.
    // Cancelling returns false, which also stops the command that wanted the save.
    if (askForPath || !fileManager.exists(documentPath_)) {
        WideString path = documentPath_;
        if (!askPath(true, path, WideString("Save As")))
            return false;
        documentPath_ = path;
    }
    Entity* e = entity();
    // Cleared before the write, so that the saved file does not carry a template path.
    e->setEntPath(WideString());
    if (!saveEntityFile(documentPath_, entity_)) {
        reportErrorAt(warningChannel, kSource, __LINE__, "write entity failed");
        return false;
    }
    // Reached only after a successful write; a failed one leaves the document modified, so closing
    // or opening another still asks.
    undoStack_->markSaved();
    showTitle();
    return true;
}

// Leaves documentPath_ and the history's modified state alone: a character file is a side copy,
// and a modified entity still brings up the save question afterwards. An entity whose template
// path is "entities/mplayer/hero.ent" is written as hero's character file in the same folder
// without a dialog.
void WEntityEditor::saveCharacter()
{
    if (isNullEntity()) {
        WMessageBox::showError(this, WideString("Trying to save null entity"));
        return;
    }
    WideString folder;
    WideString name;
    WideString path;
    const WideString& entPath = entity()->entPath();
    if (entPath.isEmpty()) {
        // Every Save empties the template path: ask, starting beside the document.
        splitPath(documentPath_, &folder, &name, nullptr);
        path = makePath(folder, name, WideString("chr"));
        if (!askPath(true, path, WideString("Save As")))
            return;
    } else {
        splitPath(entPath, &folder, &name, nullptr);
        path = makePath(folder, name, WideString("chr"));
    }
    if (!saveCharacterFile(path, entity_))
        reportErrorAt(warningChannel, kSource, __LINE__, "write entity failed");
}

// "No" lets the caller go on without writing. "Yes" passes on the result of the save, so a
// cancelled path dialog or a failed write holds the caller back just as "Cancel" does.
bool WEntityEditor::askSaveChanges()
{
    const int32_t answer =
        WMessageBox::ask(this, WideString("Entity Editor"), WideString("Save Changes?"), kExitYes | kExitNo | kExitCancel);
    if (answer == kExitNo)
        return true;
    // Cancel, and a box closed without an answer, keep everything as it is.
    return answer == kExitYes && saveEntity(false);
}

// ---- Binding

void WEntityEditor::reloadPreviewSprite()
{
    // Does not look at spritePreviewOn; refresh() does that. The "r" key can therefore load the
    // sprite while the preview is switched off.
    Entity* e = entity();
    if (e == nullptr)
        return;
    if (e->isActor())
        e->setSprite(WideString());
    OperationToolBarChange::loadPreviewSprite(*preview_, e->spriteName());
}

// Without an entity the parameter list stays empty and the bar is cleared. With the sprite preview
// off, the sprite loaded last stays in place but the tints are still copied.
void WEntityEditor::refresh()
{
    std::vector<ToolBarParam> params;
    Entity* e = entity();
    if (e)
        e->getPropertyValues(params, false);
    // Has to be read before setParams() replaces the rows and put back after it; otherwise each
    // rebuild would lose the groups the user had opened.
    bar_->getExpandedGroups(expandedGroups_);
    bar_->setParams(params, true);
    bar_->expandGroups(expandedGroups_);
    if (e) {
        if (spritePreviewOn)
            reloadPreviewSprite();
        OperationToolBarChange::copyTints(*preview_, e->tints);
    }
    preview_->invalidate();
}

void WEntityEditor::onParamChanged(const ToolBarParamChangedEvent& event)
{
    // The operation carries the entity's handle, the bar and the preview, so undoing it later
    // needs no help from this method. It runs before the refresh below, which reads the values
    // back from the entity.
    undoStack_->execute(std::make_unique<OperationToolBarChange>(event.index, event.param, entity_, bar_, preview_));
    if (event.param.name == WideString("Gender") || event.param.name == WideString("sex"))
        refresh();
}

// ---- Character screens

void WEntityEditor::characterCommand(uint8_t mode)
{
    // The call also clears a stale handle. The screen below gets the address of entity_ and not a
    // copy, so it works on the editor's own handle while it runs.
    if (entity() == nullptr)
        return;
    // The screen is the editor's own child: the front end's screen holder closes whatever was shown before
    // when a window is put into it, and that would be the editor itself.
    auto* screen = new WCharacter(this, &entity_, mode);
    // Without the game's bar under it the screen stands in the middle of the editor.
    screen->moveTo(Point{(width() - screen->width()) / 2, (height() - screen->height()) / 2});
    // Any other answer skips the refresh, and the bar and preview stay as they are.
    if (screen->runModal() != kExitOk)
        return;
    undoStack_->resetModified();
    refresh();
}

void WEntityEditor::onMake(const ButtonPressEvent&)
{
    characterCommand(modeMake);
}

void WEntityEditor::onLevel(const ButtonPressEvent&)
{
    characterCommand(modeLevel);
}

// ---- Menus

void WEntityEditor::onMenuButton(const ButtonPressEvent& event)
{
    for (size_t i = 0; i < menuButtons_.size(); ++i)
        if (event.source == menuButtons_[i])
            openMenu(static_cast<int32_t>(i));
}

// The index is the button's place in the constructor's captions: 0 is File, 1 Edit, 2 View. Make
// and Level have callbacks of their own and never come here. A new menu button has to fit this
// order.
void WEntityEditor::openMenu(int32_t which)
{
    // The keys are item pointers of the menu opened before; a leftover could later match an
    // unrelated window at the same address.
    menuCommands_.clear();
    const Rect& under = menuButtons_[static_cast<size_t>(which)]->rect();
    const int32_t menuWidth = which == 1 ? 260 : 160;
    auto* menu = new WPullDown(this, Rect{under.left, kTopBand, under.left + menuWidth, kTopBand + 10});
    if (which == 2) {
        auto* item = WPullDownItem::WPullDownItemWithValue(Point{0, 18}, nullptr, WideString("Sprite"), spritePreviewOn,
                                                           EventCallback(),
                                                           EventCallback(this, &WEntityEditor::onMenuCommand), true);
        menuCommands_[item] = CmdSprite;
        menu->addItem(item);
        return;
    }
    const std::vector<MenuEntry>& entries = which == 0 ? fileMenu : editMenu;
    for (const MenuEntry& e : entries) {
        if (e.command == CmdNone) {
            menu->addItem(new WPullDownSeperator(Point{0, 8}));
            continue;
        }
        WideString caption(e.caption);
        // The table's captions for these two end in a space, so that the description of the step
        // can be appended directly.
        if (e.command == CmdUndo)
            caption = caption + undoStack_->undoDescription();
        else if (e.command == CmdRedo)
            caption = caption + undoStack_->redoDescription();
        auto* item = WPullDownItem::WPullDownItemWithKey(Point{0, 18}, nullptr, caption, WideString(e.key),
                                                         EventCallback(),
                                                         EventCallback(this, &WEntityEditor::onMenuCommand), true);
        // The event names only the item it came from, so this map is what leads from the item back
        // to its command.
        menuCommands_[item] = e.command;
        menu->addItem(item);
    }
}

void WEntityEditor::onMenuCommand(const WindowEvent& event)
{
    const auto found = menuCommands_.find(event.source);
    if (found == menuCommands_.end())
        return;
    // Copied out first, because clear() invalidates the iterator. Clearing before the command runs
    // makes a second event from the same menu find nothing. The command comes last, as it may
    // close the editor.
    const int32_t command = found->second;
    menuCommands_.clear();
    runCommand(command);
}

void WEntityEditor::runCommand(int32_t command)
{
    switch (command) {
    case CmdNew: newEntity(); break;
    case CmdOpen: open(); break;
    case CmdSave: saveEntity(false); break;
    case CmdSaveAs: saveEntity(true); break;
    case CmdPrint: printEntities(); break;
    case CmdUpdate: updateEntities(); break;
    case CmdOpenChr: openCharacter(); break;
    case CmdSaveChr: saveCharacter(); break;
    case CmdQuit: requestClose(kExitCancel); break;
    case CmdUndo: undoStack_->undo(); break;
    case CmdRedo: undoStack_->redo(); break;
    case CmdBlockUndo: undoStack_->undoGroup(); break;
    case CmdBlockRedo: undoStack_->redoGroup(); break;
    case CmdUndoOptions: (new WUndoOptionsDialog(this, undoStack_.get()))->runModal(); break;
    case CmdEditStats: characterCommand(modeMake); break;
    case CmdEditSkills: characterCommand(modeEditSkills); break;
    case CmdCheatStats: characterCommand(modeCheatStats); break;
    case CmdCheatSkills: characterCommand(modeCheatSkills); break;
    // Only flips the flag; the preview follows at the next refresh().
    case CmdSprite: spritePreviewOn = !spritePreviewOn; break;
    default: break;
    }
}

// Returns true on each path, so no key is passed on as unhandled, whether or not it did something.
bool WEntityEditor::onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers)
{
    // These letters are tested by character and ahead of the modifiers, whereas the shortcuts
    // below compare the key code with capital letters.
    if (character == 'e' || character == 'l') {
        if (World::current) {
            if (character == 'e')
                World::current->entities().printEntities();
            else
                World::current->entities().printLeakedEntities();
        }
        return true;
    }
    if (character == 'r') {
        reloadPreviewSprite();
        return true;
    }
    if (keyCode == kKeyUp || keyCode == kKeyDown) {
        const int32_t at = fileList_->getSelectedIndex();
        if (at >= 0) {
            const int32_t last = static_cast<int32_t>(fileList_->getItems().size()) - 1;
            // Clamping keeps the selection inside the list. With five rows, Down on index 4 gives
            // clamp(5, 0, 4) = 4 and opens the last row again. Without a selection the index is
            // negative and the keys do nothing.
            fileList_->selectIndex(std::clamp(at + (keyCode == kKeyUp ? -1 : 1), 0, last), true);
            openSelectedFile();
        }
        return true;
    }
    const bool ctrl = (modifiers & kModCtrl) != 0;
    const bool alt = (modifiers & kModAlt) != 0;
    // Ctrl is tried before Alt and returns on a match: with both held, Z undoes a single step and
    // not a group.
    if (ctrl) {
        switch (keyCode) {
        case 'N': newEntity(); return true;
        case 'O': open(); return true;
        case 'Q': requestClose(kExitCancel); return true;
        case 'S': saveEntity(false); return true;
        case 'Y': undoStack_->redo(); return true;
        case 'Z': undoStack_->undo(); return true;
        default: break;
        }
    }
    if (alt) {
        if (keyCode == 'Y')
            undoStack_->redoGroup();
        else if (keyCode == 'Z')
            undoStack_->undoGroup();
    }
    return true;
}

// ---- Closing

bool WEntityEditor::canClose()
{
    // An unmodified entity closes without a question; otherwise the answer and the result of the
    // save decide.
    return !undoStack_->isModified() || askSaveChanges();
}

void WEntityEditor::requestClose(int32_t code)
{
    if (!canClose())
        return;
    // Destroyed only once closing is granted, so a refusal leaves the entity bound.
    destroyEntity();
    // With a closer set, the code is not used and close() is not called here; the closer takes
    // over. Nothing may follow this step that needs the editor, since it may be gone by then.
    if (closer_)
        closer_();
    else
        close(code);
}

} // namespace kyv
