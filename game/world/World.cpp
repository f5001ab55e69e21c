#include "game/world/World.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <limits>

#include "common/Language.h"
#include "game/entity/Entity.h"
#include "game/entity/MapObjectEntity.h"
#include "common/Options.h"
#include "game/world/TickGate.h"
#include "game/world/TickServer.h"
#include "game/world/WorldHandler.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/math/Matrix3.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/Clock.h"

namespace kyv {

using halcyx::WideString;

std::unique_ptr<World> World::current;
bool World::worldEditorOpen = false;
WideString World::missionPath;
uint8_t World::savedGameMode = 0;
WideString World::briefingSoundPath;

namespace {

// Messages no handler has taken yet, oldest first. Shared by every world, so
// that what was printed before the in-game screen attached reaches it.
std::deque<GameMessage>& messageQueue()
{
    static std::deque<GameMessage> queue;
    return queue;
}

// The countdown of a timed match: the whole seconds left below which the
// next tick sounds.
constexpr int32_t kCountdownStart = 10;
int32_t countdownCounter = kCountdownStart;

// Degrees to radians, as the wind turn takes them.
constexpr float kDegreesToRadians = 0.017453292f;

// Bounds of the wind speed.
constexpr float kMinWindSpeed = 0.5f;
constexpr float kMaxWindSpeed = 1.8f;

// Bounds of the real-time pass's speed factor.
constexpr float kMinRealTimeSpeed = 0.1f;
constexpr float kMaxRealTimeSpeed = 5.0f;

// Ticks between two clock passes.
constexpr int32_t kClockPeriodTicks = 120;

// The colour of the world's own messages.
constexpr halcyx::Color32 kMessageColour = halcyx::Color32::rgb(255, 255, 255, 255);

// Team 1 to 8 default names: the word for "team" followed by the team number. The word is
// its two GB2312 byte pairs, D5 BD and B6 D3, one byte per unit, as the double-byte glyph
// path draws them (the lobby's team list and the turret's label hold their words alike).
const char16_t* const kTeamNameFormat = u"\u00D5\u00BD\u00B6\u00D3%d";

} // namespace

World::World()
{
    entities_.makeCurrent();
    makeCurrentEntityWorld();
    makeCurrentTriggerWorld();
    makeCurrentCampaignWorld();
    messages_.makeCurrentMessageWorld();
    // Sphere searches find entities where they stand, not by their boxes.
    halcyx::SphereSearch::setPositionReader(&entityPosition);
    // The construction seed is a fixed one (the generator's first state from
    // seed 0): the tick reseeds the generator before every draw of the
    // simulation, and nothing here reads a clock.
    random.seed = kFirstSeed;
    roundsPerSecond = 1.0f / roundSeconds;
    realTimeFraction = roundsPerSecond * (static_cast<float>(realTimePeriod) * tickLength);
    // The language's text filter reaches the speech table of whichever world is current.
    language.setSpeechFilterHook([](const halcyx::Dictionary* filter) {
        if (World::current)
            World::current->setSpeechFilter(filter);
    });
    setSpeechFilter(language.filter());
}

World::~World()
{
    clear();
}

// ---- Life cycle

void World::clear()
{
    mapEnabled_ = 0;
    halcyx::soundManager.stopAllSounds();
    entities_.reset();
    scores.reset();
    triggers.clear();
    triggers.setDeathText(halcyx::WideString());
    spawnList.clear();
    roundSnapshot.reset();
    restoringEntities = 0;
    resumedGame = 0;
    resumedSeed = 0;
}

void World::reset()
{
    // The map lets its entities go before the table frees them: its regions list them.
    map_.reset();
    clear();
    entities_.makeCurrent();
    makeCurrentEntityWorld();
    makeCurrentTriggerWorld();
    makeCurrentCampaignWorld();

    lastFrameMs = static_cast<int64_t>(halcyx::currentTimeMs());
    accumulator = 0.0f;
    tickCount = 0;
    seedBase = 0;
    // The entities of a mission draw from the generator while they are read (a brain's first target scan):
    // every read starts from the same state, whatever this world drew before (a game window's world has
    // played menus and earlier games, a tool's is new), so every peer reads the same mission alike.
    random.seed = kFirstSeed;
    frameNumber = 0;
    worldTime = 0.0001f;
    gameTimeMs = 1;
    matchEndMs = 0;
    lastSlowPassMs = 0;
    focusHeight = 0.0f;
    savedCamera = halcyx::Vector3();
    paused = 0;
    pauseCount = 0;
    multiplayer = 0;
    forcedSpawnIndex = -1;
    sessionValue2 = 0;
    earlyDays = 0;
    header.gameType = 0;
    clock.flags = 0;
    lights.clear();
    keepStoredLight = 0;
    turnGroups.clear();
    activeTurn = 0;
    outcomeTick = -1;
    missionFlagE = 0;
    exitGridsOn = 0;
    brainExtractionComplete = 0;
    brainExtractionSubject = EntityHandle();
    gameTimedOut = 0;
    // Each match counts its last seconds from the top, however the last one ended.
    countdownCounter = kCountdownStart;

    entities_.resetNullEntity();

    for (TeamRecord& team : teams)
        team.reset();
    teams[0].name = WideString("No Team");
    teams[0].enabled = 0;
    for (int32_t i = 1; i < static_cast<int32_t>(teams.size()); ++i) {
        WideString name;
        name.formatInto(kTeamNameFormat, i);
        teams[static_cast<size_t>(i)].name = name;
    }

    players.clear();
    players.resize(2);
    for (size_t i = 0; i < players.size(); ++i) {
        players[i].reset();
        players[i].playerIndex = static_cast<int32_t>(i);
    }
    players[0].name = WideString("Scenery");
    players[1].name = WideString("Human");
    players[1].setControlType(2);

    for (int32_t a = 0; a < AlignmentMatrix::teamCount; ++a)
        for (int32_t b = 0; b < AlignmentMatrix::teamCount; ++b)
            initialAlignment.at(a, b) = a == b ? 10 : 0;
    initialAlignment.at(0, 0) = -10;
    alignment = initialAlignment;

    nextAlignmentDriftMs = gameTimeMs + alignmentDriftInterval;

    timers.clear();
    variables.clear();
    header.speechFile = WideString(".txt");
    speechText.clear();
    ambientSets.clear();
    // Both hold table indices and handles of the entities just reset.
    sightCache.clear();
    triggerMines.clear();

    windDirection = halcyx::Vector3(1.0f, 0.0f, 1.0f);
    windSpeed = 1.0f;
    nextWindChange = 0;

    missionOver = 0;
    roundNumber = 0;
    missionFlagA = missionFlagB = missionFlagC = missionFlagD = 0;
    fastTurn = 0;
    forceStartHour = 0;
    startHour = 9;
    darkness = 0;

    ambientVolume = 0.0f;
    ambientMusic = WideString();
    overlayCount = 0;
    ambientMisc = 0.0f;
    musicState = 0;
    turnDeadline = 0.0f;
    resetBattleWeights();

    watchHandle = EntityHandle();
    watchFlag = 0;

    speechNodes.clear();
    ambientSounds.clear();
    ambientOverlays.clear();
    missionStringsA.clear();
    missionStringsB.clear();
    criticalFlag = 0;
    activeTurn = 0;
    enteredFromWorldMap = 0;
}

void recreateWorld()
{
    if (!World::current)
        return;
    halcyx::RefPtr<halcyx::Render> render(World::current->map().render());
    const uint8_t sessionFlag = World::current->sessionFlag;
    const uint8_t editorFlag = World::current->editorFlag;
    const uint8_t headlessGame = World::current->headlessGame;
    const uint8_t checksumMode = World::current->checksumMode;
    World::current->map().setRender(nullptr);
    World::current->clear();
    World::current.reset();
    World::clearMessageQueue();
    World::current = std::make_unique<World>();
    World::current->reset();
    World::current->map().setRender(render.get());
    World::current->sessionFlag = sessionFlag;
    World::current->editorFlag = editorFlag;
    World::current->headlessGame = headlessGame;
    World::current->checksumMode = checksumMode;
}

// ---- Services

void World::collectEntityHandles(std::vector<EntityHandle>& out) const
{
    // Destroyed entities wait in their slots for the sweep: they are not live.
    std::vector<EntityHandle> occupied;
    entities_.collectEntityHandles(occupied);
    for (EntityHandle handle : occupied)
        if (!entities_.lookup(handle)->isDestroyed())
            out.push_back(handle);
}

EntityHandle World::findEntityById(int32_t id) const
{
    const uint32_t count = entities_.slotCount();
    for (uint32_t i = 1; i < count; ++i) {
        const EntityTableSlot& slot = entities_.slot(i);
        Entity* entity = slot.entity;
        if (entity == nullptr || entity == &const_cast<World*>(this)->entities_.nullEntity() || entity->isDestroyed())
            continue;
        if (entity->serial == id)
            return EntityHandle(static_cast<uint16_t>(i), slot.serial);
    }
    return EntityHandle();
}

EntityHandle World::nextEntityWithSameName(EntityHandle handle)
{
    Entity* given = entities_.lookup(handle);
    if (given == nullptr || given == &entities_.nullEntity())
        return EntityHandle();
    const halcyx::WideString name = given->getName();
    const uint32_t count = entities_.slotCount();
    // From the slot after the given one round to the given one itself.
    for (uint32_t step = 1; step <= count; ++step) {
        const uint32_t i = (handle.index() + step) % count;
        const EntityTableSlot& slot = entities_.slot(i);
        Entity* entity = slot.entity;
        if (entity == nullptr || entity == &entities_.nullEntity() || entity->isDestroyed())
            continue;
        if (entity->getName() == name)
            return EntityHandle(static_cast<uint16_t>(i), slot.serial);
    }
    return EntityHandle();
}

void World::deleteAllEntities()
{
    entities_.clearEntities();
    // The controllers went with the table: every computer player gets a fresh one.
    for (Player& player : players) {
        player.controller = EntityHandle();
        if (player.isComputer()) {
            player.setControlType(Player::ControlNone);
            player.setControlType(Player::ControlComputer);
        }
    }
}

void World::loadSelectionSprite()
{
    circleSprite = map_.getSpriteIndex(WideString("sprites/misc/circle.spr"));
}

GameTime World::gameTime() const
{
    GameTime time;
    time.setFromMilliseconds(gameTimeMs, false);
    return time;
}

void World::setHandler(WorldHandler* newHandler)
{
    handler = newHandler;
    if (handler)
        deliverQueuedMessages();
}

void World::setSpeechFilter(const halcyx::Dictionary* filter)
{
    speechText.setSubstitutionTable(filter);
}

// ---- Players, teams and alignment

namespace {

World::LocalPlayerSource localPlayerSource = nullptr;

} // namespace

void World::setLocalPlayerSource(LocalPlayerSource source)
{
    localPlayerSource = source;
}

Player* World::localPlayer()
{
    return localPlayerSource ? localPlayerSource(*this) : nullptr;
}

const Player* World::findPlayer(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= players.size())
        return nullptr;
    return &players[static_cast<size_t>(index)];
}

EntityWorld::SelectionMarker World::selectionMarkerOf(Entity& entity)
{
    SelectionMarker marker;
    const Player* local = localPlayer();
    if (local == nullptr || circleSprite == 0)
        return marker;
    const Player* owner = findPlayer(entity.playerIndex());
    const bool ownUnit = owner == local;
    const bool enemy = !ownUnit && entity.isEnemyOf(local->getMember(0));
    if (enemy && !entity.isHidden())
        marker.colour = halcyx::ColorVector(3.0f, 0.0f, 0.0f);
    else if (!ownUnit && !enemy && isMultiplayerGame())
        marker.colour = halcyx::ColorVector(0.0f, 1.0f, 0.0f);
    else if (entity.isSelected())
        marker.colour = halcyx::ColorVector(3.0f, 3.0f, 3.0f);
    else
        return marker;
    marker.shown = true;
    marker.sprite = circleSprite;
    return marker;
}

EntityHandle World::squadLeader()
{
    if (isMultiplayerGame() || players.size() < 2 || !players[1].isHuman())
        return EntityHandle();
    return players[1].getActorMember(0);
}

Player* World::playerAt(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= players.size())
        return nullptr;
    return &players[static_cast<size_t>(index)];
}

namespace {

// A team index as an alignment row or column; a team outside 0 to 8 counts as no team.
int32_t alignmentTeam(const Player& player)
{
    return player.info.team < AlignmentMatrix::teamCount ? player.info.team : 0;
}

} // namespace

halcyx::WideString World::playerNameOf(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= players.size())
        return halcyx::WideString();
    // A controller's player is a seat of the mission: its seat name.
    return players[static_cast<size_t>(index)].name;
}

int8_t World::getPlayerAlignment(int32_t a, int32_t b)
{
    Player* playerA = playerAt(a);
    Player* playerB = playerAt(b);
    if (!playerA || !playerB || a == 0 || b == 0)
        return 0;
    if (a == b)
        return 10;
    const int32_t teamA = alignmentTeam(*playerA);
    const int32_t teamB = alignmentTeam(*playerB);
    if (teamA == 0 || teamB == 0)
        return -10;
    if (playerA->isHuman() && playerB->isComputer())
        return alignment.at(teamB, teamA);
    return alignment.at(teamA, teamB);
}

void World::setPlayerAlignment(int8_t value, int32_t a, int32_t b)
{
    Player* playerA = playerAt(a);
    Player* playerB = playerAt(b);
    if (!playerA || !playerB)
        return;
    const int32_t teamA = alignmentTeam(*playerA);
    const int32_t teamB = alignmentTeam(*playerB);
    if (playerA->isHuman() && playerB->isComputer())
        alignment.at(teamB, teamA) = value;
    else
        alignment.at(teamA, teamB) = value;
}

bool World::isUnitOfSeat(int32_t seat, EntityHandle unit)
{
    if (seat <= 0 || !playerAt(seat) || !unit.isValid())
        return false;
    Entity* entity = entities_.lookup(unit);
    return entity != &entities_.nullEntity() && !entity->isRemovalRequested() && entity->playerIndex() == seat;
}

ScoreTable* World::scoreTable()
{
    if (tickCount < 1)
        scores.reset();
    if (!scores)
        scores = std::make_unique<ScoreTable>(*this);
    return scores.get();
}

// ---- Messages

void World::printGameMessage(const WideString& text)
{
    printMessage("%s", text.toUtf8().c_str());
}

void World::printMessage(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WideString text = WideString::fromUtf8(buffer);
    if (multiplayer) {
        WideString suffix;
        suffix.format(". Tick: %d", tickCount);
        text = text + suffix;
    }
    halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world", __LINE__, "%s", text.toUtf8().c_str());
    postMessage(GameMessage{EntityHandle(), kMessageColour, text});
}

void World::deliverQueuedMessages()
{
    std::deque<GameMessage>& queue = messageQueue();
    while (!queue.empty() && handler) {
        if (!handler->postMessage(queue.front()))
            break;
        queue.pop_front();
    }
}

void World::postMessage(const GameMessage& message)
{
    std::deque<GameMessage>& queue = messageQueue();
    if (handler) {
        deliverQueuedMessages();
        if (handler->postMessage(message))
            return;
    }
    // Without a handler nothing drains the queue: the oldest message goes
    // first, so a long session outside the in-game screen stays bounded.
    if (queue.size() >= messageQueueLimit)
        queue.pop_front();
    queue.push_back(message);
}

void World::postEntityMessage(EntityHandle source, halcyx::Color32 colour, const WideString& text)
{
    postMessage(GameMessage{source, colour, text});
}

void World::showFloatText(EntityHandle entity, const WideString& text, halcyx::Color32 colour)
{
    if (handler)
        handler->floatText(entity, text, colour);
}

void World::addLogLine(EntityHandle entity, int32_t level, const WideString& text, int32_t value1, int32_t value2)
{
    if (handler)
        handler->unitLogMessage(entity, level, text, value1, value2);
}

void World::announceMessage(const WideString& text, int32_t level)
{
    if (current && current->handler)
        current->handler->message(text, level, true);
}

void World::logMessage(const WideString& text, int32_t level)
{
    if (current && current->handler)
        current->handler->message(text, level, false);
}

void World::clearMessageQueue()
{
    messageQueue().clear();
}

size_t World::queuedMessageCount()
{
    return messageQueue().size();
}

// ---- Frames and ticks

int32_t World::setPaused(bool pause)
{
    if (pause) {
        if (pauseCount == 0)
            paused = 1;
        ++pauseCount;
    } else {
        if (pauseCount == 1)
            paused = 0;
        // Unbalanced resumes stop at zero.
        if (pauseCount > 0)
            --pauseCount;
    }
    return pauseCount;
}

void World::updateFrame(int64_t nowMs, TickGate* gate, TickServer* server)
{
    if (paused && !multiplayer)
        return;
    if (!mapEnabled_)
        return;

    float dt = static_cast<float>(nowMs - lastFrameMs) * 0.001f;
    if (!(dt < maxFrameStep))
        dt = maxFrameStep;
    // A frame stamped before the last one adds nothing: the accumulator never shrinks.
    if (dt < 0.0f)
        dt = 0.0f;
    lastFrameMs = nowMs;
    if ((mode == 1 || mode == 2) && fastTurn)
        dt *= 5.0f;

    if (!gate || !gate->inGame())
        return;
    if (server)
        server->tick(dt, 0, tickCount);
    if (!gate->canRunTick(*this))
        return;

    const int32_t step = gate->catchUpStep();
    if (step != 0)
        accumulator += dt * (1.0f + 0.25f * static_cast<float>(step));
    else
        accumulator += dt;

    beginFrame();
    while (worldTime < accumulator && gate->canRunTick(*this)) {
        seedTick();
        gate->runFrame(*this);
        tick();
        entities_.resetNullEntity();
        const float previous = worldTime;
        ++tickCount;
        worldTime = static_cast<float>(tickCount) * tickLength;
        if (mode != 1 && mode != 2)
            gameTimeMs += halcyx::toIntChecked((worldTime - previous) * 1000.0f);
        gate->afterTick(*this);
    }
    endFrame();
    ++frameNumber;
}

void World::seedTick()
{
    random.seed = static_cast<uint32_t>(seedBase) + static_cast<uint32_t>(tickCount);
    if (tickCount % 5 == 0)
        clearBlockCache();
}

void World::tick()
{
    entities_.makeCurrent();
    makeCurrentEntityWorld();
    makeCurrentTriggerWorld();
    makeCurrentCampaignWorld();
    updateTurnMode();
    realTimePass();
    slowPass();
    thinkEntities();
    updateAmbience();
    triggers.update();
    driftAlignment();
    updateClock();
    updateWind();
    updateMatch();
}

void World::updateTurnMode()
{
    if (mode != 1 && mode != 2)
        return;
    checkTurnOrder();
    checkTurnTimer();
    fastTurn = 0;
    if (!multiplayer && options.fastTurnBased) {
        EntityHandle active = currentTurnHandle();
        Entity* unit = active.get();
        if (unit->isAIControlled() && unit->isMoving())
            fastTurn = 1;
    }
}

void World::realTimePass()
{
    if (mode == 1 || mode == 2 || tickCount % realTimePeriod != 0)
        return;
    float speed = options.ctbSpeed;
    if (!(speed < kMaxRealTimeSpeed))
        speed = kMaxRealTimeSpeed;
    if (!(speed >= kMinRealTimeSpeed))
        speed = kMinRealTimeSpeed;
    const float factor = realTimeFraction * speed;
    for (uint32_t i = 0; i < entities_.slotCount(); ++i) {
        Entity* entity = entities_.slot(i).entity;
        if (entity && entity->isActor())
            entity->realTimeUpdate(factor);
    }
}

void World::slowPass()
{
    const int64_t period = multiplayer ? slowPassPeriodMultiplayerMs : slowPassPeriodMs;
    // A save whose last pass lies ahead of its game time: the next pass comes
    // one period from now rather than at once.
    if (lastSlowPassMs > gameTimeMs)
        lastSlowPassMs = gameTimeMs;
    if (gameTimeMs < lastSlowPassMs + period)
        return;
    const float periods =
        static_cast<float>(static_cast<double>(gameTimeMs - lastSlowPassMs) / static_cast<double>(period));
    for (uint32_t i = 0; i < entities_.slotCount(); ++i) {
        Entity* entity = entities_.slot(i).entity;
        if (entity && entity->isActor())
            entity->slowUpdate(periods);
    }
    lastSlowPassMs = gameTimeMs;
}

void World::thinkEntities()
{
    // The slot count is read afresh: entities added during the pass are
    // reached when their slot lies ahead.
    for (uint32_t i = 1; i < entities_.slotCount(); ++i) {
        Entity* entity = entities_.slot(i).entity;
        if (entity && entity != &entities_.nullEntity())
            entity->update();
    }
    entities_.purgeDestroyedEntities();
}

void World::updateAmbience()
{
    // Only local things are read (the listener, the sound manager) and only the sound generator is drawn
    // from: the ambience takes no part in the lock-step state.
    halcyx::Vector3 listener;
    if (handler != nullptr) {
        listener = handler->cameraPosition();
    } else {
        const platform::AudioVector& at = halcyx::soundManager.listener();
        listener = halcyx::Vector3(at.x, at.y, at.z);
    }
    // The day phase of the calendar: 1 dawn, 3 dusk, 4 night, 2 day.
    GameTime time;
    time.setFromMilliseconds(gameTimeMs, true);
    time.toCalendar();
    const int32_t phase = time.isDawn() ? 1 : time.isDusk() ? 3 : time.isNight() ? AmbientSound::PhaseNight : 2;
    for (AmbientSound& set : ambientSounds) {
        set.setPhase(phase, worldTime);
        set.updateZones(listener, *this);
        set.update(worldTime);
        set.fadeStep();
    }
    updateMusic();
}

void World::driftAlignment()
{
    if (gameTimeMs < nextAlignmentDriftMs)
        return;
    nextAlignmentDriftMs = gameTimeMs + alignmentDriftInterval;
    for (int32_t row = 0; row < AlignmentMatrix::teamCount; ++row)
        for (int32_t column = 0; column < AlignmentMatrix::teamCount; ++column) {
            const int8_t designed = initialAlignment.at(row, column);
            int8_t& live = alignment.at(row, column);
            // Cells designed neutral never drift.
            if (designed == 0 || designed == live)
                continue;
            live = static_cast<int8_t>(live < designed ? live + 1 : live - 1);
        }
}

void World::updateClock()
{
    if (tickCount % kClockPeriodTicks != 0)
        return;
    clock.update(gameTimeMs, darkness != 0, map_);
}

void World::updateWind()
{
    if (!(static_cast<float>(nextWindChange) < worldTime))
        return;
    halcyx::Vector3 direction = windDirection.normalized();
    halcyx::Matrix3 turn;
    turn.setRotationY(random.range(-30.0f, 30.0f) * kDegreesToRadians);
    direction = turn.transform(direction);
    windSpeed += random.range(-0.3f, 0.3f);
    if (windSpeed < kMinWindSpeed)
        windSpeed = kMinWindSpeed;
    if (windSpeed > kMaxWindSpeed)
        windSpeed = kMaxWindSpeed;
    windDirection = direction * windSpeed;
    nextWindChange = halcyx::toIntChecked(worldTime + static_cast<float>(random.next() % 5));
}

// ---- Match logic

int32_t World::countdown()
{
    return countdownCounter;
}

float World::timeLeft() const
{
    if (!multiplayer || !options.gameTimeLimitOn)
        return -1.0f;
    if (matchEndMs <= gameTimeMs)
        return 0.0f;
    return static_cast<float>((matchEndMs - gameTimeMs) / 1000);
}

void World::updateMatch()
{
    if (!multiplayer)
        return;

    if (tickCount == 1) {
        for (Player& player : players) {
            player.captureCharacters();
            if (options.respawning)
                player.snapshotMembers();
        }
        if (options.numGames > 1)
            captureRoundStart();
    }

    scoreTable()->update();

    if (outcomeTick > 0) {
        if (tickCount == outcomeTick)
            endRound();
        return;
    }
    if (checkLastSide())
        return;

    const float left = timeLeft();
    if (left < static_cast<float>(countdownCounter) && left > 0.0f) {
        --countdownCounter;
        if (countdownCounter == 0)
            countdownCounter = kCountdownStart;
        halcyx::soundManager.playSound(0, WideString("sound/game/guiCountDown.wav"), false, -1);
    }

    if (left == 0.0f) {
        timeUp();
    } else {
        checkElimination();
        checkScoreLimit();
    }
}

bool World::checkLastSide()
{
    const Player* first = nullptr;
    const Player* last = nullptr;
    for (Player& player : players) {
        if (!player.info.active) {
            player.hasWon = 0;
            continue;
        }
        if (!first) {
            first = &player;
            last = &player;
            continue;
        }
        if (first->info.team == 0 || player.info.team != first->info.team)
            return false;
        last = &player;
    }
    if (!last)
        return false;
    // Players who all fight on one side are not the last side while the computer's hostile seats stand.
    if (computerSideStands())
        return false;
    roundNumber = options.numGames;
    for (Player& player : players)
        player.hasWon = player.info.active;
    announceOutcome(sideOf(last->playerIndex, last->info.team));
    return true;
}

void World::checkElimination()
{
    ScoreTable* table = scoreTable();
    if (options.respawning) {
        for (Player& player : players) {
            if (!player.info.active || player.hasLivingActor())
                continue;
            player.respawnMembers();
            if (handler)
                handler->centerOnUnit(&player, player.getMember(0));
        }
        return;
    }
    int32_t standing = -1;
    const int32_t lastSide = static_cast<int32_t>(players.size()) + 8;
    for (int32_t side = 0; side <= lastSide; ++side) {
        if (table->sideAlive(side) <= 0)
            continue;
        if (standing >= 0)
            return;
        standing = side;
    }
    // The players' side that still stands has not won while the computer's hostile seats stand.
    if (standing >= 0 && computerSideStands())
        return;
    for (Player& player : players)
        player.hasWon = sideOf(player.playerIndex, player.info.team) == standing ? 1 : 0;
    announceOutcome(-1);
}

bool World::computerSideStands()
{
    // Only a match of players all on one side is played against the computer: among players of
    // two sides the computer's seats decide nothing.
    int32_t playersSide = -1;
    for (const Player& seat : players) {
        if (!seat.info.active)
            continue;
        const int32_t side = sideOf(seat.playerIndex, seat.info.team);
        if (playersSide >= 0 && side != playersSide)
            return false;
        playersSide = side;
    }
    if (playersSide < 0)
        return false;
    // Computer seats never join and have no row in the score table: a hostile one counts while a
    // unit of it lives.
    for (const Player& seat : players) {
        if (!seat.isComputer() || seat.info.active || !seat.hasLivingActor())
            continue;
        for (const Player& joined : players)
            if (joined.info.active && getPlayerAlignment(seat.playerIndex, joined.playerIndex) < 0)
                return true;
    }
    return false;
}

void World::checkScoreLimit()
{
    if (header.gameType != 1 && header.gameType != 3)
        return;
    ScoreTable* table = scoreTable();
    const int32_t best = table->bestTally();
    if (best < options.pointsLimit)
        return;
    for (Player& player : players)
        player.hasWon = table->playerTally(player.playerIndex).first == best ? 1 : 0;
    announceOutcome(-1);
}

void World::timeUp()
{
    gameTimedOut = 1;
    if (header.gameType == 1 || header.gameType == 3) {
        ScoreTable* table = scoreTable();
        const int32_t best = table->bestTally();
        if (best > 0)
            for (Player& player : players)
                player.hasWon = table->playerTally(player.playerIndex).first == best ? 1 : 0;
    } else if (header.gameType == 2) {
        const WideString attackers("team_attackers");
        for (TeamRecord& team : teams)
            team.wins = team.name.compare(attackers) != 0 ? 1 : 0;
        for (Player& player : players) {
            const size_t team = player.info.team < teams.size() ? player.info.team : teams.size() - 1;
            player.hasWon = teams[team].wins;
        }
    }
    if (header.gameType != 0 && header.gameType != 4)
        announceOutcome(-1);
    else
        missionOver = 1;
}

void World::announceOutcome(int32_t side)
{
    if (outcomeTick >= 1)
        return;
    if (side >= 0)
        for (Player& player : players)
            player.hasWon = sideOf(player.playerIndex, player.info.team) == side ? 1 : 0;
    for (Player& player : players)
        if (player.hasWon)
            ++player.roundsWon;
    if (const Player* local = localPlayer())
        announceMessage(language.text(WideString(local->hasWon ? "misc_victory" : "misc_failure")), 0);
    outcomeTick = tickCount + outcomeDelayTicks;
}

bool World::matchDecided() const
{
    return outcomeTick > 0 && roundNumber + 1 >= options.numGames;
}

void World::endRound()
{
    ++roundNumber;
    if (roundNumber < options.numGames) {
        startNextRound();
        return;
    }
    int32_t most = 0;
    for (const Player& player : players)
        if (player.roundsWon > most)
            most = player.roundsWon;
    for (Player& player : players)
        player.hasWon = most > 0 && player.roundsWon == most ? 1 : 0;
    outcomeTick = tickCount + matchOverRepeatTicks;
    if (handler)
        handler->gameOver();
}

float currentGameTime()
{
    return World::current ? World::current->worldTime : 0.0f;
}

// ---- Alignment upkeep

void World::resetAlignment()
{
    alignment = initialAlignment;
}

void World::lowerAlignment(int32_t a, int32_t b, int8_t amount)
{
    Player* actor = playerAt(a);
    Player* victim = playerAt(b);
    if (!actor || !victim) {
        halcyx::reportErrorAt(halcyx::warningChannel, "game/world/world-utils", __LINE__, "Illegal player index");
        return;
    }
    if (actor->info.team == victim->info.team)
        return;
    int32_t feeling = getPlayerAlignment(b, a);
    if (feeling > 3)
        feeling /= 2;
    feeling -= amount;
    feeling = std::clamp(feeling, -10, 10);
    setPlayerAlignment(static_cast<int8_t>(feeling), b, a);
}

} // namespace kyv
