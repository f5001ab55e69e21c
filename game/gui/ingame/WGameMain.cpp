#include "game/gui/ingame/WGameMain.h"

#include <utility>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVStatus.h"
#include "game/entity/Entity.h"
#include "game/core/Skills.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/gui/SaveHeader.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "game/gui/ingame/WEndCombat.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/MusicThreat.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WLoot.h"
#include "game/gui/ingame/WBarter.h"
#include "game/widgets/BarterState.h"
#include "game/gui/ingame/WKadlet.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTutor.h"
#include "game/gui/ingame/WSteal.h"
#include "game/widgets/WMessageDisplay.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/gui/ingame/WPopupLine.h"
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
#include "halcyx/map/MapEntity.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Rect.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/window/ExitCode.h"
#include "common/EndScreenRequest.h"
#include "game/gui/saveload/PendingSaveGame.h"
#include "game/gui/saveload/QuickSaveFile.h"

namespace kyv {

WGameMain* WGameMain::current = nullptr;

namespace {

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
    // The message display waits hidden without a height; each resize gives it the strip at the top of the view.
    messageDisplay_ = new WMessageDisplay(view_, halcyx::Rect{0, 0, w, 0});
    messageDisplay_->hide();
    // The turn bar lives with the world view; this window keeps no pointer to it.
    new WEndCombat(view_, view_, client_);
    selection_.setRefusal([this] { return mode_ == ModeBarter || mode_ == ModeGamble; });
    selection_.setCancelTargeting([this] { view_->cancelTargeting(); });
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
    // A mission entered from the campaign's world map is left by its exit strip.
    if (campaignData && campaignData->enteredFromWorldMap())
        campaignCheckTimer_.start(halcyx::EventCallback(this, &WGameMain::onCampaignCheckTimer), 1000, true);

    if (client_ && !client_->chatLog().isEmpty())
        addLogLine(client_->chatLog());

    onParentResized(halcyx::Point{w, h});
}

WGameMain::~WGameMain()
{
    // The window leaves its session with its game: the panels it closes now give no orders (leaving the loot
    // panel ends the looting only in a game that goes on).
    client_ = nullptr;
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

halcyx::WWindow* WGameMain::innermostUnderMouse() const
{
    // The hover chain from the top window down: the hover search passes over mouse-transparent windows.
    halcyx::WWindow* w = manager();
    if (w == nullptr)
        return nullptr;
    while (w->hoverChild() != nullptr)
        w = w->hoverChild();
    return w;
}

void WGameMain::onUpdate()
{
    // Told once the window runs, so that the notices show over the view.
    tellKeyBindingNotices();
    texts_->update(frameTime());
    updateStatusWords();
    // A scroll key no longer held stops its scrolling (key code 0 is never held).
    for (size_t i = 0; i < scrollKeys_.size(); ++i)
        if (halcyx::keyStateTable[scrollKeys_[i]] == 0)
            setKeyScroll(static_cast<int32_t>(i), false);
    // The screen edges scroll in full screen only; in a window the mouse leaves the window there.
    view_->setEdgesFromMouse(mousePos(), halcyx::Point{width(), height()});
    // A panel that opened or was placed under a resting mouse (the player list, a hint box) takes the mouse
    // from the view now, not at the next mouse move: the view's cursor is not drawn over it.
    if (isMouseInside())
        updateHover();
    if (cursor() != nullptr)
        setCursor(nullptr);
    if (halcyx::Cursor* edge = view_->scrollCursor()) {
        setCursor(edge);
        view_->setCursor(nullptr);
    } else if (innermostUnderMouse() == view_) {
        // Only over the view itself: a panel, the game menu or the bar over it keeps its own cursor.
        view_->updateCursor();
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
    if (messageDisplay_)
        messageDisplay_->setRect(halcyx::Rect{0, 0, w, kMessageDisplayHeight});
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
    // A saved game opens where its camera was saved, unless the campaign has just sent the squad in afresh. The
    // squad of a loaded game is seated after the read has ended: the world still knows it resumes a save then.
    World* world = World::current.get();
    const bool loaded = World::savedGameMode != 0 || (world != nullptr && world->resumedGame != 0);
    const bool keepSavedCamera = world != nullptr && loaded &&
        !(campaignData && (campaignData->pendingKind == MissionVehicle || campaignData->missionEntered != 0));
    const halcyx::Vector3 target = keepSavedCamera ? world->savedCamera : position;
    if (world != nullptr)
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

void WGameMain::unitNotice(Player* player, EntityHandle /*unit*/, EntityHandle member)
{
    if (!isLocal(player) || gameBar_ == nullptr)
        return;
    // A button already flashing, or quiet after a flash, stays as it is (the button's own rule).
    for (size_t i = 0; i < 6; ++i)
        if (WSquadMember* window = gameBar_->squadWindow(i); window != nullptr && window->member() == member)
            window->flashSentry();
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
    // A line over the view reaches the message log too, as every chat line does.
    if (onScreen)
        texts_->showChatLine(nullptr, text, halcyx::WideString("\n") + markup, 0, frameTime());
    addLogLine(markup);
}

void WGameMain::unitLogMessage(EntityHandle unit, int32_t level, const halcyx::WideString& text, int32_t /*value1*/,
                               int32_t /*value2*/)
{
    // The bar logs a line of a unit of the local player only, and no empty line.
    if (level > options.messageFlow || text.isEmpty() || !isLocalUnit(unit))
        return;
    const halcyx::WideString markup = halcyx::FormattedText::escape(text);
    messageLog_.push_back(markup);
    if (gameBar_ != nullptr)
        gameBar_->addUnitMessage(markup, unit, false);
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
    takeOutcomeForEndScreen();
    endGameTimer_.start(halcyx::EventCallback(this, &WGameMain::onEndGameTimer), 3000, false);
}

halcyx::Vector3 WGameMain::cameraPosition()
{
    if (cameraHeld_)
        return heldCamera_;
    return view_ != nullptr ? view_->viewOrigin() : halcyx::Vector3();
}

void WGameMain::holdCameraPosition()
{
    if (view_ == nullptr)
        return;
    heldCamera_ = view_->isGliding() ? view_->glideTarget() : view_->viewOrigin();
    cameraHeld_ = true;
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

void WGameMain::takeOutcomeForEndScreen()
{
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
}

void WGameMain::hostReturnedToLobby()
{
    const World* world = World::current.get();
    if (world != nullptr && world->outcomeTick > 0)
        takeOutcomeForEndScreen();
    setMode(ModeNone);
    close(halcyx::kExitCancel);
}

void WGameMain::showLoadingList(const halcyx::Vector3& centre)
{
    view_->centerOn(centre);
    setMode(ModePlayerList);
}

void WGameMain::squadsSpawned()
{
    if (Player* local = localPlayer())
        SquadSelection::focusFirstSelected(*local);
}

void WGameMain::centreOnSquad()
{
    Player* local = localPlayer();
    if (local == nullptr)
        return;
    for (EntityHandle member : local->members)
        if (member.isValid() && member.get()->isSelected()) {
            selection_.centerAndSelect(*local, member);
            return;
        }
}

bool WGameMain::viewSettled()
{
    return view_->isSettled();
}

void WGameMain::closeLoadingList()
{
    // The list is a kept panel while the game loads: a mode opened over it leaves it, so it goes on its own.
    if (mode_ == ModePlayerList)
        setMode(ModeNone);
    showPlayerList(false);
}

void WGameMain::endMission(MissionExit exit)
{
    if (exit == MissionExit::WorldMap) {
        armCampaignExit();
        return;
    }
    // A network game ends alike for every peer: the outcome its actions announced decides each player's end
    // screen (the exit a trigger names would give winners and losers the same screen), and everyone goes
    // back to the lobby together, the session kept.
    const World* world = World::current.get();
    const bool network = isNetworkGame();
    if (network && world != nullptr && world->outcomeTick > 0) {
        takeOutcomeForEndScreen();
    } else {
        switch (exit) {
        case MissionExit::DeathScreen:
            showDeathScreen = true;
            break;
        case MissionExit::FailScreen:
            showFailScreen = true;
            break;
        case MissionExit::WinScreen:
            showWinScreen = true;
            break;
        default:
            break;
        }
        // The end screen shows the male or the female picture by the local squad's leader.
        if (Player* local = localPlayer())
            leaderIsMale = local->getActorMember(0).get()->isMale();
    }
    if (network && client_ != nullptr)
        client_->setReturnToLobby(true);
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
    if (answer != halcyx::kExitYes)
        return;
    // A player who leaves a network game whose match is decided goes back to the lobby; one who
    // leaves a game under way leaves the session, so the others learn at once that he has gone.
    const World* now = ownWorld();
    if (client_ != nullptr && now != nullptr && isNetworkGame() && now->matchDecided()) {
        client_->setReturnToLobby(true);
        // Left before the match's end came round: the end screen still shows the outcome announced.
        takeOutcomeForEndScreen();
    }
    // Yes: the panels are closed and the run ends with Cancel; the front end takes over.
    close(halcyx::kExitCancel);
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
    campaignLink_ = std::make_unique<SessionLink>(client_ != nullptr ? client_->server() : nullptr, client_);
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
    if (busy_ != 0 || refuseNetworkSaveLoad())
        return;
    if (toughGuyRefusesSave()) {
        WKYVMessageBox::showError(this, guiText("toughguyError"));
        return;
    }
    if (cooldownTimer_.isRunning())
        return;
    // A save refused for the game's state is told on the message line, so that no one takes the key for a save.
    const char* refusal = nullptr;
    if (mode_ != ModeNone && mode_ != ModeEquipment && mode_ != ModeSkills)
        refusal = "log_saveRefusedPanel";
    else if (!canSave())
        refusal = "log_saveRefusedNoSquad";
    if (refusal != nullptr) {
        tellSaveRefused(refusal);
        return;
    }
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
    bool older = false;
    {
        Restore restore{*this, world, nullptr};
        try {
            const halcyx::WideString path = quickSavePath();
            older = halcyx::fileManager.exists(path);
            SaveHeader header;
            header.fillFromGame(view_);
            restore.wait = std::make_unique<WKYVStatus>(this);
            bool saved = false;
            if (!campaignData || campaignData->isEmpty()) {
                SessionLink link(client_ != nullptr ? client_->server() : nullptr, client_);
                saved = world->saveMission(path, restore.wait.get(), &header, &link);
            } else {
                saved = campaignData->saveGame(path, restore.wait.get(), header, saveLink(), false);
            }
            // The old quick save stays: the savers write under a temporary name.
            if (!saved)
                error = guiText(older ? "saveFile_failKept" : "saveFile_fail");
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

void WGameMain::tellSaveRefused(const char* key)
{
    const halcyx::WideString name(key);
    const halcyx::WideString text = language.text(name);
    World::logMessage(text.isEmpty() ? name : text, 0);
}

bool WGameMain::refuseNetworkSaveLoad()
{
    // The session's world is every peer's: no player may write it away or step out of it into a file.
    if (!isNetworkGame())
        return false;
    tellSaveRefused("log_saveRefusedNetwork");
    return true;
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
