/*
 * Edits one tile, held as a Tile and TileData pair, and keeps the controls, the preview and the
 * files in step with it. refreshControls copies the tile into the controls, while the change
 * handlers and applyControls copy the controls back; refreshing_ keeps the first direction from
 * being taken for an edit. Reading or importing replaces the pair through showTile, whereas
 * newTile resets it in place. modified_ decides whether New, Open and closing must ask first, and
 * whether choosing another list row must save first. A repeating timer moves the preview through
 * its frames.
 */
#include "tile/WTileMain.h"

#include <algorithm>
#include <memory>

#include "common/ContentPath.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WAnyKeyDialog.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WPullDown.h"
#include "halcyx/gui/WPullDownItem.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStatus.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/TimerTickEvent.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"
#include "sprite/SpriteImport.h"
#include "tile/WTileAnimation.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr uint8_t kTileKeyUp = 26;
constexpr uint8_t kTileKeyDown = 27;
// Shared by the rows of the file list and the entries of the File menu.
constexpr int32_t kTileRowHeight = 18;
constexpr int32_t kColumn = 150; // width of the left column
constexpr int32_t kListWidth = 200;

enum TileCommand : int32_t { TileNew, TileOpen, TileSave, TileSaveAs, TileQuit };

const char* const kFlagCaptions[WTileMain::flagBoxCount] = {"Ethereal", "Cover",     "Window",    "Trellis",
                                                            "No Alpha", "Climbable", "Invisible", "NoShadow"};
// Must keep the order of kFlagCaptions: one index selects the caption, the bit and the check box.
constexpr uint16_t kFlagBits[WTileMain::flagBoxCount] = {TileEthereal, TileCover,     TileWindow,    TileTrellis,
                                                         TileNoAlpha,  TileClimbable, TileInvisible, TileNoShadow};

// The counter the frame timers of every tile editor advance.
int32_t sharedFrameCounter = 0;

// Only the name's extension is lowered, so the extension passed in must already be lower case:
// "A.TIL" matches "til" but would not match "TIL".
bool hasExtension(const WideString& name, const char* extension)
{
    WideString ext;
    splitPath(name, nullptr, nullptr, &ext);
    return ext.toLower() == WideString(extension);
}

// The folder import's questions and boxes over the editor.
class EditorTileHooks : public TileFolderHooks {
public:
    explicit EditorTileHooks(WTileMain& editor) : editor_(editor) {}
    int32_t askOverwrite(const WideString& name) override { return askOverwriteBox(&editor_, name); }
    void showError(const WideString& message) override { WMessageBox::showError(&editor_, message); }
    void onImported(const TilePair&, const WideString& path, bool last) override
    {
        editor_.refreshControls();
        editor_.markModified();
        // Has to follow refreshControls, which puts currentFile_ into the same text.
        editor_.fileNameText()->setText(path);
        // The pause comes between two tiles, so the last one does not wait for a key.
        if (editor_.oneByOne() && !last)
            WAnyKeyDialog::show(&editor_, WideString("Loading Directory One by One"));
    }
    bool save(const TilePair&, const WideString& path) override { return editor_.save(path); }

private:
    WTileMain& editor_;
};

} // namespace

// The index is not checked; it must lie from 0 to flagBoxCount - 1.
uint16_t WTileMain::flagBit(int32_t box)
{
    return kFlagBits[box];
}

WTileMain::WTileMain(WWindow* parent, const Rect& rect, std::function<void()> closer)
    : WWindow(parent, rect), openPath_("tiles/.til"), currentFile_("tiles/.til"), configPath_("user/import/tiles/.cfg"),
      closer_(std::move(closer))
{
    // The pair has to exist before the controls: the preview receives both pointers below, and
    // newTile dereferences both.
    tile_.tile = makeStartTile();
    tile_.data = makeRef<TileData>();
    frameTimer_.start(EventCallback(this, &WTileMain::onFrameTimer), framePeriod, true);

    // Controls built with an empty Rect get their place from layout; those of the left column have
    // fixed places and are not touched again.
    fileButton_ = new WButton(this, Rect{}, EventCallback(this, &WTileMain::onFileButton), WideString("File"));
    fileName_ = new WText(this, Rect{}, currentFile_, Style::AlignLeft);
    marker_ = new WText(this, Rect{}, WideString(), Style::AlignLeft);
    preview_ = new WTileAnimation(this, Rect{}, WideString(), EventCallback(this, &WTileMain::onTexChanged));
    preview_->setTile(tile_.tile.get(), tile_.data.get());
    new WButton(this, Rect{4, 26, kColumn - 4, 44}, EventCallback(this, &WTileMain::onImportTileButton),
                WideString("Import Tile"));
    new WButton(this, Rect{4, 48, kColumn - 4, 66}, EventCallback(this, &WTileMain::onImportDirButton),
                WideString("Import Dir"));
    new WCheckBox(this, Rect{4, 70, kColumn - 4, 88}, EventCallback(this, &WTileMain::onOneByOne),
                  WideString("One by One"), false);
    // Running top edge of the left column. It starts at 94, puts the box fields at 114, 134 and
    // 154, the foot fields at 198 and 218, the type list at 260, the material list at 302 and the
    // flag boxes from 326 to 484. A row added in between shifts everything below it.
    int32_t y = 94;
    const auto label = [this](int32_t left, int32_t top, int32_t right, const char* text) {
        new WText(this, Rect{left, top, right, top + 18}, WideString(text), Style::AlignLeft);
    };
    label(4, y, kColumn - 4, "Bounding Box");
    const char* const axes[3] = {"x:", "y:", "z:"};
    for (int32_t i = 0; i < 3; ++i) {
        y += 20;
        label(4, y, 22, axes[i]);
        boxFields_[i] = new WIntBox(this, Rect{24, y, 90, y + 18}, 0, EventCallback(this, &WTileMain::onBoxChanged));
    }
    y += 24;
    label(4, y, kColumn - 4, "Texture Coords");
    for (int32_t i = 0; i < 2; ++i) {
        y += 20;
        label(4, y, 22, axes[i]);
        footFields_[i] = new WIntBox(this, Rect{24, y, 90, y + 18}, 0, EventCallback(this, &WTileMain::onFootChanged));
    }
    y += 24;
    label(4, y, kColumn - 4, "Type");
    typeList_ = new WPullDownList(this, Rect{4, y + 18, kColumn - 4, y + 36}, EventCallback(this, &WTileMain::onListChanged));
    std::vector<WideString> names;
    for (const char* name : tileTypeNames())
        names.emplace_back(name);
    // The entries keep the order of tileTypeNames because applyControls stores the selected index
    // as the tile's type. The material list below works the same way.
    typeList_->setEntries(names);
    y += 42;
    label(4, y, kColumn - 4, "Material");
    materialList_ =
        new WPullDownList(this, Rect{4, y + 18, kColumn - 4, y + 36}, EventCallback(this, &WTileMain::onListChanged));
    names.clear();
    for (const char* name : tileMaterialNames())
        names.emplace_back(name);
    materialList_->setEntries(names);
    y += 42;
    for (int32_t i = 0; i < flagBoxCount; ++i, y += 20)
        flagBoxes_[i] = new WCheckBox(this, Rect{4, y, kColumn - 4, y + 18}, EventCallback(this, &WTileMain::onFlagChanged),
                                      WideString(kFlagCaptions[i]), false);
    fpsBox_ = new WFPSBox(this);
    changeDirButton_ =
        new WButton(this, Rect{}, EventCallback(this, &WTileMain::onChangeDirButton), WideString("Change Dir"));
    listIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    // Needs the preview, fields, lists and flag boxes above, since it ends up in refreshControls,
    // which writes to them all.
    newTile();
    listFolder_ = WideString("user/import/tiles/");
    makeFoldersOf(listFolder_);
    fileList_ = new WListBox(this, Rect{});
    // layout does nothing until the file list exists, so the places are set here, and scanFolder
    // needs that list for its rows.
    layout();
    scanFolder();
}

WTileMain::~WTileMain()
{
    // The timer's callback is bound to this editor, so ticking ends before the members go.
    frameTimer_.stop();
}

void WTileMain::layout()
{
    // The file list is the last control the constructor makes, so a null pointer here means that
    // some controls may still be missing.
    if (fileList_ == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    fileButton_->setRect(Rect{4, 2, 54, 20});
    marker_->setRect(Rect{60, 2, 76, 20});
    fileName_->setRect(Rect{80, 2, w - kListWidth - 8, 20});
    // The preview takes whatever width the fixed columns leave: in a window 800 wide it runs from
    // 152 to 592, and the file list from 598 to 796.
    preview_->setRect(Rect{kColumn + 2, 24, w - kListWidth - 8, h - 4});
    fpsBox_->setRect(Rect{w - kListWidth - 2, 2, w - 4, 20});
    changeDirButton_->setRect(Rect{w - kListWidth - 2, 24, w - 4, 42});
    fileList_->setRect(Rect{w - kListWidth - 2, 48, w - 4, h - 4});
}

void WTileMain::draw(DrawContext& context)
{
    if (Style* s = style()) {
        s->fillArea(context, Rect{0, 0, width(), height()}, s->windowFillColor(), true);
        const Rect& list = fileList_->rect();
        // The frame lies 2 pixels outside the list, within the gap that layout leaves beside the
        // preview.
        s->drawSunkenPanel(context, Rect{list.left - 2, list.top - 2, list.right + 2, list.bottom + 2}, false);
    }
}

void WTileMain::markModified()
{
    modified_ = true;
    marker_->setText(WideString("M"));
}

// ---- Tile and controls

void WTileMain::showTile(const TilePair& pair)
{
    tile_ = pair;
    refreshControls();
}

void WTileMain::newTile()
{
    WideString folder;
    WideString extension;
    splitPath(currentFile_, &folder, nullptr, &extension);
    // Keeps the folder and extension but drops the name, so "tiles/wall.til" loses "wall". Unless
    // a file exists under the nameless path, the next Save of a modified tile asks where to write.
    currentFile_ = makePath(folder, WideString(), extension);
    tile_.data->releaseImages();
    Tile& t = *tile_.tile;
    t.size[0] = t.size[1] = t.size[2] = 1;
    // The shape is derived from the three sizes and has to be recomputed wherever they change, as
    // applyControls and onBoxChanged also do.
    t.shape = Tile::tileShape(1, 1, 1);
    t.anchor = Point{20, 20};
    refreshControls();
    modified_ = false;
    marker_->setText(WideString());
}

void WTileMain::refreshControls()
{
    // While this is set, the box, foot, list and flag handlers ignore events. Otherwise, if
    // setting the x field raised its event, onBoxChanged would read y and z fields still showing
    // the previous tile and write them into this one.
    refreshing_ = true;
    const Tile& t = *tile_.tile;
    for (int32_t i = 0; i < 3; ++i)
        boxFields_[i]->setValue(t.size[i]);
    footFields_[0]->setValue(t.anchor.x);
    footFields_[1]->setValue(t.anchor.y);
    // A type beyond the name table has no entry to select, so the list keeps its former selection.
    // The same goes for the material.
    if (t.type < tileTypeNames().size())
        typeList_->setSelectedText(WideString(tileTypeNames()[t.type]));
    if (t.material < tileMaterialNames().size())
        materialList_->setSelectedText(WideString(tileMaterialNames()[t.material]));
    // The pointers are passed again because showTile may have replaced the pair. setTile also puts
    // the frame number back to 0 until the next timer tick.
    preview_->setTile(tile_.tile.get(), tile_.data.get());
    fileName_->setText(currentFile_);
    for (int32_t i = 0; i < flagBoxCount; ++i)
        flagBoxes_[i]->setChecked((t.flags & kFlagBits[i]) != 0, false);
    refreshing_ = false;
}

void WTileMain::applyControls()
{
    Tile& t = *tile_.tile;
    for (int32_t i = 0; i < 3; ++i)
        t.size[i] = static_cast<uint8_t>(boxFields_[i]->getValue());
    t.shape = Tile::tileShape(t.size[0], t.size[1], t.size[2]);
    t.anchor = Point{footFields_[0]->getValue(), footFields_[1]->getValue()};
    // Type and material reach the tile only here, as onListChanged merely marks it modified.
    // Reading the tile before this call yields the old values.
    t.material = static_cast<uint8_t>(materialList_->getSelectedIndex());
    t.type = static_cast<uint8_t>(typeList_->getSelectedIndex());
    // Each box sets or clears its own bit alone, so flag bits without a check box survive a save.
    for (int32_t i = 0; i < flagBoxCount; ++i)
        t.flags = static_cast<uint16_t>(flagBoxes_[i]->isChecked() ? (t.flags | kFlagBits[i]) : (t.flags & ~kFlagBits[i]));
}

void WTileMain::onBoxChanged(const Event&)
{
    if (refreshing_)
        return;
    Tile& t = *tile_.tile;
    // A typed value keeps its low 8 bits (300 becomes 44).
    for (int32_t i = 0; i < 3; ++i)
        t.size[i] = static_cast<uint8_t>(boxFields_[i]->getValue());
    t.shape = Tile::tileShape(t.size[0], t.size[1], t.size[2]);
    // Passing the same pointers again is what repaints the preview, since setTile invalidates it.
    preview_->setTile(tile_.tile.get(), tile_.data.get());
    markModified();
}

void WTileMain::onFootChanged(const Event&)
{
    if (refreshing_)
        return;
    tile_.tile->anchor = Point{footFields_[0]->getValue(), footFields_[1]->getValue()};
    preview_->setTile(tile_.tile.get(), tile_.data.get());
    markModified();
}

void WTileMain::onListChanged(const Event&)
{
    // The index is copied at save time.
    if (!refreshing_)
        markModified();
}

void WTileMain::onFlagChanged(const Event& event)
{
    if (refreshing_)
        return;
    const auto* change = dynamic_cast<const CheckBoxChangeEvent*>(&event);
    for (int32_t i = 0; i < flagBoxCount; ++i) {
        // A check box event updates only the box that sent it; an event of another type makes the
        // loop read all the boxes.
        if (change && change->source != flagBoxes_[i])
            continue;
        Tile& t = *tile_.tile;
        t.flags = static_cast<uint16_t>(flagBoxes_[i]->isChecked() ? (t.flags | kFlagBits[i]) : (t.flags & ~kFlagBits[i]));
    }
    markModified();
}

void WTileMain::onTexChanged(const TexChangedEvent& event)
{
    // The preview has already stored the point in the tile, so only the fields and the modified
    // state have to follow.
    footFields_[0]->setValue(event.x);
    footFields_[1]->setValue(event.y);
    markModified();
}

void WTileMain::onOneByOne(const Event& event)
{
    if (const auto* change = dynamic_cast<const CheckBoxChangeEvent*>(&event))
        oneByOne_ = change->checked;
    else
        oneByOne_ = !oneByOne_;
}

// ---- Files

bool WTileMain::readFile(const WideString& path)
{
    // Read into new objects: a half-read tile never replaces the one in the editor.
    TilePair read;
    if (!readTileFile(path, read)) {
        WMessageBox::showError(this, WideString("Could not open File!"));
        return false;
    }
    // Set before showTile, because refreshControls copies currentFile_ into the file name text.
    currentFile_ = path;
    showTile(read);
    modified_ = false;
    marker_->setText(WideString());
    return true;
}

bool WTileMain::askPath(bool save, WideString& path, const WideString& caption)
{
    // The dialog works on a copy, so cancelling leaves the caller's path alone. Callers pass their
    // path members by reference, which makes the next dialog start from the last choice.
    WideString chosen = path;
    if (!(save ? WFileDialog::askSave(this, chosen, caption) : WFileDialog::askOpen(this, chosen, caption)))
        return false;
    return contentPathOfChoice(this, chosen, path);
}

bool WTileMain::open()
{
    return askPath(false, openPath_, WideString("Open")) && readFile(openPath_);
}

void WTileMain::openSelected()
{
    auto* row = dynamic_cast<WStdItem*>(fileList_->getSelectedItem());
    if (!row)
        return;
    // A row holds the bare name that scanFolder cut out, so the path is put together again from
    // the list folder.
    const WideString path = makePath(listFolder_, row->text(), WideString("til"));
    // The switch saves silently, but never drops changes it could not save.
    if (modified_ && !save(currentFile_)) {
        // save shows its own box when writing fails but stays silent when the file cannot be
        // opened. saveReported_ tells the two apart, so the user gets one message either way.
        if (!saveReported_)
            WMessageBox::showError(this, WideString("Save Failed"));
        return;
    }
    readFile(path);
}

// Does not change currentFile_. A caller that wants later saves to go to the same path must set
// it, as Save As does by letting askPath write into currentFile_.
bool WTileMain::save(const WideString& path)
{
    // Runs before the write so that the file gets the type and material. When the write fails, the
    // tile keeps these values and modified_ stays as it was.
    applyControls();
    const TileWrite result = writeTileFile(path, *tile_.tile, *tile_.data);
    saveReported_ = result == TileWrite::Failed;
    if (result == TileWrite::CannotOpen)
        return false;
    if (result == TileWrite::Failed) {
        WMessageBox::showError(this, WideString("Save Failed"));
        return false;
    }
    // Shows the values as stored: a size typed as 300 now reads 44. The path is set afterwards
    // because this call puts currentFile_ into that text.
    refreshControls();
    fileName_->setText(path);
    modified_ = false;
    marker_->setText(WideString());
    return true;
}

bool WTileMain::saveCommand(bool as)
{
    // Nothing to write counts as success, so callers may go on.
    if (!as && !modified_)
        return true;
    // Only an existing file is overwritten without a dialog; otherwise Save continues as Save As.
    if (!as && fileManager.exists(currentFile_))
        return save(currentFile_);
    return askPath(true, currentFile_, WideString("Save As")) && save(currentFile_);
}

bool WTileMain::promptSaveChanges()
{
    const int32_t answer =
        WMessageBox::ask(this, WideString("Tile Editor"), WideString("Save Changes?"), kExitYes | kExitNo | kExitCancel);
    if (answer == kExitNo)
        return true;
    // Cancel, a dismissed file dialog and a failed save all give false, so the caller stops and
    // the changes remain in the editor.
    return answer == kExitYes && saveCommand(false);
}

bool WTileMain::canClose()
{
    return !modified_ || promptSaveChanges();
}

void WTileMain::requestClose(int32_t code)
{
    if (!canClose())
        return;
    // Stopped before the closer runs, so no tick reaches an editor that is being closed. No member
    // is used after the closer or close returns.
    frameTimer_.stop();
    if (closer_)
        closer_();
    else
        close(code);
}

void WTileMain::scanFolder()
{
    FolderListing listing;
    // On failure the list keeps its former rows, even if listFolder_ has already changed.
    if (!fileManager.getFolder(listFolder_, listing)) {
        reportErrorAt(warningChannel, "tile/wtile", 0, "could not get folder information");
        return;
    }
    std::vector<WListItem*> rows;
    for (const WideString& entry : listing.names) {
        if (!hasExtension(entry, "til"))
            continue;
        WideString name;
        splitPath(entry, nullptr, &name, nullptr);
        rows.push_back(new WStdItem(Point{0, kTileRowHeight}, listIcon_.get(), name,
                                    EventCallback(this, &WTileMain::onRowSelected), EventCallback()));
    }
    fileList_->setItems(rows);
}

void WTileMain::changeFolder()
{
    // An empty file name in the list folder makes the dialog start there. Of the chosen file only
    // the folder is used; the tile itself is not opened.
    WideString path = listFolder_ + WideString("/.til");
    if (!askPath(false, path, WideString("Open")))
        return;
    WideString folder;
    splitPath(path, &folder, nullptr, nullptr);
    listFolder_ = folder;
    scanFolder();
}

void WTileMain::onRowSelected(const WindowEvent&)
{
    openSelected();
}

bool WTileMain::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kTileKeyUp || keyCode == kTileKeyDown) {
        const int32_t count = static_cast<int32_t>(fileList_->getItems().size());
        const int32_t at = fileList_->getSelectedIndex();
        // Without rows or a selection the keys do nothing. At the ends the index is clamped: with
        // 5 rows and row 4 selected, "down" gives 5, becomes 4 and opens the same row again.
        if (count > 0 && at >= 0) {
            fileList_->selectIndex(std::clamp(at + (keyCode == kTileKeyUp ? -1 : 1), 0, count - 1), true);
            openSelected();
        }
    }
    return true;
}

// ---- Import

bool WTileMain::importTile(const WideString& configPath)
{
    TilePair built;
    std::string why;
    // The qualifier is needed: inside this member a plain importTile would find the member
    // function, which hides the free one.
    const TileImportError error = kyv::importTile(configPath, built, &why);
    if (error != TileImportError::None) {
        // A failed import keeps the tile the editor holds; the box tells the author why.
        WMessageBox::showError(this, tileImportText(tileImportMessage(error), why));
        return false;
    }
    showTile(built);
    markModified();
    return true;
}

bool WTileMain::importDirectory(const WideString& path, Status& status)
{
    EditorTileHooks hooks(*this);
    TilePair current = tile_;
    const bool ok = importTileFolder(path, status, hooks, current);
    // The preview gets the last imported tile at once, whatever stopped the run.
    showTile(current);
    // Only a completed run moves the file list to the imported folder; otherwise the list and its
    // folder stay as they were.
    if (!ok)
        return false;
    WideString folder;
    splitPath(path, &folder, nullptr, nullptr);
    listFolder_ = folder;
    scanFolder();
    return true;
}

bool WTileMain::askConfigPath()
{
    makeFoldersOf(configPath_);
    return askPath(false, configPath_, WideString("Import a tile config"));
}

void WTileMain::onImportTile()
{
    if (!askConfigPath() || !importTile(configPath_))
        return;
    // Cuts the last four characters without looking at them, on the assumption that they are
    // ".cfg": "wall.cfg" becomes "wall" and is saved as "wall.til". A path shorter than four
    // characters is kept whole.
    const WideString base = configPath_.length() >= 4 ? configPath_.substr(0, configPath_.length() - 4) : configPath_;
    save(base + WideString(".til"));
}

void WTileMain::onImportDir()
{
    if (!askConfigPath())
        return;
    auto* status = new WStatus(this);
    importDirectory(configPath_, *status);
    // Runs whether or not the import succeeded, and only after it, since the import uses the
    // status until it returns.
    status->finish();
}

// ---- Menus, buttons and the timer

void WTileMain::onFileButton(const ButtonPressEvent&)
{
    // The map is keyed by item pointers, so entries of an earlier menu that was dismissed without
    // a choice must go before new items are added.
    menuCommands_.clear();
    const Rect& under = fileButton_->rect();
    auto* menu = new WPullDown(this, Rect{under.left, under.bottom, under.left + 120, under.bottom + 10});
    const std::pair<const char*, int32_t> entries[] = {
        {"New", TileNew}, {"Open", TileOpen}, {"Save", TileSave}, {"Save As", TileSaveAs}, {"Quit", TileQuit}};
    for (const auto& [caption, command] : entries) {
        auto* item = new WPullDownItem(Point{0, kTileRowHeight}, nullptr, WideString(caption), EventCallback(),
                                       EventCallback(this, &WTileMain::onMenuCommand), true);
        menuCommands_[item] = command;
        menu->addItem(item);
    }
}

void WTileMain::onMenuCommand(const WindowEvent& event)
{
    const auto found = menuCommands_.find(event.source);
    if (found == menuCommands_.end())
        return;
    // Copied before the clear, which invalidates the iterator. The map is emptied before the
    // command runs, so a second event from the same menu finds nothing.
    const int32_t command = found->second;
    menuCommands_.clear();
    switch (command) {
    case TileNew:
        if (!modified_ || promptSaveChanges())
            newTile();
        break;
    case TileOpen:
        if (!modified_ || promptSaveChanges())
            open();
        break;
    case TileSave: saveCommand(false); break;
    case TileSaveAs: saveCommand(true); break;
    // No modified check here, unlike New and Open, because requestClose asks through canClose.
    case TileQuit: requestClose(kExitCancel); break;
    default: break;
    }
}

void WTileMain::onImportTileButton(const ButtonPressEvent&)
{
    onImportTile();
}

void WTileMain::onImportDirButton(const ButtonPressEvent&)
{
    onImportDir();
}

void WTileMain::onChangeDirButton(const ButtonPressEvent&)
{
    changeFolder();
}

void WTileMain::advanceFrame()
{
    // The counter is shared, so two editors ticking in turn take 0, 2, 4 and 1, 3, 5. The number
    // may exceed the frame count, as the preview reduces it itself. Setting it does not repaint,
    // hence the invalidate below.
    preview_->setFrameNumber(sharedFrameCounter++);
    preview_->invalidate();
}

void WTileMain::onFrameTimer(const TimerTickEvent&)
{
    advanceFrame();
}

} // namespace kyv
