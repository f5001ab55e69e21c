#pragma once
// What the world asks of the in-game screen: every view change, panel,
// message and sound the player must see or hear goes through these hooks.
// The world holds at most one handler (none outside a mission) and checks
// for it before every call. This base does nothing: the boolean hooks answer
// false and the camera stands at the origin.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/Color32.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

class Player;
struct GameMessage;

class WorldHandler {
public:
    WorldHandler() = default;
    WorldHandler(const WorldHandler&) = delete;
    WorldHandler& operator=(const WorldHandler&) = delete;
    virtual ~WorldHandler() = default;

    // Centres the view on a position for the player (the local one only).
    virtual void centerOnPosition(Player* /*player*/, const halcyx::Vector3& /*position*/) {}
    // A unit of the player's squad was damaged.
    virtual void unitDamaged(Player* /*player*/, EntityHandle /*unit*/, EntityHandle /*member*/) {}
    // A member of the player's squad asks for attention.
    virtual void unitNotice(Player* /*player*/, EntityHandle /*unit*/, EntityHandle /*member*/) {}
    // Centres the view on the unit when the player is none or the local one.
    virtual void centerOnUnit(Player* /*player*/, EntityHandle /*unit*/) {}
    // True when the player is another seat's or the unit is well inside the view.
    virtual bool isOnScreen(Player* /*player*/, EntityHandle /*unit*/) { return false; }
    // Opens the equipment panel for the player.
    virtual void openEquipment(Player* /*player*/) {}
    // Shows a floating text over the unit while it is shown.
    virtual void floatText(EntityHandle /*unit*/, const halcyx::WideString& /*text*/, halcyx::Color32 /*colour*/) {}
    // Shows a line the unit says for the time in seconds; true when shown.
    virtual bool showSpeech(EntityHandle /*unit*/, const halcyx::WideString& /*text*/, float /*seconds*/)
    {
        return false;
    }
    // Opens the loot panel of the unit on the target.
    virtual void openLoot(EntityHandle /*unit*/, EntityHandle /*target*/) {}
    // Opens the steal panel of the unit on the target.
    virtual void openSteal(EntityHandle /*unit*/, EntityHandle /*target*/) {}
    // Opens the barter panel between the unit and the trader.
    virtual void openBarter(EntityHandle /*unit*/, EntityHandle /*trader*/) {}
    // Opens the gambling panel between the unit and the trader.
    virtual void openGamble(EntityHandle /*unit*/, EntityHandle /*trader*/) {}
    // Opens the dialogue panel with the unit and the speech.
    virtual void openDialogue(EntityHandle /*speaker*/, EntityHandle /*unit*/, const halcyx::WideString& /*speech*/) {}
    // Asks how many of the item the unit picks up.
    virtual void askPickUpCount(EntityHandle /*unit*/, EntityHandle /*item*/) {}
    // Shows the campaign's newly offered missions.
    virtual void openCampaignNews() {}
    // Opens the general's screen for the unit (nothing in a multiplayer world).
    virtual void openGeneral(EntityHandle /*unit*/, EntityHandle /*general*/) {}
    // Opens the recruiting screen of the recruiter.
    virtual void openRecruit(EntityHandle /*unit*/, EntityHandle /*recruiter*/) {}
    // Closes the panels of the player.
    virtual void closePanels(Player* /*player*/) {}
    // Shows a game message on screen and in the list, or with onScreen false in the list only.
    virtual void message(const halcyx::WideString& /*text*/, int32_t /*level*/, bool /*onScreen*/) {}
    // Adds a line for the unit to the message log.
    virtual void unitLogMessage(EntityHandle /*unit*/, int32_t /*level*/, const halcyx::WideString& /*text*/,
                                int32_t /*value1*/, int32_t /*value2*/)
    {
    }
    // Shows a tutor text under a title.
    virtual void showText(const halcyx::WideString& /*title*/, const halcyx::WideString& /*text*/) {}
    // Opens the wrist computer.
    virtual void openKadlet() {}
    // A page was filed for a reader's player: the wrist computer opens on that page (the local player only).
    virtual void openKadletPage(Player* /*reader*/, int32_t /*page*/) {}
    // Plays a sound file for the player (the local one only).
    virtual void playSound(Player* /*player*/, const halcyx::WideString& /*sound*/) {}
    // The match has ended: records the local player's outcome for the end screen.
    virtual void gameOver() {}
    // The camera position (the listener of the world's sounds).
    virtual halcyx::Vector3 cameraPosition() { return halcyx::Vector3(); }
    // Recounts the battle-music weights around the view.
    virtual void countMusicThreat() {}
    // A seat's squad was placed at a spawn point.
    virtual void seatSpawned(int32_t /*seat*/, EntityHandle /*spawnPoint*/) {}
    // True while a dialogue or a tutor text is showing (running triggers wait).
    virtual bool isTextShowing() { return false; }
    // Starts the exit check (every 1000 ms) unless it already runs.
    virtual void startExitCheck() {}
    // Ends the mission to the exit: the end-screen request, then the window closes.
    virtual void endMission(MissionExit /*exit*/) {}
    // Adds the message to the message list; false when it cannot take it now.
    virtual bool postMessage(const GameMessage& /*message*/) { return false; }
    // Leaves for the campaign's pending mission, started by a trigger: the client's campaign loop goes on
    // with it, and the window closes.
    virtual void leaveForPendingMission() {}
    // Plays the world's queued movies one millisecond from now; hides the window until then when asked.
    virtual void scheduleMovies(bool /*hideWindow*/) {}
    // The text window voices the debrief lines from this one on, one after another.
    virtual void setDebriefVoicePosition(int32_t /*line*/) {}
    // Jams or clears the minimap.
    virtual void jamMinimap(bool /*jammed*/) {}
    // Pings a point (map units) on the minimap in the colour.
    virtual void pingMinimap(const halcyx::Integer3& /*point*/, const halcyx::ColorVector& /*colour*/) {}
};

} // namespace kyv
