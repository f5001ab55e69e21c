#pragma once
// A command script of kyvtool play: game commands handed to their acting
// units before the world runs the tick each names, as a frame's commands are.
// The readable form names units by tag; the tags become handles once the
// mission is loaded (the same handles in every world of a lock-step run).
#include <string>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/net/GameCommand.h"
#include "game/world/WorldHandler.h"

namespace kyv {
class Entity;
class World;
} // namespace kyv

namespace kyvtool {

// One command of a script: before the world runs tick `tick`, the command goes to the acting unit.
struct ScriptCommand {
    long tick = 0;
    long line = 0;
    std::string unit;   // the acting unit's tag; empty for the raw form, whose bytes name it
    std::string target; // the tag of handle A; empty: null
    std::string item;   // the tag of handle B; empty: null
    kyv::GameCommand command;
    bool direct = false;    // "useon": the target's use is called at once, as a use arriving at it (no walk, no order)
    kyv::EntityHandle user; // the acting unit (of a direct use, of a tagged unit's command)
    std::string text;       // the line as the script reads, for a refusal to name
};

// A whole number from `least` to the limit, or -1 when the word is not one.
long parseCount(const std::string& word, long least, long limit);
// One line of a command script into the command; the error, or empty when it was read.
std::string parseCommandLine(const std::string& text, ScriptCommand& entry);
// Reads a command script's text, one command a line ('#' starts a comment), onto the script; empty, else
// "line <n>: " and the line's error.
std::string readCommandScript(const std::string& text, std::vector<ScriptCommand>& script);

// The one entity with the tag ("<tag>:<class>": the one of the class among those sharing the tag; "@<n>": the
// human seat's n-th squad member); null when no entity or more than one answers.
kyv::Entity* scenarioUnit(kyv::World& world, const std::string& tag);

// Turns the script's tags into the commands' handles and acting indexes; empty, else the refusal's text.
std::string resolveScript(kyv::World& world, std::vector<ScriptCommand>& script, const std::string& name);
// Hands each command due at the tick about to run, in script order, to the live entity its acting index
// names (a direct use to its target's use); code 36 (a player left) is the frame runner's own and reaches no
// entity. A take or a take-all goes only to a member whose loot panel is open on the source, as the panel
// is the only place a player gives them: the answer is the first step refused so, else empty.
std::string handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script);

// The in-game screen's hooks of a headless run, passed on to the run's own screen, with the refusals its
// script's orders meet on the way: a member told to use, talk to, pick up or take what he cannot reach or
// what does nothing says so, as the player's click hears it. Watch it over a world whose commands come
// from the script (it becomes the world's handler); refusal() names the first such step and its answer.
class ScriptRefusals : public kyv::WorldHandler {
public:
    ScriptRefusals(kyv::World& world, kyv::WorldHandler* screen, const std::vector<ScriptCommand>& script,
                   const std::string& name);
    // The run takes its handler off the world (or ends the world) before the watch ends.
    ~ScriptRefusals() override = default;
    ScriptRefusals(const ScriptRefusals&) = delete;
    ScriptRefusals& operator=(const ScriptRefusals&) = delete;

    // Hands the commands due (handScriptCommands), noting which step each member carries out.
    void hand();
    // "<name> line <n> (<step>): <refusal>" for the first step refused; empty while none is.
    const std::string& refusal() const { return refusal_; }

    // ---- The screen's hooks, passed on
    void centerOnPosition(kyv::Player* player, const halcyx::Vector3& position) override
    {
        screen_->centerOnPosition(player, position);
    }
    void unitDamaged(kyv::Player* player, kyv::EntityHandle unit, kyv::EntityHandle member) override
    {
        screen_->unitDamaged(player, unit, member);
    }
    void unitNotice(kyv::Player* player, kyv::EntityHandle unit, kyv::EntityHandle member) override
    {
        screen_->unitNotice(player, unit, member);
    }
    void centerOnUnit(kyv::Player* player, kyv::EntityHandle unit) override { screen_->centerOnUnit(player, unit); }
    bool isOnScreen(kyv::Player* player, kyv::EntityHandle unit) override { return screen_->isOnScreen(player, unit); }
    void openEquipment(kyv::Player* player) override { screen_->openEquipment(player); }
    void floatText(kyv::EntityHandle unit, const halcyx::WideString& text, halcyx::Color32 colour) override;
    bool showSpeech(kyv::EntityHandle unit, const halcyx::WideString& text, float seconds) override
    {
        return screen_->showSpeech(unit, text, seconds);
    }
    void openLoot(kyv::EntityHandle unit, kyv::EntityHandle target) override { screen_->openLoot(unit, target); }
    void openSteal(kyv::EntityHandle unit, kyv::EntityHandle target) override { screen_->openSteal(unit, target); }
    void openBarter(kyv::EntityHandle unit, kyv::EntityHandle trader) override { screen_->openBarter(unit, trader); }
    void openGamble(kyv::EntityHandle unit, kyv::EntityHandle trader) override { screen_->openGamble(unit, trader); }
    void openDialogue(kyv::EntityHandle speaker, kyv::EntityHandle unit, const halcyx::WideString& speech) override
    {
        screen_->openDialogue(speaker, unit, speech);
    }
    void askPickUpCount(kyv::EntityHandle unit, kyv::EntityHandle item) override
    {
        screen_->askPickUpCount(unit, item);
    }
    void openCampaignNews() override { screen_->openCampaignNews(); }
    void openGeneral(kyv::EntityHandle unit, kyv::EntityHandle general) override
    {
        screen_->openGeneral(unit, general);
    }
    void openRecruit(kyv::EntityHandle unit, kyv::EntityHandle recruiter) override
    {
        screen_->openRecruit(unit, recruiter);
    }
    void closePanels(kyv::Player* player) override { screen_->closePanels(player); }
    void message(const halcyx::WideString& text, int32_t level, bool onScreen) override
    {
        screen_->message(text, level, onScreen);
    }
    void unitLogMessage(kyv::EntityHandle unit, int32_t level, const halcyx::WideString& text, int32_t value1,
                        int32_t value2) override
    {
        screen_->unitLogMessage(unit, level, text, value1, value2);
    }
    void showText(const halcyx::WideString& title, const halcyx::WideString& text) override
    {
        screen_->showText(title, text);
    }
    void openKadlet() override { screen_->openKadlet(); }
    void openKadletPage(kyv::Player* reader, int32_t page) override { screen_->openKadletPage(reader, page); }
    void playSound(kyv::Player* player, const halcyx::WideString& sound) override { screen_->playSound(player, sound); }
    void gameOver() override { screen_->gameOver(); }
    halcyx::Vector3 cameraPosition() override { return screen_->cameraPosition(); }
    void countMusicThreat() override { screen_->countMusicThreat(); }
    void seatSpawned(int32_t seat, kyv::EntityHandle spawnPoint) override { screen_->seatSpawned(seat, spawnPoint); }
    bool isTextShowing() override { return screen_->isTextShowing(); }
    void startExitCheck() override { screen_->startExitCheck(); }
    void endMission(kyv::MissionExit exit) override { screen_->endMission(exit); }
    bool postMessage(const kyv::GameMessage& message) override { return screen_->postMessage(message); }
    void leaveForPendingMission() override { screen_->leaveForPendingMission(); }
    void scheduleMovies(bool hideWindow) override { screen_->scheduleMovies(hideWindow); }
    void setDebriefVoicePosition(int32_t line) override { screen_->setDebriefVoicePosition(line); }
    void jamMinimap(bool jammed) override { screen_->jamMinimap(jammed); }
    void pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour) override
    {
        screen_->pingMinimap(point, colour);
    }

private:
    void refused(kyv::EntityHandle unit, const halcyx::WideString& text);

    kyv::World& world_;
    kyv::WorldHandler* screen_;
    const std::vector<ScriptCommand>& script_;
    std::string name_;
    std::vector<std::pair<kyv::EntityHandle, const ScriptCommand*>> steps_; // each member's step under way
    std::vector<halcyx::WideString> refusals_;                              // the answers that refuse a step
    std::string refusal_;
    kyv::WorldHandler fallback_; // the hooks' answers when the run has no screen of its own
};
// Reads the command script file, one command a line ('#' starts a comment); 0, else the exit status of the refusal.
int readCommandScriptFile(const std::string& name, std::vector<ScriptCommand>& script);

} // namespace kyvtool
