/*
 * Lays out the settings screen and switches between its pages. The pages are built once and stay
 * alive; a tab change reaches onTabChanged, and showSelectedPage hides them all before it shows
 * the one that matches the tab group's selection. Both buttons leave through onDone: Cancel first
 * puts back the settings copied at construction, so the world rules and the language filter are
 * taken from whatever the shared options hold at that moment. The pause taken by the constructor
 * is returned by the destructor.
 */
#include "game/gui/options/WOptionsWindow.h"

#include <utility>

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WTab.h"
#include "common/WTabGroup.h"
#include "game/world/World.h"
#include "halcyx/app/Application.h"
#include "halcyx/gui/WText.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"
#include "game/gui/options/GameScreenLink.h"
#include "game/gui/options/WDisplayOptions.h"
#include "game/gui/options/WGameOptions.h"
#include "game/gui/options/WSoundOptions.h"

namespace kyv {

using namespace halcyx;

namespace {
WideString optionText(const char* key)
{
    return language.text(WideString(key));
}

constexpr int32_t kGameMenuMode = 2;
const char* const kTabSound = "sound/game/BUTN_Tab.wav";
} // namespace

// The copy of options is made in the initializer list, ahead of the pages, so nothing a page
// writes can get into what Cancel restores.
WOptionsWindow::WOptionsWindow(WWindow* parent, GameScreenLink* game)
    : WWindow(parent, Rect{0, 0, 800, 600}), snapshot_(options), game_(game)
{
    topImage_ = imageProxyCache.getProxy(WideString("gui/back/options_top"), 0);
    bottomImage_ = imageProxyCache.getProxy(WideString("gui/back/options_bot"), 0);

    soundPage_ = new WSoundOptions(this);
    // The host can be null here, when there is no window manager or the application is not a
    // DisplayHost.
    displayPage_ = new WDisplayOptions(this, displayHost(), game_);
    gamePage_ = new WGameOptions(this);

    tabGroup_ = new WTabGroup(this, Rect{26, 5, 358, 61});
    // The three tabs share one callback; the handler asks the group which tab is selected instead
    // of reading the event.
    const EventCallback tabChanged(this, &WOptionsWindow::onTabChanged);
    // Tab rectangles count from the group's corner at (26, 5): the display tab at 115 to 215 lies
    // at 141 to 241 of the window. The text labels further down are children of the window and use
    // its coordinates.
    gameTab_ = new WTab(tabGroup_, Rect{0, 0, 115, 56}, tabChanged, WideString("gui/btn/optionstab1"), false);
    gameTab_->setToolTip(optionText("optionsGameHelp_title"));
    displayTab_ = new WTab(tabGroup_, Rect{115, 0, 215, 56}, tabChanged, WideString("gui/btn/optionstab2"), false);
    displayTab_->setToolTip(optionText("optionsDisplayHelp_title"));
    soundTab_ = new WTab(tabGroup_, Rect{215, 0, 320, 56}, tabChanged, WideString("gui/btn/optionstab3"), false);
    soundTab_->setToolTip(optionText("optionsSoundHelp_title"));
    for (WTab* tab : {gameTab_, displayTab_, soundTab_})
        tab->setCheckSound(WideString(kTabSound));
    // A tab has to be selected before showSelectedPage runs below, or no page would be shown and
    // the title would stay empty.
    tabGroup_->selectCheckBox(gameTab_);

    pageTitle_ = new WKYVLargeText(this, Rect{400, 0, 800, 60}, WideString(), Style::AlignCenter);
    new WKYVButton(this, Point{290, 545}, EventCallback(this, &WOptionsWindow::onDone), optionText("genericGui_done"),
                   WKYVButton::Big);
    new WKYVButton(this, Point{540, 545}, EventCallback(this, &WOptionsWindow::onCancel),
                   optionText("genericGui_cancel"), WKYVButton::Big);
    // Labels over the tab pictures: they take no clicks, so the tabs below them do.
    const std::pair<Rect, const char*> labels[] = {{Rect{26, 5, 146, 58}, "optionsTab_game"},
                                                   {Rect{136, 5, 256, 58}, "optionsTab_display"},
                                                   {Rect{228, 5, 348, 58}, "optionsTab_sound"}};
    for (const auto& [rect, key] : labels) {
        auto* label = new WText(this, rect, optionText(key), Style::AlignCenter);
        // Without a style the label keeps the font and colour it was created with.
        if (Style* s = style()) {
            label->setFont(s->tallThinFont());
            label->setColor(s->buttonYellowColor());
        }
    }

    // Comes after the pages, tabs and title are made, because it uses their pointers without null
    // checks.
    showSelectedPage();
    // The flag is set only when there was a world to pause, so a screen opened without one has
    // nothing to give back.
    if (World* world = World::current.get()) {
        world->setPaused(true);
        pausedWorld_ = true;
    }
}

WOptionsWindow::~WOptionsWindow()
{
    givePauseBack();
}

// The exchange clears the flag as it reads it, so a second call does nothing. The world is looked
// up again rather than remembered, as it may be gone by now.
void WOptionsWindow::givePauseBack()
{
    if (!std::exchange(pausedWorld_, false))
        return;
    if (World* world = World::current.get())
        world->setPaused(false);
}

DisplayHost* WOptionsWindow::displayHost() const
{
    return manager() ? dynamic_cast<DisplayHost*>(manager()->application()) : nullptr;
}

void WOptionsWindow::draw(DrawContext& context)
{
    if (topImage_)
        context.drawImage(*topImage_, Point{0, 0});
    // The lower picture starts at 540, which leaves a strip of 60 pixels that holds the two
    // buttons at 545.
    if (bottomImage_)
        context.drawImage(*bottomImage_, Point{0, 540});
}

void WOptionsWindow::onTabChanged(const Event&)
{
    showSelectedPage();
}

// Hiding all pages first means the previous page need not be known. With no tab selected they stay
// hidden and the title keeps its last text.
void WOptionsWindow::showSelectedPage()
{
    soundPage_->hide();
    displayPage_->hide();
    gamePage_->hide();
    WCheckBox* selected = tabGroup_->selected();
    if (selected == soundTab_) {
        soundPage_->show();
        pageTitle_->setText(optionText("optionsSound_title"));
    } else if (selected == displayTab_) {
        displayPage_->show();
        pageTitle_->setText(optionText("optionsDisplay_title"));
    } else if (selected == gameTab_) {
        gamePage_->show();
        pageTitle_->setText(optionText("optionsGame_title"));
    }
}

void WOptionsWindow::onDone(const Event&)
{
    // A multiplayer world keeps the rules its host set.
    World* world = World::current.get();
    if (world && !world->isMultiplayerGame()) {
        world->options = options.gameOptions;
        // Must follow the assignment, which would otherwise overwrite its effect. It works on the
        // world's copy, not on the shared settings.
        world->options.setSinglePlayer();
    }
    // After Cancel the snapshot is already back in options, so the filter follows the old setting
    // again.
    language.setFilter(options.languageFilter ? &language.badWords() : nullptr);
    // Without an in-game window the screen closes with kExitCancel for Done as well, so the exit
    // code does not tell a caller which button was used.
    if (game_)
        game_->changePanelMode(kGameMenuMode); // closes this screen with the mode's panels
    else
        close(kExitCancel);
}

void WOptionsWindow::onCancel(const Event& event)
{
    // Restoring comes first, because the apply calls and onDone all work from options.
    options = snapshot_;
    // Display settings need a host to act on; without one the sound part is still applied.
    if (DisplayHost* host = displayHost())
        options.applyDisplayAndSound(*host);
    else
        options.applySound();
    onDone(event);
}

} // namespace kyv
