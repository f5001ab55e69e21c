#pragma once
// A command script of kyvtool play: game commands handed to their acting
// units before the world runs the tick each names, as a frame's commands are.
// The readable form names units by tag; the tags become handles once the
// mission is loaded (the same handles in every world of a lock-step run).
#include <string>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/net/GameCommand.h"
#include "game/core/MessageWorld.h"

namespace kyv {
class Entity;
class Player;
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
    kyv::EntityHandle user; // the acting unit of a tagged unit's command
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
// seat's n-th squad member, the human seat's when no seat is given); null when no entity or more than one answers.
kyv::Entity* scenarioUnit(kyv::World& world, const std::string& tag, kyv::Player* seat = nullptr);

// Turns the script's tags into the commands' handles and acting indexes ("@<n>" the seat's members, as
// scenarioUnit); empty, else the refusal's text.
std::string resolveScript(kyv::World& world, std::vector<ScriptCommand>& script, const std::string& name,
                          kyv::Player* seat = nullptr);
// Hands each command due at the tick about to run, in script order, to the live entity its acting index
// names, as the player's click orders it (a use walks over first and boards a vehicle); code 36 (a player left)
// is the frame runner's own and reaches no entity. A take or a take-all goes only to a member whose loot panel
// is open on the source, as the panel is the only place a player gives them: the answer is the first step
// refused so, else empty.
std::string handScriptCommands(kyv::World& world, const std::vector<ScriptCommand>& script);

// The refusals a run's script orders meet on the way: a member told to use, board, talk to, pick up or take
// what he cannot reach, what does nothing or what turns him away says so, as the player's click hears it over
// the member's head. The watch hears the texts the world's messages float (it stands in front of the world's
// messages while it lives, and changes nothing of what they do); refusal() names the first step so answered.
// Watch a world whose commands come from the script, for no longer than the world lives.
class ScriptRefusals {
public:
    ScriptRefusals(kyv::World& world, const std::vector<ScriptCommand>& script, const std::string& name);
    // Hands the world's messages back to it.
    ~ScriptRefusals();
    ScriptRefusals(const ScriptRefusals&) = delete;
    ScriptRefusals& operator=(const ScriptRefusals&) = delete;

    // Hands the commands due (handScriptCommands), noting which step each member carries out.
    void hand();
    // "<name> line <n> (<step>): <refusal>" for the first step refused; empty while none is.
    const std::string& refusal() const { return refusal_; }

private:
    // The world's messages, passed on while the world lives (a world being ended answers as no world), with the
    // floating texts heard on the way.
    class Ears : public kyv::MessageWorld {
    public:
        Ears(ScriptRefusals& owner, kyv::World& world, kyv::MessageWorld& messages)
            : owner_(owner), world_(world), messages_(messages)
        {
        }
        // True while the watched world is the current one (not ended, not being ended).
        bool alive() const;
        // The world's messages while it lives, else the answers of no world.
        kyv::MessageWorld& to() { return alive() ? messages_ : none_; }

        const halcyx::Dictionary& combatTable() override { return to().combatTable(); }
        const halcyx::Dictionary& reasonTable() override { return to().reasonTable(); }
        const halcyx::Dictionary& rulesTable() override { return to().rulesTable(); }
        bool isValid(kyv::EntityHandle entity) override { return to().isValid(entity); }
        halcyx::WideString genderName(kyv::EntityHandle entity) override { return to().genderName(entity); }
        halcyx::WideString entityName(kyv::EntityHandle entity) override { return to().entityName(entity); }
        halcyx::WideString rawDisplayName(kyv::EntityHandle entity) override { return to().rawDisplayName(entity); }
        bool hasHumanPlayer(kyv::EntityHandle entity) override { return to().hasHumanPlayer(entity); }
        bool experienceAllowed() override { return to().experienceAllowed(); }
        const kyv::Attributes* attributesOf(kyv::EntityHandle entity) override { return to().attributesOf(entity); }
        bool isAlive(kyv::EntityHandle entity) override { return to().isAlive(entity); }
        bool isActor(kyv::EntityHandle entity) override { return to().isActor(entity); }
        halcyx::WideString currentActionName(kyv::EntityHandle entity) override
        {
            return to().currentActionName(entity);
        }
        int32_t ownerOf(kyv::EntityHandle entity) override { return to().ownerOf(entity); }
        void floatText(kyv::EntityHandle entity, const halcyx::WideString& text, halcyx::Color32 colour) override
        {
            if (alive())
                owner_.refused(entity, text);
            to().floatText(entity, text, colour);
        }
        void postUnitMessage(kyv::EntityHandle entity, const halcyx::WideString& text, int32_t level,
                             halcyx::Color32 colour) override
        {
            to().postUnitMessage(entity, text, level, colour);
        }
        void debugMessage(kyv::EntityHandle entity, const halcyx::WideString& text) override
        {
            to().debugMessage(entity, text);
        }
        void gainExperience(kyv::EntityHandle entity, int32_t amount) override { to().gainExperience(entity, amount); }
        void printMessage(const halcyx::WideString& text) override { to().printMessage(text); }
        void logMessage(const halcyx::WideString& text, int32_t level) override { to().logMessage(text, level); }

    private:
        ScriptRefusals& owner_;
        kyv::World& world_;
        kyv::MessageWorld& messages_;
        kyv::MessageWorld none_; // answers as no world
    };

    void refused(kyv::EntityHandle unit, const halcyx::WideString& text);

    kyv::World& world_;
    const std::vector<ScriptCommand>& script_;
    std::string name_;
    std::vector<std::pair<kyv::EntityHandle, const ScriptCommand*>> steps_; // each member's step under way
    std::vector<halcyx::WideString> refusals_;                              // the answers that refuse a step
    std::string refusal_;
    Ears ears_;
};
// Reads the command script file, one command a line ('#' starts a comment); 0, else the exit status of the refusal.
int readCommandScriptFile(const std::string& name, std::vector<ScriptCommand>& script);

} // namespace kyvtool
