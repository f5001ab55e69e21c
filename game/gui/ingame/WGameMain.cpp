#include "game/gui/ingame/WGameMain.h"

#include <utility>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WMovieWindow.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "game/core/Attributes.h"
#include "game/entity/Entity.h"
#include "game/core/Skills.h"
#include "game/gui/options/WOptionsWindow.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/gui/ingame/WEffectButton.h"
#include "game/gui/ingame/WGameMenu.h"
#include "game/gui/ingame/WTalentRix.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/gui/ingame/WChat.h"
#include "game/gui/ingame/WEndCombat.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/MusicThreat.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WBarter.h"
#include "game/widgets/BarterState.h"
#include "game/gui/ingame/WPanelPlaceholder.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTutor.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "game/gui/ingame/WSquadEquip.h"
#include "game/gui/ingame/WSteal.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/gui/ingame/WPauseWin.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/gui/ingame/SelectionOrders.h"
#include "game/gui/ingame/SquadClick.h"
#include "game/gui/ingame/WSquadMember.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/net/SessionLink.h"
#include "game/world/GameMessage.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WFPSBox.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/map/MapEntity.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Rect.h"
#include "halcyx/math/Region.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/net/WPlayerList.h"
#include "common/EndScreenRequest.h"
#include "game/gui/saveload/PendingSaveGame.h"
#include "game/gui/saveload/QuickSaveFile.h"

namespace kyv {

WGameMain* WGameMain::current = nullptr;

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
constexpr int32_t kIndividualTurns = 1;
// Client command codes of the turn actions.
constexpr uint8_t kCommandEndCharacterTurn = 13;
constexpr uint8_t kCommandLeaveTurnBased = 30;
constexpr uint8_t kCommandEnterTurnBased = 31;
constexpr uint8_t kCommandEndSquadTurn = 34;
// The quick save's cooldown.
constexpr int32_t kQuickSaveCooldownMs = 100;

// The gui text of the key, or the key itself when the table lacks it.
halcyx::WideString guiText(const char* key)
{
    const halcyx::WideString k(key);
    const halcyx::WideString text = language.text(k);
    return text.isEmpty() ? k : text;
}

// The whole rectangle of the parent (empty without one).
halcyx::Rect parentRect(halcyx::WWindow* parent)
{
    return parent ? halcyx::Rect{0, 0, parent->width(), parent->height()} : halcyx::Rect{0, 0, 0, 0};
}

} // namespace

void WGameMain::registerWithClient()
{
    Client::setGameScreenFactory(
        [](Client& client) -> Client::ClientWindow* { return new WGameMain(&client, &client); });
    Client::setSquadScreenFactory([](Client& client, std::vector<EntityHandle> offered) -> halcyx::WWindow* {
        return new WMultiRecruit(client, std::move(offered));
    });
}

// ---- Construction

WGameMain::WGameMain(halcyx::WWindow* parent, Client* client)
    : ClientWindow(parent, parentRect(parent)), client_(client)
{
    current = this;
    CharacterHost::current = this;
    makeCurrentGameWindow();
    if (World* world = World::current.get())
        world->setHandler(this);
    World::setLocalPlayerSource([](World&) -> Player* { return current ? current->localPlayer() : nullptr; });

    loadKeyBindings();

    const int32_t w = width();
    const int32_t h = height();
    view_ = new WGameWorld(this, client_, halcyx::Rect{0, 0, w, h - BarHeight});
    WMapWindow::setScrollGate([] { return current == nullptr || current->allowsMapScroll(); });
    selection_.setGlide([this](const halcyx::Vector3& position) { view_->glideTo(position); });
    view_->setSelection(&selection_);
    setSquadSkillOrder([this](EntityHandle target, halcyx::KeyModifiers modifiers, const halcyx::WideString& skill) {
        return view_->applySkill(target, WGameWorld::orderFlags(modifiers, options.runMode), skill);
    });
    texts_ = std::make_unique<WorldViewTexts>(view_, [this](const halcyx::Vector3& p) {
        // World units to map units, four to one, truncated.
        return view_->worldToScreen(halcyx::Integer3(halcyx::toIntChecked(p.x * 4.0f), halcyx::toIntChecked(p.y * 4.0f),
                                                     halcyx::toIntChecked(p.z * 4.0f)));
    });
    popupLine_ = new WPopupLine(view_);
    // The turn bar lives with the world view; this window keeps no pointer to it.
    new WEndCombat(view_, view_, client_);
    selection_.setRefusal([this] { return mode_ == ModeBarter || mode_ == ModeGamble; });
    gameBar_ = new WGameBar(this, client_, halcyx::Rect{(w - WGameBar::kBandWidth) / 2, h - BarHeight,
                                                      (w - WGameBar::kBandWidth) / 2 + WGameBar::kBandWidth, h},
                            view_);
    hudBar_ = gameBar_;
    setFocus();
    fpsBox_ = new halcyx::WFPSBox(this);
    halcyx::fpsBox = fpsBox_;
    fpsBox_->moveTo(halcyx::Point{0, h - fpsBox_->height()});
    fpsBox_->setVisible(false);

    Player* local = localPlayer();
    if (local != nullptr && World::savedGameMode == 0)
        view_->centerOn(local->viewPosition);

    World* world = World::current.get();
    if (world != nullptr && World::savedGameMode == 0 && !world->kadletPageNames.empty()) {
        kadlet_ = KadletState{2, 0, 0, 1};
        setMode(ModeKadlet);
        world->missionFlagA = 0;
    }

    cooldownTimer_.start(halcyx::EventCallback(), kQuickSaveCooldownMs, false);
    clockTimer_.start(halcyx::EventCallback(this, &WGameMain::onObserverClock), 100, true);

    statusLine_ = new halcyx::WText(this, halcyx::Rect{w / 2 - 140, 30, w / 2 + 140, 50}, halcyx::WideString(), 2);
    if (halcyx::Style* s = style())
        statusLine_->setFont(s->largeFont());
    createStatusIcons();
    if (campaignData && campaignData->enteredFromWorldMap())
        campaignCheckTimer_.start(halcyx::EventCallback(this, &WGameMain::onCampaignCheckTimer), 1000, true);

    if (client_ && !client_->chatLog().isEmpty())
        addLogLine(client_->chatLog());

    onParentResized(halcyx::Point{w, h});
}

WGameMain::~WGameMain()
{
    // Every panel goes on the world it was opened on: a pause it holds is released there.
    closeAllPanels();
    if (World* world = World::current.get()) {
        if (world->handler == this)
            world->setHandler(nullptr);
    }
    World::setLocalPlayerSource(nullptr);
    WMapWindow::setScrollGate(nullptr);
    setSquadSkillOrder(nullptr);
    if (current == this)
        current = nullptr;
    if (CharacterHost::current == this)
        CharacterHost::current = nullptr;
    recreateWorld();
}

// ---- Window

void WGameMain::draw(halcyx::DrawContext& /*context*/)
{
}

bool WGameMain::canClose()
{
    return busy_ == 0;
}

void WGameMain::removeChild(halcyx::WWindow* child)
{
    for (PanelRecord& record : panels_)
        if (record.window == child)
            record.window = nullptr;
    if (child == pauseWindow_)
        pauseWindow_ = nullptr;
    if (child == playerList_)
        playerList_ = nullptr;
    ClientWindow::removeChild(child);
}

void WGameMain::onUpdate()
{
    texts_->update(frameTime());
    updateStatusWords();
    // A scroll key no longer held stops its scrolling (key code 0 is never held).
    for (size_t i = 0; i < scrollKeys_.size(); ++i)
        if (halcyx::keyStateTable[scrollKeys_[i]] == 0)
            setKeyScroll(static_cast<int32_t>(i), false);
    // The screen edges scroll in full screen only; in a window the mouse leaves the window there.
    view_->setEdgesFromMouse(mousePos(), halcyx::Point{width(), height()});
    if (cursor() != nullptr)
        setCursor(nullptr);
    if (halcyx::Cursor* edge = view_->scrollCursor()) {
        setCursor(edge);
        view_->setCursor(nullptr);
    }
    ClientWindow::onUpdate();
}

void WGameMain::onParentResized(const halcyx::Point& size)
{
    keyScroll_.fill(0);
    if (view_ != nullptr)
        view_->clearScrollKeys();
    setRect(halcyx::Rect{0, 0, size.x, size.y});
    const int32_t w = size.x;
    const int32_t h = size.y;
    if (statusLine_)
        statusLine_->setRect(halcyx::Rect{w / 2 - 140, 30, w / 2 + 140, 50});
    if (hudBar_)
        hudBar_->setRect(halcyx::Rect{0, h - BarHeight, w, h});
    if (fpsBox_)
        fpsBox_->moveTo(halcyx::Point{0, h - fpsBox_->height()});
    layoutPanels();
    layoutStatusIcons();
}

// ---- Client hooks

void WGameMain::chatMessage(int32_t sender, const halcyx::WideString& message, const halcyx::WideString& line,
                            uint8_t team)
{
    // The client built both texts with every peer text escaped.
    texts_->showChatLine(playerById(sender), message, line, team, frameTime());
    addLogLine(line);
}

void WGameMain::unitMessage(int32_t sender, EntityHandle unit, const halcyx::WideString& text)
{
    // The client escaped the peer's text.
    texts_->showUnitMessage(playerById(sender), unit, text, frameTime());
}

// ---- World hooks

void WGameMain::centerOnPosition(Player* player, const halcyx::Vector3& position)
{
    if (!isLocal(player))
        return;
    // A saved game opens where its camera was saved, unless the campaign has just sent the squad in afresh.
    const bool keepSavedCamera = World::savedGameMode != 0 &&
        !(campaignData && (campaignData->pendingKind == MissionVehicle || campaignData->missionEntered != 0));
    const halcyx::Vector3 target = keepSavedCamera ? cameraPosition() : position;
    if (World* world = World::current.get())
        world->focusHeight = target.y;
    view_->centerOn(target);
}

void WGameMain::unitDamaged(Player* player, EntityHandle unit, EntityHandle member)
{
    if (!isLocal(player) || gameBar_ == nullptr)
        return;
    for (size_t i = 0; i < 6; ++i)
        if (WSquadMember* window = gameBar_->squadWindow(i); window != nullptr && window->member() == member)
            window->flashAttacked();
    const halcyx::Vector3& p = unit.get()->position;
    gameBar_->markMinimap(halcyx::Integer3(halcyx::toIntChecked(p.x * 4.0f), halcyx::toIntChecked(p.y * 4.0f),
                                           halcyx::toIntChecked(p.z * 4.0f)),
                          halcyx::ColorVector(1.0f, 0.0f, 1.0f));
}

void WGameMain::unitNotice(Player* /*player*/, EntityHandle /*unit*/, EntityHandle /*member*/)
{
    // The squad bar's attention flash comes with the HUD bar.
}

void WGameMain::centerOnUnit(Player* player, EntityHandle unit)
{
    if (player != nullptr && !isLocal(player))
        return;
    if (Player* local = localPlayer())
        selection_.centerAndSelect(*local, unit);
    else
        selection_.glideToUnit(unit);
}

bool WGameMain::isOnScreen(Player* player, EntityHandle unit)
{
    if (player != nullptr && !isLocal(player))
        return true;
    return texts_->isWellInView(unit.get()->position);
}

void WGameMain::openEquipment(Player* player)
{
    if (isLocal(player))
        setMode(ModeEquipment);
}

void WGameMain::floatText(EntityHandle unit, const halcyx::WideString& text, halcyx::Color32 colour)
{
    // Only over a unit drawn this frame and not only sensed.
    const uint8_t flags = unit.get()->drawingFlags;
    if ((flags & halcyx::MapEntity::DrawingShown) == 0 || (flags & halcyx::MapEntity::DrawingSensedOnly) != 0)
        return;
    texts_->showFloatText(unit, text, colour, frameTime());
}

bool WGameMain::showSpeech(EntityHandle unit, const halcyx::WideString& text, float seconds)
{
    return texts_->showSpeechLine(unit, text, seconds);
}

void WGameMain::openLoot(EntityHandle unit, EntityHandle target)
{
    if (!isLocalUnit(unit) || unit != selectedActor())
        return;
    setMode(ModeLoot);
    if (WLoot* loot = lootPanel())
        loot->setSource(target);
}

void WGameMain::openSteal(EntityHandle unit, EntityHandle target)
{
    if (!isLocalUnit(unit) || unit != selectedActor())
        return;
    setMode(ModeSteal);
    if (WSteal* steal = stealPanel())
        steal->setVictim(target);
}

void WGameMain::openBarter(EntityHandle unit, EntityHandle trader)
{
    // Barter acts on the entities outside the lock step: never in a network game.
    if (isNetworkGame() || !isLocalUnit(unit))
        return;
    BarterState::customer = unit;
    BarterState::trader = trader;
    setMode(ModeBarter);
    if (WBarter* window = barterWindow())
        window->setTrader(trader);
}

void WGameMain::openGamble(EntityHandle unit, EntityHandle trader)
{
    if (isNetworkGame() || !isLocalUnit(unit))
        return;
    BarterState::customer = unit;
    BarterState::trader = trader;
    setMode(ModeGamble);
    if (WBarter* window = barterWindow())
        window->setTrader(trader);
}

void WGameMain::openDialogue(EntityHandle speaker, EntityHandle unit, const halcyx::WideString& speech)
{
    if (isNetworkGame())
        return;
    setMode(ModeDialogue);
    if (Player* local = localPlayer()) {
        SquadSelection::setDialoguePartner(*local, speaker);
        selection_.centerAndSelect(*local, speaker);
    }
    if (speaker.isValid() && !speaker.get()->isSelected()) {
        dialogueMarkedSpeaker_ = speaker;
        speaker.get()->setSelected(true, Player::selectionStamp());
    }
    if (WSpeech* panel = dialoguePanel())
        panel->setSpeaker(speech, unit, speaker);
}

void WGameMain::askPickUpCount(EntityHandle unit, EntityHandle item)
{
    if (!isLocalUnit(unit) || !item.isValid() || client_ == nullptr)
        return;
    // The dialog's modal loop may end the game: the client is kept before it runs.
    Client* client = client_;
    const int32_t count = WMoveStackInput::askCount(parent(), unit, item, 0);
    if (count >= 1)
        client->commandPickUp(unit, item, count, false);
}

void WGameMain::openCampaignNews()
{
    if (isNetworkGame() || !campaignData)
        return;
    CampaignData& campaign = *campaignData;
    const size_t offered = campaign.openedMissions.size();
    const std::vector<halcyx::WideString> opened = campaign.openedMissions;
    for (const halcyx::WideString& name : opened)
        campaign.addMissionBriefing(name);
    campaign.openedMissions.clear();
    kadlet_.page = 1;
    kadlet_.showList = offered == 1 ? 0 : 1;
    int32_t entry = static_cast<int32_t>(campaign.briefingMissions.size()) - 1;
    for (size_t i = 0; i < campaign.briefingMissions.size(); ++i)
        if (!campaign.isMissionComplete(campaign.briefingMissions[i])) {
            entry = static_cast<int32_t>(i);
            break;
        }
    kadlet_.entryIndex = entry > 0 ? entry : 0;
    setMode(ModeKadlet);
}

void WGameMain::openRecruit(EntityHandle /*unit*/, EntityHandle recruiter)
{
    if (isNetworkGame())
        return;
    recruiter_ = recruiter;
    setMode(ModeRecruit);
}

void WGameMain::closePanels(Player* player)
{
    if (isLocal(player))
        setMode(ModeNone);
}

void WGameMain::message(const halcyx::WideString& text, int32_t level, bool onScreen)
{
    if (level > options.messageFlow)
        return;
    // The world's texts may carry player names: they reach the markup escaped.
    const halcyx::WideString markup = halcyx::FormattedText::escape(text);
    if (onScreen)
        texts_->showChatLine(nullptr, text, halcyx::WideString("\n") + markup, 0, frameTime());
    else
        addLogLine(markup);
}

void WGameMain::unitLogMessage(EntityHandle unit, int32_t level, const halcyx::WideString& text, int32_t /*value1*/,
                               int32_t /*value2*/)
{
    if (level > options.messageFlow || !isLocalUnit(unit))
        return;
    addLogLine(halcyx::FormattedText::escape(text));
}

void WGameMain::showText(const halcyx::WideString& title, const halcyx::WideString& text)
{
    const halcyx::WideString hidden("***");
    const halcyx::WideString shown =
        title.isEmpty() || title == hidden ? text : title + halcyx::WideString("\n\n") + text;
    showTutor(this, shown);
    if (title != hidden)
        if (World* world = World::current.get())
            world->addKadletEntry(title, text);
}

void WGameMain::openKadlet()
{
    setMode(ModeKadlet);
}

void WGameMain::openKadletPage(Player* reader, int32_t page)
{
    if (!isLocal(reader))
        return;
    // The topics page with the new page chosen and its text shown.
    kadlet_.page = WKadlet::Topics;
    kadlet_.showList = 0;
    kadlet_.entryIndex = page;
    openKadlet();
}

void WGameMain::playSound(Player* player, const halcyx::WideString& sound)
{
    if (isLocal(player))
        halcyx::soundManager.playSound(0, sound, false, -1);
}

void WGameMain::gameOver()
{
    if (!isNetworkGame() || endGameTimer_.isRunning())
        return;
    if (Player* local = localPlayer()) {
        showWinScreen = showFailScreen = showDeathScreen = false;
        if (local->hasWon)
            showWinScreen = true;
        else if (local->hasLivingActor())
            showFailScreen = true;
        else
            showDeathScreen = true;
        leaderIsMale = local->getActorMember(0).get()->isMale();
    }
    endGameTimer_.start(halcyx::EventCallback(this, &WGameMain::onEndGameTimer), 3000, false);
}

halcyx::Vector3 WGameMain::cameraPosition()
{
    return view_ != nullptr ? view_->viewOrigin() : halcyx::Vector3();
}

void WGameMain::countMusicThreat()
{
    if (World* world = World::current.get())
        MusicThreat::count(*world, localPlayer(), cameraPosition());
}

void WGameMain::seatSpawned(int32_t seat, EntityHandle spawnPoint)
{
    // The local squad's respawn brings the view to its spawn point.
    Player* local = localPlayer();
    if (local != nullptr && local->playerIndex == seat && spawnPoint.isValid())
        view_->centerOn(spawnPoint.get()->position);
}

bool WGameMain::isTextShowing()
{
    return WTutor::active != nullptr || mode_ == ModeDialogue;
}

void WGameMain::startExitCheck()
{
    if (!campaignCheckTimer_.isRunning())
        campaignCheckTimer_.start(halcyx::EventCallback(this, &WGameMain::onCampaignCheckTimer), 1000, true);
}

void WGameMain::endMission(MissionExit exit)
{
    switch (exit) {
    case MissionExit::WorldMap:
        armCampaignExit();
        return;
    case MissionExit::DeathScreen:
        showDeathScreen = true;
        break;
    case MissionExit::FailScreen:
        showFailScreen = true;
        break;
    case MissionExit::WinScreen:
        showWinScreen = true;
        break;
    case MissionExit::MainMenu:
        break;
    }
    // The end screen shows the male or the female picture by the local squad's leader.
    if (Player* local = localPlayer())
        leaderIsMale = local->getActorMember(0).get()->isMale();
    setMode(ModeNone);
    close(halcyx::kExitCancel);
}

void WGameMain::leaveForPendingMission()
{
    if (client_ != nullptr)
        client_->campaignLoopMayEnd = false;
    close(halcyx::kExitCancel);
}

bool WGameMain::postMessage(const GameMessage& message)
{
    // The world's texts may carry player names: they reach the markup escaped.
    addLogLine(halcyx::FormattedText::escape(message.text));
    return true;
}

// ---- Panel modes

void WGameMain::setMode(int32_t newMode)
{
    // Leaving the loot panel ends the looting of the selected actor's squad.
    if (mode_ == ModeLoot && client_ != nullptr)
        client_->commandSimple(selectedActor(), 33);
    std::vector<PanelRecord> kept;
    std::vector<PanelRecord> closing;
    for (const PanelRecord& record : panels_)
        (record.keep ? kept : closing).push_back(record);
    panels_ = std::move(kept);
    for (const PanelRecord& record : closing)
        if (record.window != nullptr)
            record.window->close(halcyx::kExitCancel);
    pauseWindow_ = nullptr;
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
    setMode(newMode == mode_ ? ModeNone : newMode);
}

void WGameMain::openPanels(int32_t newMode)
{
    // Modes 1, 3, 4 and 5 need a selected actor.
    if ((newMode == ModeEquipment || newMode == ModeCharacter || newMode == ModeLoot || newMode == ModeSteal) &&
        !selectedActor().isValid()) {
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
        if (World* world = ownWorld())
            world->setPaused(true);
        break;
    }
    case ModePlayerList: {
        const bool lobby = client_ != nullptr && !client_->allLoaded();
        if (playerList_ == nullptr) {
            playerList_ = new WPlayerList(this, client_, lobby);
            addPanel(playerList_, 0, 0, C, PanelRecord::CentredAboveBar, lobby);
        }
        break;
    }
    case ModeQuit:
        askQuit();
        break;
    default:
        break;
    }
}

void WGameMain::addPanel(halcyx::WWindow* window, int32_t xOffset, int32_t yOffset, int32_t horizontal,
                         int32_t vertical, bool keep)
{
    panels_.push_back(PanelRecord{window, xOffset, yOffset, horizontal, vertical, static_cast<uint8_t>(keep ? 1 : 0)});
}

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
    if (WSingleRecruit* panel = recruitPanel())
        panel->onSquadSlotClicked(index);
}

void WGameMain::recruitRemoveMember(int32_t index)
{
    if (WSingleRecruit* panel = recruitPanel())
        panel->removeMember(index);
}

halcyx::WWindow* WGameMain::placeholder(int32_t w, int32_t h)
{
    return new WPanelPlaceholder(this, halcyx::Point{w, h});
}

void WGameMain::layoutPanels()
{
    const int32_t w = width();
    const int32_t h = height();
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
        if (record.horizontal == PanelRecord::BandLeft)
            x = w / 2 - 400;
        else if (record.horizontal == PanelRecord::BandRight)
            x = w / 2 - pw + 400;
        else if (record.horizontal == PanelRecord::Centred)
            x = (w - pw) / 2;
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
        open.subtractRect(placed);
    }
    if (view_ == nullptr)
        return;
    if (open.isEmpty()) {
        view_->hide();
    } else {
        view_->show();
        view_->setRect(halcyx::Rect{0, 0, w, above});
    }
}

bool WGameMain::allowsMapScroll() const
{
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
    playerList_ = new WPlayerList(this, client_, client_ != nullptr && !client_->allLoaded());
    playerList_->moveTo(
        halcyx::Point{(view_->width() - playerList_->width()) / 2, (view_->height() - playerList_->height()) / 2});
}

void WGameMain::openInventory(EntityHandle unit)
{
    if (!unit.isValid() || unit != selectedActor())
        return;
    const EntityHandle vehicle = unit.get()->vehicle();
    if (vehicle.isValid()) {
        if (mode_ == ModeLoot) {
            setMode(ModeNone);
        } else {
            setMode(ModeLoot);
            if (WLoot* loot = lootPanel())
                loot->setSource(vehicle);
        }
        return;
    }
    toggleMode(ModeEquipment);
}

void WGameMain::askQuit()
{
    World* world = ownWorld();
    if (world != nullptr)
        world->setPaused(true);
    halcyx::WWindow* over = parent() != nullptr ? parent() : this;
    const int32_t answer = manager() != nullptr
        ? WKYVMessageBox::ask(over, guiText("menu_quit"), halcyx::kExitYes | halcyx::kExitNo, halcyx::Point{0, -64})
        : 0;
    // The pause is released on the world that took it.
    if (world != nullptr && ownWorld() != nullptr)
        world->setPaused(false);
    setMode(ModeNone);
    // Yes: the panels are closed and the run ends with Cancel; the front end takes over.
    if (answer == halcyx::kExitYes)
        close(halcyx::kExitCancel);
}

void WGameMain::closeAllPanels()
{
    for (PanelRecord& record : panels_)
        record.keep = 0;
    setMode(ModeNone);
    if (playerList_ != nullptr)
        showPlayerList(false);
    if (WTutor::active != nullptr && WTutor::active->parent() == this)
        WTutor::active->close(halcyx::kExitOk);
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

// ---- Keys

uint8_t WGameMain::keyCodeFromName(const halcyx::WideString& name)
{
    for (int32_t code = 0; code < halcyx::kKeyCodeCount; ++code)
        if (halcyx::WideString(halcyx::keyNameTable[code]) == name)
            return static_cast<uint8_t>(code);
    return 0;
}

halcyx::WideString WGameMain::keyString(uint8_t keyCode, halcyx::KeyModifiers modifiers)
{
    if (keyCode >= halcyx::kKeyCodeCount || halcyx::keyNameTable[keyCode][0] == '\0')
        return halcyx::WideString();
    halcyx::WideString text(halcyx::keyNameTable[keyCode]);
    if (modifiers & (halcyx::kModShift | halcyx::kModLeftShift | halcyx::kModRightShift))
        text = halcyx::WideString("<shift>") + text;
    if (modifiers & (halcyx::kModCtrl | halcyx::kModLeftCtrl | halcyx::kModRightCtrl))
        text = halcyx::WideString("<ctrl>") + text;
    if (modifiers & (halcyx::kModAlt | halcyx::kModLeftAlt | halcyx::kModRightAlt))
        text = halcyx::WideString("<alt>") + text;
    return text;
}

void WGameMain::loadKeyBindings()
{
    keyBindings_.load(options.keyBindings);
    std::vector<halcyx::WideString> keys;
    keyBindings_.getKeys(keys);
    if (keys.empty())
        keyBindings_.load(halcyx::WideString("keys.cfg"));
    scrollKeys_ = scrollKeyCodes(keyBindings_);
}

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
    for (int32_t got = file.read(buffer, sizeof buffer); got > 0; got = file.read(buffer, sizeof buffer))
        for (int32_t i = 0; i < got && i < static_cast<int32_t>(sizeof buffer); ++i)
            text += static_cast<char16_t>(buffer[i]);
    return text;
}

bool WGameMain::onKeyPress(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers modifiers)
{
    if (busy_ != 0 || (modifiers & kKeyRepeat) != 0)
        return true;
    if (keyCode == kReturnKey && mode_ != ModeNone && mode_ != ModePlayerList) {
        // The character screen commits with its Done; every other panel closes.
        if (WCharacter* screen = mode_ == ModeCharacter ? findPanel<WCharacter>() : nullptr)
            screen->onDone();
        else
            setMode(ModeNone);
        return true;
    }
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

void WGameMain::doKeyAction(const halcyx::WideString& action)
{
    World* world = World::current.get();
    const auto is = [&action](const char* name) { return action == halcyx::WideString(name); };
    for (size_t i = 0; i < 4; ++i)
        if (is(kScrollActions[i])) {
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
    const int32_t turnMode = world != nullptr ? world->mode : kRealTime;
    if (is("selectAll")) {
        if (local != nullptr)
            selection_.selectAll(*local);
    } else if (is("pause")) {
        if (world != nullptr && !network)
            toggleMode(ModePause);
    } else if (is("characterEndTurn/stop")) {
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
        if (!network)
            openSaveScreen();
    } else if (is("quickSave")) {
        if (!network)
            quickSave();
    } else if (is("load")) {
        if (!network)
            openLoadScreen();
    } else if (is("quickLoad")) {
        if (!network)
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
        kadlet_.page = 2;
        toggleMode(ModeKadlet);
    } else if (is("kadletMap")) {
        kadlet_.page = 3;
        toggleMode(ModeKadlet);
    } else if (is("options")) {
        toggleMode(ModeOptions);
    } else if (is("menu")) {
        toggleMode(ModeGameMenu);
    } else if (is("scores")) {
        // The lobby's list stays until every player has loaded.
        const bool lobbyList = playerList_ != nullptr && client_ != nullptr && !client_->allLoaded();
        if (!lobbyList && network)
            setMode(ModePlayerList);
    } else if (is("help")) {
        showHelp();
    } else if (is("quit")) {
        setMode(ModeQuit);
    } else if (is("toggleFormation")) {
        view_->setFormationToggle(true);
    } else if (is("printDate")) {
        printDate();
    } else if (is("cycleMembers")) {
        cycleMembers();
    } else if (is("teamChat")) {
        if (network)
            openChat(true, false);
    } else if (is("shout/toggleTurnBased")) {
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
    }
}

void WGameMain::openChat(bool teamChat, bool whisper)
{
    auto* chat = new WChat(this, teamChat, whisper, client_, view_);
    addPanel(chat, 0, -BarHeight, PanelRecord::Centred, PanelRecord::Bottom);
    layoutPanels();
}

void WGameMain::doKeyReleaseAction(const halcyx::WideString& action)
{
    for (size_t i = 0; i < 4; ++i)
        if (action == halcyx::WideString(kScrollActions[i]))
            setKeyScroll(static_cast<int32_t>(i), false);
    if (action == halcyx::WideString("toggleFormation")) {
        view_->setFormationToggle(false);
    } else if (action == halcyx::WideString("scores")) {
        if (client_ != nullptr && client_->allLoaded() && mode_ == ModePlayerList)
            showPlayerList(false);
    }
}

// ---- Key actions on the squad

void WGameMain::endTurn(bool wholeSquad)
{
    World* world = World::current.get();
    if (world == nullptr || client_ == nullptr)
        return;
    if (world->mode != kRealTime && !client_->isLocalPlayer(world->currentTurnPlayer()))
        return;
    // In real time the commands go out all the same: the world acts on them only in turns.
    if (wholeSquad) {
        client_->commandSimple(world->currentTurnHandle(), kCommandEndSquadTurn);
        return;
    }
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), true))
        client_->commandSimple(member->handle(), kCommandEndCharacterTurn);
}

void WGameMain::toggleTurnBased()
{
    World* world = World::current.get();
    if (world == nullptr || client_ == nullptr || isNetworkGame())
        return;
    if (world->mode != kRealTime) {
        if (client_->isLocalPlayer(world->currentTurnPlayer()))
            client_->commandSimple(world->currentTurnHandle(), kCommandLeaveTurnBased);
        return;
    }
    Player* local = localPlayer();
    if (local == nullptr)
        return;
    EntityHandle unit = selectedActor();
    if (!unit.isValid() && !local->members.empty())
        unit = local->members.front();
    client_->commandSimple(unit, kCommandEnterTurnBased);
}

void WGameMain::cycleMembers()
{
    World* world = World::current.get();
    Player* local = localPlayer();
    if (world == nullptr || local == nullptr || local->members.empty() || world->mode == kIndividualTurns)
        return;
    if (world->mode != kRealTime && (client_ == nullptr || !client_->isLocalPlayer(world->currentTurnPlayer())))
        return;
    std::vector<EntityHandle>& members = local->members;
    const size_t count = members.size();
    // Start after the last selected member; at the start when none is.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i)
        if (members[i].isValid() && members[i].get()->isSelected())
            start = i + 1;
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
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
    for (Entity* member : SelectionOrders::selectedMembers(localPlayer(), false))
        client_->commandSelectHand(member->handle(), member->getActiveHand() == 0 ? 1 : 0);
}

void WGameMain::cycleWeaponModes()
{
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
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
        if (attributes != nullptr && attributes->otraits.value(OTraits::FastShot) != 0)
            continue;
        EntityHandle weapon = member->getActiveItem();
        if (!weapon.isValid() || !weapon.get()->isWeapon() || !weapon.get()->canAim())
            continue;
        client_->commandWeaponMode(member->handle(), weapon, weapon.get()->isAimedShot(member->handle()) ? 0 : 1);
    }
}

void WGameMain::reload()
{
    view_->cancelTargeting();
    if (client_ == nullptr)
        return;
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
    if (!file)
        return;
    const halcyx::WideString text = readHelpText(*file);
    setMode(ModeNone);
    // The file is text, never markup.
    showTutor(this, halcyx::FormattedText::escape(text));
}

void WGameMain::openSaveScreen()
{
    if (toughGuyRefusesSave()) {
        WKYVMessageBox::showError(this, guiText("toughguyError"));
        return;
    }
    auto* screen = new WSaveLoad(parent() != nullptr ? parent() : this, true, view_, saveLink());
    screen->runModal();
}

void WGameMain::openLoadScreen()
{
    auto* screen = new WSaveLoad(parent() != nullptr ? parent() : this, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    pendingSaveGame = screen->chosenPath;
    close(halcyx::kExitCancel);
}

// ---- What the campaign asks of the game window

bool WGameMain::localMembers(std::vector<EntityHandle>& members)
{
    Player* local = localPlayer();
    if (local == nullptr)
        return false;
    members = local->members;
    return true;
}

bool WGameMain::localGroups(std::vector<std::vector<EntityHandle>>& groups)
{
    Player* local = localPlayer();
    if (local == nullptr)
        return false;
    groups.clear();
    for (const PlayerGroup& group : local->groups)
        groups.push_back(group.handles);
    return true;
}

SaveStateLink* WGameMain::saveLink()
{
    campaignLink_ = std::make_unique<SessionLink>(client_ != nullptr ? client_->server() : nullptr);
    return campaignLink_.get();
}

std::unique_ptr<halcyx::Status> WGameMain::openProgress()
{
    return std::make_unique<WKYVStatus>(this);
}

void WGameMain::showSaveFailed()
{
    const halcyx::WideString text = guiText("saveFile_fail");
    WKYVMessageBox::showError(this, text.isEmpty() ? halcyx::WideString("saveFile_fail") : text);
}

void WGameMain::closeGameWindow()
{
    close(halcyx::kExitCancel);
}

void WGameMain::printDate()
{
    const World* world = World::current.get();
    if (world == nullptr)
        return;
    GameTime time;
    time.setFromMilliseconds(world->gameTimeMs, true);
    time.toCalendar();
    World::logMessage(time.formatDate(), 0);
}

// ---- Quick save and quick load

bool WGameMain::toughGuyRefusesSave()
{
    const World* world = World::current.get();
    const bool bunker = world != nullptr && world->missionFlagC != 0;
    return !bunker && campaignData && campaignData->toughGuy != 0;
}

bool WGameMain::canSave() const
{
    if (isNetworkGame() || toughGuyRefusesSave())
        return false;
    Player* local = localPlayer();
    if (local == nullptr)
        return false;
    for (EntityHandle member : local->members)
        if (member.isValid() && member.get()->isAlive())
            return true;
    return false;
}

void WGameMain::quickSave()
{
    if (busy_ != 0)
        return;
    if (toughGuyRefusesSave()) {
        WKYVMessageBox::showError(this, guiText("toughguyError"));
        return;
    }
    if ((mode_ != ModeNone && mode_ != ModeEquipment && mode_ != ModeSkills) || !canSave() ||
        cooldownTimer_.isRunning())
        return;
    World* world = World::current.get();
    if (world == nullptr)
        return;
    // Whatever the save does, even when it throws, the pause and the busy flag
    // are given back, the wait window goes and the cooldown starts.
    struct Restore {
        WGameMain& main;
        World* world;
        std::unique_ptr<WKYVStatus> wait;
        ~Restore()
        {
            wait.reset();
            main.busy_ = 0;
            if (world != nullptr && world == main.ownWorld())
                world->setPaused(false);
            main.cooldownTimer_.start(halcyx::EventCallback(), kQuickSaveCooldownMs, false);
        }
    };
    world->setPaused(true);
    busy_ = 1;
    halcyx::WideString error;
    {
        Restore restore{*this, world, nullptr};
        try {
            const halcyx::WideString path = quickSavePath();
            SaveHeader header;
            header.fillFromGame(view_);
            restore.wait = std::make_unique<WKYVStatus>(this);
            bool saved = false;
            if (!campaignData || campaignData->isEmpty()) {
                SessionLink link(client_ != nullptr ? client_->server() : nullptr);
                saved = world->saveMission(path, restore.wait.get(), &header, &link);
            } else {
                saved = campaignData->saveGame(path, restore.wait.get(), header, saveLink(), false);
            }
            // The old quick save stays: the savers write under a temporary name.
            if (!saved)
                error = guiText("saveFile_fail");
        } catch (const halcyx::Exception& failure) {
            error = failure.message();
        } catch (const std::exception& failure) {
            error = halcyx::WideString::fromUtf8(failure.what());
        }
    }
    // The error box runs once the game goes on again.
    if (!error.isEmpty())
        WKYVMessageBox::showError(this, error);
}

void WGameMain::quickLoad()
{
    if (cooldownTimer_.isRunning())
        return;
    const halcyx::WideString path = quickSavePath();
    if (halcyx::fileManager.exists(path)) {
        pendingSaveGame = path;
        close(halcyx::kExitCancel);
        return;
    }
    const halcyx::WideString key("mission_noQuickSave");
    const halcyx::WideString text = language.rules().value(key);
    WKYVMessageBox::showError(this, text.isEmpty() ? key : text);
}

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

// ---- Timers

void WGameMain::onEndGameTimer(const halcyx::Event& /*event*/)
{
    if (localPlayer() == nullptr)
        requestClose(halcyx::kExitCancel);
}

void WGameMain::armCampaignExit()
{
    campaignExitTimer_.start(halcyx::EventCallback(this, &WGameMain::onCampaignExitTimer), 1, false);
}

void WGameMain::onCampaignExitTimer(const halcyx::Event& /*event*/)
{
    campaignExitTimer_.stop();
    campaignCheckTimer_.stop();
    if (campaignData)
        campaignData->exitToWorldMap();
}

void WGameMain::onCampaignCheckTimer(const halcyx::Event& /*event*/)
{
    Player* local = localPlayer();
    World* world = World::current.get();
    if (local == nullptr || world == nullptr || isNetworkGame() || world->players.size() < 2)
        return;
    Player& human = world->players[1];
    if (!human.isHuman() || !human.getActorMember(0).get()->isAlive())
        return;
    for (EntityHandle member : local->members) {
        Entity* unit = member.get();
        if (!member.isValid() || !unit->isActor() || !unit->isAlive())
            continue;
        const EntityHandle standing = unit->vehicle().isValid() ? unit->vehicle() : member;
        if (!world->isOnExitGrid(standing))
            return;
    }
    campaignCheckTimer_.stop();
    campaignExitTimer_.stop();
    if (campaignData)
        campaignData->exitToWorldMap();
}

void WGameMain::jamMinimap(bool jammed)
{
    if (gameBar_ != nullptr && gameBar_->minimap() != nullptr)
        gameBar_->minimap()->setJammed(jammed);
}

void WGameMain::pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour)
{
    if (gameBar_ != nullptr && gameBar_->minimap() != nullptr)
        gameBar_->markMinimap(point, colour);
}

void WGameMain::scheduleMovies(bool hideWindow)
{
    if (!movieTimer_.isRunning())
        movieTimer_.start(halcyx::EventCallback(this, &WGameMain::onMovieTimer), 1, false);
    if (hideWindow)
        hide();
}

void WGameMain::onMovieTimer(const halcyx::Event& /*event*/)
{
    movieTimer_.stop();
    World* world = ownWorld();
    const std::vector<halcyx::WideString> movies =
        world != nullptr ? world->takeMovieQueue() : std::vector<halcyx::WideString>();
    if (!movies.empty()) {
        // The movies play modally over the window, the world paused; the window tree deletes the player.
        world->setPaused(true);
        auto* player = new WMovieWindow(this, halcyx::Rect{0, 0, width(), height()});
        player->playMovies(movies);
        player->runModal();
        world->setPaused(false);
    }
    show();
    if (world != nullptr && world == ownWorld()) {
        world->setMovieDone(true);
        // The triggers waiting for the movies go on before the world resumes.
        world->triggers.update();
    }
}

void WGameMain::onObserverClock(const halcyx::Event& /*event*/)
{
    World* world = World::current.get();
    if (statusLine_ == nullptr || world == nullptr)
        return;
    halcyx::WideString text;
    bool shown = false;
    if (!isNetworkGame()) {
        const TimerTable& timers = world->timers;
        for (size_t i = 0; i < timers.shown.size() && i < timers.names.size(); ++i) {
            if (timers.shown[i] == 0)
                continue;
            // A countdown past its deadline reads negative: it shows 0:00.
            const int64_t ms = timers.getValue(timers.names[i]);
            const int32_t s = ms > 0 ? static_cast<int32_t>(ms / 1000) : 0;
            text.format("%d:%02d", s / 60, s % 60);
            shown = true;
            break;
        }
    } else {
        const Player* local = localPlayer();
        const bool observer = local != nullptr && local->info.observer != 0;
        const auto r = static_cast<int32_t>(world->timeLeft());
        const halcyx::WideString mark = language.text(halcyx::WideString("misc_observer"));
        if (r < 0) {
            shown = observer;
            text = mark;
        } else if (observer) {
            text.formatInto(u"%s - %d:%02d", mark.c_str(), r / 60, r % 60);
            shown = true;
        } else {
            text.format("%d:%02d", r / 60, r % 60);
            shown = true;
        }
    }
    if (!shown) {
        statusLine_->hide();
        return;
    }
    if (!(statusLine_->text() == text))
        statusLine_->setText(text);
    statusLine_->show();
}

// ---- Status icons

void WGameMain::createStatusIcons()
{
    halcyx::Style* s = style();
    halcyx::Font* font = s != nullptr ? s->font(halcyx::Style::LargeConsoleFont) : nullptr;
    for (int32_t i = 0; i < 22; ++i) {
        const bool notice = i >= 20;
        const halcyx::ColorVector colour = notice ? halcyx::ColorVector{1.0f, 1.0f, 0.0f} : halcyx::ColorVector{1.0f, 0.0f, 0.0f};
        auto* icon = new WEffectButton(this, halcyx::Rect{-100, -100, -100, -100},
                                       halcyx::EventCallback(this, &WGameMain::onStatusIconClick), font, colour,
                                       halcyx::Style::AlignCenter);
        icon->setPicture(halcyx::WideString("gui/back/warningbox"));
        icon->setPressSound(halcyx::WideString("sound/game/BUTN_Text.wav"));
        icon->hide();
        (notice ? noticeIcons_ : conditionIcons_).push_back(icon);
    }
}

void WGameMain::updateStatusWords()
{
    StatusWords::Words conditions;
    StatusWords::Words notices;
    World* world = World::current.get();
    EntityHandle actor = view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
    if (world != nullptr && actor.isValid()) {
        const StatusWords::Flags flags = StatusWords::ask(*actor.get(), *world);
        conditions = StatusWords::conditions(flags);
        notices = StatusWords::notices(flags);
    }
    if (StatusWords::same(conditions, conditionWords_) && StatusWords::same(notices, noticeWords_))
        return;
    conditionWords_ = std::move(conditions);
    noticeWords_ = std::move(notices);
    layoutStatusIcons();
}

void WGameMain::layoutStatusIcons()
{
    if (conditionIcons_.empty())
        return;
    ++statusLayouts_;
    const halcyx::Point size{conditionIcons_.front()->width(), conditionIcons_.front()->height()};
    const int32_t barTop = hudBar_ != nullptr ? hudBar_->rect().top : height() - BarHeight;
    const auto showRow = [&](const std::vector<WEffectButton*>& icons, const std::vector<halcyx::WideString>& words,
                             const halcyx::Point& start, int32_t rowStep, bool named) {
        const size_t shown = words.size() < icons.size() ? words.size() : icons.size();
        const std::vector<halcyx::Point> corners = StatusWords::place(shown, start, size, width(), rowStep);
        for (size_t i = 0; i < icons.size(); ++i) {
            WEffectButton* icon = icons[i];
            if (i >= shown) {
                icon->hide();
                continue;
            }
            const halcyx::WideString& word = words[i];
            icon->setText(language.rules().get(halcyx::WideString("name_") + word));
            icon->setToolTip(language.rules().get(halcyx::WideString("desc_") + word));
            icon->setExtraText(named ? word : halcyx::WideString());
            icon->moveTo(corners[i]);
            icon->show();
        }
    };
    showRow(conditionIcons_, conditionWords_, halcyx::Point{1, 1}, size.y, false);
    showRow(noticeIcons_, noticeWords_, halcyx::Point{1, barTop - size.y - 1}, -size.y, true);
}

void WGameMain::onStatusIconClick(const halcyx::ButtonPressEvent& event)
{
    if (event.source == nullptr)
        return;
    const halcyx::WideString& name = event.source->extraText();
    if (name == halcyx::WideString("objectiveComplete")) {
        kadlet_.page = 1;
        kadlet_.showList = 1;
        kadlet_.entryIndex = 0;
        setMode(ModeKadlet);
    } else if (name == halcyx::WideString("sneak")) {
        const EntityHandle actor = view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
        if (client_ != nullptr && actor.isValid())
            client_->commandSkill(actor, EntityHandle(), Skills::indexOf(halcyx::WideString("sneak")), false);
    } else {
        toggleMode(ModeCharacter);
    }
}

// ---- State

Player* WGameMain::localPlayer() const
{
    return view_ != nullptr ? view_->localPlayer() : nullptr;
}

World* WGameMain::ownWorld() const
{
    World* world = World::current.get();
    return world != nullptr && world->handler == this ? world : nullptr;
}

bool WGameMain::isNetworkGame()
{
    const World* world = World::current.get();
    return world != nullptr && world->multiplayer != 0;
}

Player* WGameMain::hostPlayer()
{
    return localPlayer();
}

void WGameMain::selectMemberAt(int32_t index, bool add)
{
    Player* player = localPlayer();
    if (player == nullptr || view_ == nullptr)
        return;
    view_->selectMember(player->getActorMember(index), !add);
}

EntityHandle WGameMain::selectedActor() const
{
    return SquadSelection::selectedActor(localPlayer());
}

bool WGameMain::isLocal(const Player* player) const
{
    return player != nullptr && player == localPlayer();
}

bool WGameMain::isLocalUnit(EntityHandle unit) const
{
    const Player* local = localPlayer();
    return local != nullptr && unit.isValid() && unit.get()->playerIndex() == local->playerIndex;
}

Player* WGameMain::playerById(int32_t id) const
{
    World* world = World::current.get();
    if (world == nullptr)
        return nullptr;
    for (Player& player : world->players)
        if (player.info.playerId == id)
            return &player;
    return nullptr;
}

int64_t WGameMain::frameTime()
{
    const World* world = World::current.get();
    return world != nullptr ? world->lastFrameMs : 0;
}

void WGameMain::addLogLine(const halcyx::WideString& markup)
{
    messageLog_.push_back(markup);
    if (gameBar_ != nullptr)
        gameBar_->addMessage(markup, false);
}

} // namespace kyv
