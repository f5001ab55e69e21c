#pragma once
// The map pane of the campaign world map: the map cell by cell under the fog
// of war, the known locations with their names and the party marker. A click
// sends the party there; it walks at the squad's speed over the terrain,
// uncovers the map around itself and may run into a random encounter (a
// special mission of the cell, or one to five random forces), which blinks
// the marker, may offer to avoid it, and enters a mission through the owner.
// A press on the marker enters the location the party stands in. In editor
// mode every cell and location shows, cells carry the editor's numbers and
// clicks go to the editor. The campaign state it reads and moves is the
// global campaignData; its own generator and clock are screen state.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/gui/SaveHeader.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Random.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class SpecialMission;

// What the travel view asks of the window it sits in (the campaign's world-map window).
class WorldWindowOwner {
public:
    virtual ~WorldWindowOwner() = default;
    // Enters the mission (a mission file or landscape name) of the kind; an empty name enters nothing.
    virtual void enterMission(const halcyx::WideString& name, int32_t kind) = 0;
};

// What the travel view asks of the campaign editor in editor mode.
class WorldWindowEditor {
public:
    virtual ~WorldWindowEditor() = default;
    // A press on the map point with the press's button and modifiers.
    virtual void onMapPress(float x, float y, uint8_t button, halcyx::KeyModifiers modifiers) = 0;
    // The tint of a cell.
    virtual halcyx::ColorVector cellTint(int32_t column, int32_t row) = 0;
    // The editor's value of a cell (below 0: no label) and the total it is a share of.
    virtual int32_t cellValue(int32_t column, int32_t row) = 0;
    virtual int32_t cellTotal(int32_t column, int32_t row) = 0;
};

class WWorldWindow : public halcyx::WWindow, public SaveHeaderSource {
public:
    // Milliseconds of the view's clock.
    using Clock = std::function<uint64_t()>;
    // The rectangle the campaign window gives it.
    static constexpr halcyx::Rect CampaignRect{27, 23, 630, 580};
    // Encounter-check period, encounter blink period, scroll step period (milliseconds).
    static constexpr int32_t EncounterCheckMs = 100;
    static constexpr int32_t EncounterTickMs = 180;
    static constexpr int32_t ScrollTickMs = 67;
    // The preview picture's size.
    static constexpr int32_t PreviewWidth = 600, PreviewHeight = 375;

    // The pane under the parent; owner and editor may be null. The clock defaults to the
    // system's milliseconds, the generator's seed to one made from it.
    WWorldWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, bool editorMode,
                 WorldWindowOwner* owner = nullptr, WorldWindowEditor* editor = nullptr, Clock clock = Clock());
    // Removes both timers.
    ~WWorldWindow() override;

    // ---- Travel
    // Sends the party to the map point (travel starts unless an encounter sequence runs).
    void setDestination(float x, float y);
    // Marks the 3 x 3 cells around every Visited core mission seen.
    void revealVisitedMissions();
    // The view origin, clamped to the map; redraws when it changed.
    void setViewOrigin(float x, float y);
    // Moves the view so the party shows, centred, when it is outside the pane.
    void centerOnParty();
    // True when the pane point lies on the party marker.
    bool isOverParty(const halcyx::Point& point) const;
    // One travel step (also what onUpdate does every frame).
    void travel();
    // The encounter roll of a step at the speed, on the 100 ms schedule.
    void checkEncounter(float speed);
    // One blink of the encounter sequence; the eighth resolves it.
    void onEncounterTick(const halcyx::Event& event);
    void encounterTick();
    // Enters the location the party stands in, or an empty landscape.
    void enterLocation();
    // False when the party lies closer than radius + 5 to a core mission.
    bool isAwayFromLocations() const;
    // False for a morphing special whose circle would come within 10 pixels of a core mission's.
    bool specialFitsHere(const SpecialMission& special) const;
    // 50 when every picked force is "good" (or none is picked), else 100.
    int32_t avoidRollRange() const;
    // The avoid question: the confirm text and each picked force's description once.
    halcyx::WideString encounterConfirmText() const;
    // The landscape drawn for the map point by its cell's weights; empty when none.
    halcyx::WideString pickLandscape(float x, float y);

    // ---- Scrolling
    // Arrow keys: the flag, the latch when pressed, then the scroll timer.
    void setScrollKeyUp(bool held);
    void setScrollKeyDown(bool held);
    void setScrollKeyLeft(bool held);
    void setScrollKeyRight(bool held);
    // Mouse at the pane's edges.
    void setEdgeScrollUp(bool on);
    void setEdgeScrollDown(bool on);
    void setEdgeScrollLeft(bool on);
    void setEdgeScrollRight(bool on);
    // Starts the scroll timer while a latch or edge flag is set, stops it otherwise.
    void updateScrollTimer();
    // One scroll step of 50 pixels (500 with Shift or Control).
    void onScrollTick(const halcyx::Event& event);
    void scrollStep();

    // ---- Pictures
    // A new 600 x 375 picture of the map for a save header.
    halcyx::RefPtr<halcyx::Image32> renderPreview();
    // The header of a save on the world map (SaveHeader::fillFromCampaign).
    void fillSaveHeader(SaveHeader& header) override { header.fillFromCampaign(this); }
    bool isWorldMap() const override { return true; }

    // ---- Window
    void draw(halcyx::DrawContext& context) override;
    void onUpdate() override;
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    void onMouseLeave() override;

    // ---- State read and set by the campaign window
    bool showRawWeights = false;
    bool paused = false;
    bool editorMode() const { return editorMode_; }
    bool moving() const { return moving_; }
    // The milliseconds the party has travelled since the last ask (each frame's time, as the walk counts
    // it); the count starts again at 0.
    int64_t takeTravelledMs()
    {
        const int64_t travelled = travelledMs_;
        travelledMs_ = 0;
        return travelled;
    }
    float terrainFactor() const { return terrainFactor_; }
    float destinationX() const { return destination_[0]; }
    float destinationY() const { return destination_[1]; }
    int32_t encounterTicks() const { return encounterTicks_; }
    const SpecialMission* specialCandidate() const { return specialCandidate_; }
    halcyx::Timer& encounterTimer() { return encounterTimer_; }
    halcyx::Timer& scrollTimer() { return scrollTimer_; }
    float viewX() const;
    float viewY() const;
    halcyx::Random& random() { return random_; }
    // The encounter-check schedule shared by every travel view (milliseconds).
    static uint64_t encounterSchedule;

private:
    enum Marker : int32_t {
        Dest, Encounter, EncounterAlt, Enter, Moving, Pos, EncounterAltCircle,
        LocationS, LocationL, Location20, Location10, CornerBL, CornerTL, CornerTR, CornerBR, MarkerCount
    };
    uint64_t now() const;
    void drawMarker(halcyx::DrawContext& context, Marker marker, float x, float y);
    void drawLocation(halcyx::DrawContext& context, const halcyx::ColorVector& colour, int32_t x, int32_t y,
                      int32_t radius);
    void startEncounterSequence();

    bool editorMode_ = false;
    bool moving_ = false;
    float terrainFactor_ = 1.0f;
    uint32_t lastUpdateMs_ = 0;
    int64_t travelledMs_ = 0;     // travelled since the calendar last asked (ms)
    std::array<float, 2> destination_{0.0f, 0.0f};
    halcyx::Random random_;
    const SpecialMission* specialCandidate_ = nullptr;
    int32_t encounterTicks_ = 0;
    halcyx::Timer encounterTimer_;
    std::array<halcyx::RefPtr<halcyx::Image>, MarkerCount> images_;
    bool hoverParty_ = false;
    halcyx::Point lastMouse_{-1000, -1000};
    std::array<bool, 4> scrollKeys_{};   // up, down, left, right
    std::array<bool, 4> scrollLatches_{}; // one pending step per direction
    std::array<bool, 4> edgeScroll_{};
    halcyx::Timer scrollTimer_;
    WorldWindowOwner* owner_ = nullptr;
    WorldWindowEditor* editor_ = nullptr;
    Clock clock_;
};

} // namespace kyv
