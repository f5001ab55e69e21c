/*
 * Browses the mission folders and leaves the chosen path in chosenPath for the caller. The
 * constructor splits the initial path into folder and name, builds the controls, then lets
 * refreshList fill the list with rows that carry their own select and activate callbacks.
 * Selecting a row leads to showFolder or showFile, which set folderSelected_ and the Load button;
 * load reads both to decide between opening a folder and closing with Ok. Opening a folder changes
 * currentFolder_ and rebuilds the rows, so code asks selectedRow again instead of keeping a row.
 */
#include "game/gui/lobby/WLoadMissionScreen.h"

#include <algorithm>
#include <vector>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "game/gui/WLoaderItem.h"
#include "game/world/MissionHeader.h"
#include "game/world/World.h"
#include "game/gui/lobby/LobbyWidgets.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageResample.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kPreviewWidth = 280;
constexpr int32_t kPreviewHeight = 165;

// The header's picture as a 280 x 165 preview; null when it has none or it cannot be made.
RefPtr<ImageZAR> previewOf(const MissionHeader& header)
{
    ImageZAR* picture = header.picture.get();
    // A picture with no area is refused before decoding, so the rectangle below is never empty.
    if (picture == nullptr || picture->width() <= 0 || picture->height() <= 0)
        return nullptr;
    RefPtr<Image32> decoded = picture->decodeToImage32(Rect{0, 0, picture->width(), picture->height()});
    if (!decoded)
        return nullptr;
    // The target has a fixed size and the proportions are not kept: a 560 x 165 picture is halved
    // in width and unchanged in height.
    auto scaled = makeRef<Image32>(Size{kPreviewWidth, kPreviewHeight});
    if (!resample(*decoded, *scaled, WideString("triangle"), 1.0f))
        return nullptr;
    return ImageZAR::constructFromImage(scaled.get(), 0);
}

// One line "<Fy>label:<C-> value".
WideString infoLine(const char* labelKey, const WideString& value)
{
    // The line break ends each entry, so showFile can build the whole text by joining these lines.
    return WideString("<Fy>") + lobbygui::text(labelKey) + WideString(":<C-> ") + value + WideString("\n");
}

} // namespace

WLoadMissionScreen::WLoadMissionScreen(WWindow* parent, const WideString& initialPath)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/saveload"))
{
    WideString folder;
    WideString name;
    WideString extension;
    splitPath(initialPath, &folder, &name, &extension);
    // Trailing separators go because refreshList compares the folder with TopFolder and open
    // appends its own "/". A folder part "missions/" becomes "missions" and is then recognised as
    // the top.
    while (!folder.isEmpty() && (folder[folder.length() - 1] == u'/' || folder[folder.length() - 1] == u'\\'))
        folder = folder.substr(0, folder.length() - 1);
    currentFolder_ = folder;
    chosenPath = name;
    fileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    folderIcon_ = imageProxyCache.getProxy(WideString("gui/misc/folder"), 0);
    folderUpIcon_ = imageProxyCache.getProxy(WideString("gui/misc/folder_up"), 0);

    new WKYVLargeText(this, Rect{60, 35, 300, 59}, lobbygui::text("loadMission_loadTitle"), Style::AlignCenter);
    loadButton_ = new WKYVButton(this, Point{462, 410}, EventCallback(this, &WLoadMissionScreen::onLoad),
                                 lobbygui::text("saveLoad_load"), lobbygui::smallButton);
    new WKYVButton(this, Point{602, 410}, EventCallback(this, &WLoadMissionScreen::onCancel),
                   lobbygui::text("genericGui_cancel"), lobbygui::smallButton);
    // This picture has no image of its own. It marks the area to repaint when the preview changes,
    // while draw paints the preview itself from the same corner, 457, 58.
    previewArea_ = new WPicture(this, Rect{457, 58, 737, 225}, WideString());
    previewArea_->setTransparent(true);
    list_ = new WListBox(this, Rect{64, 72, 372, 552});
    infoText_ = new WTextList(this, Rect{487, 300, 707, 360}, style() ? style()->normalFont() : nullptr);
    // Centres the screen at once; otherwise it would stay at 0, 0 until the parent is next
    // resized.
    if (parent != nullptr)
        onParentResized(Point{parent->width(), parent->height()});
    // Must follow the creation of the list, the Load button, the preview area and the information
    // text, since showFolder and showFile use them.
    refreshList();

    // The initial file is selected when this folder lists it.
    const WideString wanted = WideString(name).toLower();
    const std::vector<WListItem*>& rows = list_->getItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* row = dynamic_cast<WLoaderItem*>(rows[i]);
        if (row != nullptr && !wanted.isEmpty() && WideString(WLoaderItem::baseName(row->path)).toLower() == wanted) {
            // refreshList has already shown the first row, so showFile has to bring
            // folderSelected_, the preview and the Load button in line with this one.
            list_->selectIndex(static_cast<int32_t>(i), true);
            showFile();
            break;
        }
    }
}

WLoadMissionScreen::~WLoadMissionScreen() = default;

// Null when nothing is selected or the row is of another type; callers must check for it.
WLoaderItem* WLoadMissionScreen::selectedRow() const
{
    return dynamic_cast<WLoaderItem*>(list_->getSelectedItem());
}

// Rebuilds the rows in a fixed order: the way up, the folders, then the files. The state shown
// afterwards depends on which kind of row came first.
void WLoadMissionScreen::refreshList()
{
    FolderListing listing;
    fileManager.getFolder(currentFolder_, listing);
    const EventCallback folderSelect(this, &WLoadMissionScreen::onFolderSelect);
    const EventCallback folderActivate(this, &WLoadMissionScreen::openFolder);
    std::vector<WListItem*> rows;
    // Only the current folder is put in lower case, so TopFolder itself must stay in lower case.
    // The row going up has an empty text, and open recognises it by that.
    if (WideString(currentFolder_).toLower() != WideString(TopFolder))
        rows.push_back(new WLoaderItem(WLoaderItem::UpRowHeight, folderUpIcon_.get(), WideString(),
                                       WideString(WLoaderItem::UpPath), folderSelect, folderActivate));
    // Names and infos are parallel lists; the loop stops at the shorter one.
    for (size_t i = 0; i < listing.names.size() && i < listing.infos.size(); ++i) {
        const WideString& name = listing.names[i];
        if (listing.infos[i].flags & fileInfoFolder)
            rows.push_back(
                new WLoaderItem(WLoaderItem::RowHeight, folderIcon_.get(), name, name, folderSelect, folderActivate));
    }
    // Taken before the files are added, so it tells whether the first row is a folder or the way
    // up. In a top folder holding only mission files it is false, and the first file is shown.
    folderSelected_ = !rows.empty();
    const std::vector<WideString> files = WLoaderItem::listFiles(currentFolder_, listing, "mis");
    const EventCallback fileSelect(this, &WLoadMissionScreen::onFileSelect);
    const EventCallback fileActivate(this, &WLoadMissionScreen::onFileActivate);
    for (const WideString& path : files)
        rows.push_back(new WLoaderItem(WLoaderItem::RowHeight, fileIcon_.get(), WLoaderItem::baseName(path), path,
                                       fileSelect, fileActivate));
    list_->setItems(rows);
    if (!rows.empty())
        list_->selectIndex(0, true);
    // With no rows at all folderSelected_ is false, and showFile then finds no selection and
    // disables Load.
    if (folderSelected_)
        showFolder();
    else
        showFile();
}

void WLoadMissionScreen::onFolderSelect(const Event&)
{
    showFolder();
}

void WLoadMissionScreen::showFolder()
{
    WLoaderItem* row = selectedRow();
    if (row == nullptr)
        return;
    // Load is enabled again here because an unreadable mission selected earlier may have disabled
    // it.
    folderSelected_ = true;
    loadButton_->setEnabled(true);
    const bool up = row->path == WideString(WLoaderItem::UpPath);
    infoText_->setText(WideString("<Cg>") + lobbygui::text("mission_folder") + WideString(":<Cy> ") +
                       (up ? lobbygui::text("mission_folderPrevious") : row->path));
    // Dropping the preview is not enough: the area must be repainted to remove the old picture.
    shownPreview_ = nullptr;
    previewArea_->invalidate();
}

void WLoadMissionScreen::onFileSelect(const Event&)
{
    showFile();
}

void WLoadMissionScreen::showFile()
{
    // Cleared before the header is read, so load cannot take an unreadable file for a folder.
    folderSelected_ = false;
    WLoaderItem* row = selectedRow();
    if (row == nullptr) {
        loadButton_->setEnabled(false);
        return;
    }
    MissionHeader header;
    // Without a readable header the file cannot be chosen: Load is disabled and chosenPath is not
    // changed.
    if (!World::readMissionHeader(row->path, header)) {
        loadButton_->setEnabled(false);
        return;
    }
    // A null preview is allowed; draw then paints the background alone.
    shownPreview_ = previewOf(header);
    previewArea_->invalidate();
    // The mission's own texts; a missing file leaves its keys shown as they are.
    Dictionary texts;
    if (!header.speechFile.isEmpty())
        texts.load(header.speechFile);
    const auto text = [&texts](const WideString& key) {
        const WideString value = texts.value(key);
        return value.isEmpty() ? key : value;
    };
    WideString players;
    players.format("%d", static_cast<int>(header.maxPlayers));
    const WideString info = infoLine("optionsNet_gameType", gameTypeDisplayName(header.gameType)) +
                            infoLine("mission_maxPlayers", players) + infoLine("mission_name", text(header.nameKey)) +
                            infoLine("mission_author", text(header.authorKey)) +
                            infoLine("mission_description", text(header.descriptionKey));
    infoText_->setText(WideString());
    if (style() != nullptr)
        infoText_->setTextColor(style()->kyvTextColor(), false);
    infoText_->setText(info);
    // Set together with enabling Load, so a file accepted by load has had its header read.
    chosenPath = row->path;
    loadButton_->setEnabled(true);
}

void WLoadMissionScreen::openFolder(const Event&)
{
    open();
}

// Changes currentFolder_ and lists it: "missions" with the row "assault" becomes
// "missions/assault".
void WLoadMissionScreen::open()
{
    WLoaderItem* row = selectedRow();
    if (row == nullptr)
        return;
    if (!row->text().isEmpty()) {
        currentFolder_ += WideString("/") + row->path;
    } else {
        // Up: cut at the last "/" before the last character; a folder without one stays.
        const int32_t cut = currentFolder_.length() >= 2 ? currentFolder_.rfind(WideString("/"), currentFolder_.length() - 2)
                                                         : -1;
        // For "missions/assault", 16 characters long, the search starts at 14 and finds the "/" at
        // 8, which leaves "missions". Paths shorter than two characters give -1 without a search,
        // so the start position cannot fall below zero.
        if (cut >= 0)
            currentFolder_ = currentFolder_.substr(0, static_cast<uint32_t>(cut));
    }
    // This puts new rows in the list, so the row fetched above must not be used after it.
    refreshList();
}

void WLoadMissionScreen::onLoad(const Event&)
{
    load();
}

void WLoadMissionScreen::load()
{
    // The Return key and an activated row come here without going through the button, so its
    // enabled state is checked again for files.
    if (folderSelected_)
        open();
    else if (selectedRow() != nullptr && loadButton_->isEnabled())
        requestClose(kExitOk);
}

void WLoadMissionScreen::onFileActivate(const Event&)
{
    if (selectedRow() != nullptr)
        load();
}

void WLoadMissionScreen::onCancel(const Event&)
{
    requestClose(kExitCancel);
}

void WLoadMissionScreen::draw(DrawContext& context)
{
    WPicture::draw(context);
    if (shownPreview_ && shownPreview_->width() > 0) {
        // The opacity is shared drawing state, 204 of 255 being 80%. It has to be reset after the
        // picture, or later images would be drawn faded too.
        zarDrawState.opacity = 204;
        context.drawImage(*shownPreview_, Point{457, 58});
        ImageZAR::resetDrawState();
    }
}

bool WLoadMissionScreen::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == lobbygui::keyReturn)
        load();
    else if (keyCode == lobbygui::keyEscape)
        requestClose(kExitCancel);
    return true;
}

void WLoadMissionScreen::onParentResized(const Point& size)
{
    // An 800 pixel wide screen in a 1024 pixel wide parent is placed at x = 112; a parent smaller
    // than the screen gives a negative position.
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2});
}

} // namespace kyv
