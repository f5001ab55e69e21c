/*
 * Shows one folder of tile files as a list of scaled pictures and turns clicks into the editor's
 * shared placement list. A change of folder, filter or scale stores its value and calls
 * refreshList, which rebuilds the rows. A click on a tile goes through onRowSelected to pickTile,
 * which stores the tile's name index in the current map; tile set files are written from the same
 * list and read back into it as names. Slots 0 to tilePlacementLast are in use, and a 0 in slot 0
 * means that nothing is picked. folderRows_ tells the handlers whether a row is a folder or a
 * tile.
 */
#include "editor/WEditorTileWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "editor/EditorState.h"
#include "editor/WEditorMain.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/Tile.h"
#include "halcyx/map/TileData.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

// The first token of a tile set file. The reader splits at white space and compares one token with
// it, so it must not contain any.
const char* const WEditorTileWindow::TileSetHeader = "SavedTileSetV1.0";
// The number is written out here, while the code tests kTilePlacementSlots; the two have to be
// changed together.
const char* const WEditorTileWindow::FullMessage = "No more than 400 tiles can be picked.";

namespace {

constexpr int32_t kRowHeight = 18;
const char* const kRootFolder = "tiles/";
const char* const kDirectionCaptions[6] = {"All", "N", "S", "E", "W", "None"};
// Matched to kDirectionCaptions by index; passesFilter compares the chosen text with the
// characters before ".til".
const char* const kDirectionFilters[6] = {"ALL", "_NE", "_SW", "_SE", "_NW", "NONE"};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool keyHeld(uint8_t a, uint8_t b)
{
    return halcyx::keyStateTable[a] != 0 || halcyx::keyStateTable[b] != 0;
}

} // namespace

// Creates the controls first and fills them last: layout places them by the panel's real size, and
// refreshList needs both list_ and the folder icon. The placement list is shared by the whole
// editor, so making this panel also resets the picks.
WEditorTileWindow::WEditorTileWindow(halcyx::WWindow* parent, const Rect& rect)
    : WWindow(parent, rect), tileFolder_(kRootFolder), tileSetPath_("editor/tileSets/.tse"), filter_("ALL")
{
    resetTilePlacement();
    folderIcon_ = halcyx::imageProxyCache.getProxy(WideString("gui/misc/folder"), 0);
    status_ = new halcyx::WText(this, Rect{0, 0, 200, 18}, WideString("Selected for Placement: 0"),
                                halcyx::Style::AlignLeft);
    saveButton_ = new halcyx::WButton(this, Rect{100, 20, 198, 40},
                                      halcyx::EventCallback(this, &WEditorTileWindow::onSave),
                                      WideString("Save Tile Set"));
    loadButton_ = new halcyx::WButton(this, Rect{2, 20, 98, 40}, halcyx::EventCallback(this, &WEditorTileWindow::onLoad),
                                      WideString("Load Tile Set"));
    auto* group = new halcyx::WGroupBox(this, Rect{0, 42, 200, 62});
    directions_ = group;
    for (int32_t i = 0; i < 6; ++i)
        directionBoxes_[i] = new halcyx::WCheckBox(group, Rect{33 * i, 0, 33 * (i + 1), 20},
                                                   halcyx::EventCallback(this, &WEditorTileWindow::onDirection),
                                                   WideString(kDirectionCaptions[i]), false);
    fitDirectionBoxes();
    group->selectCheckBox(directionBoxes_[0]);
    upButton_ = new halcyx::WButton(this, Rect{150, 64, 198, 84}, halcyx::EventCallback(this, &WEditorTileWindow::onUp),
                                    WideString("Up"));
    scaleLabel_ = new halcyx::WText(this, Rect{2, 64, 90, 84}, WideString("Tile List Scale:"), halcyx::Style::AlignLeft);
    scaleBox_ = new halcyx::WFloatBox(this, Rect{92, 64, 140, 84}, scale_,
                                      halcyx::EventCallback(this, &WEditorTileWindow::onScale));
    list_ = new halcyx::WListBox(this, Rect{2, 88, 198, height() - 2});
    layout();
    refreshList();
}

WEditorTileWindow::~WEditorTileWindow() = default;

void WEditorTileWindow::layout()
{
    // list_ is the last control the constructor makes, so while it is null the others used below
    // may not exist either.
    if (list_ == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    status_->setRect(Rect{0, 0, w, 18});
    saveButton_->setRect(Rect{w - 100, 20, w - 2, 40});
    // "Tile List Scale:" takes what the scale box and the short "Up" leave of the fourth line.
    scaleLabel_->setRect(Rect{2, 64, w - 72, 84});
    scaleBox_->setRect(Rect{w - 70, 64, w - 34, 84});
    upButton_->setRect(Rect{w - 32, 64, w - 2, 84});
    // The lower limit of 90 keeps the list 2 pixels high when the panel is too short, instead of
    // giving it a bottom above its top.
    list_->setRect(Rect{2, 88, w - 2, std::max(h - 2, 90)});
}

void WEditorTileWindow::fitDirectionBoxes()
{
    // A caption centred across its box ran over the tick: six boxes of 33 pixels leave no room right of the
    // tick for "None", so each box is as wide as its caption needs and the row's rest is shared.
    halcyx::WCheckBox::layOutRow(directionBoxes_, 0, directions_->width(), 0, directions_->height());
}

void WEditorTileWindow::draw(halcyx::DrawContext& context)
{
    if (halcyx::Style* s = style()) {
        const Rect r = list_->rect();
        // The frame lies 2 pixels outside the list on each side; the margins that layout leaves at
        // the left, right and bottom are the room for it.
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

// Decides by file name alone, so a rejected tile is never opened. The extension and the two
// special names are compared in lower case, the direction as written: "wall_NE.til" has 11
// characters, and the three from position 4 are "_NE". The length tests come first because the
// subtraction would wrap around for a shorter name.
bool WEditorTileWindow::passesFilter(const WideString& name, const WideString& filter)
{
    const std::string n = name.toUtf8();
    if (lower(n).size() < 4 || lower(n).substr(n.size() - 4) != ".til")
        return false;
    const std::string l = lower(n);
    if (l == "special_no_tile.til" || l == "special_corrupt_tile.til")
        return false;
    const std::string f = filter.toUtf8();
    if (f == "ALL")
        return true;
    return n.size() >= 7 && n.substr(n.size() - 7, 3) == f;
}

// Returns the first picture of a tile file, or null. A file that cannot be opened or read is
// reported, while one without a picture gives null quietly.
halcyx::RefPtr<halcyx::Image> WEditorTileWindow::loadTilePicture(const WideString& path)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file) {
        halcyx::reportError("editor/weditor-tile: Failed to open tile file, will not load tile into list");
        return halcyx::RefPtr<halcyx::Image>();
    }
    halcyx::BIStream in(file.get(), true);
    auto tile = halcyx::makeRef<halcyx::Tile>();
    auto data = halcyx::makeRef<halcyx::TileData>();
    // The Tile comes before the TileData in the file, so it has to be read first even though only
    // the pictures are wanted.
    if (tile->read(in) < 0 || !data->read(in) || !in.good()) {
        halcyx::reportError("editor/weditor-tile: Failed to read tile image(ZAR)");
        return halcyx::RefPtr<halcyx::Image>();
    }
    if (data->images().empty() || !data->images().front())
        return halcyx::RefPtr<halcyx::Image>();
    // The result holds its own reference, which keeps the picture alive after data is released on
    // return.
    return halcyx::RefPtr<halcyx::Image>(data->images().front().get());
}

halcyx::RefPtr<halcyx::Image> WEditorTileWindow::thumbnail(const WideString& path)
{
    halcyx::RefPtr<halcyx::Image> picture = loadTilePicture(path);
    // An unreadable tile is shown with the corrupt tile's picture, so it still gets a row. If that
    // fails as well, the cast below gives null and the caller leaves the row out.
    if (!picture)
        picture = loadTilePicture(WideString("tiles/SPECIAL_corrupt_tile.til"));
    auto* zar = dynamic_cast<halcyx::ImageZAR*>(picture.get());
    if (zar == nullptr || zar->width() <= 0 || zar->height() <= 0) {
        halcyx::reportError("editor/weditor-tile: Failed to read tile image(ZAR)");
        return halcyx::RefPtr<halcyx::Image>();
    }
    halcyx::RefPtr<halcyx::Image32> full = zar->decodeToImage32(Rect{0, 0, zar->width(), zar->height()});
    if (!full) {
        halcyx::reportError("editor/weditor-tile: failed to create image32 with alpha");
        return halcyx::RefPtr<halcyx::Image>();
    }
    // Neither side may become 0: a picture 3 pixels wide at scale 0.1 comes to 0.3 and is raised
    // to 1.
    const int32_t w = std::max(1, halcyx::toIntChecked(static_cast<float>(zar->width()) * scale_));
    const int32_t h = std::max(1, halcyx::toIntChecked(static_cast<float>(zar->height()) * scale_));
    auto small = halcyx::makeRef<halcyx::Image32>(halcyx::Size{w, h});
    // Without the filter the small picture would hold whatever its memory held: the tile is shown unscaled.
    const bool scaled = halcyx::resample(*full, *small, WideString("triangle"), 1.0f);
    if (!scaled)
        halcyx::reportError("editor/weditor-tile: the tile picture could not be scaled");
    return halcyx::RefPtr<halcyx::Image>(scaled ? small.get() : full.get());
}

void WEditorTileWindow::refreshList()
{
    halcyx::FolderListing listing;
    // On failure the method returns before touching anything, so the old rows and their entries in
    // folderRows_ stay in use.
    if (!halcyx::fileManager.getFolder(tileFolder_, listing)) {
        halcyx::reportError("editor/weditor-tile: could not get folder information");
        return;
    }
    std::vector<halcyx::WListItem*> rows;
    // The entries are keyed by row pointer and belong to the rows about to be replaced.
    folderRows_.clear();
    for (const WideString& folder : listing.folders) {
        // A folder row carries only the folder's name, because enterFolder appends it to the
        // current path. A tile row further down carries its full path, which onRowSelected hands
        // to pickTile unchanged.
        auto* row = new halcyx::WStdItem(halcyx::Point{0, kRowHeight}, folderIcon_.get(), folder,
                                         halcyx::EventCallback(this, &WEditorTileWindow::onRowSelected),
                                         halcyx::EventCallback(this, &WEditorTileWindow::onRowActivated));
        folderRows_[row] = true;
        rows.push_back(row);
    }
    for (size_t i = 0; i < listing.names.size(); ++i) {
        // infos may be shorter than names, so the index is tested before the flags are read.
        if (i < listing.infos.size() && (listing.infos[i].flags & 1u) != 0)
            continue;
        // Filtered before the thumbnail is made, since that opens, decodes and scales the file.
        if (!passesFilter(listing.names[i], filter_))
            continue;
        const WideString path = tileFolder_ + listing.names[i];
        halcyx::RefPtr<halcyx::Image> picture = thumbnail(path);
        if (!picture)
            continue;
        // The row is as tall as the scaled picture but not less than 18 pixels. Its second
        // callback is empty, so activating a tile does nothing beyond selecting it.
        auto* row = new halcyx::WStdItem(halcyx::Point{0, std::max(picture->height(), kRowHeight)}, picture.get(), path,
                                         halcyx::EventCallback(this, &WEditorTileWindow::onRowSelected),
                                         halcyx::EventCallback(), false);
        folderRows_[row] = false;
        rows.push_back(row);
    }
    list_->setItems(rows);
}

void WEditorTileWindow::clearListSelection()
{
    list_->clearSelection(true);
}

void WEditorTileWindow::showCount(int32_t count)
{
    char text[64];
    std::snprintf(text, sizeof text, "Selected for Placement: %d", count);
    status_->setText(WideString(text));
}

// Puts a tile in the placement list, either in the next slot (add) or alone in slot 0. After one
// plain pick, an added pick raises tilePlacementLast from 0 to 1, is stored in slot 1 and shows a
// count of 2. Adding to an empty list uses slot 0. Returns false without a World or when the list
// is full.
bool WEditorTileWindow::pickTile(const halcyx::String& path, bool add)
{
    if (!World::current)
        return false;
    halcyx::MapManager& map = World::current->map();
    // Tested before the name is looked up, so a refused pick adds no name to the map.
    if (add && tilePlacementList[0] != 0 && tilePlacementLast + 1 >= kTilePlacementSlots) {
        halcyx::WMessageBox::showError(dialogParent(this), WideString(FullMessage));
        return false;
    }
    // Index 0 means that the map does not know the name yet; it is added only then, so that a
    // repeated pick reuses its index.
    uint16_t index = map.findTileName(path);
    if (index == 0)
        index = map.addTileName(path);
    if (add && tilePlacementList[0] != 0)
        ++tilePlacementLast;
    else
        tilePlacementLast = 0;
    showCount(tilePlacementLast + 1);
    // The tile just picked becomes the current one, even when others were picked before it.
    tilePlacementCurrent = tilePlacementLast;
    tilePlacementList[tilePlacementLast] = index;
    if (editorMain != nullptr)
        editorMain->showTileName(path);
    return true;
}

void WEditorTileWindow::enterFolder(const WideString& name)
{
    // The name is joined before refreshList replaces the rows, because the caller takes it from
    // one of them. The closing slash must stay, since refreshList appends file names directly.
    tileFolder_ = tileFolder_ + name + WideString("/");
    refreshList();
}

void WEditorTileWindow::goUp()
{
    std::string folder = tileFolder_.toUtf8();
    if (lower(folder) == kRootFolder)
        return;
    if (folder.size() >= 2) {
        // The search starts before the closing slash: in "tiles/floors/" it begins at position 11,
        // finds the slash at 5 and keeps "tiles/". A path without another separator falls back to
        // the root folder.
        const size_t cut = folder.find_last_of("/\\", folder.size() - 2);
        folder = cut == std::string::npos ? std::string(kRootFolder) : folder.substr(0, cut + 1);
    }
    tileFolder_ = WideString::fromUtf8(folder.c_str());
    refreshList();
}

void WEditorTileWindow::setFilter(const WideString& filter)
{
    filter_ = filter;
    refreshList();
}

void WEditorTileWindow::setScale(float scale)
{
    scale_ = std::clamp(scale, 0.1f, 2.0f);
    // Shows the value really used, as a typed 5 is cut to 2. The rows hold pictures already
    // scaled, so the list has to be rebuilt as well.
    scaleBox_->setValue(scale_);
    refreshList();
}

// Writes the header and then one name for each used slot. Names are stored instead of indices
// because an index is valid only in the map that gave it. A short write counts as failure.
bool WEditorTileWindow::writeTileSet(const WideString& path, halcyx::MapManager& map)
{
    std::string text = std::string(TileSetHeader) + "\n";
    for (int32_t i = 0; i <= tilePlacementLast && i < kTilePlacementSlots; ++i)
        text += std::string(map.getTileName(tilePlacementList[i]).c_str()) + "\n";
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openWrite);
    if (!file) {
        halcyx::reportError("editor/weditor-tile: Failed to open file (%s) for write", path.toUtf8().c_str());
        return false;
    }
    const int32_t length = static_cast<int32_t>(text.size());
    return file->write(text.data(), length) == length;
}

// Splits the text into tokens, checks the header and turns the names into indices of this map.
// Picks are gathered apart and copied at the end, so a text with a wrong header leaves the
// placement list as it was. count and full may be null.
bool WEditorTileWindow::readTileSetText(const std::string& text, halcyx::MapManager& map, int32_t* count, bool* full)
{
    // Tokens end at white space; a double-quoted token may hold blanks.
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size())
            break;
        std::string token;
        if (text[i] == '"') {
            // A quote that is never closed takes the rest of the text. If the quote is the last
            // character, i + 1 equals the size, which substr accepts and answers with an empty
            // token; those are skipped later.
            const size_t end = text.find('"', i + 1);
            token = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            const size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            token = text.substr(start, i - start);
        }
        tokens.push_back(token);
    }
    if (tokens.empty() || tokens.front() != TileSetHeader)
        return false;
    std::vector<uint16_t> picks;
    bool overflow = false;
    for (size_t t = 1; t < tokens.size(); ++t) {
        const std::string& name = tokens[t];
        if (name.empty())
            continue;
        // A name the map reader would refuse would make the saved mission unreadable.
        if (!halcyx::isContentPath(halcyx::String(name.c_str()))) {
            halcyx::reportError("editor/weditor-tile: skipped tile name that is no content path: %s", name.c_str());
            continue;
        }
        const halcyx::String bytes(name.c_str());
        uint16_t index = map.findTileName(bytes);
        // A name new to the map is added only if its file exists; otherwise the index stays 0 and
        // the name is left out without failing the load.
        if (index == 0 && halcyx::fileManager.exists(WideString::fromUtf8(name.c_str())))
            index = map.addTileName(bytes);
        if (index == 0)
            continue;
        // Reached only with one more usable name in hand, so a set that fills the slots exactly is
        // not reported as too large.
        if (static_cast<int32_t>(picks.size()) >= kTilePlacementSlots) {
            overflow = true;
            break;
        }
        picks.push_back(index);
    }
    if (!picks.empty()) {
        for (size_t p = 0; p < picks.size(); ++p)
            tilePlacementList[p] = picks[p];
        tilePlacementLast = static_cast<int32_t>(picks.size()) - 1;
    } else {
        // tilePlacementLast is 0 both for one pick and for none, so the 0 in slot 0 is what marks
        // the list as empty.
        tilePlacementList[0] = 0;
        tilePlacementLast = 0;
    }
    if (count)
        *count = static_cast<int32_t>(picks.size());
    if (full)
        *full = overflow;
    return true;
}

bool WEditorTileWindow::readTileSet(const WideString& path, halcyx::MapManager& map, int32_t* count, bool* full)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file) {
        halcyx::reportError("editor/weditor-tile: Failed to open file (%s) for read", path.toUtf8().c_str());
        return false;
    }
    const int32_t length = file->length();
    if (length < 0)
        return false;
    std::string text(static_cast<size_t>(length), '\0');
    // A short read fails here, before any pick is changed. An empty file passes, yields no tokens
    // and is refused by readTileSetText.
    if (length > 0 && file->read(text.data(), length) != length)
        return false;
    return readTileSetText(text, map, count, full);
}

void WEditorTileWindow::saveTileSet()
{
    // Returns quietly unless slot 1 or a later one is in use, since 0 stands for one pick as well
    // as for none.
    if (tilePlacementLast == 0 || !World::current)
        return;
    WideString chosen = tileSetPath_;
    if (!halcyx::WFileDialog::askSave(dialogParent(this), chosen, WideString("Save As")))
        return;
    WideString path = chosen;
    // The dialog's path is turned into a content path first. If that fails, or the dialog is
    // cancelled, tileSetPath_ keeps its old value; without a main window the chosen path is used
    // as it is.
    if (editorMain != nullptr && !editorMain->toContentPath(chosen, path))
        return;
    tileSetPath_ = path;
    if (!writeTileSet(tileSetPath_, World::current->map()))
        halcyx::WMessageBox::showError(dialogParent(this), WideString("Failed write!"));
}

// Also called by the New Level dialog to choose its fill tiles. A failed read leaves the picks and
// the shown count as they were.
void WEditorTileWindow::loadTileSet()
{
    if (!World::current)
        return;
    WideString chosen = tileSetPath_;
    if (!halcyx::WFileDialog::askOpen(dialogParent(this), chosen, WideString("Open")))
        return;
    WideString path = chosen;
    if (editorMain != nullptr && !editorMain->toContentPath(chosen, path))
        return;
    tileSetPath_ = path;
    int32_t count = 0;
    bool full = false;
    if (!readTileSet(tileSetPath_, World::current->map(), &count, &full)) {
        halcyx::WMessageBox::showError(dialogParent(this), WideString("Failed read!"));
        return;
    }
    showCount(count);
    // Comes after the count, because the names that fitted have been taken and stay picked.
    if (full)
        halcyx::WMessageBox::showError(dialogParent(this), WideString(FullMessage));
}

// ---- Handlers

void WEditorTileWindow::onRowSelected(const halcyx::WindowEvent& event)
{
    const auto found = folderRows_.find(event.source);
    // Selecting a folder row does nothing; it is entered through onRowActivated.
    if (found == folderRows_.end() || found->second)
        return;
    // Any one of these four keys adds to the picks; without them the click starts a new list.
    const bool add = keyHeld(16, 17) || keyHeld(18, 19);
    pickTile(halcyx::String(event.source->text().toUtf8().c_str()), add);
}

void WEditorTileWindow::onRowActivated(const halcyx::WindowEvent& event)
{
    const auto found = folderRows_.find(event.source);
    if (found != folderRows_.end() && found->second)
        enterFolder(event.source->text());
}

void WEditorTileWindow::onDirection(const halcyx::CheckBoxChangeEvent& event)
{
    // The position of the box gives the filter text, and setFilter then rebuilds the list.
    for (int32_t i = 0; i < 6; ++i)
        if (event.source == directionBoxes_[i])
            setFilter(WideString(kDirectionFilters[i]));
}

void WEditorTileWindow::onScale(const halcyx::TextChangedEvent& event)
{
    // Passed on unchecked, because setScale limits it to 0.1 to 2.0.
    setScale(event.floatValue);
}

void WEditorTileWindow::onUp(const halcyx::ButtonPressEvent&)
{
    goUp();
}

void WEditorTileWindow::onSave(const halcyx::ButtonPressEvent&)
{
    saveTileSet();
}

void WEditorTileWindow::onLoad(const halcyx::ButtonPressEvent&)
{
    loadTileSet();
}

} // namespace kyv
