// The main window's keys: the bindings, the key strings, the bound actions
// with what they do to the squad, and scrolling by keys.
#include "game/gui/ingame/WGameMain.h"

#include <utility>

#include "common/Language.h"
#include "common/Options.h"
#include "game/core/Attributes.h"
#include "game/core/ShippedKeyBindings.h"
#include "game/core/VarTable.h"
#include "game/entity/Entity.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/ingame/WTalentRix.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/gui/ingame/WChat.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/LiveViews.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/gui/ingame/WTutor.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/FormattedText.h"
#include "game/gui/saveload/QuickSaveFile.h"

namespace kyv {

namespace {

// The engine's key codes of Return and Escape.
constexpr uint8_t kReturnKey = 10;
constexpr uint8_t kEscapeKey = 11;
// The modifier bit of an automatic key repeat.
constexpr halcyx::KeyModifiers kKeyRepeat = 0x2000;
// The scroll actions, in the order of the scroll keys and flags: up, down, left, right.
constexpr const char* kScrollActions[4] = {"scrollUp", "scrollDown", "scrollLeft", "scrollRight"};
// The key codes of the two Shift keys.
constexpr uint8_t kLeftShiftKey = 16;
constexpr uint8_t kRightShiftKey = 17;
// The world's turn modes.
constexpr int32_t kRealTime = 0;
// Only cycleMembers singles this mode out. Elsewhere in these key actions, a mode other than
// kRealTime simply counts as turns.
constexpr int32_t kIndividualTurns = 1;
// Client command codes of the turn actions.
constexpr uint8_t kCommandEndCharacterTurn = 13;
constexpr uint8_t kCommandLeaveTurnBased = 30;
constexpr uint8_t kCommandEnterTurnBased = 31;
constexpr uint8_t kCommandEndSquadTurn = 34;

} // namespace

// ---- Keys

uint8_t WGameMain::keyCodeFromName(const halcyx::WideString& name)
{
    // The first code whose name matches wins. A name missing from the table gives 0, the same
    // value scrollKeyCodes leaves for a direction without a key.
    for (int32_t code = 0; code < halcyx::kKeyCodeCount; ++code)
        if (halcyx::WideString(halcyx::keyNameTable[code]) == name)
            return static_cast<uint8_t>(code);
    return 0;
}

// Builds the text under which a key is looked up in keyBindings_. A code beyond the table or a key
// without a name gives the empty string, which onKeyPress and onKeyRelease take as nothing to do.
halcyx::WideString WGameMain::keyString(uint8_t keyCode, halcyx::KeyModifiers modifiers)
{
    if (keyCode >= halcyx::kKeyCodeCount || halcyx::keyNameTable[keyCode][0] == '\0')
        return halcyx::WideString();
    halcyx::WideString text(halcyx::keyNameTable[keyCode]);
    // Each prefix goes in front of the text so far, so the order is fixed: alt, ctrl, shift, then
    // the key. With Ctrl and Shift held, a key named x becomes the ctrl prefix, the shift prefix
    // and x. A binding has to spell its modifiers in that order to match this text. The left,
    // right and general bits of a modifier all give the same prefix.
    if (modifiers & (halcyx::kModShift | halcyx::kModLeftShift | halcyx::kModRightShift))
        text = halcyx::WideString("<shift>") + text;
    if (modifiers & (halcyx::kModCtrl | halcyx::kModLeftCtrl | halcyx::kModRightCtrl))
        text = halcyx::WideString("<ctrl>") + text;
    if (modifiers & (halcyx::kModAlt | halcyx::kModLeftAlt | halcyx::kModRightAlt))
        text = halcyx::WideString("<alt>") + text;
    return text;
}

// Tries up to three sources in turn: the file named in the options, keys.cfg when that one binds
// nothing, and the shipped bindings when the result has neither menu nor quit. Complaints gather
// in keyNotices_ until tellKeyBindingNotices shows them. The list is emptied first, so loading
// again does not repeat the notices of an earlier load.
void WGameMain::loadKeyBindings()
{
    keyNotices_.clear();
    // A line the reader cannot take binds nothing; the lines after it still bind their keys. A key or an
    // action that runs on over the lines after it (its closing brace or quote missing) takes them into
    // that one binding: the player is told where it began.
    const auto load = [this](const halcyx::WideString& path) {
        // Each file gets its own fault list, so a notice pairs a line with the path it was read
        // from.
        halcyx::Dictionary::LineFaults faults;
        keyBindings_.loadSkippingBadLines(path, faults);
        for (int32_t line : faults.skipped)
            keyNotices_.push_back(keyNotice("log_keyBindingsBadLine", path, line));
        for (const auto& lines : faults.runOn)
            keyNotices_.push_back(keyNotice("log_keyBindingsRunOn", path, lines.first));
    };
    const auto bindsNothing = [this] {
        std::vector<halcyx::WideString> keys;
        keyBindings_.getKeys(keys);
        return keys.empty();
    };
    // The dictionary is indexed by key text, so finding out whether an action has a key means
    // walking all the keys and comparing their values.
    const auto binds = [this](const char* action) {
        std::vector<halcyx::WideString> keys;
        keyBindings_.getKeys(keys);
        for (const halcyx::WideString& key : keys)
            if (keyBindings_.get(key) == halcyx::WideString(action))
                return true;
        return false;
    };
    const halcyx::WideString standard("keys.cfg");
    // Holds the name of the file tried last, so that the notice about a missing menu key can name
    // the file whose bindings were in force.
    halcyx::WideString read = options.keyBindings;
    load(read);
    // Comparing the names keeps keys.cfg from being read, and its faults from being listed, a
    // second time when the options already name it. Notices about the first file stay in the list
    // when the second one is read.
    if (bindsNothing() && !sameTableName(read, standard)) {
        read = standard;
        load(read);
    }
    // Without a key to the game menu or to quit, the mission could not be left from the keyboard: the
    // bindings the game ships take over.
    if (!binds("menu") && !binds("quit")) {
        // The notice is chosen before the clear below, because bindsNothing looks at the bindings
        // as they were read. An empty result names keys.cfg; bindings without menu and quit name
        // the file read last. Both pass 0, as no single line is concerned.
        keyNotices_.push_back(
            bindsNothing() ? keyNotice("log_keyBindingsNone", standard, 0) : keyNotice("log_keyBindingsNoMenu", read, 0));
        // The shipped bindings replace what was read instead of adding to it, so the other
        // bindings from the player's file are dropped as well.
        keyBindings_.clear();
        keyBindings_.parse(halcyx::WideString::fromUtf8(shippedKeyBindingsText().c_str()), standard);
    }
    // This comes last because the scroll keys must match whichever source won. Taken earlier, they
    // could belong to bindings that have since been replaced.
    scrollKeys_ = scrollKeyCodes(keyBindings_);
}

halcyx::WideString WGameMain::keyNotice(const char* key, const halcyx::WideString& path, int32_t line)
{
    const halcyx::WideString name(key);
    // A language table without this entry still yields a readable notice made of the key, the path
    // and the line, such as "log_keyBindingsBadLine keys.cfg 12".
    halcyx::WideString text = language.text(name);
    if (text.isEmpty())
        text = name + halcyx::WideString(" %s %d");
    // The table's text names the file with %s and the line with %d; it is never used as a format.
    halcyx::WideString number;
    number.format("%d", line);
    // The number goes in before the path, so a path that itself contains %d is kept as it is.
    text.replaceAll(halcyx::WideString("%d"), number);
    text.replaceAll(halcyx::WideString("%s"), path);
    return text;
}

// std::exchange hands the list to the loop and leaves keyNotices_ empty, so a notice is told once.
// A further call does nothing until loading the bindings produces new notices.
void WGameMain::tellKeyBindingNotices()
{
    if (keyNotices_.empty())
        return;
    // Over the view while the player looks at it, and in the message log for later.
    for (const halcyx::WideString& text : std::exchange(keyNotices_, {}))
        message(text, 0, true);
}

// Turns the bindings around for the four scroll actions: the result has one key code per
// direction, in the order of kScrollActions, and 0 where no key was found. The whole key text goes
// to keyCodeFromName, which compares it with the table's names without taking off modifier
// prefixes.
std::array<uint8_t, 4> WGameMain::scrollKeyCodes(const halcyx::Dictionary& bindings)
{
    std::array<uint8_t, 4> codes{};
    std::vector<halcyx::WideString> keys;
    bindings.getKeys(keys);
    int32_t found = 0;
    for (const halcyx::WideString& key : keys) {
        const halcyx::WideString action = bindings.get(key);
        for (size_t i = 0; i < 4; ++i)
            if (action == halcyx::WideString(kScrollActions[i])) {
                codes[i] = keyCodeFromName(key);
                ++found;
            }
        if (found >= 4)
            break;
    }
    return codes;
}

halcyx::WideString WGameMain::readHelpText(halcyx::File& file)
{
    // 8-bit text: every byte is one character, no code-page conversion.
    halcyx::WideString text;
    uint8_t buffer[512];
    // A count of zero or less ends the loop, so the end of the file and a failed read look the
    // same, and the text gathered until then is returned. If the reads fill the buffer, a
    // 1300-byte file arrives as 512, 512 and 276 bytes. The second bound on i keeps the index
    // inside the buffer whatever count is reported.
    for (int32_t got = file.read(buffer, sizeof buffer); got > 0; got = file.read(buffer, sizeof buffer))
        for (int32_t i = 0; i < got && i < static_cast<int32_t>(sizeof buffer); ++i)
            text += static_cast<char16_t>(buffer[i]);
    return text;
}

bool WGameMain::onKeyPress(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers modifiers)
{
    // Repeats are dropped so that a held key does not open and close a panel over and over through
    // toggleMode. The method returns true on every path, also for a key without a binding.
    if (busy_ != 0 || (modifiers & kKeyRepeat) != 0)
        return true;
    // Return and Escape are handled ahead of the bindings while a mode is on, so a binding on
    // either of them normally acts only in ModeNone. Return in the player list is the exception:
    // there it goes on to the bindings.
    if (keyCode == kReturnKey && mode_ != ModeNone && mode_ != ModePlayerList) {
        // The character screen commits with its Done; every other panel closes.
        if (WCharacter* screen = mode_ == ModeCharacter ? findPanel<WCharacter>() : nullptr)
            screen->onDone();
        else
            setMode(ModeNone);
        return true;
    }
    // The player list is not exempt here, so Escape leaves that mode too.
    if (keyCode == kEscapeKey && mode_ != ModeNone) {
        if (WCharacter* screen = mode_ == ModeCharacter ? findPanel<WCharacter>() : nullptr)
            screen->onCancel();
        else
            setMode(ModeNone);
        return true;
    }
    const halcyx::WideString key = keyString(keyCode, modifiers);
    if (key.isEmpty())
        return true;
    const halcyx::WideString action = keyBindings_.get(key);
    if (!action.isEmpty())
        doKeyAction(action);
    return true;
}

bool WGameMain::onKeyRelease(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers modifiers)
{
    // Unlike onKeyPress, this does not look at busy_: a key pressed before the window became busy
    // must still end its scrolling or formation toggle when it is let go.
    if ((modifiers & kKeyRepeat) != 0)
        return true;
    const halcyx::WideString key = keyString(keyCode, modifiers);
    if (key.isEmpty())
        return true;
    const halcyx::WideString action = keyBindings_.get(key);
    if (!action.isEmpty())
        doKeyReleaseAction(action);
    return true;
}

// The first match ends the search: scrolling, skills, member selection and groups are tested in
// loops, then the single names in one chain. An action that matches nothing is ignored without a
// message, so a misspelt name in the bindings shows only as a key that does nothing.
void WGameMain::doKeyAction(const halcyx::WideString& action)
{
    World* world = World::current.get();
    const auto is = [&action](const char* name) { return action == halcyx::WideString(name); };
    for (size_t i = 0; i < 4; ++i)
        if (is(kScrollActions[i])) {
            // Scrolling does not start while the world is paused, but the action counts as handled
            // either way. Without a world there is no pause to respect.
            if (world == nullptr || world->paused == 0)
                setKeyScroll(static_cast<int32_t>(i), true);
            return;
        }
    for (int32_t i = 0; i < SelectionOrders::kUsableSkillCount; ++i)
        if (action == SelectionOrders::usableSkillName(i)) {
            view_->selectSkill(i);
            return;
        }
    Player* local = localPlayer();
    for (int32_t i = 0; i < 6; ++i) {
        // Action names count from 1 and members from 0, so "select3" and "modSelect3" both address
        // index 2. The last argument of selectMemberAt tells them apart: true for the plain form,
        // false for the other.
        halcyx::WideString select;
        select.format("select%d", i + 1);
        halcyx::WideString modSelect;
        modSelect.format("modSelect%d", i + 1);
        if (action == select || action == modSelect) {
            if (local != nullptr)
                selection_.selectMemberAt(*local, i, action == select);
            return;
        }
    }
    for (int32_t i = 0; i < 5; ++i) {
        // The same shift applies to groups: "setGroup2" stores index 1 and "recallGroup2" brings
        // index 1 back.
        halcyx::WideString store;
        store.format("setGroup%d", i + 1);
        halcyx::WideString recall;
        recall.format("recallGroup%d", i + 1);
        if (action == store) {
            view_->storeGroup(i);
            return;
        }
        if (action == recall) {
            view_->recallGroup(i);
            return;
        }
    }
    const bool network = isNetworkGame();
    // Having no world counts as real time, so the actions below that depend on turns take their
    // real-time branch.
    const int32_t turnMode = world != nullptr ? world->mode : kRealTime;
    if (is("selectAll")) {
        if (local != nullptr)
            selection_.selectAll(*local);
    } else if (is("pause")) {
        if (world != nullptr && !network)
            toggleMode(ModePause);
    } else if (is("characterEndTurn/stop")) {
        // One key with two meanings: in real time it gives the stop order, in turns it ends the
        // turn of the selected members but not of the whole squad.
        if (turnMode == kRealTime)
            view_->stopOrder();
        else
            endTurn(false);
    } else if (is("squadEndTurn")) {
        endTurn(true);
    } else if (is("stand")) {
        view_->standOrder();
    } else if (is("crouch")) {
        view_->crouchOrder();
    } else if (is("prone")) {
        view_->proneOrder();
    } else if (is("stop")) {
        view_->stopOrder();
    } else if (is("save")) {
        if (!refuseNetworkSaveLoad())
            openSaveScreen();
    } else if (is("quickSave")) {
        quickSave();
    } else if (is("load")) {
        if (!refuseNetworkSaveLoad())
            openLoadScreen();
    } else if (is("quickLoad")) {
        if (!refuseNetworkSaveLoad())
            quickLoad();
    } else if (is("reload")) {
        reload();
    } else if (is("toggleTargettedShot")) {
        toggleTargetedShot();
    } else if (is("cycleWeaponModes")) {
        cycleWeaponModes();
    } else if (is("swapHands")) {
        swapHands();
    } else if (is("inventory")) {
        openInventory(selectedActor());
    } else if (is("talentrix")) {
        toggleMode(ModeSkills);
    } else if (is("character")) {
        toggleMode(ModeCharacter);
    } else if (is("kadlet")) {
        // The topics: the mission's briefing and the texts the mission filed.
        kadlet_.page = WKadlet::Topics;
        toggleMode(ModeKadlet);
    } else if (is("kadletMap")) {
        // The page is set before the toggle because openPanels creates the WKadlet inside that
        // call. Both kadlet actions toggle the same mode, so this key closes the panel when it is
        // already open on the topics.
        kadlet_.page = 3;
        toggleMode(ModeKadlet);
    } else if (is("options")) {
        toggleMode(ModeOptions);
    } else if (is("menu")) {
        toggleMode(ModeGameMenu);
    } else if (is("scores")) {
        // The lobby's list stays until every player has loaded.
        const bool lobbyList = playerList_ != nullptr && client_ != nullptr && !client_->allLoaded();
        // This uses setMode and not toggleMode because the list is tied to holding the key:
        // doKeyReleaseAction takes it away again.
        if (!lobbyList && network)
            setMode(ModePlayerList);
    } else if (is("help")) {
        showHelp();
    } else if (is("quit")) {
        setMode(ModeQuit);
    } else if (is("toggleFormation")) {
        // Also tied to holding the key; the release handler passes false.
        view_->setFormationToggle(true);
    } else if (is("printDate")) {
        printDate();
    } else if (is("cycleMembers")) {
        cycleMembers();
    } else if (is("teamChat")) {
        if (network)
            openChat(true, false);
    } else if (is("shout/toggleTurnBased")) {
        // The key opens the chat only in a network game, where toggleTurnBased would refuse to act
        // anyway.
        if (network)
            openChat(false, false);
        else
            toggleTurnBased();
    } else if (is("whisper")) {
        if (network)
            openChat(false, true);
    } else if (is("sentryOff")) {
        view_->sentryOrder(0);
    } else if (is("sentryScout")) {
        view_->sentryOrder(1);
    } else if (is("sentryOn")) {
        // Only this sentry action depends on the turn mode; sentryOff and sentryScout send the
        // same order in both.
        if (turnMode == kRealTime)
            view_->sentryOrder(2);
        else
            view_->overwatchOrder();
    } else if (is("rotateLeft")) {
        view_->rotateOrder(0);
    } else if (is("rotateRight")) {
        view_->rotateOrder(1);
    } else if (is("useHand1")) {
        view_->useHandItem(0);
    } else if (is("useHand2")) {
        view_->useHandItem(1);
    } else if (is("toggleMinimap")) {
        if (gameBar_ != nullptr)
            gameBar_->toggleMinimapLog();
    } else if (is("zoomInMinimap")) {
        if (gameBar_ != nullptr)
            gameBar_->minimap()->zoomIn();
    } else if (is("zoomOutMinimap")) {
        if (gameBar_ != nullptr)
            gameBar_->minimap()->zoomOut();
    } else if (is("liveTriggers")) {
        toggleLiveView(true);
    } else if (is("liveVariables")) {
        toggleLiveView(false);
    }
}

void WGameMain::toggleLiveView(bool triggers)
{
    // The live views are not recorded in panels_, so setMode leaves them open and they have to be
    // looked for among the child windows. The return straight after close matters: the loop must
    // not step on from a child that has just been closed.
    for (halcyx::WWindow* child = firstChild(); child != nullptr; child = child->nextSibling()) {
        const bool isTriggers = dynamic_cast<WLiveTriggerMenu*>(child) != nullptr;
        const bool isVariables = dynamic_cast<WLiveVarMenu*>(child) != nullptr;
        if ((triggers && isTriggers) || (!triggers && isVariables)) {
            child->close(halcyx::kExitCancel);
            return;
        }
    }
    halcyx::WDialog* view = nullptr;
    if (triggers)
        view = new WLiveTriggerMenu(this);
    else
        view = new WLiveVarMenu(this);
    // The shift is half of the free space on each axis: a view 300 wide in a window 1024 wide
    // moves 362 to the right.
    view->moveBy(halcyx::Point{(width() - view->width()) / 2, (height() - view->height()) / 2});
}

void WGameMain::openChat(bool teamChat, bool whisper)
{
    // The chat opens without setMode, so mode_ stays as it is and layoutPanels has to be called
    // here to place the window. The negative offset lifts it by BarHeight from the bottom edge.
    // Its record is not marked to be kept, so the next setMode closes it.
    auto* chat = new WChat(this, teamChat, whisper, client_, view_);
    addPanel(chat, 0, -BarHeight, PanelRecord::Centred, PanelRecord::Bottom);
    layoutPanels();
}

void WGameMain::doKeyReleaseAction(const halcyx::WideString& action)
{
    // Stopping does not depend on the pause, unlike starting: a scroll begun before the world was
    // paused must still end when its key is let go.
    for (size_t i = 0; i < 4; ++i)
        if (action == halcyx::WideString(kScrollActions[i]))
            setKeyScroll(static_cast<int32_t>(i), false);
    if (action == halcyx::WideString("toggleFormation")) {
        view_->setFormationToggle(false);
    } else if (action == halcyx::WideString("scores")) {
        // The list goes with its mode: Escape and the save keys then act on the map again.
        if (client_ != nullptr && client_->allLoaded() && mode_ == ModePlayerList)
            setMode(ModeNone);
    }
}

// ---- Key actions on the squad

void WGameMain::endTurn(bool wholeSquad)
{
    World* world = World::current.get();
    if (world == nullptr || client_ == nullptr)
        return;
    // In turns, a request made during another player's turn is dropped here, before either form of
    // the command is sent.
    if (world->mode != kRealTime && !client_->isLocalPlayer(world->currentTurnPlayer()))
        return;
    // In real time the commands go out all the same: the world acts on them only in turns.
    if (wholeSquad) {
        client_->commandSimple(world->currentTurnHandle(), kCommandEndSquadTurn);
        return;
    }
    // Each selected member gets a command of its own, so one key press can end several characters'
    // turns.
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), true))
        client_->commandSimple(member->handle(), kCommandEndCharacterTurn);
}

void WGameMain::toggleTurnBased()
{
    World* world = World::current.get();
    if (world == nullptr || client_ == nullptr || isNetworkGame())
        return;
    // The command to leave is sent for the handle that has the turn, and only when that turn
    // belongs to the local player. During another player's turn the key does nothing.
    if (world->mode != kRealTime) {
        if (client_->isLocalPlayer(world->currentTurnPlayer()))
            client_->commandSimple(world->currentTurnHandle(), kCommandLeaveTurnBased);
        return;
    }
    Player* local = localPlayer();
    if (local == nullptr)
        return;
    // The command to enter needs a unit: the selected actor or, when there is none, the first
    // member of the squad.
    EntityHandle unit = selectedActor();
    if (!unit.isValid() && !local->members.empty())
        unit = local->members.front();
    client_->commandSimple(unit, kCommandEnterTurnBased);
}

void WGameMain::cycleMembers()
{
    World* world = World::current.get();
    Player* local = localPlayer();
    // The test for an empty squad also guards the remainder taken below, which would otherwise
    // divide by zero.
    if (world == nullptr || local == nullptr || local->members.empty() || world->mode == kIndividualTurns)
        return;
    if (world->mode != kRealTime && (client_ == nullptr || !client_->isLocalPlayer(world->currentTurnPlayer())))
        return;
    std::vector<EntityHandle>& members = local->members;
    const size_t count = members.size();
    // Start after the last selected member; at the start when none is.
    size_t start = 0;
    // The loop runs to the end without a break so that the last selected member counts. With four
    // members and indexes 1 and 3 selected, start becomes 4, and 4 % 4 begins again at the first
    // member.
    for (size_t i = 0; i < count; ++i)
        if (members[i].isValid() && members[i].get()->isSelected())
            start = i + 1;
    // Goes round the squad at most once. When one member is selected, that member is tried last
    // and is taken again if nobody else qualifies. A squad of vehicles and invalid handles leaves
    // the selection as it was.
    for (size_t step = 0; step < count; ++step) {
        EntityHandle member = members[(start + step) % count];
        if (!member.isValid() || member.get()->isVehicle())
            continue;
        SquadSelection::setSelected(*local, member, true);
        selection_.glideToUnit(member);
        return;
    }
}

void WGameMain::swapHands()
{
    // Targeting is cancelled before the client is tested, so it ends even when no command can be
    // sent. The weapon actions below begin the same way.
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
    // Each member switches from the hand in use, 0 to 1 and any other value to 0, so members using
    // different hands still differ afterwards.
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), false))
        client_->commandSelectHand(member->handle(), member->getActiveHand() == 0 ? 1 : 0);
}

void WGameMain::cycleWeaponModes()
{
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
    // Shift is read from the key state and not from the action. As keyString adds the shift prefix
    // to the key text, going backwards also takes a binding for the shifted key.
    const bool backwards = halcyx::keyStateTable[kLeftShiftKey] != 0 || halcyx::keyStateTable[kRightShiftKey] != 0;
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), false)) {
        EntityHandle weapon = member->getActiveItem();
        if (weapon.isValid() && weapon.get()->isWeapon())
            client_->commandCycleMode(member->handle(), weapon, backwards);
    }
}

void WGameMain::toggleTargetedShot()
{
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), false)) {
        const Attributes* attributes = member->getAttributes();
        // A member with the FastShot trait is passed over while the rest are still handled.
        // Missing attributes count as not having the trait.
        if (attributes != nullptr && attributes->otraits.value(OTraits::FastShot) != 0)
            continue;
        EntityHandle weapon = member->getActiveItem();
        if (!weapon.isValid() || !weapon.get()->isWeapon() || !weapon.get()->canAim())
            continue;
        // The new mode depends on each member's own weapon: 0 when it is set to an aimed shot, 1
        // when it is not. A mixed selection is therefore swapped, not brought to one setting.
        client_->commandWeaponMode(member->handle(), weapon, weapon.get()->isAimedShot(member->handle()) ? 0 : 1);
    }
}

void WGameMain::reload()
{
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
    // A member whose active item is missing or is not a weapon gets no command; the others still
    // do.
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), false)) {
        EntityHandle weapon = member->getActiveItem();
        if (weapon.isValid() && weapon.get()->isWeapon())
            client_->commandItemAction(member->handle(), weapon);
    }
}

void WGameMain::showHelp()
{
    halcyx::RefPtr<halcyx::File> file =
        halcyx::fileManager.open(halcyx::WideString("locale/gui/help.txt"), halcyx::openRead);
    // Returning before setMode leaves the open panels alone when the help file cannot be opened.
    if (!file)
        return;
    const halcyx::WideString text = readHelpText(*file);
    setMode(ModeNone);
    // The file is text, never markup.
    showTutor(this, halcyx::FormattedText::escape(text));
}

// Records the state in keyScroll_ and passes it on to the view. The direction is an index into
// kScrollActions and is not checked, so callers must stay within 0 to 3; the default branch stands
// for 3, right.
void WGameMain::setKeyScroll(int32_t direction, bool on)
{
    keyScroll_[static_cast<size_t>(direction)] = on ? 1 : 0;
    switch (direction) {
    case 0:
        view_->setScrollUp(on);
        break;
    case 1:
        view_->setScrollDown(on);
        break;
    case 2:
        view_->setScrollLeft(on);
        break;
    default:
        view_->setScrollRight(on);
        break;
    }
}

} // namespace kyv
