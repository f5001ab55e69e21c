/*
 * Keeps a list of colours and the index of the selected one, which draw uses to tint a single
 * picture. A press leads to open, which fills a menu with one chip per colour and remembers the
 * chips in the same order. The menu answers through onChoose or onMenuCancelled, and both drop
 * what was remembered about it. Only onChoose changes the selection and fires the change callback.
 */
#include "common/WPullDownColorList.h"

#include "common/WColorItem.h"
#include "common/WImagePullDown.h"
#include "halcyx/gui/WidgetSound.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

namespace {
constexpr int32_t kChipHeight = 10;
} // namespace

WPullDownColorList::WPullDownColorList(WWindow* parent, const Rect& rect, const EventCallback& changeCallback)
    : WWindow(parent, rect),
      swatchImage_(imageProxyCache.getProxy(WideString("gui/misc/multiplayer_color"), 0)),
      changeCallback_(changeCallback)
{
}

WPullDownColorList::~WPullDownColorList()
{
    changeCallback_ = EventCallback();
}

void WPullDownColorList::draw(DrawContext& context)
{
    if (colorEntries_.empty() || !swatchImage_)
        return;
    // The selection may only be out of range when the colours shrank under an open menu.
    if (selectedIndex_ < 0 || static_cast<size_t>(selectedIndex_) >= colorEntries_.size())
        return;
    // The tint is kept in the picture's palette and not in this window, so it is set anew before
    // each drawing.
    if (Palette* palette = swatchImage_->palette()) {
        palette->resetColorAdjust();
        palette->setModulation(colorEntries_[static_cast<size_t>(selectedIndex_)].colour);
    }
    context.drawImage(*swatchImage_, Point{0, 0});
}

uint8_t WPullDownColorList::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    if (enabled) {
        playWidgetSound(WideString("sound/game/BUTN_PullDown.wav"));
        open();
    }
    return 1;
}

void WPullDownColorList::setColors(const std::vector<SpriteTint>& colors)
{
    colorEntries_ = colors;
    selectedIndex_ = 0;
    invalidate();
}

void WPullDownColorList::setSelectedIndex(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= colorEntries_.size())
        return;
    selectedIndex_ = index;
    invalidate();
}

WPullDown* WPullDownColorList::openMenu() const
{
    // openMenu_ may outlive the menu it points to, so the watch decides whether the pointer can
    // still be handed out.
    return menuWatch_.target() ? openMenu_ : nullptr;
}

void WPullDownColorList::open()
{
    if (openMenu())
        return;
    WWindow* owner = parent();
    if (!owner)
        return;
    WImagePullDown* menu =
        WImagePullDown::openDropDown(owner, rect(), EventCallback(this, &WPullDownColorList::onMenuCancelled));
    openMenu_ = menu;
    menuWatch_ = EventCallback(menu, &WWindow::closeCancel);
    // A menu that went away without calling back leaves its rows here. They must go first, because
    // a row's position is taken as its colour index.
    menuRows_.clear();
    for (size_t i = 0; i < colorEntries_.size(); ++i) {
        auto* chip =
            new WColorItem(Point{0, kChipHeight}, EventCallback(), EventCallback(this, &WPullDownColorList::onChoose),
                           colorEntries_[i].colour, static_cast<int32_t>(i), true);
        menuRows_.push_back(chip);
        menu->addItem(chip);
    }
    menu->fitDropDown();
}

// Lets go of the menu without closing it; the selection stays as it is.
void WPullDownColorList::forgetMenu()
{
    openMenu_ = nullptr;
    menuWatch_ = EventCallback();
    menuRows_.clear();
}

void WPullDownColorList::onChoose(const WindowEvent& event)
{
    // The chip may already be gone with its closed menu, so it is only
    // compared: its place in the menu is its colour's index.
    int32_t index = -1;
    for (size_t i = 0; i < menuRows_.size(); ++i)
        if (menuRows_[i] == event.source)
            index = static_cast<int32_t>(i);
    // A source that is not among the current rows changes nothing. With three rows and the second
    // as source, index is 1.
    if (index < 0)
        return;
    selectedIndex_ = index;
    invalidate();
    playWidgetSound(WideString("sound/game/BUTN_Text.wav"));
    // Done before the callback fires, so a handler that calls open again is not turned away by the
    // old menu.
    forgetMenu();
    changeCallback_.fire(WindowEvent(this));
}

void WPullDownColorList::onMenuCancelled(const WindowEvent&)
{
    forgetMenu();
}

} // namespace kyv
