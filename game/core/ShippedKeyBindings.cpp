/*
 * Keeps the default key bindings in one constant table and offers it in two forms: as a span over
 * the rows and as the text of a binding file. Both forms take the rows from the same array in the
 * same order, so a row added or moved there changes both. The text carries only key and action;
 * the help wording is available through the span alone.
 */
#include "game/core/ShippedKeyBindings.h"

namespace kyv {

namespace {

// Each row holds key string, action name and help wording, in that order. No key string occurs
// twice, but an action may have several keys: "pause" is bound to both "pause" and "P". A modifier
// is part of the key string, so "1", "<shift>1", "<ctrl>1" and "<alt>1" are four separate
// bindings. "toggleFormation" needs two rows because its key has a different string when pressed
// and when released; the second row has an empty help wording so that the help shows the action
// once.
const ShippedKeyBinding bindings[] = {
    {"up", "scrollUp", "scroll the map up"},
    {"down", "scrollDown", "scroll the map down"},
    {"left", "scrollLeft", "scroll the map left"},
    {"right", "scrollRight", "scroll the map right"},
    {"1", "select1", "select squad member 1"},
    {"2", "select2", "select squad member 2"},
    {"3", "select3", "select squad member 3"},
    {"4", "select4", "select squad member 4"},
    {"5", "select5", "select squad member 5"},
    {"6", "select6", "select squad member 6"},
    {"<shift>1", "modSelect1", "add squad member 1 to the selection"},
    {"<shift>2", "modSelect2", "add squad member 2 to the selection"},
    {"<shift>3", "modSelect3", "add squad member 3 to the selection"},
    {"<shift>4", "modSelect4", "add squad member 4 to the selection"},
    {"<shift>5", "modSelect5", "add squad member 5 to the selection"},
    {"<shift>6", "modSelect6", "add squad member 6 to the selection"},
    {"<ctrl>1", "setGroup1", "store group 1"},
    {"<ctrl>2", "setGroup2", "store group 2"},
    {"<ctrl>3", "setGroup3", "store group 3"},
    {"<ctrl>4", "setGroup4", "store group 4"},
    {"<ctrl>5", "setGroup5", "store group 5"},
    {"F1", "recallGroup1", "recall group 1"},
    {"F2", "recallGroup2", "recall group 2"},
    {"F3", "recallGroup3", "recall group 3"},
    {"F4", "recallGroup4", "recall group 4"},
    {"F5", "recallGroup5", "recall group 5"},
    {"<ctrl>A", "selectAll", "select the whole squad"},
    {"pause", "pause", "pause the game"},
    {"P", "pause", "pause the game"},
    {"space", "characterEndTurn/stop", "stop; in turns, end the selected characters' turn"},
    {"<shift>space", "squadEndTurn", "end the squad's turn"},
    {"S", "stop", "stop"},
    {"U", "stand", "stand up"},
    {"C", "crouch", "crouch"},
    {"D", "prone", "lie down"},
    {"F6", "quickSave", "quick save"},
    {"F9", "quickLoad", "quick load"},
    {"<ctrl>S", "save", "save the game"},
    {"<ctrl>L", "load", "load a game"},
    {"R", "reload", "reload the weapon"},
    {"T", "toggleTargettedShot", "aimed shot on or off"},
    {"M", "cycleWeaponModes", "next weapon mode (with Shift: previous)"},
    {"W", "swapHands", "swap hands"},
    {"I", "inventory", "inventory"},
    {"K", "talentrix", "skills"},
    {"H", "character", "character screen"},
    {"B", "kadlet", "wrist computer"},
    {"N", "kadletMap", "wrist computer map"},
    {"O", "options", "options"},
    {"escape", "menu", "game menu"},
    {"tab", "scores", "player list (hold)"},
    {"F10", "help", "this help"},
    {"<ctrl>Q", "quit", "quit to the main menu"},
    // A Ctrl key goes down with the Ctrl bit already set and comes up without it.
    {"<ctrl>lcontrol", "toggleFormation", "move out of formation (hold)"},
    {"lcontrol", "toggleFormation", ""},
    {"<ctrl>D", "printDate", "show the date"},
    {"apostrophe", "cycleMembers", "next squad member"},
    {"Y", "teamChat", "chat to your team"},
    {"return", "shout/toggleTurnBased", "chat to everybody; alone: turn-based combat on or off"},
    {"<shift>Y", "whisper", "whisper to one player"},
    {"F7", "sentryOff", "sentry off"},
    {"F8", "sentryScout", "sentry: scout"},
    {"F11", "sentryOn", "sentry on; in turns: overwatch"},
    {"comma", "rotateLeft", "turn left"},
    {"period", "rotateRight", "turn right"},
    {"Q", "useHand1", "use the first hand"},
    {"E", "useHand2", "use the second hand"},
    {"Z", "toggleMinimap", "minimap or message log"},
    {"add", "zoomInMinimap", "zoom the minimap in"},
    {"subtract", "zoomOutMinimap", "zoom the minimap out"},
    {"<alt>1", "sneak", "sneak"},
    {"<alt>2", "lockpick", "pick a lock"},
    {"<alt>3", "steal", "steal"},
    {"<alt>4", "traps", "traps"},
    {"<alt>5", "firstAid", "first aid"},
    {"<alt>6", "doctor", "doctor"},
    {"<alt>7", "science", "science"},
    {"<alt>8", "repair", "repair"},
    {"<ctrl>T", "liveTriggers", "the mission's triggers (double-click one to fire it)"},
    {"<ctrl>V", "liveVariables", "the mission's variables and timers (type a new value)"},
};

} // namespace

// The span points into the static table, so it stays valid for the whole run of the program and
// takes its length from the array. Adding a row needs no count to be kept in step.
std::span<const ShippedKeyBinding> shippedKeyBindings()
{
    return bindings;
}

std::string shippedKeyBindingsText()
{
    // This line and each binding line end in CR LF.
    std::string text = "// The default key bindings: key string = action.\r\n";
    // The row for "up" becomes "{up} = {scrollUp}". Rows with an empty help wording are written
    // too, since they bind a key like the others. The std::string at the front makes the chain a
    // string concatenation; plain character pointers cannot be added.
    for (const ShippedKeyBinding& binding : bindings)
        text += std::string("{") + binding.key + "} = {" + binding.action + "}\r\n";
    return text;
}

} // namespace kyv
