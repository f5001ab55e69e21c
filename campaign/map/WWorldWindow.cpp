/*
 * Moves the party over the campaign map, rolls for encounters, and scrolls and draws the map, in
 * play or in the editor. Each update runs travel, which steps towards destination_, calls
 * checkEncounter and stops at blocked ground or at the goal. An encounter sequence then runs on
 * its own timer; while encounterTicks_ is above 0 a new destination is stored but the party does
 * not set out. Party place, view origin and seen cells are kept in the shared campaignData, and
 * missions to play go to the owner.
 */
#include "campaign/map/WWorldWindow.h"

#include <algorithm>
#include <vector>

#include "campaign/map/LocationLabels.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignTravel.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/font/Font.h"
#include "halcyx/image/Palette.h"
#include "halcyx/image/ZarDrawState.h"
#include "halcyx/math/Region.h"
#include "halcyx/math/StrictMath.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/text/Dictionary.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WindowEvent.h"

namespace kyv {

using namespace halcyx;

// Static, so the schedule goes on when a new view is built; 0 means that no check was made yet.
uint64_t WWorldWindow::encounterSchedule = 0;

namespace {

// The drawing code indexes images_ by Marker, so the order here must match that enum, and there
// must be a name for each element of images_.
const char* const kImageNames[] = {
    "gui/misc/worldm/dest",      "gui/misc/worldm/encounter",          "gui/misc/worldm/encounteralt",
    "gui/misc/worldm/enter",     "gui/misc/worldm/moving",             "gui/misc/worldm/pos",
    "gui/misc/worldm/encounteraltcircle", "gui/misc/worldm/locations", "gui/misc/worldm/locationl",
    "gui/misc/worldm/location20", "gui/misc/worldm/location10",       "gui/back/wm_BL",
    "gui/back/wm_TL",            "gui/back/wm_TR",                     "gui/back/wm_BR",
};

// Engine key codes of the arrow keys (up, down, left, right) and of the shift and control keys.
constexpr uint8_t kArrowKeys[4] = {26, 27, 24, 25};
constexpr uint8_t kShiftControlKeys[4] = {16, 17, 18, 19};
// Opacity of the locations and their labels.
constexpr uint8_t kLocationOpacity = 217;

const ColorVector kDestTint{0.5f, 0.0f, 0.0f};
const ColorVector kTravelTint{0.76863f, 0.62745f, 0.15686f};
const ColorVector kRestTint{0.0f, 0.8f, 0.0f};

// Does not test for null: callers check campaignData first or rely on their own caller for it.
CampaignData& campaign()
{
    return *campaignData;
}

// The result of a draw of the generator modulo n's low 16 bits; 0 when they are 0.
int32_t rollBelow(Random& random, int32_t n)
{
    const uint32_t divisor = static_cast<uint32_t>(n) & 0xFFFFu;
    const uint32_t value = random.next();
    return divisor == 0 ? 0 : static_cast<int32_t>(value % divisor);
}

float distance(float dx, float dy)
{
    return strictSqrt(dx * dx + dy * dy);
}

} // namespace

WWorldWindow::WWorldWindow(WWindow* parent, const Rect& rect, bool editorMode, WorldWindowOwner* owner,
                           WorldWindowEditor* editor, Clock clock)
    : WWindow(parent, rect), editorMode_(editorMode), owner_(owner), editor_(editor), clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return currentTimeMs(); };
    // The seed depends on the clock's whole seconds only, so a clock passed in by the caller makes
    // the rolls repeatable; clock_ must be set before this.
    random_.seed = static_cast<uint32_t>(now() / 1000) * 214013u + 2531011u;
    for (size_t i = 0; i < images_.size(); ++i)
        images_[i] = imageProxyCache.getProxy(WideString(kImageNames[i]), 0);
    // draw writes this text for locations whose state is UnCovered, in place of their own name.
    WideString caption = genericMissionText(WideString("mission_unknown"));
    setText(caption);
    lastUpdateMs_ = static_cast<uint32_t>(now());
    if (!campaignData)
        return;
    revealVisitedMissions();
    const uint32_t cell = std::max<uint32_t>(campaign().cellSize, 1);
    campaign().revealAround(static_cast<int32_t>(campaign().partyX / static_cast<float>(cell)),
                            static_cast<int32_t>(campaign().partyY / static_cast<float>(cell)));
    centerOnParty();
}

WWorldWindow::~WWorldWindow() = default;

uint64_t WWorldWindow::now() const
{
    return clock_();
}

float WWorldWindow::viewX() const
{
    return campaignData ? campaignData->viewX : 0.0f;
}

float WWorldWindow::viewY() const
{
    return campaignData ? campaignData->viewY : 0.0f;
}

// ---- Travel

void WWorldWindow::setDestination(float x, float y)
{
    destination_ = {x, y};
    terrainFactor_ = 0.0f;
    // During an encounter sequence the goal is only stored. If the player then avoids the
    // encounter, encounterTick sets moving_ and the party heads for this newer goal.
    if (encounterTicks_ == 0)
        moving_ = true;
    centerOnParty();
}

// Marks the block of three by three cells around each visited location: with cells of 50, x 130 is
// column 2 and columns 1 to 3 are marked. At the map's edge this asks for column -1, so
// markCellSeen has to accept cells outside the grid.
void WWorldWindow::revealVisitedMissions()
{
    const int32_t cell = static_cast<int32_t>(std::max<uint32_t>(campaign().cellSize, 1));
    for (const CoreMission& mission : campaign().coreMissions) {
        if (mission.state != CoreMission::Visited)
            continue;
        const int32_t column = mission.x / cell;
        const int32_t row = mission.y / cell;
        for (int32_t c = column - 1; c <= column + 1; ++c)
            for (int32_t r = row - 1; r <= row + 1; ++r)
                campaign().markCellSeen(c, r);
    }
}

// Clamps to the upper limit first and to 0 last, so a map smaller than the window sits at 0. With
// 28 columns of 50 and a width of 450 the limit is 950; with 8 columns it is -50 and the result 0.
// Redraws only on a change.
void WWorldWindow::setViewOrigin(float x, float y)
{
    if (!campaignData)
        return;
    const float cell = static_cast<float>(campaign().cellSize);
    const float maxX = cell * static_cast<float>(campaign().gridColumns) - static_cast<float>(width());
    const float maxY = cell * static_cast<float>(campaign().gridRows) - static_cast<float>(height());
    x = std::max(std::min(x, maxX), 0.0f);
    y = std::max(std::min(y, maxY), 0.0f);
    if (x != campaign().viewX || y != campaign().viewY) {
        campaign().viewX = x;
        campaign().viewY = y;
        invalidate();
    }
}

// Leaves the view alone while the party is inside it, so a view the player scrolled is not pulled
// back. Otherwise the party comes to the middle, or as near as setViewOrigin's limits allow.
void WWorldWindow::centerOnParty()
{
    const int32_t x = static_cast<int32_t>(campaign().partyX - campaign().viewX);
    const int32_t y = static_cast<int32_t>(campaign().partyY - campaign().viewY);
    if (x >= 0 && x < width() && y >= 0 && y < height())
        return;
    setViewOrigin(campaign().partyX - static_cast<float>(width() / 2),
                  campaign().partyY - static_cast<float>(height() / 2));
}

bool WWorldWindow::isOverParty(const Point& point) const
{
    if (!campaignData)
        return false;
    const int32_t a = static_cast<int32_t>(campaign().partyX - campaign().viewX - static_cast<float>(point.x));
    const int32_t b = static_cast<int32_t>(campaign().partyY - campaign().viewY - static_cast<float>(point.y));
    return a >= -15 && a < 15 && b >= -15 && b < 15;
}

void WWorldWindow::onUpdate()
{
    // A release can go to another window, such as a modal one, and not arrive here, so held arrows
    // are checked against the key table.
    const bool held[4] = {keyStateTable[kArrowKeys[0]] != 0, keyStateTable[kArrowKeys[1]] != 0,
                          keyStateTable[kArrowKeys[2]] != 0, keyStateTable[kArrowKeys[3]] != 0};
    if (scrollKeys_[0] && !held[0])
        setScrollKeyUp(false);
    if (scrollKeys_[1] && !held[1])
        setScrollKeyDown(false);
    if (scrollKeys_[2] && !held[2])
        setScrollKeyLeft(false);
    if (scrollKeys_[3] && !held[3])
        setScrollKeyRight(false);
    travel();
}

void WWorldWindow::travel()
{
    if (paused || !campaignData)
        return;
    const uint32_t time = static_cast<uint32_t>(now());
    // A gap longer than 100 ms counts as 100, so a pause of two seconds moves the party no further
    // than a tenth of a second would. The unsigned difference stays right when the 32-bit time
    // wraps.
    const uint32_t elapsedMs = std::min<uint32_t>(time - lastUpdateMs_, 100);
    const float dt = static_cast<float>(elapsedMs) * 0.001f;
    // Updated before the moving_ test, so time spent standing is not added to the first step of a
    // trip.
    lastUpdateMs_ = time;
    if (!moving_)
        return;
    // The calendar counts the time the party travels for, whatever the frame rate.
    travelledMs_ += elapsedMs;
    CampaignData& data = campaign();
    const TravelMove move = travelMove(data, destination_[0], destination_[1], terrainFactor_, dt);
    if (move.offMap) {
        moving_ = false;
        return;
    }
    const float step = move.length;
    const float newX = move.x;
    const float newY = move.y;
    const float cell = static_cast<float>(std::max<uint32_t>(data.cellSize, 1));
    const int32_t column = static_cast<int32_t>(newX / cell);
    const int32_t row = static_cast<int32_t>(newY / cell);
    // Rolls for the place the party had before this step, since partyX and partyY are not yet
    // updated. A started sequence clears moving_, but this step is still completed.
    checkEncounter(move.speed);
    terrainFactor_ = terrainAt(data, newX, newY);
    if (terrainBlocks(terrainFactor_)) {
        terrainFactor_ = 1.0f;
        moving_ = false;
        invalidate();
        return;
    }
    // Shifts the view by the party's own step, so the party keeps its place on the screen: when it
    // goes from 500 to 503, a view at 300 goes to 303. It needs the old partyX, so it comes before
    // the assignment.
    setViewOrigin(data.viewX - (data.partyX - newX), data.viewY - (data.partyY - newY));
    data.partyX = newX;
    data.partyY = newY;
    data.revealAround(column, row);
    invalidate();
    if (travelArrived(data, destination_[0], destination_[1], step)) {
        moving_ = false;
        // The mouse may not move again, so the hover state is worked out from its last place;
        // without it a click on the party would not enter the location.
        hoverParty_ = isOverParty(lastMouse_);
        invalidate();
    }
}

bool WWorldWindow::isAwayFromLocations() const
{
    for (const CoreMission& mission : campaign().coreMissions) {
        const float d = distance(campaign().partyX - static_cast<float>(mission.x),
                                 campaign().partyY - static_cast<float>(mission.y));
        if (static_cast<int32_t>(d) < mission.radius + 5)
            return false;
    }
    return true;
}

bool WWorldWindow::specialFitsHere(const SpecialMission& special) const
{
    // Only a special mission that turns into a location needs room. With radii of 20 and 15 the
    // centres must be at least 45 apart, which leaves 10 between the circles.
    if (!special.shouldMorph)
        return true;
    for (const CoreMission& mission : campaign().coreMissions) {
        const float d = distance(campaign().partyX - static_cast<float>(mission.x),
                                 campaign().partyY - static_cast<float>(mission.y));
        if (static_cast<int32_t>(d) < mission.radius + special.radius + 10)
            return false;
    }
    return true;
}

// Makes its checks in two stages: first the tile's special missions, then its random forces. A
// special hit ends the check even when the mission does not fit here, so no forces are rolled for
// it. A check near a location or off the grid uses up its turn too, as the schedule has already
// moved on.
void WWorldWindow::checkEncounter(float speed)
{
    // The schedule starts with the first check and never lags a period behind, so a long pause
    // (or a clock counted from system start) gives no burst of rolls.
    const uint64_t time = now();
    if (encounterSchedule == 0)
        encounterSchedule = time;
    if (time <= encounterSchedule)
        return;
    encounterSchedule = std::max(encounterSchedule + EncounterCheckMs, time);
    if (!isAwayFromLocations())
        return;
    CampaignData& data = campaign();
    const float cell = static_cast<float>(std::max<uint32_t>(data.cellSize, 1));
    const int32_t column = static_cast<int32_t>(data.partyX / cell);
    const int32_t row = static_cast<int32_t>(data.partyY / cell);
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(data.gridColumns) ||
        row >= static_cast<int32_t>(data.gridRows))
        return;
    const CampaignTile& tile = data.cell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));

    int32_t sum = 0;
    for (int32_t weight : tile.specialWeights)
        sum += weight;
    // The roll covers at least 0 to 99, so small weights leave room for no hit. With an explorer,
    // weights 20 and 40 give running totals 3 and 9: rolls 0 to 2 take the first mission, 3 to 8
    // the second, and 9 to 99 go on to the forces.
    const int32_t roll = rollBelow(random_, std::max(sum, 100));
    const float factor = data.hasExplorer ? 1.5f : 0.4f * speed;
    float acc = 0.0f;
    for (size_t i = 0; i < tile.specialWeights.size(); ++i) {
        acc += static_cast<float>(tile.specialWeights[i]) / 10.0f * factor;
        if (acc > static_cast<float>(roll)) {
            specialCandidate_ = nullptr;
            if (!data.specialMissions.empty()) {
                // The tile may have more weights than there are missions left, since used ones are
                // removed; extra indexes take the last one.
                const SpecialMission& candidate = data.specialMissions[std::min(i, data.specialMissions.size() - 1)];
                if (specialFitsHere(candidate)) {
                    // Points into specialMissions, so that list must not change until
                    // encounterTick has copied the entry.
                    specialCandidate_ = &candidate;
                    startEncounterSequence();
                }
            }
            return;
        }
    }

    data.encounterForces.clear();
    int32_t total = 0;
    int32_t maxWeight = 0;
    for (size_t i = 0; i < tile.forceWeights.size() && i < data.randomForces.size(); ++i)
        if (data.randomForces[i].enabled) {
            total += tile.forceWeights[i];
            maxWeight = std::max(maxWeight, tile.forceWeights[i]);
        }
    // The first force comes with a chance of the total times 0.004, each later one with a chance
    // from the greatest weight. A total of 30 gives 0.12; a greatest weight of 20 gives 0.008
    // times speed. The clamp keeps the first chance between 0.02 and 0.2.
    const float a = static_cast<float>(std::clamp(total, 5, 50));
    const float b = static_cast<float>(std::clamp(maxWeight, 5, 50));
    for (int32_t k = 0; k < 5; ++k) {
        const float chance = data.encounterForces.empty() ? b / 10.0f * 0.004f * speed : a * 0.004f;
        if (random_.unit() < chance) {
            // Weights 10, 0 and 20 give picks 0 to 29: 0 to 9 take the first force, 10 to 29 the
            // third, and a weight of 0 is never taken. The same force can come up more than once.
            const int32_t pick = rollBelow(random_, total);
            int32_t running = 0;
            for (size_t i = 0; i < tile.forceWeights.size() && i < data.randomForces.size(); ++i) {
                if (!data.randomForces[i].enabled)
                    continue;
                running += tile.forceWeights[i];
                if (running > pick) {
                    data.encounterForces.push_back(data.randomForces[i].name);
                    break;
                }
            }
        }
        // If the first of the five tries adds no force there is no encounter, so the later tries
        // can only add to one that exists.
        if (data.encounterForces.empty())
            return;
    }
    startEncounterSequence();
}

// The first tick comes at once and makes encounterTicks_ 1, so the sequence is under way before
// the timer starts; the timer adds the other seven.
void WWorldWindow::startEncounterSequence()
{
    moving_ = false;
    encounterTick();
    encounterTimer_.start(EventCallback(this, &WWorldWindow::onEncounterTick), EncounterTickMs, true);
}

void WWorldWindow::onEncounterTick(const Event&)
{
    encounterTick();
}

// Ticks 1 to 7 only count and redraw; tick 8 settles the encounter. After a mission was entered
// the count stays above 0, which holds the party still until the window closes.
void WWorldWindow::encounterTick()
{
    if (encounterTicks_ == 0)
        centerOnParty();
    ++encounterTicks_;
    invalidate();
    if (encounterTicks_ <= 7)
        return;
    // Stopped here so that no further ticks come in while the question below waits for an answer.
    encounterTimer_.stop();
    CampaignData& data = campaign();
    bool entered = false;
    if (specialCandidate_ != nullptr) {
        // A copy, because the list entry is removed below while its fields are still needed.
        const SpecialMission special = *specialCandidate_;
        specialCandidate_ = nullptr;
        if (special.shouldMorph) {
            // The special mission becomes a lasting location at the party's place, already marked
            // as visited, so it is entered as a revisit and leaves the special list.
            CoreMission morphed;
            morphed.name = special.name;
            morphed.missionFile = special.missionFile;
            morphed.radius = special.radius;
            morphed.x = static_cast<int32_t>(data.partyX);
            morphed.y = static_cast<int32_t>(data.partyY);
            morphed.state = CoreMission::Visited;
            morphed.specialMission = true;
            data.coreMissions.push_back(morphed);
            // Searched by name and file. The loop must end at the removal, which changes the list
            // it is walking.
            for (const SpecialMission& s : data.specialMissions)
                if (s.name == special.name && s.missionFile == special.missionFile) {
                    data.removeSpecialMission(&s);
                    break;
                }
            if (owner_ != nullptr && !special.missionFile.isEmpty()) {
                owner_->enterMission(special.missionFile, MissionRevisit);
                entered = true;
            }
        } else if (special.onceOnly) {
            if (owner_ != nullptr && !special.missionFile.isEmpty()) {
                owner_->enterMission(special.missionFile, MissionEncounter);
                entered = true;
            }
            for (const SpecialMission& s : data.specialMissions)
                if (s.name == special.name && s.missionFile == special.missionFile) {
                    data.removeSpecialMission(&s);
                    break;
                }
        }
    } else {
        // The question comes only when the roll is below the best outdoorsman value: 40 succeeds
        // in 40 of 100 rolls, or 40 of 50 when avoidRollRange gives 50. Otherwise the encounter is
        // forced.
        if (rollBelow(random_, avoidRollRange()) < data.bestOutdoorsman) {
            WWindow* over = parent() != nullptr ? parent() : this;
            if (WKYVMessageBox::ask(over, encounterConfirmText(), kExitYes | kExitNo) == kExitNo) {
                moving_ = true;
                encounterTicks_ = 0;
                return;
            }
        }
        const WideString landscape = pickLandscape(data.partyX, data.partyY);
        if (owner_ != nullptr && !landscape.isEmpty()) {
            owner_->enterMission(landscape, MissionEncounter);
            entered = true;
        }
    }
    // A sequence that entered nothing ends, so that the party can travel on.
    if (!entered)
        encounterTicks_ = 0;
}

int32_t WWorldWindow::avoidRollRange() const
{
    // One force that is unknown or not good makes the range 100; only when all are good is the
    // smaller range used, which makes the encounter easier to avoid.
    for (const WideString& name : campaign().encounterForces) {
        const int32_t index = campaign().findRandomEncounter(name);
        if (index < 0 || campaign().randomForces[static_cast<size_t>(index)].alignment != WideString("good"))
            return 100;
    }
    return 50;
}

WideString WWorldWindow::encounterConfirmText() const
{
    Dictionary texts;
    texts.load(WideString("locale/game/encounters.txt"));
    WideString text = texts.get(WideString("encounter_confirm")) + WideString("\n");
    std::vector<WideString> used;
    for (const WideString& force : campaign().encounterForces) {
        const WideString description = texts.get(force);
        // Compares descriptions and not names, so two forces with the same text are named once:
        // texts A, A and B read as A, separator, B.
        if (std::find(used.begin(), used.end(), description) != used.end())
            continue;
        if (!used.empty())
            text += texts.get(WideString("encounter_forceSeperator"));
        text += description;
        used.push_back(description);
    }
    return text + WideString("?");
}

WideString WWorldWindow::pickLandscape(float x, float y)
{
    CampaignData& data = campaign();
    if (data.landscapes.empty())
        return WideString();
    const float cell = static_cast<float>(std::max<uint32_t>(data.cellSize, 1));
    const int32_t column = static_cast<int32_t>(x / cell);
    const int32_t row = static_cast<int32_t>(y / cell);
    if (column < 0 || row < 0 || column >= static_cast<int32_t>(data.gridColumns) ||
        row >= static_cast<int32_t>(data.gridRows))
        return WideString();
    const CampaignTile& tile = data.cell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    int32_t sum = 0;
    for (int32_t weight : tile.landscapeWeights)
        sum += weight;
    const int32_t roll = rollBelow(random_, sum);
    int32_t running = 0;
    // The first landscape whose running total reaches the roll.
    for (size_t i = 0; i < tile.landscapeWeights.size() && i < data.landscapes.size(); ++i) {
        running += tile.landscapeWeights[i];
        if (running >= roll)
            return data.landscapes[i];
    }
    return WideString();
}

void WWorldWindow::enterLocation()
{
    CampaignData& data = campaign();
    // Forces left from an earlier encounter must not go along into a location the player enters by
    // choice.
    data.encounterForces.clear();
    if (CoreMission* mission = data.locationAtParty()) {
        const int32_t kind = data.enterCoreMission(*mission);
        if (owner_ != nullptr)
            owner_->enterMission(mission->missionFile, kind);
        return;
    }
    data.encounterForces = {WideString("empty_landscape")};
    const WideString landscape = pickLandscape(data.partyX, data.partyY);
    if (owner_ != nullptr && !landscape.isEmpty())
        owner_->enterMission(landscape, MissionEncounter);
}

// ---- Scrolling

void WWorldWindow::setScrollKeyUp(bool held)
{
    scrollKeys_[0] = held;
    // The latch keeps a short press alive: if the key is released before the next scroll tick, the
    // latch still gives one step, and scrollStep then sets it back to the key's state. The indexes
    // are up, down, left, right throughout.
    scrollLatches_[0] = scrollLatches_[0] || held;
    updateScrollTimer();
}

void WWorldWindow::setScrollKeyDown(bool held)
{
    scrollKeys_[1] = held;
    scrollLatches_[1] = scrollLatches_[1] || held;
    updateScrollTimer();
}

void WWorldWindow::setScrollKeyLeft(bool held)
{
    scrollKeys_[2] = held;
    scrollLatches_[2] = scrollLatches_[2] || held;
    updateScrollTimer();
}

void WWorldWindow::setScrollKeyRight(bool held)
{
    scrollKeys_[3] = held;
    scrollLatches_[3] = scrollLatches_[3] || held;
    updateScrollTimer();
}

// Edges have no latch, so scrolling ends as soon as the pointer leaves the edge.
void WWorldWindow::setEdgeScrollUp(bool on)
{
    edgeScroll_[0] = on;
    updateScrollTimer();
}

void WWorldWindow::setEdgeScrollDown(bool on)
{
    edgeScroll_[1] = on;
    updateScrollTimer();
}

void WWorldWindow::setEdgeScrollLeft(bool on)
{
    edgeScroll_[2] = on;
    updateScrollTimer();
}

void WWorldWindow::setEdgeScrollRight(bool on)
{
    edgeScroll_[3] = on;
    updateScrollTimer();
}

void WWorldWindow::updateScrollTimer()
{
    bool any = false;
    for (size_t i = 0; i < 4; ++i)
        any = any || scrollLatches_[i] || edgeScroll_[i];
    if (any) {
        // In fullscreen the campaign window sets the edge flags on each update; restarting a
        // running timer every time could push its next tick off again and again.
        if (!scrollTimer_.isRunning())
            scrollTimer_.start(EventCallback(this, &WWorldWindow::onScrollTick), ScrollTickMs, true);
    } else {
        scrollTimer_.stop();
    }
}

void WWorldWindow::onScrollTick(const Event&)
{
    scrollStep();
}

void WWorldWindow::scrollStep()
{
    bool fast = false;
    for (uint8_t key : kShiftControlKeys)
        fast = fast || keyStateTable[key] != 0;
    const float d = fast ? 500.0f : 50.0f;
    float x = viewX();
    float y = viewY();
    if (scrollLatches_[0] || edgeScroll_[0])
        y -= d;
    if (scrollLatches_[1] || edgeScroll_[1])
        y += d;
    if (scrollLatches_[2] || edgeScroll_[2])
        x -= d;
    if (scrollLatches_[3] || edgeScroll_[3])
        x += d;
    setViewOrigin(x, y);
    scrollLatches_ = scrollKeys_;
    updateScrollTimer();
}

// ---- Mouse

uint8_t WWorldWindow::onMouseMove(const Point& point, KeyModifiers)
{
    lastMouse_ = point;
    if (editorMode_)
        return 0;
    const bool over = !moving_ && isOverParty(point);
    if (over != hoverParty_) {
        hoverParty_ = over;
        invalidate();
    }
    return 1;
}

void WWorldWindow::onMouseLeave()
{
    if (hoverParty_) {
        hoverParty_ = false;
        invalidate();
    }
    WWindow::onMouseLeave();
}

uint8_t WWorldWindow::onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers)
{
    const float x = static_cast<float>(point.x) + viewX();
    const float y = static_cast<float>(point.y) + viewY();
    if (editorMode_) {
        if (editor_ != nullptr)
            editor_->onMapPress(x, y, button, modifiers);
        return 1;
    }
    if (button == 1 && !hasCapture()) {
        if (encounterTicks_ == 0 && hoverParty_) {
            soundManager.playSound(0, WideString("sound/game/Butn_Mission.wav"), false, -1);
            enterLocation();
        } else {
            setDestination(x, y);
        }
    }
    return 1;
}

uint8_t WWorldWindow::onMouseRelease(const Point&, uint8_t, KeyModifiers)
{
    releaseMouse();
    return editorMode_ ? 0 : 1;
}

// ---- Drawing

void WWorldWindow::drawMarker(DrawContext& context, Marker marker, float x, float y)
{
    const ColorVector tint = marker == Dest ? kDestTint : (marker == Enter || marker == Pos) ? kRestTint : kTravelTint;
    // x and y are map coordinates here, while drawLocation takes window coordinates.
    const int32_t px = static_cast<int32_t>(x - viewX());
    const int32_t py = static_cast<int32_t>(y - viewY());
    Image* image = images_[marker].get();
    if (image == nullptr) {
        context.ellipse(Rect{px - 5, py - 5, px + 5, py + 5}, Color32::rgb(255, 255, 0), true);
        return;
    }
    if (Palette* palette = image->palette()) {
        // A palette keeps its last tint, so it is reset before the new one is set; the images come
        // from a shared cache.
        palette->resetColorAdjust();
        palette->setModulation(tint);
    }
    context.drawImage(*image, Point{px - image->width() / 2, py - image->height() / 2});
}

void WWorldWindow::drawLocation(DrawContext& context, const ColorVector& colour, int32_t x, int32_t y,
                                int32_t radius)
{
    const Marker marker = radius >= 32 ? LocationL : radius >= 22 ? LocationS : radius >= 15 ? Location20 : Location10;
    Image* image = images_[marker].get();
    if (image == nullptr) {
        const ColorVector clampedColour(std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f),
                                        std::clamp(colour.b, 0.0f, 1.0f));
        context.ellipse(Rect{x - radius, y - radius, x + radius, y + radius}, clampedColour.toColor32(), false);
        return;
    }
    if (Palette* palette = image->palette()) {
        palette->resetColorAdjust();
        palette->setModulation(colour);
    }
    // Global drawing state: without the reset below, later images could be drawn at this opacity
    // too.
    zarDrawState.opacity = kLocationOpacity;
    context.drawImage(*image, Point{x - image->width() / 2, y - image->height() / 2});
    ImageZAR::resetDrawState();
}

void WWorldWindow::draw(DrawContext& context)
{
    if (!campaignData)
        return;
    // The order of the layers matters: the black of unseen cells goes over circles, names and the
    // party marker, and the destination marker comes after it, so a goal on unseen ground stays
    // visible.
    CampaignData& data = campaign();
    const int32_t cell = static_cast<int32_t>(std::max<uint32_t>(data.cellSize, 1));
    if (editorMode_)
        context.rect(Rect{0, 0, width(), height()}, Color32::rgb(0, 0, 0), true);
    const int32_t vx = static_cast<int32_t>(data.viewX);
    const int32_t vy = static_cast<int32_t>(data.viewY);
    // Only cells that touch the window are drawn. With cells of 50, a width of 450 and a view at
    // 130, columns 2 to 11 are drawn and the first starts at -30; the end index 12 is not drawn.
    const int32_t startX = std::clamp(vx / cell, 0, static_cast<int32_t>(data.gridColumns));
    const int32_t startY = std::clamp(vy / cell, 0, static_cast<int32_t>(data.gridRows));
    const int32_t endX = std::clamp(static_cast<int32_t>(data.viewX + static_cast<float>(width())) / cell + 1, 0,
                                    static_cast<int32_t>(data.gridColumns));
    const int32_t endY = std::clamp(static_cast<int32_t>(data.viewY + static_cast<float>(height())) / cell + 1, 0,
                                    static_cast<int32_t>(data.gridRows));
    const int32_t offX = vx % cell;
    const int32_t offY = vy % cell;
    Style* s = style();
    for (int32_t i = startX; i < endX; ++i)
        for (int32_t j = startY; j < endY; ++j) {
            const CampaignTile& tile = data.cell(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
            const Point at{(i - startX) * cell - offX, (j - startY) * cell - offY};
            if (tile.image) {
                Palette* palette = tile.image->palette();
                if (!editorMode_) {
                    // Visibility 0 is unseen and left out, 1 is drawn at half brightness, and
                    // other values in full.
                    if (tile.visibility == 0)
                        continue;
                    if (palette != nullptr) {
                        palette->resetColorAdjust();
                        if (tile.visibility == 1)
                            palette->setModulation(ColorVector(0.5f, 0.5f, 0.5f));
                    }
                } else if (palette != nullptr) {
                    palette->resetColorAdjust();
                    palette->setModulation(editor_ != nullptr ? editor_->cellTint(i, j) : ColorVector::white);
                }
                context.drawImage(*tile.image, at);
            }
            if (editorMode_ && editor_ != nullptr && s != nullptr) {
                const int32_t value = editor_->cellValue(i, j);
                const int32_t total = editor_->cellTotal(i, j);
                // A negative value means no label. Without showRawWeights the label is a
                // percentage: 20 of 80 shows 25, and a total of 0 shows 0.
                if (value >= 0) {
                    WideString label;
                    if (showRawWeights)
                        label.format("%d / %d", value, total);
                    else
                        label.format("%d", total != 0 ? value * 100 / total : 0);
                    s->drawText(context, s->normalFont(), ColorVector::white, Rect{at.x, at.y, at.x + 40, at.y + 40},
                                label, Style::AlignLeft, false);
                }
            }
        }

    // The circles first, then the names, each on the first line under its circle that no name before it covers.
    std::vector<const CoreMission*> shown;
    // shown, names, labels and the layout's result share one index, so each location drawn has to
    // add to all three lists.
    std::vector<WideString> names;
    std::vector<LocationLabel> labels;
    Font* font = s != nullptr ? s->normalFont() : nullptr;
    for (CoreMission& mission : data.coreMissions) {
        if (!editorMode_ && mission.state == CoreMission::Covered)
            continue;
        const int32_t x = mission.x - vx;
        const int32_t y = mission.y - vy;
        const ColorVector colour(mission.colour.x, mission.colour.y, mission.colour.z);
        drawLocation(context, colour, x, y, mission.radius);
        const WideString name = mission.state == CoreMission::UnCovered ? text() : mission.displayName();
        const int32_t textWidth = font != nullptr ? font->measureString(name).width : 200;
        shown.push_back(&mission);
        names.push_back(name);
        // Capped at 200 because the text is drawn in a box reaching 100 to each side of the
        // centre.
        labels.push_back(LocationLabel{x, y + mission.radius, std::min(textWidth, 200)});
    }
    if (s != nullptr) {
        const std::vector<Rect> lines = layoutLocationLabels(labels);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            const CoreMission& mission = *shown[i];
            const int32_t x = mission.x - vx;
            const ColorVector colour(mission.colour.x, mission.colour.y, mission.colour.z);
            s->drawText(context, font, colour, Rect{x - 100, lines[i].top, x + 100, lines[i].bottom}, names[i],
                        Style::AlignCenter, false);
        }
    }

    if (encounterTicks_ >= 1) {
        drawMarker(context, encounterTicks_ % 2 == 1 ? Encounter : EncounterAlt, data.partyX, data.partyY);
    } else if (moving_) {
        drawMarker(context, Moving, data.partyX, data.partyY);
    } else {
        drawMarker(context, Pos, data.partyX, data.partyY);
        if (hoverParty_)
            drawMarker(context, Enter, data.partyX, data.partyY);
    }

    if (!editorMode_)
        for (int32_t i = startX; i < endX; ++i)
            for (int32_t j = startY; j < endY; ++j)
                if (data.cell(static_cast<uint32_t>(i), static_cast<uint32_t>(j)).visibility == 0) {
                    const Point at{(i - startX) * cell - offX, (j - startY) * cell - offY};
                    context.rect(Rect{at.x, at.y, at.x + cell, at.y + cell}, Color32::rgb(0, 0, 0), true);
                }

    if (moving_)
        drawMarker(context, Dest, destination_[0], destination_[1]);

    if (!editorMode_) {
        const Point corners[4] = {{24, 13}, {25, 541}, {589, 14}, {589, 541}};
        const Marker markers[4] = {CornerTL, CornerBL, CornerTR, CornerBR};
        const Point pane{rect().left, rect().top};
        for (size_t i = 0; i < 4; ++i)
            if (Image* image = images_[markers[i]].get())
                context.drawImage(*image, Point{corners[i].x - pane.x, corners[i].y - pane.y});
    }
}

RefPtr<Image32> WWorldWindow::renderPreview()
{
    if (!campaignData)
        return nullptr;
    auto image = makeRef<Image32>(Size{PreviewWidth, PreviewHeight});
    for (int32_t y = 0; y < PreviewHeight; ++y)
        for (int32_t x = 0; x < PreviewWidth; ++x)
            image->setPixel(Point{x, y}, Color32::rgb(0, 0, 0));
    const float savedX = campaign().viewX;
    const float savedY = campaign().viewY;
    // The view is shifted for the drawing only and set directly, since setViewOrigin would clamp
    // it and ask for a redraw; the saved values go back below.
    campaign().viewX += 30.0f;
    campaign().viewY += 100.0f;
    {
        Region whole;
        whole.addRect(Rect{0, 0, PreviewWidth, PreviewHeight});
        DrawContext context(image.get(), whole, Point{0, 0});
        draw(context);
    }
    for (int32_t y = 0; y < PreviewHeight; ++y)
        for (int32_t x = 0; x < PreviewWidth; ++x) {
            // Drawing can leave other alpha values in the picture, so each pixel is made opaque.
            Color32 pixel = image->getPixel(Point{x, y});
            pixel.a = 255;
            image->setPixel(Point{x, y}, pixel);
        }
    campaign().viewX = savedX;
    campaign().viewY = savedY;
    return image;
}

} // namespace kyv
