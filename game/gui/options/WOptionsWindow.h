#pragma once
// The options screen, 800 x 600: the game, display and sound pages behind
// three tabs. The pages write every change into the settings at once; the
// screen keeps a snapshot of every setting taken when it opens, so Done
// keeps the changes and Cancel puts the snapshot back and applies it again.
// The current world stays paused while the screen exists. From the title
// screen and the world map it runs modally and closes with 16; over the
// in-game window both buttons return that window to its game menu.
#include <cstdint>

#include "common/Options.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class GameScreenLink;
class WDisplayOptions;
class WGameOptions;
class WSoundOptions;
class WKYVLargeText;
class WTab;
class WTabGroup;

class WOptionsWindow : public halcyx::WWindow {
public:
    // The screen at (0, 0, 800, 600) of the parent, the game page shown; the link is the in-game
    // window it is opened over (null elsewhere).
    explicit WOptionsWindow(halcyx::WWindow* parent, GameScreenLink* game = nullptr);
    // Gives the world's pause back.
    ~WOptionsWindow() override;

    // The top and bottom pictures; the pages draw over them.
    void draw(halcyx::DrawContext& context) override;

    // Keeps the changes: the rules into a single-player world, the language filter, then leaves.
    void onDone(const halcyx::Event& event);
    // Restores and applies the snapshot, then does what Done does.
    void onCancel(const halcyx::Event& event);
    // Another tab was picked.
    void onTabChanged(const halcyx::Event& event);
    // Shows the page of the selected tab and its title; none without a selected tab.
    void showSelectedPage();

    // The in-game window the screen was opened over (null: none).
    GameScreenLink* gameScreen() const { return game_; }
    // The application's display side, reached through the window manager (null: none).
    DisplayHost* displayHost() const;

    const Options& snapshot() const { return snapshot_; }
    WTab* gameTab() const { return gameTab_; }
    WTab* displayTab() const { return displayTab_; }
    WTab* soundTab() const { return soundTab_; }
    WSoundOptions* soundPage() const { return soundPage_; }
    WDisplayOptions* displayPage() const { return displayPage_; }
    WGameOptions* gamePage() const { return gamePage_; }
    WKYVLargeText* pageTitle() const { return pageTitle_; }

private:
    // The pause taken at opening, given back once.
    void givePauseBack();

    halcyx::RefPtr<halcyx::Image> topImage_;
    halcyx::RefPtr<halcyx::Image> bottomImage_;
    Options snapshot_;
    WKYVLargeText* pageTitle_ = nullptr;
    WTabGroup* tabGroup_ = nullptr;
    WTab* soundTab_ = nullptr;
    WTab* displayTab_ = nullptr;
    WTab* gameTab_ = nullptr;
    WSoundOptions* soundPage_ = nullptr;
    WDisplayOptions* displayPage_ = nullptr;
    WGameOptions* gamePage_ = nullptr;
    GameScreenLink* game_ = nullptr;
    bool pausedWorld_ = false;
};

} // namespace kyv
