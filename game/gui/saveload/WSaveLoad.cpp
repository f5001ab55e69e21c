/*
 * Lists the saved games, shows the details of the selected one, and saves, deletes or picks a
 * file. refreshList makes a row for each file, with a row for a new save on top in save mode, and
 * showSelected copies the selected row into the details panel and its path into chosenPath. In
 * load mode, accepting a row closes the screen with chosenPath set; in save mode saveOrLoad writes
 * the file before it closes. A current world is paused by the constructor and released by the
 * destructor.
 */
#include "game/gui/saveload/WSaveLoad.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "common/WKYVText.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

// Base name of the save last written or picked for loading; refreshList uses it to select that row
// again in load mode.
WideString lastSaveName;

namespace {

constexpr int32_t kSmallButton = 2;
constexpr uint8_t kKeyEscape = 11;

WideString guiText(const char* key)
{
    return language.text(WideString(key));
}

// Limits each channel before the conversion to a 32-bit colour: 1.2 becomes 1 and -0.1 becomes 0.
ColorVector clamped(const ColorVector& colour)
{
    return ColorVector(std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f),
                       std::clamp(colour.b, 0.0f, 1.0f));
}

// The listing of the save folder: files whose extension is "sav" in any case, newest first (equal
// times by name, so the order is the same on every run).
std::vector<WSaveGameItem::Entry> listSaves()
{
    std::vector<WSaveGameItem::Entry> entries;
    FolderListing listing;
    // A folder that cannot be listed gives an empty list, not an error.
    if (!fileManager.getFolder(WideString(WSaveLoad::SaveFolder), listing))
        return entries;
    // Names and infos run in parallel: the same index describes the same file.
    for (size_t i = 0; i < listing.names.size(); ++i) {
        if (listing.infos[i].flags & fileInfoFolder)
            continue;
        WideString name;
        WideString extension;
        splitPath(listing.names[i], nullptr, &name, &extension);
        if (extension.toLower() != WideString("sav"))
            continue;
        // The path keeps the listed name as it is, so "Game.SAV" keeps its capitals there while
        // the row is called "Game".
        entries.push_back({WideString(WSaveLoad::SaveFolder) + listing.names[i], name, listing.infos[i].modified});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.baseName.compare(b.baseName) < 0;
    });
    return entries;
}

} // namespace

// ---- A row

WSaveGameItem::WSaveGameItem(const Entry& entry, const EventCallback& selectCallback,
                             const EventCallback& activateCallback)
    : WListItem(Point{0, RowHeight}, selectCallback, activateCallback), path(entry.path)
{
    // Gives the row a name before its header has been read.
    header.name = entry.baseName;
}

// The row for a new save. Its header is already complete, so it is marked as loaded and loadHeader
// leaves it alone; it is given no path, which is how the rest of the screen tells it from a file.
WSaveGameItem::WSaveGameItem(const SaveHeader& newSave, const EventCallback& selectCallback,
                             const EventCallback& activateCallback)
    : WListItem(Point{0, RowHeight}, selectCallback, activateCallback), header(newSave), headerLoaded(true)
{
}

WSaveGameItem::~WSaveGameItem() = default;

void WSaveGameItem::loadHeader()
{
    if (headerLoaded)
        return;
    headerLoaded = true; // one try per listing
    // The file's base name outlasts the read, so a renamed file is listed under its present name
    // whatever its header says.
    const WideString baseName = header.name;
    header.readFromFile(path);
    header.name = baseName;
}

void WSaveGameItem::draw(DrawContext& context)
{
    // Reading here and not while listing means that a file is opened once its row is drawn or
    // selected, so a full folder does not hold up the screen.
    loadHeader();
    Style* s = style();
    if (s == nullptr)
        return;
    const int32_t w = width();
    const int32_t h = height();
    const bool selected = isSelected();
    const ColorVector& text = s->consoleGreenColor();
    const ColorVector& highlight = s->consoleSelectColor();
    // The selected row gets a fill of 15% of the text colour.
    if (selected)
        context.rect(Rect{0, 0, w, h}, clamped(text * 0.15f).toColor32(), true);
    context.rect(Rect{0, h - 4, w, h - 2}, clamped(text * 0.75f).toColor32(), true);

    if (ImageZAR* thumbnail = header.thumbnail.get(); thumbnail != nullptr && thumbnail->width() > 0) {
        if (Palette* palette = thumbnail->palette()) {
            // The adjustment stays in the picture's palette between draws. Without the reset a row
            // would keep its unselected look after being selected.
            palette->resetColorAdjust();
            if (!selected)
                palette->setColorize(ColorVector::white, 1.0f, 1.0f);
        }
        context.drawImage(*thumbnail, Point{3, 14});
    }
    // Portraits and hit points share an index. The place depends on it too, at 135, 162, 189 and
    // so on, so a missing portrait leaves a gap instead of moving the others.
    for (size_t i = 0; i < header.portraits.size(); ++i) {
        ImageZAR* portrait = header.portraits[i].get();
        if (portrait == nullptr || portrait->width() == 0)
            continue;
        // No hit points left means a dark grey tone. Mixed with a quarter of white below, each
        // channel becomes 0.25 + 0.2 * 0.75 = 0.4.
        const ColorVector tone = header.portraitHitPoints[i] > 0.0f ? text : ColorVector(0.2f, 0.2f, 0.2f);
        if (Palette* palette = portrait->palette()) {
            palette->resetColorAdjust();
            palette->setModulation(ColorVector::white * 0.25f + tone * 0.75f);
        }
        context.drawImage(*portrait, Point{135 + 27 * static_cast<int32_t>(i), h - 45});
    }

    Font* font = s->normalFont();
    s->drawText(context, font, selected ? ColorVector::white : highlight, Rect{2, 2, 307, 12}, header.name,
                Style::AlignLeft, false);
    const ColorVector& lines = selected ? highlight : text;
    s->drawText(context, font, lines, Rect{135, 2, 307, 12}, header.leaderName, Style::AlignLeft, false);
    s->drawText(context, font, lines, Rect{135, 15, 307, 25}, header.location, Style::AlignLeft, false);
    s->drawText(context, font, lines, Rect{135, 28, 307, 38}, header.date, Style::AlignLeft, false);
    s->drawText(context, font, lines, Rect{135, 41, 307, 51}, header.sizeText, Style::AlignLeft, false);
}

// ---- The screen

WSaveLoad::WSaveLoad(WWindow* parent, bool saveMode, SaveHeaderSource* view, SaveStateLink* link)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/saveload")), saveMode_(saveMode), link_(link)
{
    if (World* world = World::current.get()) {
        world->setPaused(true);
        pausedWorld_ = true;
    }
    // The outer folder is made first. Both are made before the listing and before a save can be
    // written.
    fileManager.makeFolder(WideString("user"));
    fileManager.makeFolder(WideString(SaveFolder));

    new WKYVLargeText(this, Rect{60, 35, 300, 59}, guiText(saveMode ? "saveLoad_saveTitle" : "saveLoad_loadTitle"),
                      Style::AlignCenter);
    new WKYVButton(this, Point{462, 410}, EventCallback(this, &WSaveLoad::onSaveLoad),
                   guiText(saveMode ? "saveLoad_save" : "saveLoad_load"), kSmallButton);
    deleteButton_ = new WKYVButton(this, Point{462, 450}, EventCallback(this, &WSaveLoad::onDelete),
                                   guiText("saveLoad_delete"), kSmallButton);
    new WKYVButton(this, Point{602, 410}, EventCallback(this, &WSaveLoad::onCancel), guiText("genericGui_cancel"),
                   kSmallButton);
    // An empty picture that marks the preview's place, so that showSelected can repaint just this
    // area. The preview itself is drawn by the screen's draw at the same corner.
    previewArea_ = new WPicture(this, Rect{457, 58, 737, 225}, WideString());
    previewArea_->setTransparent(true);
    list_ = new WListBox(this, Rect{64, 72, 372, 552});
    // Lines start at 300, 312, 324 and so on. showSelected has five texts to put in them, so
    // infoLines_ must not hold more than five.
    for (size_t i = 0; i < infoLines_.size(); ++i) {
        const int32_t y = 300 + 12 * static_cast<int32_t>(i);
        infoLines_[i] = new WKYVText(this, Rect{487, y, 707, y + 13}, WideString(), Style::AlignLeft);
    }

    // The header is filled once, at opening, and then serves each new-save row that refreshList
    // makes.
    if (saveMode) {
        if (view != nullptr) {
            atWorldMap_ = view->isWorldMap();
            view->fillSaveHeader(newSaveHeader_);
        }
        // Set after fillSaveHeader, so that a name filled in there does not replace the
        // placeholder.
        newSaveHeader_.name = guiText("saveLoad_newDescription");
    }
    if (parent != nullptr) {
        // Called by hand to centre the screen at opening.
        onParentResized(Point{parent->width(), parent->height()});
        // The keys come here first, not to the window the screen was opened over.
        previousFocus_ = parent->focusChild();
        // The previous focus has to be read before this call, which makes the screen the parent's
        // focus child.
        setFocus();
    }
    // Comes last, because it ends in showSelected, which uses the list, the info lines, the
    // preview area and the Delete button.
    refreshList();
}

WSaveLoad::~WSaveLoad()
{
    givePauseBack();
}

void WSaveLoad::close(int32_t code)
{
    // Both pointers are copied before the base class closes the window; the code after that works
    // on these locals and touches no member.
    WWindow* owner = parent();
    WWindow* previous = previousFocus_;
    WPicture::close(code);
    // The window the screen was opened over gets the keys back, when it is still there.
    // (Compared by address among the children only: it may be gone.)
    for (WWindow* c = owner != nullptr ? owner->firstChild() : nullptr; c != nullptr; c = c->nextSibling())
        if (c == previous && !c->isClosing()) {
            owner->setFocusChild(c);
            break;
        }
}

void WSaveLoad::givePauseBack()
{
    // Clearing the flag while reading it makes a second call harmless.
    if (!std::exchange(pausedWorld_, false))
        return;
    if (World* world = World::current.get())
        world->setPaused(false);
}

WSaveGameItem* WSaveLoad::selectedRow() const
{
    // Null when nothing is selected, so callers check the result before using it.
    return dynamic_cast<WSaveGameItem*>(list_->getSelectedItem());
}

void WSaveLoad::refreshList()
{
    const std::vector<WSaveGameItem::Entry> entries = listSaves();
    const EventCallback select(this, &WSaveLoad::onSelect);
    const EventCallback activate(this, &WSaveLoad::onSaveLoad);
    std::vector<WListItem*> rows;
    // The new-save row must stay first: writeSave takes its header from the front of the list.
    if (saveMode_)
        rows.push_back(new WSaveGameItem(newSaveHeader_, select, activate));
    int32_t last = -1;
    for (const WSaveGameItem::Entry& entry : entries) {
        // The size before the row is added is the index it will get. If the third file matches in
        // load mode, two rows are in place and last becomes 2.
        if (entry.baseName == lastSaveName)
            last = static_cast<int32_t>(rows.size());
        rows.push_back(new WSaveGameItem(entry, select, activate));
    }
    list_->setItems(rows);
    // Save mode starts on the new-save row; load mode starts on the last used save, or on the
    // first row when that is not listed.
    list_->selectIndex(saveMode_ || last < 0 ? 0 : last, true);
    // Called directly, so the details are right whether or not the selection above reports a
    // change.
    showSelected();
}

void WSaveLoad::onSelect(const Event&)
{
    showSelected();
}

void WSaveLoad::showSelected()
{
    if (WSaveGameItem* row = selectedRow()) {
        // The selected row may not have been drawn yet, so its header is read before the details
        // are copied.
        row->loadHeader();
        shownPreview_ = row->header.preview;
        previewArea_->invalidate();
        const WideString* texts[5] = {&row->header.name, &row->header.leaderName, &row->header.location,
                                      &row->header.date, &row->header.sizeText};
        for (size_t i = 0; i < infoLines_.size(); ++i)
            infoLines_[i]->setText(*texts[i]);
        chosenPath = row->path;
    }
    // The new-save row has an empty path, which disables Delete.
    deleteButton_->setEnabled(!chosenPath.isEmpty());
}

void WSaveLoad::showText(const char* key, const WideString& tail)
{
    WKYVMessageBox::showError(this, guiText(key) + tail);
}

bool WSaveLoad::askYes(const char* key, const WideString& name)
{
    WideString question = guiText(key);
    question.replaceAll(WideString("<name>"), name);
    // Each answer other than yes counts as no.
    return WKYVMessageBox::ask(this, question, kExitYes | kExitNo) == kExitYes;
}

bool WSaveLoad::writeSave(const WideString& path)
{
    // The header comes from the new-save row even when an older save is selected, so overwriting
    // stores the details of the current game, not those of the old file. It is a copy, and the row
    // keeps its own.
    SaveHeader header = saveMode_ && !list_->getItems().empty()
                            ? static_cast<WSaveGameItem*>(list_->getItems().front())->header
                            : newSaveHeader_;
    // Lives until the function returns, so it is gone before saveOrLoad shows a failure message.
    WKYVStatus wait(this);
    // Without campaign data the world saves itself as a single mission, and having no world either
    // counts as a failed save.
    if (!campaignData || campaignData->isEmpty()) {
        World* world = World::current.get();
        return world != nullptr && world->saveMission(path, &wait, &header, link_);
    }
    return campaignData->saveGame(path, &wait, header, link_, atWorldMap_);
}

void WSaveLoad::onSaveLoad(const Event&)
{
    saveOrLoad();
}

void WSaveLoad::saveOrLoad()
{
    WSaveGameItem* row = selectedRow();
    if (row == nullptr)
        return;
    if (!saveMode_) {
        // Nothing is loaded here: showSelected has already put the row's path into chosenPath, and
        // this step just remembers the name and closes.
        lastSaveName = row->header.name;
        requestClose(kExitOk);
        return;
    }

    // No title: the prompt says what the box asks for.
    auto* box = new WKYVInputBox(this, row->header.name, WideString(), WideString("saveLoad_description"));
    if (box->runModal() != kExitOk)
        return;
    const WideString name = box->editBox->text();
    // Each refused character is made into a string of its own and searched for; a result of 0 or
    // more means the name contains it.
    for (const char* refused = RefusedCharacters; *refused != 0; ++refused)
        if (name.find(WideString(std::string(1, *refused).c_str())) >= 0) {
            showText("save_invalidFileName", WideString(RefusedCharacters));
            return;
        }
    if (name.isEmpty()) {
        showText("save_noFileName");
        return;
    }
    chosenPath = makePath(WideString(SaveFolder), name, WideString("sav"));
    // Asked before writing, since the file would exist afterwards in either case. The answer also
    // picks the failure text.
    const bool older = fileManager.exists(chosenPath);
    if (older && !askYes("saveLoad_confirmOverwrite", name))
        return;
    // The new file is written first; the replaced row's file goes only once it is in place.
    const WideString replaced = row->path;
    if (!writeSave(chosenPath)) {
        // The saver writes under a temporary name: an older save of the name stays.
        showText(older ? "saveFile_failKept" : "saveFile_fail");
        return;
    }
    lastSaveName = name;
    // With "Old" selected and saved as "New", the file of "Old" is removed. Saved as "OLD" the
    // paths match without regard to case, and nothing is removed, because on Windows that is the
    // file just written. Lowercase copies are compared, so chosenPath keeps its spelling.
    if (!replaced.isEmpty() && WideString(replaced).toLower() != WideString(chosenPath).toLower())
        fileManager.removeFile(replaced);
    requestClose(kExitOk);
}

void WSaveLoad::onDelete(const Event&)
{
    deleteSelected();
}

void WSaveLoad::deleteSelected()
{
    WSaveGameItem* row = selectedRow();
    if (row == nullptr)
        return;
    if (!askYes("saveLoad_confirmDelete", row->header.name))
        return;
    // The new-save row has no file, so it gets the failure message without a call to the file
    // manager.
    if (row->path.isEmpty() || !fileManager.removeFile(row->path)) {
        showText("saveLoad_noDelete");
        return;
    }
    // Both are read before the refresh, which builds new rows and moves the selection.
    const int32_t index = list_->getSelectedIndex();
    const int32_t offset = list_->getScrollOffset();
    refreshList();
    const int32_t count = static_cast<int32_t>(list_->getItems().size());
    // Keeps the selection near the deleted row: with five rows and the last one deleted, index 4
    // becomes 3.
    if (count > 0)
        list_->selectIndex(std::clamp(index, 0, count - 1), true);
    list_->scrollTo(offset);
    // The details still belong to the row refreshList picked, so they are filled again for the row
    // selected now.
    showSelected();
}

void WSaveLoad::onCancel(const Event&)
{
    requestClose(kExitCancel);
}

void WSaveLoad::draw(DrawContext& context)
{
    WPicture::draw(context);
    if (shownPreview_ && shownPreview_->width() > 0) {
        // The opacity is a shared drawing state. It is reset right after the preview, or later
        // pictures would be drawn with it too.
        zarDrawState.opacity = 204;
        context.drawImage(*shownPreview_, Point{457, 58});
        ImageZAR::resetDrawState();
    }
}

bool WSaveLoad::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kKeyEscape)
        requestClose(kExitCancel);
    // Returns true for every key, not just for the one that closes the screen.
    return true;
}

void WSaveLoad::onParentResized(const Point& size)
{
    // Centres the screen: one 600 wide in a parent 800 wide gets x 100. In a smaller parent the
    // offset turns negative and both sides are cut alike.
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2});
}

} // namespace kyv
