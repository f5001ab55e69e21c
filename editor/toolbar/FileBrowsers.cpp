/*
 * Picks content files by walking folders, and edits a list of entity files with two counts each.
 * The file field turns its text into a starting place and runs the folder dialog modally; the item
 * list runs the same dialog over the entity files. The dialog builds a path in result_ from the
 * clicked row and closes with an exit code, and its caller reads both once the modal run returns.
 * Changes the user makes in either control end in the owner's change callback, with the control
 * itself as the event's source.
 */
#include "editor/toolbar/FileBrowsers.h"

#include <algorithm>

#include "common/FileProcessor.h"
#include "editor/toolbar/FolderRows.h"
#include "editor/toolbar/PickerEvents.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WStatus.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kBrowserRowHeight = 18;

// What a file field of each kind browses.
struct FieldKind {
    // No trailing slash here, since browserPlace() adds one to whichever folder it settles on.
    const char* folder;
    const char* extension;
    // Ends in a slash, as the dialog's current folder does, because going up stops where the two
    // strings are equal.
    const char* root;
    const char* title;
};
// Indexed by the field's kind, so the order of the rows gives the numbers their meaning. The
// WBrowserWindow constructor clamps the kind to 0..4; a sixth row would need that limit raised
// too.
constexpr FieldKind kFieldKinds[] = {
    {"sprites", "spr", "sprites/", "choose sprite"},
    {"entities", "ent", "entities/", "choose entity"},
    {"gui", "zar", "gui/", "choose zar"},
    {"campaigns/missions", "mis", "campaigns/missions/", "choose mission"},
    {"sound", "wav", "sound/", "choose wav"},
};

} // namespace

// ---- The folder browser

WFolderBrowserDialog::WFolderBrowserDialog(WWindow* parent, const WideString& title, const WideString& root,
                                           const WideString& start, const WideString& filter)
    : WDialog(parent, Rect{100, 100, 300, 600}, title), root_(root), folder_(start), filter_(filter)
{
    folderIcon_ = imageProxyCache.getProxy(WideString("gui/misc/folder"), 0);
    fileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    // "X" and "Up" in the title strip's right corner, "Dir" in its left; the title takes the style's light font,
    // which holds the longest title ("choose mission") centred clear of them.
    if (Font* lite = style() != nullptr ? style()->liteFont() : nullptr)
        titleText()->setFont(lite);
    new WButton(this, Rect{width() - 22, 4, width() - 4, 22}, EventCallback(this, &WFolderBrowserDialog::onClose),
                WideString("X"));
    upButton_ = new WButton(this, Rect{width() - 50, 4, width() - 26, 22},
                            EventCallback(this, &WFolderBrowserDialog::onUp), WideString("Up"));
    // The comparison runs on a lowered copy because filter_ itself is appended to the clicked name
    // and has to keep its spelling.
    WideString lower = filter_;
    lower.toLower();
    if (lower == WideString(".ent"))
        dirButton_ = new WButton(this, Rect{4, 4, 44, 22}, EventCallback(this, &WFolderBrowserDialog::onDir),
                                 WideString("Dir"));
    // The list has to exist before listFolder(), which puts the rows into it.
    list_ = new WListBox(this, Rect{5, 30, width() - 5, height() - 5});
    listFolder();
}

WFolderBrowserDialog::~WFolderBrowserDialog() = default;

void WFolderBrowserDialog::draw(DrawContext& context)
{
    WDialog::draw(context);
    if (Style* s = style()) {
        // The frame lies 2 pixels outside the list: a list from 5, 30 to 195, 495 gets a frame
        // from 3, 28 to 197, 497.
        const Rect& r = list_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WFolderBrowserDialog::listFolder()
{
    // folderSelect is left unset: merely selecting a folder row leaves result_ as it was, and only
    // activating it opens the folder.
    FolderRowCallbacks callbacks;
    callbacks.folderActivate = EventCallback(this, &WFolderBrowserDialog::onFolderActivated);
    callbacks.fileSelect = EventCallback(this, &WFolderBrowserDialog::onFileSelected);
    callbacks.fileActivate = EventCallback(this, &WFolderBrowserDialog::onFileActivated);
    // The filter carries its dot, but folderRows compares bare extensions, so ".spr" becomes
    // "spr". The length test keeps an empty filter from being read at index 0.
    const WideString extension = filter_.length() > 0 && filter_[0] == u'.' ? filter_.substr(1) : filter_;
    std::vector<WListItem*> rows;
    int32_t folders = 0;
    if (folderRows(folder_, extension, folderIcon_.get(), fileIcon_.get(), kBrowserRowHeight, callbacks,
                   FolderRowSource{"common/wtoolbar", 203}, rows, folders))
        list_->setItems(rows);
}

void WFolderBrowserDialog::up()
{
    // folderAbove returns its argument unchanged at the root, or when no higher folder is left in
    // the path; both cases end here without a new listing.
    const WideString above = folderAbove(folder_, root_);
    if (above == folder_)
        return;
    folder_ = above;
    listFolder();
}

void WFolderBrowserDialog::chooseFolder()
{
    // The caller splits the folder out of result_, so until a file has been clicked there is
    // nothing to hand back and the dialog stays open.
    if (!result_.isEmpty())
        requestClose(kExitFolder);
}

void WFolderBrowserDialog::onClose(const ButtonPressEvent&)
{
    requestClose(kExitCancel);
}

void WFolderBrowserDialog::onUp(const ButtonPressEvent&)
{
    up();
}

void WFolderBrowserDialog::onDir(const ButtonPressEvent&)
{
    chooseFolder();
}

void WFolderBrowserDialog::onFolderActivated(const WindowEvent& event)
{
    if (!event.source)
        return;
    // The added slash keeps folder_ ending in one, on which folderAbove and the joined result
    // rely: "entities/" and "items" give "entities/items/".
    folder_ = folder_ + event.source->text() + WideString("/");
    listFolder();
}

void WFolderBrowserDialog::onFileSelected(const WindowEvent& event)
{
    // Rows show names without their extension, so the filter supplies it: "sprites/ui/", "arrow"
    // and ".spr" give "sprites/ui/arrow.spr".
    if (event.source)
        result_ = folder_ + event.source->text() + filter_;
}

void WFolderBrowserDialog::onFileActivated(const WindowEvent& event)
{
    // Takes the path from the activated row first, so that it is in place before the caller sees
    // kExitOk.
    onFileSelected(event);
    requestClose(kExitOk);
}

// ---- The file field

WBrowserWindow::WBrowserWindow(WWindow* parent, const Rect& rect, const WideString& text,
                               const EventCallback& changeCallback, int32_t kind)
    : WWindow(parent, rect), kind_(std::clamp(kind, 0, 4)), changeCallback_(changeCallback)
{
    edit_ = new WEditBox(this, Rect{0, 0, width() - 20, height()}, text, EventCallback(this, &WBrowserWindow::onEdit));
    button_ = new WButton(this, Rect{width() - 18, 0, width(), height()}, EventCallback(this, &WBrowserWindow::onBrowse),
                          WideString("..."));
}

WBrowserWindow::~WBrowserWindow()
{
    changeCallback_ = EventCallback();
}

void WBrowserWindow::draw(DrawContext& context)
{
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
}

void WBrowserWindow::setText(const WideString& text)
{
    if (edit_)
        edit_->setText(text);
}

void WBrowserWindow::browserPlace(WideString& root, WideString& start, WideString& filter) const
{
    const FieldKind& k = kFieldKinds[kind_];
    WideString folder;
    WideString name;
    WideString extension;
    // Only the parts that the typed path lacks come from the kind. With neither folder nor
    // extension, kind 3 starts in "campaigns/missions/" with the filter ".mis"; a typed
    // "sprites/ui/arrow.spr" starts in "sprites/ui/". The file name plays no part.
    splitPath(edit_->text(), &folder, &name, &extension);
    if (folder.isEmpty())
        folder = WideString(k.folder);
    if (extension.isEmpty())
        extension = WideString(k.extension);
    // The root comes from the kind even when the typed folder lies outside it; going up then ends
    // at the topmost folder of that path instead.
    root = WideString(k.root);
    start = folder + WideString("/");
    filter = WideString(".") + extension;
}

void WBrowserWindow::browse()
{
    WideString root;
    WideString start;
    WideString filter;
    browserPlace(root, start, filter);
    auto* dialog = new WFolderBrowserDialog(getRoot(), WideString(kFieldKinds[kind_].title), root, start, filter);
    dialog_ = dialog;
    const int32_t code = dialog->runModal();
    dialog_ = nullptr;
    // Closed dialogs wait on the window manager's close list: the result is still there.
    if (code != kExitOk)
        return;
    // Setting the box's text raises no event, so the change is reported by hand afterwards.
    edit_->setText(dialog->result());
    changeCallback_.fire(TextChangedEvent(this, dialog->result(), 0, 0.0f, TextChangedEvent::ReasonOther));
}

void WBrowserWindow::onEdit(const TextChangedEvent& event)
{
    // Raised again with this field as the source, so the owner's handler gets the field and not
    // its inner box; the reason of the original edit is passed on.
    changeCallback_.fire(TextChangedEvent(this, event.text, 0, 0.0f, event.reason));
}

void WBrowserWindow::onBrowse(const ButtonPressEvent&)
{
    browse();
}

// ---- The item list

WInventoryWindow::WInventoryWindow(WWindow* parent, const Point& position, int32_t width,
                                   const std::vector<ParamChoice>& entries, const EventCallback& changeCallback)
    : WWindow(parent, Rect{position.x, position.y, position.x + width - 20, position.y + 400}),
      changeCallback_(changeCallback)
{
    const int32_t w = this->width();
    new WButton(this, Rect{4, 4, 54, 22}, EventCallback(this, &WInventoryWindow::onAdd), WideString("add"));
    new WButton(this, Rect{58, 4, 108, 22}, EventCallback(this, &WInventoryWindow::onDelete), WideString("del"));
    // The list ends at 356, the first count row spans 362 to 376 and the second 380 to 394 in the
    // 400 high window, so making one taller means moving the others.
    list_ = new WListBox(this, Rect{4, 28, w - 4, 400 - 44});
    // The boxes stand right of the longer caption, "Non Lootable Count:".
    new WText(this, Rect{4, 400 - 38, 158, 400 - 24}, WideString("Count:"), Style::AlignLeft);
    countBox_ = new WIntBox(this, Rect{162, 400 - 38, 222, 400 - 24}, 0, EventCallback(this, &WInventoryWindow::onCount));
    new WText(this, Rect{4, 400 - 20, 158, 400 - 6}, WideString("Non Lootable Count:"), Style::AlignLeft);
    nonLootableBox_ = new WIntBox(this, Rect{162, 400 - 20, 222, 400 - 6}, 0,
                                  EventCallback(this, &WInventoryWindow::onNonLootable));
    nonLootableBox_->setToolTip(WideString("Warning: set this to 0 for human controlled actors"));
    // Fills the list and both count boxes, so all three must have been created by now.
    setEntries(entries);
}

WInventoryWindow::~WInventoryWindow()
{
    changeCallback_ = EventCallback();
}

void WInventoryWindow::draw(DrawContext& context)
{
    if (Style* s = style()) {
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
        const Rect& r = list_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WInventoryWindow::setEntries(const std::vector<ParamChoice>& entries)
{
    // While an add runs, the changes it raised may come back early (the
    // progress window lets events through) with the list as it stood then;
    // the list being added to is the newer one, and the last change brings
    // the same list back.
    if (adding_)
        return;
    entries_ = entries;
    rebuild();
}

void WInventoryWindow::rebuild()
{
    // Rows are made in the order of entries_, so a row's index is also its entry's index;
    // selected() and the count handlers depend on that.
    std::vector<WListItem*> rows;
    for (const ParamChoice& entry : entries_)
        rows.push_back(new WStdItem(Point{0, kBrowserRowHeight}, nullptr, entry.label,
                                    EventCallback(this, &WInventoryWindow::onRow), EventCallback()));
    list_->setItems(rows);
    // Every rebuild puts the selection back on the first row, also after a removal further down.
    if (!entries_.empty())
        list_->selectIndex(0, true);
    showSelected();
}

int32_t WInventoryWindow::selected() const
{
    const int32_t index = list_->getSelectedIndex();
    // The list can lag behind entries_ between a change and the next rebuild. After the last of 3
    // entries is erased, the list may still report index 2 while only 0 and 1 exist; that yields
    // -1 instead of a read past the end.
    return index >= 0 && index < static_cast<int32_t>(entries_.size()) ? index : -1;
}

void WInventoryWindow::showSelected()
{
    // The boxes follow the list: an empty list shows no counts.
    const int32_t index = selected();
    countBox_->setValue(index < 0 ? 0 : entries_[static_cast<size_t>(index)].first);
    nonLootableBox_->setValue(index < 0 ? 0 : entries_[static_cast<size_t>(index)].second);
}

void WInventoryWindow::changed()
{
    // Sends the whole list each time, not just the entry that changed.
    changeCallback_.fire(InventoryChangedEvent(this, entries_));
}

bool WInventoryWindow::addFile(const WideString& path)
{
    // The file is loaded as a real entity only to ask whether it is collectable and what its
    // counts are; it is destroyed again on both outcomes.
    EntityHandle handle = loadEntityFile(path, -1);
    if (!handle.isValid()) {
        refusal_ = path + WideString(" cannot be read as an entity.");
        return false;
    }
    Entity* entity = handle.get();
    const bool item = entity->isCollectable();
    ParamChoice entry;
    if (item) {
        entry.label = path;
        entry.first = entity->getQuantity();
        entry.second = entity->getNLCount();
    }
    // Copied before destroy() because the refusal text below still needs it; the counts are read
    // early for the same reason.
    const WideString className = entity->className();
    entity->destroy();
    if (!item) {
        refusal_ = path + WideString(" is not an item (its class is ") + className +
            WideString("): only items can go into an inventory.");
        return false;
    }
    // A path already in the list is added again as a separate entry. The visible rows are not
    // touched here: add() rebuilds them once, for a single file or a whole folder.
    entries_.push_back(entry);
    changed();
    return true;
}

bool WInventoryWindow::addChosenFile(const WideString& path)
{
    if (addFile(path))
        return true;
    WMessageBox::showError(getRoot(), refusal_);
    return false;
}

void WInventoryWindow::addFolder(const WideString& folder)
{
    // Only the outermost call clears adding_, so a nested one cannot reopen setEntries() while the
    // outer run is still adding.
    const bool outer = !adding_;
    adding_ = true;
    FileProcessor files(folder, WideString("ent"), false);
    auto* status = new WStatus(getRoot()); // the window tree owns it; finish ends it
    files.run(
        [this](const WideString& path) {
            // The result is dropped, so refused files are passed over without an error box, while
            // each accepted one raises its own change event.
            addFile(path);
            return true; // every file is tried
        },
        *status);
    status->finish();
    if (outer)
        adding_ = false;
}

void WInventoryWindow::removeSelected()
{
    const int32_t index = selected();
    if (index < 0)
        return;
    // The entry goes first, then the owner is told, then the rows follow. During the event the
    // list can still hold the removed row.
    entries_.erase(entries_.begin() + index);
    changed();
    rebuild();
}

void WInventoryWindow::add()
{
    auto* dialog = new WFolderBrowserDialog(getRoot(), WideString("choose entity"), WideString("entities/"),
                                            WideString("entities/"), WideString(".ent"));
    dialog_ = dialog;
    const int32_t code = dialog->runModal();
    dialog_ = nullptr;
    if (code == kExitOk) {
        addChosenFile(dialog->result());
    } else if (code == WFolderBrowserDialog::kExitFolder) {
        WideString folder;
        // "entities/items/key.ent" gives "entities/items": the clicked file only names the folder,
        // and all its entity files are tried.
        splitPath(dialog->result(), &folder, nullptr, nullptr);
        addFolder(folder);
    }
    // Needed because adding only extends entries_. It also runs after a cancel, which then just
    // selects the first row again.
    rebuild();
}

void WInventoryWindow::onAdd(const ButtonPressEvent&)
{
    add();
}

void WInventoryWindow::onDelete(const ButtonPressEvent&)
{
    removeSelected();
}

void WInventoryWindow::onRow(const WindowEvent&)
{
    // Loads the picked row's counts into the boxes, so that the next edit there starts from that
    // entry's numbers.
    showSelected();
}

void WInventoryWindow::onCount(const TextChangedEvent&)
{
    const int32_t index = selected();
    if (index < 0)
        return;
    // Written straight into the entry without a rebuild, which would throw the selection back to
    // the first row in the middle of typing.
    entries_[static_cast<size_t>(index)].first = countBox_->getValue();
    changed();
}

void WInventoryWindow::onNonLootable(const TextChangedEvent&)
{
    const int32_t index = selected();
    if (index < 0)
        return;
    // Goes the same way as onCount(), but into the entry's second number; without a selected row
    // the edit is ignored and no event is raised.
    entries_[static_cast<size_t>(index)].second = nonLootableBox_->getValue();
    changed();
}

} // namespace kyv
