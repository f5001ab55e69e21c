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
#include "game/gui/SaveHeader.h"
#include "game/search/BlockSearch.h"
#include "game/world/TickGate.h"
#include "game/world/TickServer.h"
#include "game/world/WorldHandler.h"
#include "game/world/XMission.h"
#include "halcyx/file/ChecksumFile.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/file/UncompressFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/format/TaggedHeader.h"
#include "halcyx/map/ListCollision.h"
#include "halcyx/map/SphereSearch.h"
#include "halcyx/map/TouchSearch.h"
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

// Team 1 to 8 default names: a text key holding a "%d" for the team number.
const char* const kTeamNameKey = "misc_teamName";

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
    random.seed = 2531011u;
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
    frameNumber = 0;
    worldTime = 0.0001f;
    gameTimeMs = 1;
    matchEndMs = 0;
    lastSlowPassMs = 0;
    focusHeight = 0.0f;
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
    // Without a text table (a content build, a tool) the team still gets a name a player can read.
    const WideString teamFormat = language.text(WideString(kTeamNameKey));
    for (int32_t i = 1; i < static_cast<int32_t>(teams.size()); ++i) {
        WideString name;
        if (!teamFormat.isEmpty())
            name.formatInto(teamFormat.c_str(), i);
        else
            name.format("Team %d", i);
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
    for (Player& player : players)
        player.hasWon = sideOf(player.playerIndex, player.info.team) == standing ? 1 : 0;
    announceOutcome(-1);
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

// ---- Mission header, open and briefing

namespace {

// Versions of the "<world>" file read, and the first that carries a header.
constexpr int32_t kOldestWorldVersion = 1;
constexpr int32_t kNewestWorldVersion = 70;
constexpr int32_t kFirstHeaderVersion = 54;
// Buffer of the compressed body.
constexpr int32_t kBodyBufferSize = 0x10000;

bool isWorldHeader(const halcyx::TaggedHeader& header)
{
    return header.tag == halcyx::String("<world>") && header.version >= kOldestWorldVersion &&
        header.version <= kNewestWorldVersion;
}

// Versions 60 and 61 carry the saved-game byte first in their body.
bool hasSavedGameByte(int32_t version)
{
    return version == 60 || version == 61;
}

} // namespace

bool World::readMultiplayerHeader(halcyx::BIStream& in, MissionHeader& target)
{
    return target.read(in);
}

bool World::writeMissionHeader(halcyx::BOStream& out)
{
    header.teamNames.clear();
    header.teamIndices.clear();
    header.playerNames.clear();
    header.playerIndices.clear();
    header.playerTeams.clear();
    header.playerSlots.clear();
    for (int32_t i = 1; i < TeamRecord::Count; ++i) {
        const TeamRecord& team = teams[static_cast<size_t>(i)];
        if (!team.enabled)
            continue;
        header.teamNames.push_back(team.name);
        header.teamIndices.push_back(i);
    }
    for (size_t i = 0; i < players.size(); ++i) {
        const Player& player = players[i];
        if (!player.isHuman())
            continue;
        header.playerNames.push_back(player.name);
        header.playerIndices.push_back(static_cast<int32_t>(i));
        header.playerTeams.push_back(player.info.team);
        header.playerSlots.push_back(player.info.colour);
    }
    return header.write(out);
}

bool World::readMissionHeader(const WideString& path, MissionHeader& target)
{
    target.reset();
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        return false;
    return readMissionHeaderFrom(file.get(), target);
}

bool World::readMissionHeaderFrom(halcyx::File* file, MissionHeader& target)
{
    target.reset();
    if (!file)
        return false;
    halcyx::BIStream in(file, true);
    halcyx::TaggedHeader fileHeader;
    halcyx::readTaggedHeader(fileHeader, in);
    if (in.failed() || !isWorldHeader(fileHeader) || fileHeader.version < kFirstHeaderVersion)
        return false;
    in.readUInt(); // the body's length; the compressed block states it again
    in.sync();
    if (in.failed())
        return false;
    halcyx::RefPtr<halcyx::UncompressFile> body = halcyx::makeRef<halcyx::UncompressFile>();
    if (!body->open(file, kBodyBufferSize))
        return false;
    bool ok = true;
    {
        halcyx::BIStream bodyIn(body.get(), true);
        if (hasSavedGameByte(fileHeader.version) && bodyIn.readByte() != 0)
            ok = false;
        ok = ok && !bodyIn.failed() && target.read(bodyIn);
    }
    body->close();
    return ok;
}

std::vector<EntityHandle> World::humanSquadUnits()
{
    if (players.size() < 2 || !players[1].isHuman() || players[1].members.empty())
        return {};
    EntityHandle first = players[1].members.front();
    if (!first.isValid())
        return {};
    Player* owner = playerAt(first.get()->playerIndex());
    return owner != nullptr ? owner->members : std::vector<EntityHandle>();
}

void World::purgeCampaignDestroyed()
{
    entities_.purgeDestroyedEntities();
}

bool World::saveCampaignMission(const WideString& path, halcyx::Status* progress, SaveStateLink* link)
{
    SaveHeader empty;
    return saveMission(path, progress, &empty, link);
}

void World::pauseCampaignWorld()
{
    setPaused(true);
}

EntityHandle World::campaignLeader()
{
    if (players.size() < 2 || multiplayer != 0 || !players[1].isHuman())
        return EntityHandle();
    EntityHandle leader = players[1].getActorMember(0);
    return leader.isValid() ? leader : EntityHandle();
}

void World::clearTriggersOnExit()
{
    if (missionFlagB != 0)
        triggers.clear();
}

bool World::missionSpeechFile(const WideString& missionFile, WideString& speechFile)
{
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(missionFile, halcyx::openRead);
    if (!file)
        return false;
    {
        halcyx::BIStream in(file.get(), true);
        halcyx::TaggedHeader tagged;
        halcyx::readTaggedHeader(tagged, in);
        if (!in.failed() && tagged.tag == halcyx::String("<saveh>")) {
            in.seek(0);
            SaveHeader header;
            header.read(in);
            if (in.failed())
                return false;
            speechFile = header.speechFile;
            return true;
        }
    }
    file->seek(0);
    MissionHeader header;
    if (!readMissionHeaderFrom(file.get(), header))
        return false;
    speechFile = header.speechFile;
    return true;
}

void World::openMission(const WideString& path, bool full, halcyx::Status* status, SaveStateLink* link)
{
    missionPath = path;
    WideString extension;
    halcyx::splitPath(path, nullptr, nullptr, &extension);
    savedGameMode = sameTableName(extension, WideString("sav")) ? 1 : 0;

    mapEnabled_ = 0;
    halcyx::RefPtr<halcyx::File> file = halcyx::fileManager.open(path, halcyx::openRead);
    if (!file)
        XMissionRead::fail(WideString("Open"), path);
    // A reader that refuses the file answers false: nothing of it is taken as read.
    const bool read = loadMission(file.get(), full, status, link);
    file.reset();
    if (!read)
        XMissionRead::fail(WideString("Header"), path);
    setUpBriefing();
    mapEnabled_ = 1;
}

void World::setUpBriefing()
{
    if (!sessionFlag || header.speechFile.isEmpty() || savedGameMode)
        return;
    WideString folder;
    WideString name;
    halcyx::splitPath(header.speechFile, &folder, &name, nullptr);

    std::vector<WideString> keys;
    speechText.getKeys(keys);
    const WideString mission("MISSION_");
    const WideString brief("_BRIEF");
    WideString briefing;
    for (const WideString& key : keys)
        if (key.find(mission) >= 0 && key.find(brief) >= 0) {
            briefing = speechText.get(key);
            break;
        }
    if (briefing.isEmpty())
        return;
    addKadletEntry(language.text(WideString("kadlet_briefings")), briefing);
    // The speech file comes from content: both sounds are content names, and
    // the file manager keeps them inside the search path.
    briefingSoundPath = voiceFile(folder, name + WideString("_BRIEF"));
}

void World::addKadletEntry(const WideString& page, const WideString& text)
{
    for (size_t i = 0; i < kadletPageNames.size(); ++i) {
        if (kadletPageNames[i].compare(page) != 0)
            continue;
        std::vector<WideString>& texts = kadletPageKeys[i];
        for (const WideString& known : texts)
            if (known.compare(text) == 0)
                return;
        texts.push_back(text);
        return;
    }
    kadletPageNames.push_back(page);
    kadletPageKeys.push_back({text});
}

// ---- Zones and sight

namespace {

// World units per map unit, and back.
constexpr float kSightMapUnit = 0.25f;
constexpr float kMapUnitsPerWorldUnit = 4.0f;
// Farthest eye-to-eye distance at which entities see each other.
constexpr float kSightRange = 100.0f;
// Height of the eyes as a part of the entity's box.
constexpr float kEyeHeight = 0.9f;
// Height of the "Anywhere" zone.
constexpr float kAnywhereHeight = 64.0f;

halcyx::Vector3 eyePoint(Entity& entity)
{
    const float height = static_cast<float>(entity.box.maximum.y - entity.box.minimum.y) * kSightMapUnit;
    halcyx::Vector3 eye = entity.position;
    eye.y += kEyeHeight * height;
    return eye;
}

// Map units of a point, kept one short of the integer limits so that the
// search box may reach one unit beyond.
int32_t toMapUnit(float value)
{
    return halcyx::toIntChecked(value * kMapUnitsPerWorldUnit, std::numeric_limits<int32_t>::min() + 1,
                                std::numeric_limits<int32_t>::max() - 1, 0);
}

halcyx::Integer3 toMapUnits(const halcyx::Vector3& v)
{
    return halcyx::Integer3(toMapUnit(v.x), toMapUnit(v.y), toMapUnit(v.z));
}

// The order x, then z, then y.
bool greaterPoint(const halcyx::Integer3& a, const halcyx::Integer3& b)
{
    if (a.x != b.x)
        return a.x > b.x;
    if (a.z != b.z)
        return a.z > b.z;
    return a.y > b.y;
}

} // namespace

WorldZone World::findZone(const WideString& name)
{
    const WideString anywhere("Anywhere");
    if (name.compare(anywhere) != 0)
        for (const WorldZone& zone : zones)
            if (zone.name.compare(name) == 0)
                return zone;
    WorldZone zone;
    const float* bounds = map_.lighting.cameraBounds;
    zone.name = anywhere;
    zone.minimum = halcyx::Vector3(bounds[0], 0.0f, bounds[1]);
    zone.maximum = halcyx::Vector3(bounds[2], kAnywhereHeight, bounds[3]);
    return zone;
}

bool World::canSee(Entity* a, Entity* b)
{
    if (a->isDestroyed() || b->isDestroyed())
        return false;
    const halcyx::Vector3 eyeA = eyePoint(*a);
    const halcyx::Vector3 eyeB = eyePoint(*b);
    if ((eyeA - eyeB).length() > kSightRange)
        return false;

    const uint32_t indexA = a->tableIndex();
    const uint32_t indexB = b->tableIndex();
    const uint32_t key = indexA < indexB ? (indexA << 16) | indexB : (indexB << 16) | indexA;
    auto found = sightCache.find(key);
    if (found != sightCache.end() && !(inFrame && found->second.inTick == 0))
        return found->second.visible != 0;

    halcyx::Integer3 start = toMapUnits(eyeA);
    halcyx::Integer3 end = toMapUnits(eyeB);
    if (greaterPoint(end, start))
        std::swap(start, end);
    BlockSearch search(start, halcyx::Integer3(end.x + 1, end.y + 1, end.z + 1), a);
    search.boxMode = 0;
    search.segment.p0 = start;
    search.segment.p1 = end;
    search.includeTrellis = 0;
    search.includeEthereal = 0;
    // Neither entity blocks the line between them.
    a->stamp = search.searchId;
    b->stamp = search.searchId;
    map_.runSearch(search);

    SightEntry entry;
    entry.visible = search.done ? 0 : 1;
    entry.inTick = inFrame;
    sightCache[key] = entry;
    return entry.visible != 0;
}

bool World::recordsSight(EntityHandle viewer, EntityHandle target)
{
    return canSee(viewer.get(), target.get());
}

void World::clearBlockCache()
{
    sightCache.clear();
}

// ---- Trigger mines

void World::addTriggerMine(EntityHandle mine)
{
    removeTriggerMine(mine);
    triggerMines.push_back(mine);
}

void World::removeTriggerMine(EntityHandle mine)
{
    auto found = std::find(triggerMines.begin(), triggerMines.end(), mine);
    if (found != triggerMines.end())
        triggerMines.erase(found);
}

bool World::fireTriggerMines(int32_t frequency)
{
    // One pass over the list as it stands: a mine that stays armed after it
    // went off, or one armed by a detonation, waits for the next signal.
    const std::vector<EntityHandle> armed = triggerMines;
    bool fired = false;
    for (EntityHandle handle : armed) {
        Entity* mine = entities_.lookup(handle);
        if (!handle.isValid() || mine == &entities_.nullEntity() || mine->isDestroyed() || !mine->isArmed()) {
            removeTriggerMine(handle);
            continue;
        }
        if (mine->triggerFrequency() == frequency) {
            mine->detonate();
            fired = true;
        }
    }
    return fired;
}

// ---- World queries

namespace {

// A world coordinate in quarter units, truncated toward zero.
int32_t quarterUnits(float value)
{
    return halcyx::toIntChecked(static_cast<double>(value) * BaseEntity::MapUnitsPerWorldUnit);
}

// A touch search over a box for the entity's free-spot probe: entities and placed tiles count.
bool boxTouchesAnything(halcyx::MapManager& map, const halcyx::Integer3& minimum, const halcyx::Integer3& maximum,
                        Entity& subject)
{
    halcyx::TouchSearch search(minimum, maximum, &subject);
    search.includeTrellis = 1;
    search.includeEthereal = 0;
    search.anyKind = 1;
    search.fullHeight = 0;
    map.runSearch(search);
    return search.result != nullptr;
}

} // namespace

bool World::isOnMap(const halcyx::Vector3& point) const
{
    // The map's height in map units, whatever its bounds say (they hold it from the first grid on).
    constexpr float kHeight = 256.0f;
    // Units walk a little past the stored bounds (a brain steps aside at the
    // edge), so the map reaches one region's width beyond them on every side.
    constexpr float kMargin = 256.0f;
    const halcyx::IntegerBox& box = map_.bounds();
    const auto within = [](float value, float low, float high) { return value >= low && value <= high; };
    return within(point.x / WorldUnitsPerMapUnit, static_cast<float>(box.minimum.x) - kMargin,
                  static_cast<float>(box.maximum.x) + kMargin) &&
        within(point.z / WorldUnitsPerMapUnit, static_cast<float>(box.minimum.z) - kMargin,
               static_cast<float>(box.maximum.z) + kMargin) &&
        within(point.y / WorldUnitsPerMapUnit, -kMargin, kHeight + kMargin);
}

bool World::placeEntity(EntityHandle handle, const halcyx::Vector3& position)
{
    halcyx::Vector3 spot = position;
    // The null entity stands for every stale handle and is never moved.
    if (!handle.isValid() || !findFreeSpot(handle, spot))
        return false;
    Entity* entity = handle.get();
    entity->position = spot;
    if (entity->isPlacedOnMap())
        entity->updateMapPlacement();
    else
        entity->moveBoxToPosition();
    return true;
}

bool World::findFreeSpot(EntityHandle handle, halcyx::Vector3& position)
{
    const int32_t x = quarterUnits(position.x);
    const int32_t y = quarterUnits(position.y);
    const int32_t z = quarterUnits(position.z);
    Entity* entity = handle.get();
    // A player's unit in the game view searches far, so a squad is never left unplaced.
    const int32_t rings = handler != nullptr && !entity->isAIControlled() && (entity->isVehicle() || entity->isActor())
        ? ManyFreeSpotRings
        : FewFreeSpotRings;
    halcyx::Vector3 found;
    for (int32_t k = 1; k <= rings; ++k) {
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + i, y, z - k), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x - k, y, z + i), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + i, y, z + k), found))
                return (position = found), true;
        for (int32_t i = -k; i <= k; i += 2)
            if (probeSpot(handle, halcyx::Integer3(x + k, y, z + i), found))
                return (position = found), true;
    }
    return false;
}

bool World::probeSpot(EntityHandle handle, const halcyx::Integer3& point, halcyx::Vector3& out)
{
    const float px = static_cast<float>(point.x) * WorldUnitsPerMapUnit;
    const float py = static_cast<float>(point.y) * WorldUnitsPerMapUnit;
    const float pz = static_cast<float>(point.z) * WorldUnitsPerMapUnit;
    const float heights[] = {py, py - 0.25f, py - 0.5f, py + 0.25f, py + 0.5f, py + 0.75f};
    {
        // One search over the box that holds every box tried below: where
        // nothing touches it, every try fails (there is nothing to stand
        // on), so the tries are skipped.
        Entity& entity = *handle.get();
        const halcyx::Integer3 extent(entity.box.maximum.x - entity.box.minimum.x,
                                      entity.box.maximum.y - entity.box.minimum.y,
                                      entity.box.maximum.z - entity.box.minimum.z);
        const int32_t lowerX = quarterUnits(px - static_cast<float>(extent.x) / 8.0f);
        const int32_t lowerZ = quarterUnits(pz - static_cast<float>(extent.z) / 8.0f);
        int32_t lowest = std::numeric_limits<int32_t>::max();
        int32_t highest = std::numeric_limits<int32_t>::min();
        for (const float h : heights) {
            const int32_t y = quarterUnits(h);
            const int32_t below = quarterUnits(h - 0.25f);
            lowest = std::min({lowest, y, below, y + extent.y, below + extent.y});
            highest = std::max({highest, y, below, y + extent.y, below + extent.y});
        }
        if (!boxTouchesAnything(map_, halcyx::Integer3(lowerX, lowest, lowerZ),
                                halcyx::Integer3(lowerX + extent.x, highest, lowerZ + extent.z), entity))
            return false;
    }
    for (const float h : heights) {
        // Looked up for every try: a search may not keep an entity alive.
        Entity& entity = *handle.get();
        const halcyx::Integer3 extent(entity.box.maximum.x - entity.box.minimum.x,
                                      entity.box.maximum.y - entity.box.minimum.y,
                                      entity.box.maximum.z - entity.box.minimum.z);
        const halcyx::Integer3 lower(quarterUnits(px - static_cast<float>(extent.x) / 8.0f), quarterUnits(h),
                                     quarterUnits(pz - static_cast<float>(extent.z) / 8.0f));
        const halcyx::Integer3 upper(lower.x + extent.x, lower.y + extent.y, lower.z + extent.z);
        if (boxTouchesAnything(map_, lower, upper, entity))
            continue;
        // Something right under the box to stand on.
        const int32_t below = quarterUnits(h - 0.25f);
        if (boxTouchesAnything(map_, halcyx::Integer3(lower.x, below, lower.z),
                               halcyx::Integer3(upper.x, below + extent.y, upper.z), entity)) {
            out = halcyx::Vector3(px, h, pz);
            return true;
        }
    }
    return false;
}

EntityHandle World::dropItemAt(EntityHandle item, int32_t count, const halcyx::Vector3& position)
{
    if (item.get()->isCollectable()) {
        const halcyx::Integer3 low(quarterUnits(position.x - 1.0f), quarterUnits(position.y - 1.0f),
                                   quarterUnits(position.z - 1.0f));
        const halcyx::Integer3 high(quarterUnits(position.x + 1.0f), quarterUnits(position.y + 1.0f),
                                    quarterUnits(position.z + 1.0f));
        halcyx::SphereSearch search(low, high, nullptr);
        search.centre = position;
        search.radius = 1.0f;
        map_.runSearch(search);
        std::vector<EntityHandle> found;
        for (halcyx::MapObjectCore* object : search.results)
            found.push_back(entityOfMapObject(*object).handle());
        for (EntityHandle stack : found)
            if (stack != item && stack.get()->mergeStack(item, count))
                return stack;
    }
    EntityHandle dropped = item.get()->splitStack(count);
    if (!dropped.isValid())
        return EntityHandle();
    // The part lies on the ground: linked into the map, so it is drawn, found by searches and can be picked up.
    Entity* part = dropped.get();
    part->position = position;
    part->updateMapPlacement();
    return dropped;
}

EntityHandle World::takeFromMap(EntityHandle handle, int32_t count)
{
    EntityHandle taken = handle;
    if (handle.get()->isCollectable())
        taken = handle.get()->splitStack(count);
    Entity* entity = taken.get();
    if (entity != &entities_.nullEntity())
        map_.removeObject(*entity);
    return taken;
}

int32_t World::isVisibleToPlayer(Player* player, const std::vector<EntityHandle>& vision, EntityHandle target,
                                 bool requireAlive)
{
    if (player == nullptr)
        return 1;
    if (multiplayer != 0 && player->info.observer != 0 && !options.spectateAlliesOnly)
        return 1;
    Entity* seen = target.get();
    if (seen->playerIndex() == player->playerIndex && player->isHuman())
        return 1;
    if (requireAlive && !seen->isAlive() && !seen->isKnockedOut())
        return 0;
    if (vision.empty())
        return 0;
    if (multiplayer != 0 && options.lineOfSightType == 2) {
        EntityHandle first = vision.front();
        if (first.get()->isFriendOf(target))
            return 1;
        return target.get()->isHidden() ? 0 : 1;
    }
    bool sensed = false;
    for (EntityHandle source : vision) {
        Entity* looker = source.get();
        if (!looker->isAlive() && !looker->isKnockedOut())
            continue;
        const int32_t visibility = looker->getVisibility(target, false, false);
        if (visibility == 1)
            return 1;
        if (visibility == 2)
            sensed = true;
    }
    return sensed ? 2 : 0;
}

void World::gatherPlayerVision(Player* player, std::vector<EntityHandle>& vision)
{
    if (player == nullptr)
        return;
    const bool shared = multiplayer != 0 &&
        (options.lineOfSightType == 1 || (player->info.observer != 0 && options.spectateAlliesOnly));
    if (shared && player->info.team != 0) {
        for (const Player& mate : players)
            if (&mate != player && mate.info.team == player->info.team && mate.controlType() != Player::ControlNone)
                mate.collectVisionSources(vision);
    }
    player->collectVisionSources(vision);
}

Player* World::findPlayerById(uint32_t networkId)
{
    for (Player& player : players)
        if (static_cast<uint32_t>(player.info.playerId) == networkId)
            return &player;
    return nullptr;
}

void World::addPlayer(const Player& player)
{
    players.push_back(player);
    players.back().playerIndex = static_cast<int32_t>(players.size() - 1);
}

void World::removePlayer(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(players.size()))
        return;
    EntityHandle controller = players[static_cast<size_t>(index)].controller;
    if (controller.isValid())
        controller.get()->destroy();
    players.erase(players.begin() + index);
    for (size_t i = static_cast<size_t>(index); i < players.size(); ++i)
        players[i].playerIndex = static_cast<int32_t>(i);
}

void World::resizePlayers(uint32_t count)
{
    while (players.size() > count) {
        EntityHandle controller = players.back().controller;
        if (controller.isValid())
            controller.get()->destroy();
        players.pop_back();
    }
    players.resize(count);
    for (size_t i = 0; i < players.size(); ++i)
        players[i].playerIndex = static_cast<int32_t>(i);
}

void World::computeChecksums(std::vector<uint32_t>& out)
{
    auto sink = halcyx::makeRef<halcyx::ChecksumFile>(0u);
    const Entity* nullEntity = &entities_.nullEntity();
    const uint32_t slotCount = entities_.slotCount();
    if (checksumMode == ChecksumProperties) {
        halcyx::BOStream stream(sink.get(), true);
        stream.writeUInt(0);
        for (uint32_t i = 0; i < slotCount; ++i) {
            Entity* entity = entities_.slot(i).entity;
            if (entity != nullptr && entity != nullEntity)
                entity->writeChecksumProperties(stream);
        }
    } else {
        // The state records go straight to the sums (a stream over them never
        // fails). The walk waits on memory, not on summing: the entities a few
        // slots on are asked for while this one is summed.
        constexpr uint32_t ahead = 8;
        const uint8_t zero[4] = {};
        sink->write(zero, 4);
        for (uint32_t i = 0; i < slotCount; ++i) {
            if (i + ahead < slotCount)
                if (const Entity* later = entities_.slot(i + ahead).entity)
                    later->prefetchChecksumState();
            Entity* entity = entities_.slot(i).entity;
            if (entity != nullptr && entity != nullEntity)
                entity->sumChecksumState(*sink);
        }
    }
    out.push_back(sink->value());
}

void World::collectTagNames(std::vector<halcyx::WideString>& out)
{
    const Entity* nullEntity = &entities_.nullEntity();
    for (uint32_t i = 0; i < entities_.slotCount(); ++i) {
        const Entity* entity = entities_.slot(i).entity;
        if (entity == nullptr || entity == nullEntity || entity->tagName().isEmpty())
            continue;
        halcyx::WideString tag = entity->tagName();
        tag.toLower();
        bool known = false;
        for (const halcyx::WideString& name : out) {
            halcyx::WideString lowered = name;
            lowered.toLower();
            known = known || lowered.compare(tag) == 0;
        }
        if (!known)
            out.push_back(entity->tagName());
    }
}

bool World::isOnExitGrid(EntityHandle handle)
{
    Entity& entity = *handle.get();
    // Only the lowest part of the entity: the floor it stands on, not what it reaches up to. The box
    // reaches one unit below the feet, so that the floor tile whose top face the feet rest on is met
    // (boxes that only share a face do not overlap), and exit grids are ethereal: they are looked for too.
    const halcyx::Integer3 bottom(entity.box.minimum.x, entity.box.minimum.y - 1, entity.box.minimum.z);
    const halcyx::Integer3 top(entity.box.maximum.x, entity.box.maximum.y - 3, entity.box.maximum.z);
    halcyx::ListCollision search(bottom, top, &entity);
    search.includeEthereal = 1;
    map_.runSearch(search);
    for (const halcyx::MapObjectCore* object : search.results)
        if ((object->kind & halcyx::MapObjectCore::KindPlacedTile) != 0 && (object->flags & FlagExitGrid) != 0)
            return true;
    return false;
}

} // namespace kyv
