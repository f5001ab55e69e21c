// The main window's panel modes: which panels each mode opens and where
// they stand, the panels found by their class, the player list and the
// inventory.
#include "game/gui/ingame/WGameMain.h"

#include <utility>

#include "common/Options.h"
#include "game/entity/Entity.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/ingame/WGameMenu.h"
#include "game/gui/ingame/WTalentRix.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WBarter.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTutor.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/gui/ingame/WSteal.h"
#include "game/gui/ingame/WPauseWin.h"
#include "game/world/World.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/window/ExitCode.h"
#include "game/net/WPlayerList.h"

namespace kyv {

// ---- Panel modes

void WGameMain::setMode(int32_t newMode)
{
    // Leaving the loot panel ends the looting of the selected actor's squad.
    if (mode_ == ModeLoot && client_ != nullptr)
        client_->commandSimple(selectedActor(), 33);
    // The records are split before a window is closed, and panels_ already holds just the kept
    // ones when the closing starts. Code that runs during a close and searches panels_ thus no
    // longer finds a panel that is going away.
    std::vector<PanelRecord> kept;
    std::vector<PanelRecord> closing;
    for (const PanelRecord& record : panels_)
        (record.keep ? kept : closing).push_back(record);
    panels_ = std::move(kept);
    for (const PanelRecord& record : closing)
        if (record.window != nullptr)
            record.window->close(halcyx::kExitCancel);
    // The pause window was among the panels just closed, so the pointer to it must not outlive
    // them.
    pauseWindow_ = nullptr;
    // The old mode is remembered because mode_ changes before the pause is released. The release
    // in turn comes before openPanels: in the other order, going from ModePause to ModePause would
    // end with the world running behind the pause window.
    const int32_t oldMode = mode_;
    mode_ = newMode;
    // The pause is released on the world that took it: a world that replaced it has another handler.
    if (oldMode == ModePause)
        if (World* world = ownWorld())
            world->setPaused(false);
    openPanels(newMode);
    layoutPanels();
}

void WGameMain::toggleMode(int32_t newMode)
{
    // Asking for the mode that is already on closes it, which lets one key open and close the same
    // panel.
    setMode(newMode == mode_ ? ModeNone : newMode);
}

void WGameMain::openPanels(int32_t newMode)
{
    // Modes 1, 3, 4 and 5 need a selected actor.
    if ((newMode == ModeEquipment || newMode == ModeCharacter || newMode == ModeLoot || newMode == ModeSteal) &&
        !selectedActor().isValid()) {
        // setMode has already stored the new mode and closed the old panels, so the mode is set
        // back here. Otherwise mode_ would name a panel that was never opened, and the next toggle
        // would only close it.
        mode_ = ModeNone;
        return;
    }
    constexpr int32_t L = PanelRecord::BandLeft;
    constexpr int32_t R = PanelRecord::BandRight;
    constexpr int32_t C = PanelRecord::Centred;
    switch (newMode) {
    case ModeEquipment:
        addPanel(new WSquadEquip(this, client_, view_), 0, 0, L, PanelRecord::CentredAboveBar);
        break;
    case ModeGameMenu:
        addPanel(new WGameMenu(this), 0, 0, C, PanelRecord::CentredAboveBar);
        break;
    case ModeCharacter: {
        const EntityHandle member = selectedActor();
        addPanel(new WCharacter(this, &member, character::FollowSelection), 0, 0, L, PanelRecord::BlockAboveBar);
        break;
    }
    case ModeKadlet:
        addPanel(new WKadlet(this), 0, 0, C, PanelRecord::CentredAboveBar);
        break;
    case ModeLoot:
        // Looting, stealing and trading pair the squad's equipment on the left of the band with
        // the other side on the right.
        addPanel(new WSquadEquip(this, client_, view_), 0, 0, L, PanelRecord::CentredAboveBar);
        addPanel(new WLoot(this, client_, view_), 0, 0, R, PanelRecord::CentredAboveBar);
        break;
    case ModeSteal:
        addPanel(new WSquadEquip(this, client_, view_), 0, 0, L, PanelRecord::CentredAboveBar);
        addPanel(new WSteal(this, client_, view_), 0, 0, R, PanelRecord::CentredAboveBar);
        break;
    case ModeBarter:
    case ModeGamble:
    {
        // Both sides were set by the opener; the table takes its copies of them.
        const bool gamble = newMode == ModeGamble;
        addPanel(new WSquadEquip(this, client_, view_), 0, 0, L, PanelRecord::CentredAboveBar);
        addPanel(new WBarter(this, client_, view_, gamble), 0, 0, R, PanelRecord::CentredAboveBar);
        // The offsets count from the corner that the two placements give. In a window 1024 wide
        // with 672 above the bar, the table stands at x = 512 - 400 + 190 = 302 and y = (672 -
        // 472) / 2 + 180 = 280.
        addPanel(new WBarterTable(this, client_, gamble), 190, 180, L, PanelRecord::BlockAboveBar);
        break;
    }
    case ModeRecruit:
        addPanel(new WSingleRecruit(*this, view_), 0, 0, C, PanelRecord::CentredInWindow);
        break;
    case ModeOptions: {
        // Done and Cancel go back to the game menu, which closes the options with this mode's panels.
        auto* optionsWindow = new WOptionsWindow(this, this);
        addPanel(optionsWindow, 0, 0, C, PanelRecord::CentredInWindow);
        break;
    }
    case ModeSkills:
        addPanel(new WTalentRix(this, view_), 0, 0, R, PanelRecord::CentredAboveBar);
        break;
    case ModeDialogue:
        addPanel(new WSpeech(this), 0, 0, C, PanelRecord::Bottom);
        break;
    case ModePause: {
        auto* pause = new WPauseWin(this);
        pause->setFocus();
        pauseWindow_ = pause;
        addPanel(pause, 0, 0, C, PanelRecord::CentredAboveBar);
        // This is the counterpart of the release in setMode. Without a world of its own, the
        // window still opens and nothing is paused.
        if (World* world = ownWorld())
            world->setPaused(true);
        break;
    }
    case ModePlayerList: {
        // Until all players have loaded, the list is marked to be kept, so later mode changes do
        // not close it. A list that already exists is used as it stands and gets no second window
        // or record.
        const bool lobby = client_ != nullptr && !client_->allLoaded();
        if (playerList_ == nullptr) {
            playerList_ = new WPlayerList(this, client_, lobby);
            addPanel(playerList_, 0, 0, C, PanelRecord::CentredAboveBar, lobby);
        }
        break;
    }
    case ModeQuit:
        // This mode adds no panel record here; the question to the player is left to askQuit.
        askQuit();
        break;
    default:
        break;
    }
}

void WGameMain::addPanel(halcyx::WWindow* window, int32_t xOffset, int32_t yOffset, int32_t horizontal,
                         int32_t vertical, bool keep)
{
    // Only records the window and its placement. Nothing moves until layoutPanels runs, which
    // setMode does after openPanels and other callers must do themselves.
    panels_.push_back(PanelRecord{window, xOffset, yOffset, horizontal, vertical, static_cast<uint8_t>(keep ? 1 : 0)});
}

// Returns the first recorded panel of the class or of one derived from it, and null when none is
// open, so callers have to test the result. The body stands in this source file, so other files
// can link only against the classes instantiated here; the instantiation at the end serves the key
// handling.
template <class Panel> Panel* WGameMain::findPanel() const
{
    for (const PanelRecord& record : panels_)
        if (auto* panel = dynamic_cast<Panel*>(record.window))
            return panel;
    return nullptr;
}

WSquadEquip* WGameMain::equipScreen() const
{
    return findPanel<WSquadEquip>();
}

WLoot* WGameMain::lootPanel() const
{
    return findPanel<WLoot>();
}

WSteal* WGameMain::stealPanel() const
{
    return findPanel<WSteal>();
}

WSpeech* WGameMain::dialoguePanel() const
{
    return findPanel<WSpeech>();
}

WBarter* WGameMain::barterWindow() const
{
    return findPanel<WBarter>();
}

WBarterTable* WGameMain::barterTable() const
{
    return findPanel<WBarterTable>();
}

WSingleRecruit* WGameMain::recruitPanel() const
{
    return findPanel<WSingleRecruit>();
}

void WGameMain::recruitSlotClicked(int32_t index)
{
    // Without an open recruit panel the click is ignored.
    if (WSingleRecruit* panel = recruitPanel())
        panel->onSquadSlotClicked(index);
}

void WGameMain::recruitRemoveMember(int32_t index)
{
    if (WSingleRecruit* panel = recruitPanel())
        panel->removeMember(index);
}

void WGameMain::layoutPanels()
{
    const int32_t w = width();
    const int32_t h = height();
    // The real height of the bar is used once the bar exists, and the constant until then.
    const int32_t above = h - (hudBar_ ? hudBar_->height() : BarHeight);
    halcyx::Region open;
    open.addRect(halcyx::Rect{0, 0, w, above});
    for (const PanelRecord& record : panels_) {
        halcyx::WWindow* panel = record.window;
        if (panel == nullptr)
            continue;
        const int32_t pw = panel->width();
        const int32_t ph = panel->height();
        int32_t x = 0;
        // The band is 800 wide and centred in the window. At a width of 1024 it runs from 112 to
        // 912: a left panel starts at 112, and a right panel 300 wide starts at 512 - 300 + 400 =
        // 612 and so ends at 912.
        if (record.horizontal == PanelRecord::BandLeft)
            x = w / 2 - 400;
        else if (record.horizontal == PanelRecord::BandRight)
            x = w / 2 - pw + 400;
        else if (record.horizontal == PanelRecord::Centred)
            x = (w - pw) / 2;
        // Bottom measures from the window's lower edge and so reaches over the bar. BlockAboveBar
        // centres a fixed height of 472 whatever the panel's own height, so panels of different
        // heights share one top edge: 100 when 672 is free above the bar.
        int32_t y = 0;
        if (record.vertical == PanelRecord::Bottom)
            y = h - ph;
        else if (record.vertical == PanelRecord::CentredAboveBar)
            y = (above - ph) / 2;
        else if (record.vertical == PanelRecord::CentredInWindow)
            y = (h - ph) / 2;
        else if (record.vertical == PanelRecord::BlockAboveBar)
            y = (above - 472) / 2;
        x += record.xOffset;
        y += record.yOffset;
        const halcyx::Rect placed{x, y, x + pw, y + ph};
        panel->setRect(placed);
        // What remains of the region after all the panels is the part of the map still visible.
        open.subtractRect(placed);
    }
    if (view_ == nullptr)
        return;
    // The view is hidden only when the panels cover everything above the bar. As soon as a piece
    // shows, the view takes the whole area again and not just the open piece.
    if (open.isEmpty()) {
        view_->hide();
    } else {
        view_->show();
        view_->setRect(halcyx::Rect{0, 0, w, above});
    }
}

bool WGameMain::allowsMapScroll() const
{
    // Modes that are not listed block scrolling, so a new mode has to be added here if the map
    // should move under it.
    switch (mode_) {
    case ModeNone:
    case ModeEquipment:
    case ModeGameMenu:
    case ModeSkills:
    case ModePause:
    case ModePlayerList:
        return true;
    default:
        return false;
    }
}

void WGameMain::showPlayerList(bool show)
{
    if (!show) {
        if (playerList_ != nullptr)
            playerList_->close(halcyx::kExitCancel);
        playerList_ = nullptr;
        return;
    }
    if (playerList_ != nullptr)
        return;
    // This list is not recorded in panels_: setMode does not close it and layoutPanels does not
    // place it, so it is centred over the view once, here. As playerList_ is shared with
    // ModePlayerList, that mode will not create a second list while this one exists.
    playerList_ = new WPlayerList(this, client_, client_ != nullptr && !client_->allLoaded());
    playerList_->moveTo(
        halcyx::Point{(view_->width() - playerList_->width()) / 2, (view_->height() - playerList_->height()) / 2});
}

void WGameMain::openInventory(EntityHandle unit)
{
    // A call for a unit other than the selected actor is ignored, since the panels opened below
    // work on the selected actor.
    if (!unit.isValid() || unit != selectedActor())
        return;
    const EntityHandle vehicle = unit.get()->vehicle();
    if (vehicle.isValid()) {
        // For a unit in a vehicle, the loot mode takes the place of the equipment mode, with the
        // vehicle as the source. A second call closes it again.
        if (mode_ == ModeLoot) {
            setMode(ModeNone);
        } else {
            setMode(ModeLoot);
            // The source can be set only after setMode, which creates the panel.
            if (WLoot* loot = lootPanel())
                loot->setSource(vehicle);
        }
        return;
    }
    toggleMode(ModeEquipment);
}

void WGameMain::closeAllPanels()
{
    // Clearing the marks makes setMode close the kept panels too, such as the lobby's player list.
    for (PanelRecord& record : panels_)
        record.keep = 0;
    setMode(ModeNone);
    // A list opened by showPlayerList has no record, so setMode does not reach it and it needs a
    // close of its own.
    if (playerList_ != nullptr)
        showPlayerList(false);
    // WTutor::active is shared by all windows, so the tutor is closed only when it belongs to this
    // one.
    if (WTutor::active != nullptr && WTutor::active->parent() == this)
        WTutor::active->close(halcyx::kExitCancel);
}

halcyx::WWindow* WGameMain::tutor() const
{
    return WTutor::active;
}

void WGameMain::setDebriefVoicePosition(int32_t line)
{
    if (WTutor::active != nullptr)
        WTutor::active->voiceIndex = line;
}

// The key handling looks for the character screen too.
template WCharacter* WGameMain::findPanel<WCharacter>() const;

} // namespace kyv
