/*
 * Lists character files in a picker that either writes the given character to one of them or hands
 * back the chosen path. Filling the list ends in showSelected, which each later selection runs
 * too; it brings the name text, chosenPath and the buttons in line with the current row. Buttons,
 * row activation and keys lead to saveOrEdit, deleteSelected or requestClose. In save mode row 0
 * has an empty path and stands for character_, so code that handles files must tell it apart.
 * Saving commits the new file before it removes the one it replaces.
 */
#include "game/gui/WSaveCharScreen.h"

#include <algorithm>
#include <vector>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVEditBox.h"
#include "common/WKYVInputBox.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVMessageBox.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "game/entity/EntityWorld.h"
#include "game/gui/WLoaderItem.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kSmallButton = 2;
constexpr uint8_t kKeyReturn = 10;
constexpr uint8_t kKeyEscape = 11;
// The characters a file name may not hold (those of the save screen).
constexpr const char* kRefusedCharacters = "\\/:*?<>|";

WideString guiText(const char* key)
{
    return language.text(WideString(key));
}

// The name a screen shows for the character; the null entity's when the handle is stale.
WideString characterName(EntityHandle handle)
{
    const EntityWorld* world = EntityWorld::current();
    const Dictionary* mission = world != nullptr ? world->missionText() : nullptr;
    Entity* entity = handle.isValid() ? handle.get() : nullptr;
    // A stale handle still yields a name as long as an entity table exists; without one the result
    // is an empty string.
    if (entity == nullptr && EntityTable::current() != nullptr)
        entity = &EntityTable::current()->nullEntity();
    if (entity == nullptr)
        return WideString();
    return language.getEntityName(entity->getCustomName(), entity->getDisplayName(), entity->isActor(), mission);
}

// The "chr" files of the folder (any case), sorted by path without regard to case.
std::vector<WideString> listCharacters()
{
    FolderListing listing;
    // A folder that cannot be listed counts as one without files.
    if (!fileManager.getFolder(WideString(WSaveCharScreen::CharFolder), listing))
        return {};
    return WLoaderItem::listFiles(WideString(WSaveCharScreen::CharFolder), listing, "chr");
}

} // namespace

WSaveCharScreen::WSaveCharScreen(WWindow* parent, EntityHandle character, bool save)
    : WPicture(parent, Point{0, 0}, WideString("gui/back/saveload")), character_(character), saveMode_(save)
{
    // The rows are given plain pointers to these images, while the screen holds the references.
    newFileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/new_file"), 0);
    fileIcon_ = imageProxyCache.getProxy(WideString("gui/misc/file"), 0);

    new WKYVLargeText(this, Rect{60, 35, 300, 59}, guiText(save ? "saveChar_title" : "editChar_title"),
                      Style::AlignCenter);
    mainButton_ = new WKYVButton(this, Point{462, 410}, EventCallback(this, &WSaveCharScreen::onSaveEdit),
                                 guiText(save ? "saveLoad_save" : "saveLoad_edit"), kSmallButton);
    new WKYVButton(this, Point{602, 410}, EventCallback(this, &WSaveCharScreen::onCancel), guiText("genericGui_cancel"),
                   kSmallButton);
    deleteButton_ = new WKYVButton(this, Point{462, 450}, EventCallback(this, &WSaveCharScreen::onDelete),
                                   guiText("saveLoad_delete"), kSmallButton);
    previewArea_ = new WPicture(this, Rect{457, 58, 737, 225}, WideString());
    previewArea_->setTransparent(true);
    list_ = new WListBox(this, Rect{64, 72, 372, 552});
    infoText_ = new WTextList(this, Rect{487, 300, 707, 360}, style() ? style()->normalFont() : nullptr);
    if (parent != nullptr)
        onParentResized(Point{parent->width(), parent->height()});
    // Runs last because it fills list_ and updates the text and buttons created above.
    refreshList();
}

WSaveCharScreen::~WSaveCharScreen() = default;

WLoaderItem* WSaveCharScreen::selectedRow() const
{
    // The cast gives null for a missing item and for one of another type, so callers test the
    // result.
    return dynamic_cast<WLoaderItem*>(list_->getSelectedItem());
}

void WSaveCharScreen::refreshList()
{
    const EventCallback select(this, &WSaveCharScreen::onSelect);
    const EventCallback activate(this, &WSaveCharScreen::onActivate);
    std::vector<WListItem*> rows;
    // This row must stay first: showSelected recognises the character's own row by index 0. Its
    // empty path tells saveOrEdit that there is no old file to remove.
    if (saveMode_)
        rows.push_back(new WLoaderItem(WLoaderItem::RowHeight, newFileIcon_.get(), characterName(character_),
                                       WideString(), select, activate));
    for (const WideString& path : listCharacters())
        rows.push_back(new WLoaderItem(WLoaderItem::RowHeight, fileIcon_.get(), WLoaderItem::baseName(path), path,
                                       select, activate));
    list_->setItems(rows);
    if (!rows.empty())
        list_->selectIndex(0, true);
    // Called for an empty list as well, so that the main button gets disabled.
    showSelected();
}

void WSaveCharScreen::onSelect(const Event&)
{
    showSelected();
}

void WSaveCharScreen::showSelected()
{
    const int32_t index = list_->getSelectedIndex();
    if (WLoaderItem* row = selectedRow()) {
        const bool ownRow = saveMode_ && index == 0;
        // A file's character is read only for its name and goes again at once.
        EntityHandle shown = ownRow ? character_ : loadCharacterFile(row->path, 0);
        if (shown.isValid()) {
            // The name has to be read before the destroy below. character_ is exempt from it,
            // since the caller's entity must survive being shown.
            infoText_->setText(WideString("<Cg>Name:<Cy> ") + characterName(shown) + WideString("\n"));
            if (!ownRow)
                shown.get()->destroy();
        }
        // Edit mode closes without setting the path again, so what the last selection left here is
        // the caller's answer.
        chosenPath = row->path;
        mainButton_->setEnabled(true);
    } else {
        mainButton_->setEnabled(false);
    }
    // In save mode row 0 has no file to delete.
    deleteButton_->setEnabled(!saveMode_ || index > 0);
}

void WSaveCharScreen::showText(const char* key, const WideString& tail)
{
    WKYVMessageBox::showError(this, guiText(key) + tail);
}

bool WSaveCharScreen::askYes(const char* key, const WideString& name)
{
    WideString question = guiText(key);
    question.replaceAll(WideString("<name>"), name);
    // Any result other than Yes counts as a refusal.
    return WKYVMessageBox::ask(this, question, kExitYes | kExitNo) == kExitYes;
}

bool WSaveCharScreen::writeCharacterFile(const WideString& path)
{
    // Written under a temporary name and renamed into place, so a failed write keeps the old file.
    const WideString temporary = path + WideString(".tmp");
    // The commit is tried only after the write succeeded; if either step fails, the temporary file
    // is removed and the caller gets false.
    if (saveCharacterFile(temporary, character_) && fileManager.commitFile(temporary, path))
        return true;
    fileManager.removeFile(temporary);
    return false;
}

void WSaveCharScreen::onSaveEdit(const Event&)
{
    saveOrEdit();
}

void WSaveCharScreen::onActivate(const Event&)
{
    if (selectedRow() != nullptr)
        saveOrEdit();
}

void WSaveCharScreen::saveOrEdit()
{
    if (!saveMode_) {
        requestClose(kExitOk);
        return;
    }
    WLoaderItem* row = selectedRow();
    if (row == nullptr)
        return;
    // The box starts from the row's text, so a file row proposes its own name and the first row
    // the character's.
    auto* box = new WKYVInputBox(this, row->text(), WideString(), WideString("saveLoad_description"));
    if (box->runModal() != kExitOk)
        return;
    const WideString name = box->editBox->text();
    // findFirstOf is negative when no refused character occurs. A name such as a:b stops here,
    // before it becomes part of a path.
    if (name.findFirstOf(WideString(kRefusedCharacters)) >= 0) {
        showText("save_invalidFileName", WideString(kRefusedCharacters));
        return;
    }
    if (name.isEmpty()) {
        showText("save_noFileName");
        return;
    }
    const WideString path = makePath(WideString(CharFolder), name, WideString("chr"));
    // Declining the overwrite leaves the screen open with nothing written.
    if (fileManager.exists(path) && !askYes("saveLoad_confirmOverwrite", name))
        return;
    // The new file is put in place first; the replaced row's file goes only afterwards.
    const WideString replaced = row->path;
    if (!writeCharacterFile(path)) {
        showText("saveFile_fail");
        return;
    }
    // Saving on a file row under another name acts as a rename: row Bob saved as Rob writes Rob's
    // file, then removes Bob's. If bob is typed, the lower-case paths match and the removal is
    // skipped, because it would delete the file just written where the file system ignores case.
    if (!replaced.isEmpty() && WideString(replaced).toLower() != WideString(path).toLower())
        fileManager.removeFile(replaced);
    requestClose(kExitOk);
}

void WSaveCharScreen::onDelete(const Event&)
{
    deleteSelected();
}

void WSaveCharScreen::deleteSelected()
{
    WLoaderItem* row = selectedRow();
    if (row == nullptr)
        return;
    if (!askYes("saveLoad_confirmDelete", WLoaderItem::baseName(row->path)))
        return;
    // The empty path of save mode's first row is reported as not deletable without asking the file
    // manager.
    if (row->path.isEmpty() || !fileManager.removeFile(row->path)) {
        showText("saveLoad_noDelete");
        return;
    }
    // Both values are taken before refreshList, which replaces the rows and selects the first one;
    // row must not be used after that call.
    const int32_t index = list_->getSelectedIndex();
    const int32_t offset = list_->getScrollOffset();
    refreshList();
    const int32_t count = static_cast<int32_t>(list_->getItems().size());
    // The selection stays at the same position, or moves to the new last row: deleting index 4 of
    // 5 rows leaves 4, and the clamp gives 3. The count test is needed because std::clamp requires
    // an upper bound not below the lower one.
    if (count > 0)
        list_->selectIndex(std::clamp(index, 0, count - 1), true);
    // Comes after selectIndex so that the old scroll position is applied last.
    list_->scrollTo(offset);
    showSelected();
}

void WSaveCharScreen::onCancel(const Event&)
{
    requestClose(kExitCancel);
}

bool WSaveCharScreen::onKeyPress(uint8_t keyCode, uint8_t, KeyModifiers)
{
    if (keyCode == kKeyReturn)
        saveOrEdit();
    else if (keyCode == kKeyEscape)
        requestClose(kExitCancel);
    return true;
}

void WSaveCharScreen::onParentResized(const Point& size)
{
    // An 800 x 600 screen in a 1024 x 768 parent goes to (112, 84); a parent smaller than the
    // screen gives negative coordinates.
    moveTo(Point{(size.x - width()) / 2, (size.y - height()) / 2});
}

} // namespace kyv
