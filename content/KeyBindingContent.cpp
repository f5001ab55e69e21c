#include "content/KeyBindingContent.h"

#include <string>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

// Key string and action, one binding a line.
struct KeyBindingEntry {
    const char* key;
    const char* action;
};

const KeyBindingEntry defaultKeyBindings[] = {
    {"up", "scrollUp"},
    {"down", "scrollDown"},
    {"left", "scrollLeft"},
    {"right", "scrollRight"},
    {"1", "select1"},
    {"2", "select2"},
    {"3", "select3"},
    {"4", "select4"},
    {"5", "select5"},
    {"6", "select6"},
    {"<shift>1", "modSelect1"},
    {"<shift>2", "modSelect2"},
    {"<shift>3", "modSelect3"},
    {"<shift>4", "modSelect4"},
    {"<shift>5", "modSelect5"},
    {"<shift>6", "modSelect6"},
    {"<ctrl>1", "setGroup1"},
    {"<ctrl>2", "setGroup2"},
    {"<ctrl>3", "setGroup3"},
    {"<ctrl>4", "setGroup4"},
    {"<ctrl>5", "setGroup5"},
    {"F1", "recallGroup1"},
    {"F2", "recallGroup2"},
    {"F3", "recallGroup3"},
    {"F4", "recallGroup4"},
    {"F5", "recallGroup5"},
    {"<ctrl>A", "selectAll"},
    {"pause", "pause"},
    {"P", "pause"},
    {"space", "characterEndTurn/stop"},
    {"<shift>space", "squadEndTurn"},
    {"S", "stop"},
    {"U", "stand"},
    {"C", "crouch"},
    {"D", "prone"},
    {"F6", "quickSave"},
    {"F9", "quickLoad"},
    {"<ctrl>S", "save"},
    {"<ctrl>L", "load"},
    {"R", "reload"},
    {"T", "toggleTargettedShot"},
    {"M", "cycleWeaponModes"},
    {"W", "swapHands"},
    {"I", "inventory"},
    {"K", "talentrix"},
    {"H", "character"},
    {"B", "kadlet"},
    {"N", "kadletMap"},
    {"O", "options"},
    {"escape", "menu"},
    {"tab", "scores"},
    {"F10", "help"},
    {"<ctrl>Q", "quit"},
    {"lcontrol", "toggleFormation"},
    {"<ctrl>D", "printDate"},
    {"apostrophe", "cycleMembers"},
    {"Y", "teamChat"},
    {"return", "shout/toggleTurnBased"},
    {"<shift>Y", "whisper"},
    {"F7", "sentryOff"},
    {"F8", "sentryScout"},
    {"F11", "sentryOn"},
    {"comma", "rotateLeft"},
    {"period", "rotateRight"},
    {"Q", "useHand1"},
    {"E", "useHand2"},
    {"Z", "toggleMinimap"},
    {"add", "zoomInMinimap"},
    {"subtract", "zoomOutMinimap"},
    {"<alt>1", "sneak"},
    {"<alt>2", "lockpick"},
    {"<alt>3", "steal"},
    {"<alt>4", "traps"},
    {"<alt>5", "firstAid"},
    {"<alt>6", "doctor"},
    {"<alt>7", "science"},
    {"<alt>8", "repair"},
};

std::string keyBindingsText()
{
    std::string text = "// The default key bindings: key string = action.\r\n";
    for (const KeyBindingEntry& binding : defaultKeyBindings)
        text += std::string("{") + binding.key + "} = {" + binding.action + "}\r\n";
    return text;
}

} // namespace

int generateKeyBindings(const GeneratorContext& context)
{
    const std::filesystem::path path = context.output / "core" / "keys.cfg";
    if (!writeFile(path, keyBindingsText()))
        return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
