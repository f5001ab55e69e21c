#pragma once
// What the triggers ask of the world they run in: its game clock, whether it
// runs a multiplayer session, its trigger manager, its exit grids, the main
// character's fate, its mission text and the in-game screen's hooks. The
// trigger scripts sit below the world, so the world answers through this
// interface and makes itself the current one. The screen hooks answer as no
// in-game window would: nothing open, nothing shown.
#include <cstdint>
#include <functional>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Random;
}

namespace kyv {

class QuantityDescription;
class TriggerManager;
class WorldZone;

// Where a trigger quantity counts: the zone's name ("Anywhere", or a name no
// zone has, counts everywhere) and whether inside it (true) or outside it.
struct TriggerLocation {
    halcyx::WideString zone;
    bool inside = true;
};

// Where "End Mission" sends the player.
enum class MissionExit : int32_t { MainMenu = 0, WorldMap = 1, DeathScreen = 2, FailScreen = 3, WinScreen = 4 };

class TriggerWorld {
public:
    TriggerWorld() = default;
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;
    // Stops being the current one.
    virtual ~TriggerWorld();

    // The world the triggers run in now (null when none).
    static TriggerWorld* current();
    // Makes this the world the triggers run in.
    void makeCurrentTriggerWorld();
    // The current world's game time in seconds; 0 without a world.
    static float currentGameSeconds();

    // The game time in seconds: the tick number times the tick length, a little above 0 before the first tick.
    virtual float triggerGameSeconds() const = 0;
    // True when the world runs a multiplayer session.
    virtual bool isMultiplayerSession() const = 0;
    // True while the world goes on from a saved game that has not been started yet.
    virtual bool isResumedGame() const { return false; }
    // The world's trigger manager.
    virtual TriggerManager& triggerManager() = 0;
    // Switches the exit grids on (the mission has no triggers left).
    virtual void switchExitGridsOn() = 0;
    // True in a single-player world whose human main character's handle is current and who is dead.
    virtual bool isMainCharacterDead() { return false; }
    // The mission text of the key; empty when the key is missing.
    virtual halcyx::WideString missionText(const halcyx::WideString& /*key*/) { return halcyx::WideString(); }
    // Appends the keys of the mission text table, in key order.
    virtual void collectMissionTextKeys(std::vector<halcyx::WideString>& /*keys*/) {}

    // ---- What the conditions ask (neutral answers here: no units, no players, nothing seen)
    // The world generator the conditions draw from; null without one.
    virtual halcyx::Random* triggerRandom() { return nullptr; }
    // Posts a game message of the world.
    virtual void postTriggerMessage(const char* /*text*/) {}
    // Fills the list with the handles registered under the tag, in registry order (none for the empty tag).
    virtual void findTaggedEntities(const halcyx::WideString& /*tag*/, std::vector<EntityHandle>& /*out*/) {}
    // Appends the distinct names of the events the world's speech fires.
    virtual void collectSpeechEventNames(std::vector<halcyx::WideString>& /*names*/) {}
    // Appends the names of the teams in use.
    virtual void collectTeamNames(std::vector<halcyx::WideString>& /*names*/) {}
    // A mission variable's value (campaign: the campaign's); names ignore case, empty when missing.
    virtual halcyx::WideString variableValue(bool /*campaign*/, const halcyx::WideString& /*name*/)
    {
        return halcyx::WideString();
    }
    // A timer's value in milliseconds; 0 for a name no timer has.
    virtual int64_t timerValueMs(const halcyx::WideString& /*name*/) { return 0; }
    // The quantity of the first team of the name; false when no team has it.
    virtual bool teamQuantity(const halcyx::WideString& /*team*/, const QuantityDescription& /*quantity*/,
                              const TriggerLocation& /*location*/, int32_t& /*total*/)
    {
        return false;
    }
    // The number of player records (index 0 the "no player" entry).
    virtual int32_t triggerPlayerCount() { return 0; }
    // How player a feels about player b, -10 to 10.
    virtual int32_t triggerPlayerAlignment(int32_t /*a*/, int32_t /*b*/) { return 0; }
    // The player's name.
    virtual halcyx::WideString triggerPlayerName(int32_t /*player*/) { return halcyx::WideString(); }
    // The player's value of the quantity over its units.
    virtual int32_t playerQuantity(int32_t /*player*/, const QuantityDescription& /*quantity*/,
                                   const TriggerLocation& /*location*/)
    {
        return 0;
    }
    // How many units of the victim's player the killer's player has killed.
    virtual int32_t killsOfPlayer(int32_t /*killer*/, int32_t /*victim*/) { return 0; }
    // The sum of the units' contributions to the quantity (the location's zone made once).
    virtual int32_t sumEntityQuantity(const std::vector<EntityHandle>& /*units*/,
                                      const QuantityDescription& /*quantity*/, const TriggerLocation& /*location*/)
    {
        return 0;
    }
    // Appends the player's squad members in order.
    virtual void collectSquad(int32_t /*player*/, std::vector<EntityHandle>& /*out*/) {}
    // The single-player human main character; null when none.
    virtual EntityHandle mainCharacter() { return EntityHandle(); }
    // True while the exit grids are on.
    virtual bool areExitGridsOn() { return false; }
    // True when the entity stands on an active exit grid.
    virtual bool isOnExitGrid(EntityHandle /*unit*/) { return false; }
    // Appends what the player's units see from.
    virtual void gatherVision(int32_t /*player*/, std::vector<EntityHandle>& /*vision*/) {}
    // True when the player, seeing from the vision, sees the unit.
    virtual bool isVisibleToPlayer(int32_t /*player*/, const std::vector<EntityHandle>& /*vision*/,
                                   EntityHandle /*unit*/)
    {
        return false;
    }
    // The play mode: 0 continuous, 1 and 2 turn-based.
    virtual int32_t playMode() { return 0; }
    // True once the brain-extraction subject has died.
    virtual bool isBrainExtractionComplete() { return false; }
    // True once a multiplayer game's time has run out.
    virtual bool isGameTimedOut() { return false; }
    // The in-game window's panel mode (0 none); -1 without a window.
    virtual int32_t panelMode() { return -1; }
    // The other party of the loot, steal or barter panel; null when none.
    virtual EntityHandle panelOtherParty() { return EntityHandle(); }

    // ---- What the actions ask and change (nothing here: no players, no zones)
    // The player's controller; a stale handle is reset to null in the player record and null answered.
    virtual EntityHandle playerController(int32_t /*player*/) { return EntityHandle(); }
    // Hands the use a copy of the zone of the name: a whole-map "Anywhere" zone for "Anywhere" or an unknown name.
    virtual void withZone(const halcyx::WideString& /*name*/, const std::function<void(const WorldZone&)>& /*use*/) {}
    // Centres the player's view on the unit (only the local player's changes on this machine).
    virtual void centerView(int32_t /*player*/, EntityHandle /*unit*/) {}
    // Sets a mission variable, or with campaign the campaign's.
    virtual void setVariable(bool /*campaign*/, const halcyx::WideString& /*name*/, const halcyx::WideString& /*value*/)
    {
    }
    // Restarts the timer at the seconds in the direction; it stays shown or hidden.
    virtual void setTimer(const halcyx::WideString& /*name*/, int64_t /*seconds*/, bool /*countDown*/) {}
    // Freezes the timer (a missing one is made stopped at 0).
    virtual void stopTimer(const halcyx::WideString& /*name*/) {}
    // Lets a stopped timer run on in the direction.
    virtual void startTimer(const halcyx::WideString& /*name*/, bool /*countDown*/) {}
    // Shows or hides the timer (a missing one is reported).
    virtual void showTimer(const halcyx::WideString& /*name*/, bool /*show*/) {}
    // Appends the key to the objectives; with the popup raises the new-objective notice.
    virtual void addObjective(const halcyx::WideString& /*key*/, bool /*popup*/) {}
    // Appends the key to the completed objectives and announces it.
    virtual void completeObjective(const halcyx::WideString& /*key*/) {}
    // Switches the exit grids on or off.
    virtual void setExitGrids(bool /*on*/) {}
    // Leaves for the campaign's core mission of the key (with an in-game window). The key is a
    // copy: leaving clears the triggers, the calling action with them.
    virtual void gotoMission(halcyx::WideString /*key*/) {}
    // Appends the names of the speech lists (kind 0) or the speech nodes (kind 1), in record order.
    virtual void collectSpeechNames(int32_t /*kind*/, std::vector<halcyx::WideString>& /*names*/) {}
    // The units say the first speech entry of the name: a node through the first unit that manages, a
    // list through every unit.
    virtual void forceSpeech(const halcyx::WideString& /*name*/, const std::vector<EntityHandle>& /*units*/) {}
    // Plays the sound flat under the id, at the effects volume.
    virtual void playTriggerSound(int32_t /*id*/, const halcyx::WideString& /*file*/) {}
    // Plays the sound at the unit, under its table index, at the speech volume.
    virtual void playTriggerSoundAt(EntityHandle /*unit*/, const halcyx::WideString& /*file*/) {}
    // True while a sound of the id plays.
    virtual bool isTriggerSoundPlaying(int32_t /*id*/) { return false; }
    // Appends a line (its order number and text key) to the debrief list.
    virtual void addDebriefLine(int32_t /*order*/, const halcyx::WideString& /*key*/) {}
    // Shows the debrief lines, sorted by order, in one text window; false when the list is empty.
    virtual bool showDebrief() { return false; }
    // Archives the movie under its title unless the title is archived (case ignored); true when archived now.
    virtual bool archiveMovie(const halcyx::WideString& /*title*/, const halcyx::WideString& /*file*/) { return false; }
    // Arms the in-game window's movie timer (with an in-game window).
    virtual void scheduleMovies() {}
    // Kills every entity of the world that the zone contains (outside: that it does not contain).
    virtual void killInZone(const halcyx::WideString& /*location*/, bool /*outside*/,
                            const halcyx::WideString& /*deathType*/)
    {
    }
    // A continuous-time mission switches into turn-based combat.
    virtual void startCombatMode() {}
    // The name of team record 0 to 8; empty past them.
    virtual halcyx::WideString teamRecordName(int32_t /*team*/) { return halcyx::WideString(); }
    // True when the team record is in use (enabled and named).
    virtual bool isTeamInUse(int32_t /*team*/) { return false; }
    // Sets how the row team feels about the column team, live and as designed.
    virtual void setTeamAlignment(int32_t /*row*/, int32_t /*column*/, int8_t /*value*/) {}
    // Moves the player to the team record's number.
    virtual void setPlayerTeam(int32_t /*player*/, int32_t /*team*/) {}
    // Moves the unit from its player's members (when its index is in the table) to the player's.
    virtual void changeUnitPlayer(EntityHandle /*unit*/, int32_t /*player*/) {}
    // Adds to the player's experience pool and hands the pool out.
    virtual void addPlayerExperience(int32_t /*player*/, int32_t /*amount*/) {}
    // Counts a completed mission for the squad: the local player's, or every human player's in a
    // multiplayer world; false without an in-game window (nothing counted).
    virtual bool countMissionCompleted() { return false; }
    // Kills the brain-extraction subject exploding (a stale handle is forgotten first).
    virtual void explodeBrainExtractionSubject() {}
    // Puts the unit at the position when the spot is free; true when it moved.
    virtual bool placeUnit(EntityHandle /*unit*/, const halcyx::Vector3& /*position*/) { return false; }
    // The nearest living unit of the observer's own player within the radius of the position; null when none.
    virtual EntityHandle nearestOwnUnit(EntityHandle /*observer*/, const halcyx::Vector3& /*position*/,
                                        float /*radius*/)
    {
        return EntityHandle();
    }
    // Jams or clears the in-game minimap (with an in-game window).
    virtual void jamMinimap(bool /*jammed*/) {}
    // Pings the point (map units) on the in-game minimap in the colour (with an in-game window).
    virtual void pingMinimap(const halcyx::Integer3& /*point*/, const halcyx::ColorVector& /*colour*/) {}
    // The player's team number (0 without a team).
    virtual int32_t triggerPlayerTeam(int32_t /*player*/) { return 0; }
    // Decides the mission for a side code (team 1-8, 9 + player index, 0 a draw; -1 keeps the marks).
    virtual void announceTriggerOutcome(int32_t /*side*/) {}
    // The game's points limit (setting "net.pointsLimit").
    virtual int32_t outcomePointsLimit() { return 0; }
    // Marks the player a winner or not.
    virtual void markPlayerWinner(int32_t /*player*/, bool /*winner*/) {}
    // Keeps the count a condition outcome found for the player in its record (its tally).
    virtual void keepPlayerConditionCount(int32_t /*player*/, int32_t /*count*/) {}
    // Sets the team record's won flag.
    virtual void markTeamWon(int32_t /*team*/, bool /*won*/) {}

    // ---- The in-game window's hooks
    // True while an in-game main window exists.
    virtual bool hasGameWindow() { return false; }
    // True while the window shows a dialogue or a tutor text: a running trigger waits.
    virtual bool isTextShowing() { return false; }
    // Starts the window's exit check (every 1000 ms) unless it already runs.
    virtual void startExitCheck() {}
    // Opens the text window with the title and the text (with an in-game window).
    virtual void showWorldText(const halcyx::WideString& /*title*/, const halcyx::WideString& /*text*/) {}
    // Pauses sounds and music and plays the label's voice from the mission's folder.
    virtual void playWorldTextVoice(const halcyx::WideString& /*label*/) {}
    // Ends the mission to the exit (with an in-game window; nothing without one).
    virtual void endMission(MissionExit /*exit*/) {}

    // ---- The text window's state, kept per world so that worlds side by side never share it
    // False while a text window opened by a text action of this world waits to be closed.
    bool textWindowClosed() const { return textWindowClosed_; }
    // The text window sets it when it goes; a text action clears it when it opens one.
    void setTextWindowClosed(bool closed) { textWindowClosed_ = closed; }
    // False from the queueing of a movie until the in-game window has played the queue.
    bool movieDone() const { return movieDone_; }
    void setMovieDone(bool done) { movieDone_ = done; }
    // Queues a movie file and arms the window's movie timer.
    void queueMovie(const halcyx::WideString& file);
    // Hands over the queued movie files and empties the queue.
    std::vector<halcyx::WideString> takeMovieQueue();

private:
    static TriggerWorld* current_;

    bool textWindowClosed_ = true;
    bool movieDone_ = true;
    std::vector<halcyx::WideString> movieQueue_;
};

} // namespace kyv
