/*
 * Builds the game's text tables in memory and writes each of them twice, once as it is under
 * core/locale and once as UTF-16 under core/locale_zh. Control starts in generateTextTables, which
 * asks tables for the full list; that list begins with handWrittenTables and then goes by
 * reference through a chain of add functions. They find their targets by comparing path strings
 * and append entries, so a table has to be in the list before the function that fills it runs. Two
 * of them also heed keys already present, which makes the order of the calls part of the result.
 */
#include "content/TextTables.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentFiles.h"
#include "content/FixtureTexts.h"
#include "content/ItemContent.h"
#include "content/RuleTexts.h"
#include "content/StockCharacters.h"
#include "game/core/OTraits.h"
#include "game/core/Skills.h"
#include "game/entity/collectable/Ammo.h"
#include "halcyx/file/FileManager.h"

using namespace halcyx;

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// One text file while it is being built. The entries keep the order in which they are added and
// may hold the same key more than once. The taunts table needs that, since it gives several lines
// under keys such as Generic_Attack, so a map with one value for a key could not take the place of
// this list.
struct Table {
    // Doubles as the table's identity: the add functions compare it letter by letter, so a path
    // changed in handWrittenTables must be changed in those comparisons too. It also names the
    // file under both locale folders.
    std::string path; // below core/locale
    // Written behind a comment mark as the first line of the file. It has to stay on one line, or
    // its rest would stand in the file outside the comment.
    std::string about;
    Entries entries;
    // A table set up with only three values gets true from this default. One that goes without the
    // test has to give false as its fourth value.
    bool sentinel = true; // read with the sentinel test
};

// Every value is written in braces, so it may hold blanks, commas and quotes.
std::string tableText(const Table& table)
{
    // The file text is the comment line, the sentinel line if wanted, then one line for each entry
    // in list order, all ending in \r\n. The key genericGui_ok with the value OK becomes
    // genericGui_ok = {OK}. Nothing is escaped, so a brace inside a value would reach the file as
    // it stands.
    std::string text = std::string("// ") + table.about + "\r\n";
    // The sentinel goes in ahead of the entries, so that it is the first thing to be read after
    // the comment.
    if (table.sentinel)
        text += "sentinel = {!}\r\n";
    // A key with blanks (a character's display name) is quoted, so that it reads as one word.
    for (const auto& [key, value] : table.entries)
        text += (key.find(' ') == std::string::npos ? key : '"' + key + '"') + " = {" + value + "}\r\n";
    // A table without entries still gives its comment line, and the sentinel line if it has one,
    // so its file is not empty.
    return text;
}

// The words of the merged rules tables, added to the tables written by hand.
void addRuleWords(std::vector<Table>& list)
{
    // Each row holds the name passed to ruleWords, which is also the file's name without its
    // ending, and the comment line for a table that has to be created. The comments of perk and
    // misc are empty because handWrittenTables already brings those two tables with comments of
    // their own, so these are not used.
    const char* const files[][2] = {
        {"stat", "Names of the statistics and derived values, first of the merged rules tables."},
        {"skill", "Names of the skills, merged into the rules table."},
        {"race", "Names of the races, merged into the rules table."},
        {"trait", "Names of the traits, merged into the rules table."},
        {"perk", ""},
        {"chems", "Names of the chems, merged into the rules table."},
        {"misc", ""},
    };
    for (const auto& [file, about] : files) {
        // Gives the full form in which tables are named: stat becomes game/stat.txt, the path
        // addEquipmentTexts later looks for.
        const std::string path = std::string("game/") + file + ".txt";
        // Looked up anew in each round. The push_back below may move the whole vector to another
        // place in memory, and a pointer kept from an earlier round would then point at freed
        // storage.
        Table* table = nullptr;
        for (Table& existing : list)
            if (path == existing.path)
                table = &existing;
        if (!table) {
            // At this point stat, skill, race, trait and chems have no table yet. They are created
            // empty and without the sentinel, like the hand-written perk and misc tables, and join
            // the end of the list in the order of the rows above.
            list.push_back(Table{path, about, {}, false});
            // Taken after push_back, not before, since only then is the place of the new table
            // settled.
            table = &list.back();
        }
        // ruleWords is given the entries already present so that it can leave their keys out. For
        // misc these include the condition words that addGameMenuTexts has put there. The result
        // is kept in a list of its own, so it is not disturbed when table->entries grows in the
        // next statement.
        const Entries words = ruleWords(file, table->entries);
        table->entries.insert(table->entries.end(), words.begin(), words.end());
    }
}

// The entries of both lists, the first list's first.
TextEntries joined(TextEntries first, const TextEntries& second)
{
    // first arrives by value, so this copy can grow while the caller's list stays as it was. A key
    // found in both lists is kept twice.
    first.insert(first.end(), second.begin(), second.end());
    // Handing the list back lets calls be nested. For game/reason.txt the order becomes
    // reasonTexts, then itemReasonTexts, then fixtureReasonTexts.
    return first;
}

// The combat table: the pronouns, then the lines.
TextEntries combinedCombatTexts()
{
    // This order is kept in the file. No key is compared, so one that stands in both lists would
    // be written twice.
    TextEntries entries = combatPronounTexts();
    // The strings are moved over, not copied, so the list they come from must not be read again
    // after the loop.
    for (auto& entry : combatLineTexts())
        entries.push_back(std::move(entry));
    return entries;
}

// The starting list, with the fixed texts spelt out and the others fetched from the item, rule,
// fixture and character sources. Some tables are still empty here: gui/help_text.txt and
// game/ammo.txt have no entries, yet they must be listed, because the functions that fill them
// append to a table with that path and add nothing when they find none.
std::vector<Table> handWrittenTables()
{
    return {
        {"gui/gui_text.txt",
         "Texts of the user interface.",
         {{"title", "Cindermarch Skirmark: Ironwake Order"},
          {"copyright", "Built-in content of Cindermarch Skirmark. Free to share."},
          {"log_printScreen", "Screenshot saved."},
          {"mainMenu_intro", "Intro"},
          {"mainMenu_singlePlayer", "Single Player"},
          {"mainMenu_multiplayer", "Multiplayer"},
          {"mainMenu_options", "Options"},
          {"mainMenu_credits", "Credits"},
          {"mainMenu_exit", "Exit"},
          // Captions of the menu columns' big buttons: 170 pixels of the large font.
          {"demoMenu_tutorials", "Tutorials"},
          {"demoMenu_tut1", "1: Skirmish"},
          {"demoMenu_tut2a", "2a: Yard"},
          {"demoMenu_tut2b", "2b: Crossing"},
          {"demoMenu_tut2c", "2c: Outpost"},
          {"mainMenu_new", "Campaign"},
          {"mainMenu_load", "Load Game"},
          {"singleMenu_back", "Back"},
          {"genericGui_back", "Back"},
          {"quickSave_noFile", "There is no quick save yet."},
          {"toughguyError", "The tough-guy option allows saving in bunkers only."},
          {"objective_complete", "Objective complete"},
          {"genericGui_yes", "Yes"},
          {"genericGui_no", "No"},
          {"genericGui_ok", "OK"},
          {"genericGui_accept", "Accept"},
          {"genericGui_cancel", "Cancel"},
          {"genericGui_close", "Close"},
          // The player lists of a multiplayer game and its end screen.
          {"connectList_connect", "Connecting"},
          {"connectList_players", "Players"},
          {"connectList_status", "Status"},
          {"connectList_lobby", "In lobby"},
          {"connectList_select", "Choosing"},
          {"connectList_wait", "Waiting"},
          {"connectList_spawn", "Spawning"},
          {"connectList_ready", "Ready"},
          {"connectList_kick", "Kick"},
          {"scoreList_score", "Scores"},
          {"scoreList_teams", "Teams"},
          {"scoreList_frags", "Frags"},
          {"scoreList_alive", "Alive"},
          {"scoreList_numGamesWon", "Won"},
          {"scoreList_lobbyTeam", "Lobby"},
          {"optionsNet_pointsLimit_default", "Points"},
          {"optionsNet_pointsLimit_ctf", "Captures"},
          {"optionsNet_pointsLimit_scavenger", "Finds"},
          {"score_title", "Score"},
          {"genericGui_retry", "Retry"},
          {"genericGui_apply", "Apply"},
          {"genericGui_ignore", "Ignore"},
          {"genericGui_abort", "Abort"},
          {"genericGui_open", "Open"},
          {"genericGui_save", "Save"},
          {"genericGui_done", "Done"},
          {"genericGui_exit", "Exit"},
          {"singleMenu_recruit", "Recruits"},
          {"char_view", "View"},
          {"custom_chars", "Own characters"},
          {"gameSetupChatTitle", "Chat:"},
          {"squad_pointsMessage", "Every squad member must cost at most <num> points."},
          {"squad_outOfTime", "The time to choose a squad has run out."},
          {"equipMenu_hand1", "Hand 1"},
          {"equipMenu_hand2", "Hand 2"},
          {"genericGui_all", "All"},
          {"calc_clear", "C"},
          {"misc_moveItems", "Move items"},
          {"misc_setTimer", "Set timer"},
          {"misc_setFrequency", "Set frequency"},
          {"char_pickPerk", "Pick a perk"},
          {"incorrectCD", "That is not the disc asked for."},
          {"insertCD", "Please insert"},
          {"titleCD1", "the Cindermarch Skirmark disc 1."},
          {"titleCD2", "the Cindermarch Skirmark disc 2."},
          {"titleCD3", "the Cindermarch Skirmark disc 3."},
          {"frontEnd_notAvailable", "This part is not available yet."},
          {"contentTools_title", "Content Tools"},
          {"contentTools_gameSetup", "Local Game"},
          {"contentTools_worldEditor", "World Editor"},
          {"contentTools_campaignEditor", "Campaign Editor"},
          {"contentTools_spriteEditor", "Sprite Editor"},
          {"contentTools_tileEditor", "Tile Editor"},
          {"contentTools_entityEditor", "Entity Editor"},
          {"contentTools_grapher", "Grapher"},
          {"contentTools_log", "Log"},
          {"contentTools_loadGame", "Load Saved Game"},
          {"contentTools_convertPng", "Convert PNG to ZAR"},
          {"contentTools_wholeFolder", "Whole folder"},
          {"contentTools_subFolders", "With sub-folders"},
          {"misc_victory", "Victory!"},
          {"misc_failure", "Defeat."},
          {"default_Player_Name", "Player"},
          {"log_gameSaved", "Game saved."},
          {"log_saveRefusedPanel", "The game cannot be saved while this window is open."},
          {"log_saveRefusedNoSquad", "The game cannot be saved: no member of your squad is alive."},
          {"log_saveRefusedNetwork", "A network game cannot be saved or loaded."},
          {"log_keyBindingsBadLine", "The key bindings in %s could not be read at line %d: that line binds no key."},
          {"log_keyBindingsNone", "%s binds no key: the game's own key bindings are used."},
          {"log_settingsBadLine",
           "The settings in %s could not be read at line %d: that setting keeps its default, the others are read."},
          {"log_settingsRunOn",
           "The settings in %s run on from line %d: a closing brace or quote is missing there, and the settings "
           "it runs over keep their defaults."},
          {"log_keyBindingsRunOn",
           "The key bindings in %s run on from line %d: a closing brace or quote is missing there, and the lines "
           "it runs over bind no key."},
          {"log_keyBindingsNoMenu",
           "%s binds no key to the game menu or to quitting: the game's own key bindings are used."},
          {"kadlet_briefings", "Briefings"},
          {"name_mm_normal", "Mission"},
          {"desc_mm_normal", "Play the mission as its maker set it up."},
          {"name_mm_skirmish", "Skirmish"},
          {"desc_mm_skirmish", "Every side scores for what it defeats; the best score wins."},
          {"name_mm_assault", "Assault"},
          {"desc_mm_assault", "The attackers must take their goal before the time runs out; the defenders hold."},
          {"name_mm_ctf", "Capture the Flag"},
          {"desc_mm_ctf", "Take the other team's flag home while you keep your own."},
          {"name_mm_scavengerHunt", "Scavenger Hunt"},
          {"desc_mm_scavengerHunt", "Find the hidden things first and bring them back."},
          {"chatWindow_team", "(Team) "},
          {"out_of_sync", "<player> is out of step with the host's game."},
          {"my_out_of_sync", "Your game is out of step with the host's game."}}},
        {"gui/help_text.txt", "Help texts of the screens.", {}},
        {"game/reason.txt", "Why an order cannot be carried out.",
         joined(joined(reasonTexts(), itemReasonTexts()), fixtureReasonTexts())},
        {"game/combat.txt", "Lines of the combat log.", combinedCombatTexts()},
        {"game/generic_mission.txt",
         "Texts every mission shares: the titles of success and failure texts and what is shown when the main "
         "character dies.",
         {{"title_success", "Mission Complete"},
          {"title_failure", "Mission Failed"},
          {"failure01", "Your leader has fallen. With no one to give the orders, the squad scatters into the ash."},
          {"failure02", "The commander lies still in the dust. The march ends here."},
          {"failure03", "The squad carries its leader's body home. Whatever was won today is lost with them."},
          {"failure04", "No one answers the leader's radio any more. The mission is over."},
          {"mission_unknown", "Unknown Location"},
          // A spot on the world map where the squad left a landscape: <n> numbers it.
          {"mission_marked", "Marked Spot <n>"},
          {"core_outpost", "Cinder Outpost"},
          {"core_bunker", "Hollow Bunker"},
          {"core_refinery", "Slag Refinery"},
          {"special_wreck", "Crashed Hauler"},
          {"special_cache", "Buried Cache"},
          // What a tapecard placed from its template holds; a mission gives its own disks labels of its own.
          {"title_tapecard_notes", "Scavenger's Notes"},
          {"tapecard_notes", "Most of the disk is scratched past reading. What is left: clean water at the old "
                             "pump, raiders camp east of the road, and never trade ring pulls at night."}},
         false},
        {"game/encounters.txt",
         "What the world map asks before a random encounter: the question, the joint between forces and one "
         "description per force.",
         {{"encounter_confirm", "Something moves out there. Yes meets it; No travels on round it."},
          {"encounter_forceSeperator", ". "},
          {"raiders", "A band of raiders is closing in"},
          {"yakhorns", "A herd of yakhorns grazes ahead"},
          {"patrol", "A security patrol crosses your path"},
          {"empty_landscape", "The land lies empty"}},
         false},
        {"game/characters.txt", "Names and descriptions of the characters.", stockCharacterStories()},
        {"game/items.txt", "Names and descriptions of the items.", itemNameTexts()},
        {"game/ammo.txt", "Names and descriptions of the ammunition.", {}},
        {"game/weapon.txt", "The words of the weapons' firing modes in the hand slots.", weaponModeTexts()},
        {"game/taunts.txt",
         "What characters shout in a fight: one set of keys per taunt set, several lines under a key.",
         {{"Generic_Advance", "Move up!"},
          {"Generic_Advance", "Go, go, go!"},
          {"Generic_Attack", "Eat this!"},
          {"Generic_Attack", "Take that!"},
          {"Generic_Missed", "Stand still!"},
          {"Generic_Flee", "Fall back!"},
          {"Generic_Flee", "Get out of here!"},
          {"Generic_Damage", "I'm hit!"},
          {"Generic_Torso", "Ugh, my ribs!"},
          {"Generic_Head", "My head!"},
          {"Generic_Eyes", "I can't see!"},
          {"Generic_Arm", "My arm!"},
          {"Generic_Groin", "Oof!"},
          {"Generic_Leg", "My leg!"}}},
        {"game/perk.txt",
         "Names and descriptions of the perks, merged into the rules table.",
         {{"name_awareness", "Awareness"},
          {"desc_awareness", "You see the hit points and the weapon of whatever you look at."},
          {"name_bonusMove", "Bonus Move"},
          {"desc_bonusMove", "Two more steps in every turn, for moving only."},
          {"name_fasterHealing", "Faster Healing"},
          {"desc_fasterHealing", "Wounds close sooner: a better healing rate."},
          {"name_nightVision", "Night Vision"},
          {"desc_nightVision", "You see further in the dark."},
          {"name_toughness", "Toughness"},
          {"desc_toughness", "Ten percent more resistance to normal damage."},
          {"name_strongBack", "Strong Back"},
          {"desc_strongBack", "Fifty pounds more to carry."},
          {"name_sharpshooter", "Sharpshooter"},
          {"desc_sharpshooter", "Perception counts for more at range."},
          {"name_silentRunning", "Silent Running"},
          {"desc_silentRunning", "You can run and sneak at the same time."},
          {"name_educated", "Educated"},
          {"desc_educated", "Two more skill points every level."},
          {"name_healer", "Healer"},
          {"desc_healer", "First aid heals more."}},
         false},
        {"game/misc.txt",
         "Terms of the rules, last of the merged rules tables.",
         {{"mission_quickSaveFile", "quicksave"},
          {"mission_noQuickSave", "There is no quick save to load."},
          {"month_abbrev_1", "Jan"},
          {"month_abbrev_2", "Feb"},
          {"month_abbrev_3", "Mar"},
          {"month_abbrev_4", "Apr"},
          {"month_abbrev_5", "May"},
          {"month_abbrev_6", "Jun"},
          {"month_abbrev_7", "Jul"},
          {"month_abbrev_8", "Aug"},
          {"month_abbrev_9", "Sep"},
          {"month_abbrev_10", "Oct"},
          {"month_abbrev_11", "Nov"},
          {"month_abbrev_12", "Dec"}},
         false},
        {"errors/generic.txt",
         "Error texts shared by every part of the program.",
         {{"gen_Cparams", "An internal call was given wrong parameters."}},
         false},
        {"errors/network.txt",
         "Error texts of network games.",
         {{"net_CnoNetwork", "No network has been chosen."},
          {"net_CnotConnected", "The network is not ready."},
          {"net_ChasLocalServer", "A local game is already being hosted."},
          {"net_CnoLocalServer", "There is no local game to join."},
          {"net_ChasLocalClient", "A local player has already joined the game."},
          {"net_CinvalidOpServer", "The host of a game cannot do that."},
          {"net_CinvalidSession", "That game cannot be joined over this network."},
          {"net_incorrectPassword", "The password is not correct."},
          {"net_incorrectVersion", "The host runs a different version of the game."},
          {"net_initCOM", "The network system could not be started."},
          {"net_initDPLobby", "The game lobby could not be started."},
          {"net_initDPlay", "The network could not be started."},
          {"net_initConnection", "The network connection could not be started."},
          {"net_createAddress", "That address cannot be used."},
          {"net_lobbyConnect", "The game lobby's game could not be reached."},
          {"net_noConnection", "No connection could be made."},
          {"net_connectCancel", "The connection was cancelled."},
          {"net_noNewPlayers", "The game takes no more players."},
          {"net_connectFail", "The connection failed."},
          {"net_initPlayer", "The player could not be created on the network."},
          {"net_getSessions", "The list of games could not be fetched."},
          {"net_noConnectIP", "No game could be reached at that address."},
          {"net_disconnectedIP", "The connection to the host was lost."},
          {"net_lostSession", "The game session was lost."},
          {"net_kicked", "You were removed from the game by the host."},
          {"net_playerLeft", "A player has left the game."},
          {"net_playersReady", "Not every player is ready."},
          {"net_tooViolent", "The game's violence level is above what your settings allow."},
          {"net_badMission", "The host chose a mission that is not in the missions folder."}},
         false},
        {"errors/game.txt",
         "Error texts of the game.",
         {{"campaign_failedload", "The saved campaign could not be loaded."},
          {"campaign_nostandard", "The standard campaign could not be found or read."},
          {"mission_readOpen", "The mission <file> could not be opened."},
          {"mission_readHeader", "<file> is not a mission or saved game that can be read."},
          {"mission_readManager", "The map of <file> could not be read."},
          {"mission_readEntities", "The entities of <file> could not be read."},
          {"mission_readTriggers", "The triggers of <file> could not be read."},
          {"mission_readZones", "The zones of <file> could not be read."},
          {"mission_readPlayers", "Player <num> of <file> could not be read."},
          {"mission_readTeams", "Team <num> of <file> could not be read."},
          {"mission_readTimer", "The timers of <file> could not be read."},
          {"mission_readVars", "The variables of <file> could not be read."},
          {"mission_readAlign", "The alignment of <file> could not be read."},
          {"mission_readSpeech", "The speech of <file> could not be read."},
          {"world_spawnp_already", "That seat has already been taken."},
          {"mission_spawnpl", "A player could not be placed in the mission."}},
         false},
    };
}

// The captions of the in-game chat bar and turn bar, and the turn buttons' tool tips.
void addChatAndTurnBarTexts(std::vector<Table>& list)
{
    // Several keys here begin with misc_, yet the entries go to gui/gui_text.txt and not to
    // game/misc.txt. The path tested in the loop below decides where an entry lands, not the
    // prefix of its key.
    const Entries gui = {
        {"chatWindow_chat", "To all:"}, {"chatWindow_whisper", "Whisper:"},
        {"misc_yourturn", "Your turn"}, {"misc_end", "End"},
        {"misc_turn", "turn"},          {"misc_scombat", "fight"},
        {"misc_otherturn", "Turn of"},  {"misc_computer", "Computer's turn"},
    };
    // These go into the help table, which holds just the skill tip from addGameMenuTexts when this
    // function runs.
    const Entries help = {
        {"end_turn", "End this turn: the next side acts."},
        {"end_combat", "End the combat and go back to real time, when no enemy is still fighting."},
    };
    // The loop variable is a reference, as a copy would be filled and then thrown away. Paths must
    // match exactly, and a missing table is not reported: its entries are left out without a
    // message. The same holds for the loops that end the add functions below.
    for (Table& table : list) {
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
        else if (table.path == "gui/help_text.txt")
            table.entries.insert(table.entries.end(), help.begin(), help.end());
    }
}

// The squad portrait's points word and the squad buttons' tool tips.
void addSquadPortraitTexts(std::vector<Table>& list)
{
    // A key of its own beside name_charPoints, which addCharacterTexts brings for the character
    // screen. This one is the short word of the portrait and goes to the gui table.
    const Entries gui = {{"name_points", "pts"}};
    // The squadmember text takes a string and then three whole numbers: the name, the hit points
    // left, the full hit points and the key. Marks of this kind are filled by position, so a new
    // wording must not swap them. squadmember_dead takes the name alone.
    const Entries help = {
        {"squadmember", "%s: %d of %d hit points. Key %d selects; a right click centres the view."},
        {"squadmember_dead", "%s (dead)"},
    };
    // No test is made for keys that are already there. A key used twice would give two lines in
    // the same file, so the keys above have to be new to their table.
    for (Table& table : list) {
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
        else if (table.path == "gui/help_text.txt")
            table.entries.insert(table.entries.end(), help.begin(), help.end());
    }
}

// The game menu, the skill window, the status line's observer mark and the
// status words of the icons over the map ("name_" caption, "desc_" tool tip).
void addGameMenuTexts(std::vector<Table>& list)
{
    // In charSelect_story the doubled backslash puts a backslash and an n into the file and not a
    // line break, so the entry stays on one line. The key talentrix is used again in
    // addHudBarTexts, but there it goes to the help table, so no file gets it twice.
    const Entries gui = {
        {"mainMenu_menu", "Menu"},
        {"gameMenu_keysHelp", "Keys Help"},
        {"gameMenu_saveGame", "Save Game"},
        {"gameMenu_loadGame", "Load Game"},
        {"gameMenu_options", "Options"},
        // The in-game menu and the world map's menu share the next three: both leave for the menus.
        {"gameMenu_exit", "Quit to Menu"},
        {"gameMenu_done", "Back to Game"},
        // The pause window's title and hint.
        {"paused", "Paused"},
        {"pressAnyKey", "Press any key to go on"},
        {"worldMap_menu", "Menu"},
        // Character selection at the start of a campaign.
        {"charSelectMenu_select", "Select"},
        {"charSelectMenu_new", "New"},
        {"charSelectMenu_modify", "Modify"},
        {"charSelectMenu_title", "Choose Your Leader"},
        {"charSelect_story", "\\n<C->Story:"},
        {"menu_load", "Load a saved game? Whatever has not been saved is lost."},
        {"menu_quit", "Quit to the menu? Whatever has not been saved is lost."},
        {"talentrix", "Skills"},
        {"misc_observer", "Observer"},
    };
    // The %s stands before the %d, so the text is filled with a string first and a whole number
    // second. A new wording has to keep that order.
    const Entries help = {
        {"useskill", "Use %s (key %d)"},
    };
    // A condition has a pair of keys with the same ending, so name_blind goes with desc_blind, and
    // a new condition needs both. The entries have to be in game/misc.txt before addRuleWords and
    // addCharacterTexts run, as both leave out keys they find held and would otherwise bring
    // wordings of their own.
    const Entries words = {
        {"name_poisoned", "Poisoned"},
        {"desc_poisoned", "Poison is working in the blood: hit points drain until it is treated or wears off."},
        {"name_radiated", "Irradiated"},
        {"desc_radiated", "Radiation sickness weakens the body until it is treated."},
        {"name_unconcious", "Unconscious"},
        {"desc_unconcious", "Out cold: no orders can be given until the senses come back."},
        {"name_blind", "Blind"},
        {"desc_blind", "The eyes are hurt: aiming and seeing suffer badly."},
        {"name_immobile", "Immobile"},
        {"desc_immobile", "Cannot move: held down, or carrying far too much."},
        {"name_concussed", "Concussed"},
        {"desc_concussed", "A blow to the head: the mind wanders and the aim with it."},
        {"name_stunned", "Stunned"},
        {"desc_stunned", "Dazed for a moment and slow to act."},
        {"name_encumbered", "Encumbered"},
        {"desc_encumbered", "Carrying more than is comfortable: every step costs more."},
        {"name_winded", "Winded"},
        {"desc_winded", "A hit to the body has knocked the breath out: fewer action points."},
        {"name_crippled", "Crippled"},
        {"desc_crippled", "An arm or a leg is crippled until a doctor sees to it."},
        {"name_addicted", "Addicted"},
        {"desc_addicted", "The body craves a chem; without it withdrawal follows."},
        {"name_overdosed", "Overdosed"},
        {"desc_overdosed", "Too many chems at once: the body pays for it."},
        {"name_withdrawl", "Withdrawal"},
        {"desc_withdrawl", "The craving for a chem goes unanswered and saps strength."},
        {"name_bandaged", "Bandaged"},
        {"desc_bandaged", "Wounds are bandaged as well as they can be in the field."},
        {"name_levelup", "Level Up"},
        {"desc_levelup", "A new level was reached: open the character screen to spend the points."},
        // "name_sneak" is the skill's own name from the skill words.
        // Also the Sneak skill's description: it reads as one.
        {"desc_sneak", "Moving unseen and unheard: the better the skill, the closer one gets before being noticed."},
        {"name_objectiveComplete", "New Objective"},
        {"desc_objectiveComplete", "The objectives have changed: click to read the briefing."},
    };
    // The three targets come from handWrittenTables, which is why this function can run ahead of
    // addRuleWords. Entries for game/stat.txt or game/skill.txt could not be added here: those
    // tables do not exist yet, and the entries would be lost.
    for (Table& table : list) {
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
        else if (table.path == "gui/help_text.txt")
            table.entries.insert(table.entries.end(), help.begin(), help.end());
        else if (table.path == "game/misc.txt")
            table.entries.insert(table.entries.end(), words.begin(), words.end());
    }
}

// The hint lines and words of the hand slots of the HUD bar.
void addHandSlotTexts(std::vector<Table>& list)
{
    // Only hand_aim holds a mark, <loc>, and it is written to the file as it stands. The other
    // hints are complete sentences.
    const Entries help = {
        {"hand_aim", "Aimed shot at the <loc>."},
        {"hand_cantuse", "You cannot use this now."},
        {"hand_outammo", "Out of ammunition."},
        {"hand_reload", "Left click: reload."},
        {"hand_cyclem", "Right click: next firing mode."},
        {"hand_broken", "Broken: it needs repair."},
        {"hand_swap", "Drag to the other hand to swap."},
        {"hand_target", "Aimed shots on or off."},
        {"right_target", "Right click: choose where to aim."},
    };
    // Two of the targets take a single entry, which is pushed straight in without a list of its
    // own. The value of mode_AP begins with a blank. The braces that tableText writes around a
    // value mark where it starts, so the blank is part of it and must not be trimmed away.
    for (Table& table : list) {
        if (table.path == "gui/help_text.txt")
            table.entries.insert(table.entries.end(), help.begin(), help.end());
        else if (table.path == "game/weapon.txt")
            table.entries.push_back({"mode_AP", " AP"});
        else if (table.path == "game/misc.txt")
            table.entries.push_back({"desc_noammo", "NO AMMO"});
    }
}

// The HUD bar's tool tips and the words before its two readouts.
void addHudBarTexts(std::vector<Table>& list)
{
    // The keys sentry1 to sentry3 differ only in their number: 1 is fire at will, 2 return fire
    // and 3 hold fire. Putting the texts in another order would give the buttons the wrong tips.
    const Entries help = {
        {"talentrix", "Skills"},
        {"inventory", "Inventory"},
        {"character", "Character"},
        {"kadlet", "Wrist computer"},
        {"menu", "Game menu"},
        {"stand", "Stand up"},
        {"crouch", "Crouch"},
        {"prone", "Lie down"},
        {"sentry1", "Sentry: fire at will"},
        {"sentry2", "Sentry: return fire"},
        {"sentry3", "Sentry: hold fire"},
        {"overwatch", "Overwatch"},
        {"right_accuracy", "Right click: sentry accuracy"},
        {"mmmap", "Show the minimap"},
        {"mmtext", "Show the message log"},
        {"actionPoints", "Action points"},
        {"hitPoints", "Hit points"},
        {"armorClass", "Armour class"},
    };
    // The blank at the end of each word belongs to the value and sets it apart from the number
    // that follows. Without it, HP 45 would read HP45.
    const Entries words = {{"bar_hitPoints", "HP "}, {"bar_armorClass", "AC "}};
    // The two readout words go to the rules table and not beside the tool tips, so bar_hitPoints
    // has to be looked for in game/misc.txt, while hitPoints is a key of gui/help_text.txt.
    for (Table& table : list) {
        if (table.path == "gui/help_text.txt")
            table.entries.insert(table.entries.end(), help.begin(), help.end());
        else if (table.path == "game/misc.txt")
            table.entries.insert(table.entries.end(), words.begin(), words.end());
    }
}

// The equipment, loot and steal screens: captions, the statistics sheet's words, the item
// description's lines, the category names, the ammunition names and short variant texts.
void addEquipmentTexts(std::vector<Table>& list)
{
    // The keys are not uniform in their capitals: equipMenu_armor stands beside equipMenu_Ammo.
    // They are written to the file letter for letter, so a key changed here also has to be changed
    // where it is asked for.
    const Entries gui = {
        {"equipMenu_weight", "Weight"},  {"equipMenu_takeAll", "Take All"}, {"equipMenu_armor", "Armour"},
        {"equipMenu_Ammo", "Ammo"},      {"equipMenu_HP", "HP"},            {"equipMenu_Dmg", "Dmg"},
        {"equipMenu_Rng", "Rng"},        {"equipMenu_AC", "AC"},
    };
    // The category names begin with cat_ and the kinds of damage with damage_, while the lines of
    // an item's description keep <num> or <type> as a mark for the value. All of them join
    // game/misc.txt, where the months and the condition words already stand, so a new key must
    // differ from those.
    const Entries rules = {
        {"cat_all", "All Items"},   {"cat_weapons", "Weapons"},  {"cat_smallGuns", "Small Guns"},
        {"cat_bigGuns", "Big Guns"}, {"cat_energyWeapons", "Energy Weapons"}, {"cat_unarmed", "Unarmed"},
        {"cat_meleeWeapons", "Melee Weapons"}, {"cat_throwing", "Throwing"}, {"cat_traps", "Traps"},
        {"cat_ammo", "Ammunition"}, {"cat_armor", "Armour"},     {"cat_food", "Food"},
        {"cat_chems", "Chems"},     {"cat_kits", "Kits"},        {"cat_books", "Books"},
        {"cat_other", "Other"},
        {"damage_normal", "Norm"},  {"damage_energy", "Enrg"},   {"damage_fire", "Fire"},
        {"damage_gas", "Gas"},      {"damage_explode", "Expl"},  {"damage_electric", "Elec"},
        {"name_NoItem", "Bare hands"},
        {"itemReqStr", "Needs strength <num>."},
        {"itemAmmo", "Takes <type>."},
        {"itemDmgMult", "Damage: <num>"},
        {"itemPenMult", "Armour piercing: <num>"},
        {"itemWeight", "Weight: <num> lbs."},
        {"ammo_average", "average"},
    };
    // These go to game/stat.txt, which addRuleWords creates. If this function were called before
    // it, the seven short names would be lost without a message.
    const Entries stats = {{"short_strength", "ST"},    {"short_perception", "PE"}, {"short_endurance", "EN"},
                           {"short_charisma", "CH"},    {"short_intelligence", "IN"}, {"short_agility", "AG"},
                           {"short_luck", "LK"}};
    // Not const like the lists above, since the calibre names found below are added behind these
    // two words.
    Entries ammo = {{"short_Explosive", "Exp"}, {"short_Refined", "Ref"}};
    std::vector<halcyx::WideString> calibres;
    // The calibres are asked from the Ammo class and not listed here, so a calibre added there
    // gets its entry in this table without an edit.
    kyv::Ammo::calibreNames(calibres);
    for (const halcyx::WideString& calibre : calibres) {
        // None gets no entry, and a name with a blank is passed over because the key is built from
        // the name. A calibre called 9mm would give the key name_9mm and the text "9mm rounds".
        const std::string name = calibre.toUtf8();
        // A key of the text tables is one word.
        if (name != "None" && name.find(' ') == std::string::npos)
            ammo.push_back({"name_" + name, name + " rounds"});
    }
    // The branches only choose a list, and the append stands once at the end. game/items.txt is
    // the exception: it takes a single entry, which is pushed directly, and leaves add null.
    for (Table& table : list) {
        // Null means that the table gets no list. It is set anew for each table, or the list
        // chosen for one would be added to the next ones as well.
        const Entries* add = nullptr;
        if (table.path == "gui/gui_text.txt")
            add = &gui;
        else if (table.path == "game/misc.txt")
            add = &rules;
        else if (table.path == "game/stat.txt")
            add = &stats;
        else if (table.path == "game/ammo.txt")
            add = &ammo;
        else if (table.path == "game/items.txt")
            table.entries.push_back({"desc_null", "Nothing more is known of it."});
        // add points at a list local to this function and not at entries of the table itself, so
        // the range being copied stays valid while the table's vector grows.
        if (add != nullptr)
            table.entries.insert(table.entries.end(), add->begin(), add->end());
    }
}

// The wrist computer, the barter and gamble table, the dialogue window: captions and the traders' refusals
// (gui); the refused currency, the ring-pull mark of the totals (rules); the completed-mission note (missions).
void addTradeTexts(std::vector<Table>& list)
{
    // The refusals gamble_NPCNo0 to gamble_NPCNo6 are numbered without a gap. A new one takes the
    // next number, and taking one out of the middle would leave a key missing from the run.
    const Entries gui = {
        {"kadlet_dialogue", "Topics"}, {"kadlet_map", "Map"}, {"kadlet_archives", "Archives"},
        {"kadlet_off", "Off"}, {"kadlet_startMission", "Start"}, {"kadlet_back", "Back"},
        {"barterGUI_offer", "Offer"}, {"barterGUI_gamble", "Gamble"}, {"equipMenu_barter", "Barter"},
        {"speechGUI_recruit", "Recruit"},
        {"gamble_NPCNo0", "Do you take me for a fool? Not at those stakes."},
        {"gamble_NPCNo1", "Not now, friend."},
        {"gamble_NPCNo2", "I've had enough dice for today."},
        {"gamble_NPCNo3", "Your luck is too good for my liking."},
        {"gamble_NPCNo4", "I don't play with cheats."},
        {"gamble_NPCNo5", "Get away from my table."},
        {"gamble_NPCNo6", "I'd sooner eat the dice than roll them with you."},
    };
    // The value of short_ringPullsCode begins with a blank, so that it can be put straight behind
    // a total: 25 and the mark give "25 rp".
    const Entries rules = {{"barter_badItem", "The trader will not take that money."},
                           {"short_ringPullsCode", " rp"}};
    // The mission entries are few and have one target, so they stand in the insert call itself.
    // Their movie titles belong with the captions demoMenu_tut2a to demoMenu_tut2c of the gui
    // table, "2a: Yard" beside "The Yard", so a renamed place has to be changed in both tables.
    for (Table& table : list) {
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
        else if (table.path == "game/misc.txt")
            table.entries.insert(table.entries.end(), rules.begin(), rules.end());
        else if (table.path == "game/generic_mission.txt")
            // The wrist computer names the archived movies by the mission texts, so the titles of the movies a
            // campaign's archive offers from its start stand in every mission's texts.
            table.entries.insert(table.entries.end(), {{"mission_complete", "Completed"},
                                                       {"movie_name_tut2a", "The Yard"},
                                                       {"movie_name_tut2b", "The Crossing"},
                                                       {"movie_name_tut2c", "The Outpost"}});
    }
}

// The character screen: its refusals, pick-list titles and colour labels (gui), and the
// words of its panels (rules): ratings, short names, panel and tab titles and descriptions.
// Keys some other table already holds are left out.
void addCharacterTexts(std::vector<Table>& list)
{
    // The limit of 11 letters stands in two texts, char_name_invalid_long and charCreate_nameSub.
    // The limit of two traits stands in char_traitserr and again in desc_otraits below. These are
    // words only and nothing here enforces them, so they have to be changed by hand when a limit
    // changes.
    const Entries gui = {
        {"char_noname", "No name"},
        {"char_nameerror", "The character needs a name."},
        {"char_tagsused", "Tag all your tag skills first."},
        {"char_statsused", "Spend all your character points first."},
        {"char_statsrange", "A statistic is outside what the race allows."},
        {"char_name_invalid_long", "A name has at most 11 letters."},
        {"char_name_invalid_null", "A name cannot be empty."},
        {"char_tagserr", "No tag choice is left for that skill."},
        {"char_traitserr", "That trait cannot be taken now (two at most)."},
        {"char_invalid", "This character breaks the rules and cannot be used."},
        {"char_pickRace", "Pick a race"},
        {"char_pickTrait", "Pick a trait"},
        {"char_loseTrait", "Pick a trait to lose"},
        {"char_pickTag", "Pick a skill to tag"},
        {"charCreate_nameTitle", "Name"},
        {"charCreate_nameSub", "Up to 11 letters"},
        {"charCreate_colorHair", "Hair"},
        {"charCreate_colorSkin", "Skin"},
        {"charCreate_colorOther", "Team"},
        {"option_toughGuy", "Tough guy"},
        {"optionHelp_toughGuy", "Saving only in bunkers; a bigger squad award."},
    };
    // This list grows in the steps that follow: ratings, short names, trait descriptions and skill
    // descriptions are all appended, and the whole is filtered at the end. If a key comes up twice
    // in it, the earlier entry is kept, so the texts written out here win over the ones built in
    // loops.
    Entries rules = {
        {"trait_male", "Male"},
        {"trait_female", "Female"},
        {"name_charPoints", "Points"},
        {"name_level", "Level"},
        {"name_nextLevel", "Next"},
        {"name_skills", "Skills"},
        {"name_otraits", "Traits"},
        {"name_perks", "Perks"},
        {"name_status", "Status"},
        {"name_kills", "Kills"},
        {"name_sttraits", "Traits"},
        {"name_stperks", "Perks"},
        {"name_staddict", "Addictions"},
        {"short_tagSkills", "Tags"},
        {"short_skillPoints", "Pts"},
        {"desc_charPoints", "Points left to raise the primary statistics while the character is made."},
        {"desc_tagSkills", "Tagged skills start higher and grow twice as fast."},
        {"desc_skillPoints", "Points to spend on skills; select a skill and use the plus button."},
        {"desc_otraits", "Optional traits: up to two, each with a gain and a price."},
        {"desc_strength", "Raw physical power: carrying, melee damage, heavy weapons."},
        {"desc_perception", "Senses and awareness: range of aimed fire and spotting."},
        {"desc_endurance", "Toughness: hit points and resistances."},
        {"desc_charisma", "Presence and charm: talking and bartering."},
        {"desc_intelligence", "Wits and learning: skill points at each level."},
        {"desc_agility", "Speed and coordination: action points and armour class."},
        {"desc_luck", "Fortune: critical hits and many small things."},
        // A condition word has the status column's 118 pixels.
        {"name_cripRArm", "R arm crippled"},
        {"name_cripLArm", "L arm crippled"},
        {"name_cripRLeg", "R leg crippled"},
        {"name_cripLLeg", "L leg crippled"},
    };
    // A rating has the 54 pixels between the value and the plus and minus buttons.
    const char* const ratings[10] = {"Awful", "Bad", "Poor", "Fair", "Normal",
                                     "Good", "Great", "Superb", "Heroic", "Legend"};
    // The keys count from 1 and the array from 0. ratings[0], Awful, becomes stat_rate1, and
    // ratings[9], Legend, becomes stat_rate10.
    for (int32_t i = 0; i < 10; ++i)
        rules.push_back({"stat_rate" + std::to_string(i + 1), ratings[i]});
    // Each row is the ending of a key and its short text. The first row gives the key
    // short_armorClass with the text AC.
    const char* const derivedShort[][2] = {
        {"armorClass", "AC"},        {"meleeDamage", "Melee"},     {"bonusDamage", "Bonus"},
        {"normalResist", "Resist"},  {"poisonResist", "Poison"},   {"radiationResist", "Rad"},
        {"maxActionPoints", "AP"},   {"maxCarryWeight", "Carry"},  {"healRate", "Heal"},
        {"criticalChance", "Crit"},  {"skillPerLevel", "Skill/lv"}, {"levelsPerPerk", "Lv/perk"},
    };
    // The prefix is made a std::string first, because two plain character pointers cannot be
    // added.
    for (const auto& row : derivedShort)
        rules.push_back({std::string("short_") + row[0], row[1]});
    // A trait's short name has the creation grid's 110 pixels; the spelt-out key where it fits.
    const char* const traitShort[][2] = {
        {"fastMetabolism", "Fast Metab."},  {"chemResistant", "Chem Resist."},  {"fearTheReaper", "Fear Reaper"},
        {"targetingComputer", "Targeting CPU"}, {"RobotHumanoid", "Humanoid Bot"}, {"doAdrenalineRush", "Adrenal Rush"},
        {"doLastStand", "Last Stand"},      {"doHthEvade", "HtH Evade"},        {"doTipsyBrawler", "Tipsy Brawler"},
        {"doNightPerson", "Night Person"},
    };
    // Walks every trait OTraits knows and not just the rows of traitShort, so a trait added there
    // gets a short name without an edit here. Nothing measures the text against the 110 pixels, so
    // a trait whose spelt-out name is too long needs a row of its own above.
    for (int32_t i = 0; i < kyv::OTraits::Count; ++i) {
        const std::string key = kyv::OTraits::names.name(i);
        // The spelt-out name is the fallback. fastMetabolism has a row above and gets "Fast
        // Metab." in its place, while a trait without a row keeps the words spellOut gives.
        std::string text = spellOut(key);
        // The loop can run on after a match, as no key stands in two rows. Capitals count in the
        // comparison: RobotHumanoid begins with one, the other keys do not. A row that matches no
        // trait has no effect and is not reported.
        for (const auto& row : traitShort)
            if (key == row[0])
                text = row[1];
        // The key keeps the trait's own spelling, and just the text is shortened: doLastStand
        // gives the key short_doLastStand with "Last Stand".
        rules.push_back({"short_" + key, text});
    }
    // What each trait a character may take gives and costs, shown when it is picked.
    const Entries traitDescriptions = {
        {"desc_fastMetabolism",
         "Heals faster (healing rate +2), but Endurance gives no resistance to radiation or poison."},
        {"desc_bruiser", "Two points more Strength, two action points fewer."},
        {"desc_smallFrame", "One point more Agility, but fifty pounds less to carry."},
        {"desc_oneHander", "Small guns, throwing and unarmed +10 each; big guns -30."},
        {"desc_finesse", "Ten more chance of a critical hit, but every attack does less damage (bonus damage -25)."},
        {"desc_kamikaze",
         "Every attack does more damage (bonus damage +25), but Agility adds nothing to armour class."},
        {"desc_heavyHanded", "Four more melee damage, but critical hits do less harm."},
        {"desc_fastShot", "Every shot and throw costs one action point less, but no shot is ever aimed."},
        {"desc_bloodyMess", "Whoever you kill dies the most violent death the blow allows."},
        {"desc_jinxed", "Misses turn into critical failures more often, for you and for whoever you fight."},
        {"desc_goodNatured", "First aid, doctor and barter +20 each; every weapon skill and unarmed -10 each."},
        {"desc_chemReliant", "Twice as likely to become addicted to a chem, but withdrawal passes in half the time."},
        {"desc_chemResistant", "Half as likely to become addicted, but every chem works for half as long."},
        {"desc_nightPerson",
         "Sharper at night, duller by day: Intelligence and Perception +1 in the dark, -1 in daylight."},
        {"desc_skilled", "Five more skill points every level, but a perk comes one level later."},
        {"desc_gifted", "Every primary statistic +1, but every skill -10 and five skill points fewer every level."},
        {"desc_lumwight", "Thirty-five more resistance to radiation."},
        {"desc_techWizard", "Science, repair and lockpick +20 each; Perception -1."},
        {"desc_fearTheReaper", "A perk comes one level sooner, but misses turn into critical failures more often."},
        {"desc_vatSkin", "Ten more armour class."},
        {"desc_hamFisted", "Unarmed is tagged; traps, repair, lockpick, science, doctor and first aid -10 each."},
        {"desc_domesticated", "Two points more Intelligence, but less melee damage from Strength."},
        {"desc_rabid",
         "Crippled limbs and stuns do not hold you back and every kill gives back action points, but no chem works: "
         "only food."},
        {"desc_tightNuts", "Five more damage threshold against normal, energy, fire, gas and explosive damage."},
        {"desc_targetingComputer",
         "Fifteen more chance to hit an enemy, but every action costs one action point more."},
        {"desc_betaSoftware", "One more skill to tag."},
        {"desc_empShielding", "Thirty more resistance to electricity, but two points less Agility."},
    };
    // The figures in these descriptions, such as the fifty pounds of desc_smallFrame, are text
    // only. They repeat what the trait rules do and have to be changed together with them.
    rules.insert(rules.end(), traitDescriptions.begin(), traitDescriptions.end());
    // A stock sentence for each skill, used where no better text exists. addGameMenuTexts has
    // already put desc_sneak into game/misc.txt, so the sentence built here for the Sneak skill is
    // dropped by the filter below.
    for (int32_t i = 0; i < kyv::Skills::Count; ++i)
        rules.push_back({std::string("desc_") + kyv::Skills::names.name(i),
                         "How well the character does with " + spellOut(kyv::Skills::names.name(i)) + "."});

    // Gathers the keys of all tables and not just of the two filled here. game/misc.txt is merged
    // with the other rules tables, so a key that already stands in game/skill.txt or game/perk.txt
    // would otherwise come up a second time in the merged rules.
    std::set<std::string> held;
    // Only the keys are noted. The repeated keys of the taunts table fall together in the set,
    // which does no harm, since the question is just whether a key is there at all.
    for (const Table& table : list)
        for (const auto& entry : table.entries)
            held.insert(entry.first);
    // This loop adds entries to tables but no tables to the list, so the references it walks with
    // stay valid.
    for (Table& table : list) {
        // Null for the tables this function does not fill, which are passed over.
        const Entries* add = table.path == "gui/gui_text.txt" ? &gui : (table.path == "game/misc.txt" ? &rules : nullptr);
        if (add == nullptr)
            continue;
        // insert reports in second whether the key was new, so one call both tests and records it.
        // That also drops repeats inside gui and rules and between the two. The gui table stands
        // before game/misc.txt in the list, so a key found in both lists would go to the gui table
        // alone.
        for (const auto& entry : *add)
            if (held.insert(entry.first).second)
                table.entries.push_back(entry);
    }
}

// The save and load screen and its messages.
void addSaveLoadTexts(std::vector<Table>& list)
{
    // save_invalidFileName ends with a colon and a blank, so that the characters can be put
    // straight behind it. saveFile_fail and saveFile_failKept tell the player different things:
    // only the second promises that the older saved game is still there, so one cannot stand in
    // for the other.
    const Entries gui = {
        {"saveLoad_saveTitle", "Save Game"},
        {"saveLoad_loadTitle", "Load Game"},
        {"saveLoad_save", "Save"},
        {"saveLoad_load", "Load"},
        {"saveLoad_delete", "Delete"},
        {"saveLoad_description", "Name of the saved game:"},
        {"saveLoad_newDescription", "New Saved Game"},
        {"saveLoad_nonCoreLocation", "The Wastes"},
        {"saveLoad_confirmOverwrite", "A saved game named <name> exists. Replace it?"},
        {"saveLoad_confirmDelete", "Delete the saved game <name>?"},
        {"saveLoad_noDelete", "This saved game cannot be deleted."},
        {"save_invalidFileName", "A name may not hold any of these characters: "},
        {"save_noFileName", "Please give the saved game a name."},
        {"saveFile_fail", "The game could not be saved."},
        {"saveFile_failKept", "The game could not be saved. The older saved game is kept."},
    };
    // This runs after addCharacterTexts and tests no keys itself, so a key which that function has
    // put into the gui table must not be used again above.
    for (Table& table : list)
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
}

// The multiplayer front screen, its boxes, the game setup lobby, the server options and the mission and
// character file screens.
void addLobbyTexts(std::vector<Table>& list)
{
    // The ranges in the help texts, such as 2 to 32 players or 5 to 120 seconds of a turn, are
    // words only and have to follow the limits of the options themselves. An option's help key is
    // its own key with optionsNetHelp_ in place of optionsNet_: optionsNet_LOS_team goes with
    // optionsNetHelp_LOS_team. The words under optionsNet_pointsLimit_ are split between two
    // places: skirmish and assault stand here, default, ctf and scavenger in handWrittenTables.
    const Entries gui = {
        {"multiplayerTitle", "Multiplayer"},
        {"multiplayerEnterName", "Your name:"},
        {"multiplayerOptionalIP", "Host address:"},
        {"multiplayerServerList", "Games"},
        {"multiplayerTitleName", "Name"},
        {"multiplayerTitlePlayers", "Players"},
        {"multiplayerJoin", "Join"},
        {"multiplayerHost", "Host"},
        {"multiplayer_createChar", "New Soldier"},
        {"multiplayer_editChar", "Edit Soldier"},
        {"multiplayerHostTitle", "Host a Game"},
        {"multiplayerHostName", "Game name:"},
        {"multiplayerHostPassword", "Password (may be empty):"},
        {"multiplayerHostMaxClients", "Most players:"},
        {"multiplayerHostMaxClientsHelp", "How many players may join the game: 2 to 32."},
        {"multiplayerJoinTitle", "Join a Game"},
        {"multiplayerJoinPassword", "Password:"},
        {"gameSetupTitle", "Game Setup"},
        {"gameSetupLeaveGame", "Leave Game"},
        {"gameSetupStartGame", "Start Game"},
        {"gameSetupKickPlayer", "Kick"},
        {"gameSetupChooseMission", "Mission"},
        {"gameSetupHost", "Session"},
        {"gameSetupSetTeamTitle", "Team:"},
        {"gameSetupSetPlayerTitle", "Player:"},
        {"gameSetupNameTitle", "Name"},
        {"gameSetupPlayerTitle", "Player"},
        {"gameSetupTeamTitle", "Team"},
        {"gameSetupReady", "Ready"},
        {"gameSetupAutoSelect", "Auto Select"},
        {"gameSetupNoTeam", "No Team"},
        {"loadMission_loadTitle", "Choose Mission"},
        {"mission_folder", "Folder"},
        {"mission_folderPrevious", "Up one folder"},
        {"mission_maxPlayers", "Players"},
        {"mission_name", "Name"},
        {"mission_author", "Author"},
        {"mission_description", "Description"},
        {"saveChar_title", "Save Character"},
        {"editChar_title", "Edit Character"},
        {"saveLoad_edit", "Edit"},
        {"optionsNet_options", "Rules"},
        {"optionsNet_on", "On"},
        {"optionsNet_off", "Off"},
        {"optionsNet_gameType", "Game type"},
        {"optionsNet_bandwidth", "Connection"},
        {"optionsNet_bandwidth_slo", "Slowest"},
        {"optionsNet_bandwidth_lo", "Slow"},
        {"optionsNet_bandwidth_med", "Medium"},
        {"optionsNet_bandwidth_hi", "Fast"},
        {"optionsNet_LOS", "Line of sight"},
        {"optionsNet_LOS_squad", "Squad"},
        {"optionsNet_LOS_team", "Team"},
        {"optionsNet_LOS_all", "Everyone"},
        {"optionsNet_gamePoints", "Character points:"},
        {"optionsNet_timeOfDay", "Time of day:"},
        {"optionsNet_friendlyFire", "Friendly fire:"},
        {"optionsNet_ctbSpeed", "Game speed:"},
        {"optionsNet_teamObserver", "Watch allies only:"},
        {"optionsNet_allowXP", "Experience:"},
        {"optionsNet_customChars", "Own characters:"},
        {"optionsNet_maxMembers", "Squad members:"},
        {"optionsNet_numGames", "Games:"},
        {"optionsNet_respawning", "Respawning:"},
        {"optionsNet_respawnDelay", "Respawn delay:"},
        {"optionsNet_pointsLimit", "Points limit:"},
        {"optionsNet_pointsLimit_skirmish", "kills"},
        {"optionsNet_pointsLimit_assault", "goals"},
        {"optionsNet_turnTimeLimitOn", "Turn time limit:"},
        {"optionsNet_gameTimeLimitOn", "Game time limit:"},
        {"optionsNet_squadTimeLimit", "Squad choice time:"},
        {"optionsNetHelp_bandwidth", "How often the players' orders are exchanged: faster needs a better connection."},
        {"optionsNetHelp_bandwidth_slo", "For the slowest connections."},
        {"optionsNetHelp_bandwidth_lo", "For slow connections."},
        {"optionsNetHelp_bandwidth_med", "For most connections."},
        {"optionsNetHelp_bandwidth_hi", "For a local network."},
        {"optionsNetHelp_LOS", "Whose sight shows the map to a player."},
        {"optionsNetHelp_LOS_squad", "A player sees what his own squad sees."},
        {"optionsNetHelp_LOS_team", "A player sees what his team sees."},
        {"optionsNetHelp_LOS_all", "Every player sees what anyone sees."},
        {"optionsNetHelp_gamePoints", "The points each player has to build a character."},
        {"optionsNetHelp_timeOfDay", "The hour at which the mission starts."},
        {"optionsNetHelp_friendlyFire", "How much of a hit on a friend counts."},
        {"optionsNetHelp_ctbSpeed", "How fast the game runs when it is not turn-based."},
        {"optionsNetHelp_teamObserver", "Players out of the game may watch only their allies."},
        {"optionsNetHelp_allowXP", "Characters gain experience in the game."},
        {"optionsNetHelp_customChars", "Players may bring their own characters."},
        {"optionsNetHelp_maxMembers", "The most members of a squad: 1 to 6."},
        {"optionsNetHelp_numGames", "How many games the session plays: 1 to 100."},
        {"optionsNetHelp_respawning", "Fallen characters come back."},
        {"optionsNetHelp_respawnDelay", "Seconds before a fallen character comes back."},
        {"optionsNetHelp_pointsLimit", "The points that win the game: 1 to 100."},
        {"optionsNetHelp_turnTimeLimitOn", "Turns end after a time."},
        {"optionsNetHelp_turnTimeLimit", "Seconds of a turn: 5 to 120."},
        {"optionsNetHelp_gameTimeLimitOn", "The game ends after a time."},
        {"optionsNetHelp_gameTimeLimit", "Minutes of the game: 1 to 30."},
        {"optionsNetHelp_squadTimeLimit", "Seconds to choose a squad."},
        {"tod_random", "Random"},
        {"tod_default", "Mission"},
        {"tod_predawn", "Before dawn"},
        {"tod_day", "Day"},
        {"tod_evening", "Evening"},
        {"tod_night", "Night"},
        {"abrev_seconds", "s"},
        {"abrev_minutes", "min"},
    };
    // The captions and the one error text go to different files and are added in two separate
    // walks over the list. Neither depends on the other, so either could come first.
    for (Table& table : list)
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
    for (Table& table : list)
        if (table.path == "errors/game.txt")
            table.entries.push_back({"mission_connect", "The mission could not be read."});
}

// The options screen: its tabs and titles, the game page's knobs, the sound and display pages, and their help.
void addOptionsTexts(std::vector<Table>& list)
{
    // The keys follow a pattern: optionsGame_runMode names an option, optionsGame_runMode_walk one
    // of its choices, and the same two with optionsGameHelp_ hold the help for them. A new choice
    // therefore needs two entries. The display and sound pages do the same with their own
    // prefixes. optionsDisplayHelp_cursorMode_threaded is a help text without a caption beside it.
    // The single caption optionsMenu_default has three help texts, one for each page.
    const Entries gui = {
        {"optionsTab_game", "Game"},
        {"optionsTab_display", "Display"},
        {"optionsTab_sound", "Sound"},
        {"optionsGame_title", "Game Options"},
        {"optionsDisplay_title", "Display Options"},
        {"optionsSound_title", "Sound Options"},
        {"optionsGameHelp_title", "How the game plays."},
        {"optionsDisplayHelp_title", "Screen mode, smoothing and the mouse pointer."},
        {"optionsSoundHelp_title", "Volumes, positional sound and your own music."},
        {"optionsMenu_default", "Default"},
        {"optionsGameHelp_default", "Puts every game option back to its default."},
        {"optionsGame_runMode", "Movement"},
        {"optionsGameHelp_runMode", "How your soldiers move when you give an order."},
        {"optionsGame_runMode_walk", "Walk"},
        {"optionsGameHelp_runMode_walk", "Soldiers walk unless told to run."},
        {"optionsGame_runMode_smart", "Smart"},
        {"optionsGameHelp_runMode_smart", "Soldiers run over long distances and walk over short ones."},
        {"optionsGame_runMode_run", "Run"},
        {"optionsGameHelp_runMode_run", "Soldiers always run."},
        {"optionsGame_formationMode", "Formations"},
        {"optionsGameHelp_formationMode", "Whether a group keeps its formation when it moves."},
        {"optionsGame_formationMode_off", "Off"},
        {"optionsGameHelp_formationMode_off", "Each soldier finds the way alone."},
        {"optionsGame_formationMode_on", "On"},
        {"optionsGameHelp_formationMode_on", "The group moves in formation."},
        {"optionsGame_gameDifficulty", "Difficulty"},
        {"optionsGameHelp_gameDifficulty", "How hard the enemies fight."},
        {"optionsGame_gameDifficulty_easy", "Easy"},
        {"optionsGameHelp_gameDifficulty_easy", "Forgiving enemies."},
        {"optionsGame_gameDifficulty_normal", "Normal"},
        {"optionsGameHelp_gameDifficulty_normal", "The march as it was meant to be."},
        {"optionsGame_gameDifficulty_hard", "Hard"},
        {"optionsGameHelp_gameDifficulty_hard", "Tougher and sharper enemies."},
        {"optionsGame_gameDifficulty_insane", "Insane"},
        {"optionsGameHelp_gameDifficulty_insane", "Every shot counts, theirs too."},
        {"optionsGame_turnBased", "Turns"},
        {"optionsGameHelp_turnBased", "Whether combat runs in real time or in turns."},
        {"optionsGame_turnBased_off", "Real time"},
        {"optionsGameHelp_turnBased_off", "Everyone acts at once."},
        {"optionsGame_turnBased_on", "Soldier"},
        {"optionsGameHelp_turnBased_on", "Combat runs in turns, one soldier at a time."},
        {"optionsGame_turnBased_team", "Squad"},
        {"optionsGameHelp_turnBased_team", "Combat runs in turns, one squad at a time."},
        {"optionsGame_messageFlow", "Messages"},
        {"optionsGameHelp_messageFlow", "How many messages the game shows."},
        {"optionsGame_messageFlow_1", "Few"},
        {"optionsGameHelp_messageFlow_1", "Only the most important messages."},
        {"optionsGame_messageFlow_2", "Some"},
        {"optionsGameHelp_messageFlow_2", "The important messages and a few more."},
        {"optionsGame_messageFlow_3", "Many"},
        {"optionsGameHelp_messageFlow_3", "Most messages."},
        {"optionsGame_messageFlow_4", "All"},
        {"optionsGameHelp_messageFlow_4", "Every message."},
        {"optionsGame_languageFilter", "Language"},
        {"optionsGameHelp_languageFilter", "Whether rough words are replaced."},
        {"optionsGame_languageFilter_off", "Rough"},
        {"optionsGameHelp_languageFilter_off", "Texts as written."},
        {"optionsGame_languageFilter_on", "Clean"},
        {"optionsGameHelp_languageFilter_on", "Rough words are replaced."},
        {"optionsGame_violenceLevel", "Violence"},
        {"optionsGameHelp_violenceLevel", "How much blood the game shows."},
        {"optionsGame_violenceLevel_1", "None"},
        {"optionsGameHelp_violenceLevel_1", "No blood."},
        {"optionsGame_violenceLevel_2", "Low"},
        {"optionsGameHelp_violenceLevel_2", "A little blood."},
        {"optionsGame_violenceLevel_3", "Normal"},
        {"optionsGameHelp_violenceLevel_3", "Blood as it falls."},
        {"optionsGame_violenceLevel_4", "Full"},
        {"optionsGameHelp_violenceLevel_4", "Everything."},
        {"optionsGame_fastTB", "Fast turns"},
        {"optionsGameHelp_fastTB", "Whether the computer's turns run quickly."},
        {"optionsGame_fastTB_off", "Off"},
        {"optionsGameHelp_fastTB_off", "Computer turns run at the normal speed."},
        {"optionsGame_fastTB_on", "On"},
        {"optionsGameHelp_fastTB_on", "Computer turns run quickly."},
        {"optionsSound_provider", "Positional Sound"},
        {"optionsSoundHelp_provider", "How sounds are placed around you. Pick No 3D Sound to turn it off."},
        {"optionsSound_master", "Master Volume"},
        {"optionsSoundHelp_master", "The volume of everything."},
        {"optionsSound_sfx", "Effects Volume"},
        {"optionsSoundHelp_sfx", "The volume of shots, steps and other effects."},
        {"optionsSound_music", "Music Volume"},
        {"optionsSoundHelp_music", "The volume of the music."},
        {"optionsSound_speech", "Speech Volume"},
        {"optionsSoundHelp_speech", "The volume of the voices."},
        {"optionsSound_userMp3", "Play my own music"},
        {"optionsSoundHelp_userMp3", "Plays your tracks from the music/custom folder in a random order."},
        {"optionsSoundHelp_default", "Puts every sound option back to its default."},
        {"optionsDisplay_mode", "Screen Mode"},
        {"optionsDisplayHelp_mode", "The size and colour depth of the full screen."},
        {"optionsDisplay_antiAliasedTiles", "Smooth ground"},
        {"optionsDisplayHelp_antiAliasedTiles", "Smooths the edges of the ground and the walls."},
        {"optionsDisplay_antiAliasedSprites", "Smooth figures"},
        {"optionsDisplayHelp_antiAliasedSprites", "Smooths the edges of soldiers, vehicles and items."},
        {"optionsDisplay_cursorMode", "Mouse Pointer"},
        {"optionsDisplayHelp_cursorMode", "How the mouse pointer is drawn."},
        {"optionsDisplay_cursorMode_software", "Drawn"},
        {"optionsDisplayHelp_cursorMode_software", "The game draws the pointer into the picture."},
        {"optionsDisplay_cursorMode_hardware", "System"},
        {"optionsDisplayHelp_cursorMode_hardware", "The system draws the pointer."},
        {"optionsDisplayHelp_cursorMode_threaded", "The system draws the pointer, as set in the settings file."},
        {"optionsDisplayHelp_default", "Puts every display option back to its default."},
    };
    // The walk does not stop at the match. That is harmless because a path stands only once in the
    // list: the hand-written ones differ, and addRuleWords creates a table only when it finds
    // none.
    for (Table& table : list)
        if (table.path == "gui/gui_text.txt")
            table.entries.insert(table.entries.end(), gui.begin(), gui.end());
}

// Builds the whole list afresh on each call. Three needs fix the order: addGameMenuTexts comes
// before addRuleWords, addEquipmentTexts comes after it, and addCharacterTexts comes after the
// functions whose keys it has to avoid. A new add function that only appends to existing tables
// can stand anywhere after addRuleWords, as long as its keys are new.
std::vector<Table> tables()
{
    // One list is handed by reference to each function below, so each sees what the earlier ones
    // have added.
    std::vector<Table> list = handWrittenTables();
    // Before the rule words, which leave out the keys a table already holds.
    addGameMenuTexts(list);
    // Creates the stat, skill, race, trait and chems tables and adds to perk and misc. From here
    // on the set of tables is complete, and the functions below add entries alone.
    addRuleWords(list);
    // This function and the three after it append to hand-written tables without looking at what
    // those hold. Their order among themselves decides only the order of the lines in the files.
    addChatAndTurnBarTexts(list);
    addSquadPortraitTexts(list);
    addHandSlotTexts(list);
    addHudBarTexts(list);
    // Has to follow addRuleWords, because its short names of the statistics go to game/stat.txt.
    addEquipmentTexts(list);
    addTradeTexts(list);
    // Stands behind the functions above so that it sees their keys. Called ahead of
    // addGameMenuTexts it would place the stock text for desc_sneak, the other text would then be
    // appended without a test, and the key would stand twice in game/misc.txt.
    addCharacterTexts(list);
    // The last three functions test no keys, and addCharacterTexts has run too early to see
    // theirs. What they bring has to be new to its table by itself.
    addSaveLoadTexts(list);
    addLobbyTexts(list);
    addOptionsTexts(list);
    return list;
}

// UTF-8 text as a UTF-16 little-endian file with its byte-order mark (characters of the basic plane).
std::string utf16File(const std::string& utf8)
{
    // The bytes FF FE are the byte-order mark U+FEFF with its low byte first, the order in which
    // the loop writes each unit. tableText puts no mark of its own in front of the text, so there
    // is none to skip.
    std::string bytes = "\xFF\xFE";
    // The header has no step, because a character takes one, two or three bytes of the input. The
    // body moves i on when it knows how many.
    for (size_t i = 0; i < utf8.size();) {
        // Where char is signed, a byte above 0x7F would be negative and fail the comparisons
        // below. The cast gives it its value from 128 to 255.
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // The case of plain ASCII, which matches neither branch below: the letter A, 0x41, goes
        // out as 41 00. The line ends take this way too and become 0D 00 0A 00.
        uint32_t c = lead;
        size_t length = 1;
        // The test against the size keeps the reads of the two following bytes inside the string
        // when the text ends early.
        if (lead >= 0xE0 && i + 2 < utf8.size()) {
            // The three bytes carry 4, 6 and 6 bits. E4 B8 AD gives 0x4000, 0x0E00 and 0x2D,
            // together 0x4E2D, which is written as 2D 4E.
            c = (lead & 0x0Fu) << 12 | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu) << 6 |
                (static_cast<uint8_t>(utf8[i + 2]) & 0x3Fu);
            length = 3;
        } else if (lead >= 0xC0 && i + 1 < utf8.size()) {
            // Two bytes carry 5 and 6 bits. C3 A9 gives 0xC0 and 0x29, together 0xE9, which is
            // written as E9 00.
            c = (lead & 0x1Fu) << 6 | (static_cast<uint8_t>(utf8[i + 1]) & 0x3Fu);
            length = 2;
        }
        // The longest form read above yields 16 bits, so c is at most 0xFFFF and two bytes hold
        // it. No surrogate pairs are formed, which is why the input has to keep to the basic
        // plane.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
        // length is at least 1, so the loop moves on with any input and comes to an end.
        i += length;
    }
    return bytes;
}

} // namespace

// Writes the tables one after the other, both copies of a table before the next one. The first
// failure ends the run with the result of fail, and the files written up to then stay where they
// are. Nothing is remembered between calls, so a repeated run starts again with the first table.
int generateTextTables(const GeneratorContext& context)
{
    for (Table table : tables()) {
        // The path in the table must not begin with a slash: joining an absolute path would drop
        // the output folder in front of it. The forward slashes inside it are accepted on Windows
        // as well.
        const fs::path path = context.output / "core/locale" / table.path;
        // The first copy is the text just as tableText gives it, with no byte-order mark and no
        // conversion.
        if (!writeFile(path, tableText(table)))
            return fail("cannot write " + path.string());

        // The Chinese locale holds the same texts, as UTF-16: the words the game shows in
        // GB2312 are its own byte pairs, whichever locale is loaded.
        const fs::path chinese = context.output / "core/locale_zh" / table.path;
        // The text is made again from the same table, so the two copies hold the same keys and
        // values in the same order and differ in their encoding alone.
        if (!writeFile(chinese, utf16File(tableText(table))))
            return fail("cannot write " + chinese.string());
    }
    // Reached only when both copies of every table have been written.
    return 0;
}

} // namespace kyvcontent
