/*
 * Lets the user browse entity files and choose the owner and tag for placing them. The choices
 * live in shared palette variables rather than in the window, so the static preview methods can
 * work without an instance. Opening a folder or going up changes folder_ and rebuilds the list
 * through scanFolder(), while selecting a file stores its path and replaces the preview entity.
 * The player number is clamped to the world's player table before its name is shown.
 */
#include "editor/WEditorEntityWindow.h"

#include <algorithm>

#include "editor/EditorState.h"
#include "editor/toolbar/FolderRows.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/world/World.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

// The trailing slash matters, since paths are made by plain joining: "entities/" with the row
// "units" gives "entities/units/", and the row "tank" in there gives "entities/units/tank.ent".
const char* const WEditorEntityWindow::RootFolder = "entities/";

namespace {
constexpr int32_t kRowHeight = 18;
constexpr int32_t kListTop = 44;
constexpr int32_t kEdge = 5;
// The left edge of the player and tag fields, right of the wider caption "Player:".
constexpr int32_t kFieldLeft = 62;
} // namespace

WEditorEntityWindow::WEditorEntityWindow(halcyx::WWindow* parent, const Rect& rect)
    : WWindow(parent, rect), folder_(RootFolder)
{
    // Emptied so that showPanel() loads no preview until a file has been picked in this window.
    paletteEntityFile = WideString();
    folderIcon_ = halcyx::imageProxyCache.getProxy(WideString("gui/misc/folder"), 0);
    fileIcon_ = halcyx::imageProxyCache.getProxy(WideString("gui/misc/file"), 0);
    new halcyx::WText(this, Rect{kEdge, 2, kFieldLeft - 2, 18}, WideString("Player:"), halcyx::Style::AlignLeft);
    playerBox_ = new halcyx::WIntBox(this, Rect{kFieldLeft, 3, kFieldLeft + 26, 17}, palettePlayer,
                                     halcyx::EventCallback(this, &WEditorEntityWindow::onPlayer));
    // The name ends at width() - 47, 2 pixels before the Up button; layout() repeats these
    // numbers, so change both together.
    playerName_ =
        new halcyx::WText(this, Rect{kFieldLeft + 30, 2, width() - 47, 18}, WideString(), halcyx::Style::AlignLeft);
    upButton_ = new halcyx::WButton(this, Rect{width() - 45, 2, width() - kEdge, 20},
                                    halcyx::EventCallback(this, &WEditorEntityWindow::onUp), WideString("Up"));
    new halcyx::WText(this, Rect{kEdge, 22, kFieldLeft - 2, 38}, WideString("Tag:"), halcyx::Style::AlignLeft);
    tagBox_ = new halcyx::WEditBox(this, Rect{kFieldLeft, 23, width() - kEdge, 37}, paletteTag,
                                   halcyx::EventCallback(this, &WEditorEntityWindow::onTag));
    list_ = new halcyx::WListBox(this, Rect{kEdge, kListTop, width() - kEdge, height() - kEdge});
    showPlayerName();
    // Comes last because it fills list_ and hands the two icons to the rows.
    scanFolder();
}

WEditorEntityWindow::~WEditorEntityWindow() = default;

void WEditorEntityWindow::draw(halcyx::DrawContext& context)
{
    if (halcyx::Style* s = style()) {
        const Rect& r = list_->rect();
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

void WEditorEntityWindow::layout()
{
    if (upButton_)
        upButton_->setRect(Rect{width() - 45, 2, width() - kEdge, 20});
    if (playerName_) {
        playerName_->setRect(Rect{kFieldLeft + 30, 2, width() - 47, 18});
        // A new width can change which font holds the name, so the choice is made again.
        showPlayerName();
    }
    if (list_)
        list_->setRect(Rect{kEdge, kListTop, width() - kEdge, height() - kEdge});
}

bool WEditorEntityWindow::isTransparent() const
{
    return true;
}

void WEditorEntityWindow::scanFolder()
{
    FolderRowCallbacks callbacks;
    callbacks.folderActivate = halcyx::EventCallback(this, &WEditorEntityWindow::onFolderActivated);
    callbacks.fileSelect = halcyx::EventCallback(this, &WEditorEntityWindow::onFileSelected);
    std::vector<halcyx::WListItem*> rows;
    int32_t folders = 0;
    // On failure the rows on screen and folderRows_ both stay as they were, so the count still
    // matches the list.
    if (!folderRows(folder_, WideString("ent"), folderIcon_.get(), fileIcon_.get(), kRowHeight, callbacks,
                    FolderRowSource{"editor/weditor-entity", 147}, rows, folders))
        return;
    folderRows_ = folders;
    list_->setItems(rows);
}

void WEditorEntityWindow::goUp()
{
    // At the root folderAbove() gives back the same folder, and the list is not rebuilt for
    // nothing.
    const WideString above = folderAbove(folder_, WideString(RootFolder));
    if (above == folder_)
        return;
    folder_ = above;
    scanFolder();
}

void WEditorEntityWindow::showPlayerName()
{
    WideString name;
    // Without a world, or with an index outside the player table, the name stays empty and the
    // label is cleared.
    if (World::current && palettePlayer >= 0 && palettePlayer < static_cast<int32_t>(World::current->players.size()))
        name = World::current->players[static_cast<size_t>(palettePlayer)].name;
    playerName_->setText(name);
    // A name wider than the room before the Up button takes the style's narrower fonts, the first that holds it.
    halcyx::Style* s = playerName_->style();
    if (s == nullptr)
        return;
    // A font has to pass on both width and height, and a style that lacks one of the fonts simply
    // skips it.
    const auto fits = [&](halcyx::Font* font) {
        return font != nullptr && font->measureString(name).width <= playerName_->width() &&
            font->getHeight() <= playerName_->height();
    };
    // Tried in order of preference. In a label 100 wide, a name measuring 120 in the normal font
    // and 95 in the light one takes the light one, provided its height fits too.
    for (halcyx::Font* font : {s->normalFont(), s->liteFont(), s->tallThinFont()})
        if (fits(font)) {
            playerName_->setFont(font);
            return;
        }
    // No font held the name: the tall thin one is used anyway, or the normal one if the style has
    // no tall thin font.
    playerName_->setFont(s->tallThinFont() != nullptr ? s->tallThinFont() : s->normalFont());
}

void WEditorEntityWindow::dropPreview()
{
    // The entity may already be gone from the world, so the handle is tested before destroy(); it
    // is reset in either case.
    if (palettePreview.isValid())
        palettePreview.get()->destroy();
    palettePreview = EntityHandle();
}

void WEditorEntityWindow::loadPreview()
{
    // Runs before the checks, so that an empty choice or a missing world also removes the former
    // preview, and two previews never stand side by side.
    dropPreview();
    if (paletteEntityFile.isEmpty() || !World::current)
        return;
    palettePreview = loadEntityFile(paletteEntityFile, -1);
    // Loading can fail and leave the handle invalid, so it is tested before the entity is placed.
    if (palettePreview.isValid())
        palettePreview.get()->updateMapPlacement();
}

void WEditorEntityWindow::showPanel()
{
    showPlayerName();
    loadPreview();
}

void WEditorEntityWindow::onPlayer(const halcyx::TextChangedEvent&)
{
    const int32_t players = World::current ? static_cast<int32_t>(World::current->players.size()) : 0;
    // The lower bound is applied last so that it wins. With 3 players an entry of 7 becomes 2 and
    // -2 becomes 0; with no players the upper bound is -1, and the result is still 0.
    palettePlayer = std::max(0, std::min(playerBox_->getValue(), players - 1));
    // Written back so that the box shows the number in use, not the one typed.
    playerBox_->setValue(palettePlayer);
    showPlayerName();
}

void WEditorEntityWindow::onTag(const halcyx::TextChangedEvent&)
{
    paletteTag = tagBox_->text();
}

void WEditorEntityWindow::onUp(const halcyx::ButtonPressEvent&)
{
    goUp();
}

void WEditorEntityWindow::onFolderActivated(const halcyx::WindowEvent& event)
{
    if (!event.source)
        return;
    // The row's text is the bare folder name, and the slash keeps folder_ ready for the next join.
    folder_ = folder_ + event.source->text() + WideString("/");
    scanFolder();
}

void WEditorEntityWindow::onFileSelected(const halcyx::WindowEvent& event)
{
    if (!event.source)
        return;
    // The row shows the name without its extension, which is put back here to make a loadable
    // path.
    paletteEntityFile = folder_ + event.source->text() + WideString(".ent");
    loadPreview();
}

} // namespace kyv
