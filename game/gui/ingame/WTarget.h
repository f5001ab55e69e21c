#pragma once
// The aimed-shot target window: the silhouette of the target's body, eight
// body locations with the chance to hit each, and a close button. Choosing a
// location queues the aimed attack (or, without a target, the aimed body
// location) and closes the window. The world stays paused while it exists;
// at most one is open at a time (openTargetWindow).
#include <array>
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Event;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class Client;
class World;
class WKYVHiliteText;
class WKYVSpinnerSmall;

class WTarget : public halcyx::WPicture {
public:
    // Rows of body locations (four in each column).
    static constexpr size_t kRows = 8;
    // The highest body location number.
    static constexpr int32_t kLastLocation = 8;
    // The shown chance is never above this.
    static constexpr int32_t kChanceCap = 95;
    // The base chance without a valid target.
    static constexpr int32_t kNoTargetBase = 95;

    // Over the world view, centred on it, modal; pauses the world.
    WTarget(halcyx::WWindow* view, EntityHandle actor, EntityHandle target, Client* client);
    // Releases its own pause (when the world it paused is still the current one).
    ~WTarget() override;

    // The base chance now (the attack's against a valid target, else 95), then applyBase.
    void refresh();
    // Rewrites the rows for the base chance; nothing when it equals the last one.
    void applyBase(int32_t base);
    // A location's press: close with the location; for locations 1-8 the attack (or the aim command).
    void onLocationChosen(const halcyx::WindowEvent& event);
    // The close button: close with 0.
    void onCloseButton(const halcyx::Event& event);
    // Refreshes every frame.
    void onUpdate() override;
    // Forgets itself as the open target window.
    void onClose() override;

    // The aim penalty of a body location (0 outside 0..8).
    static int32_t aimPenalty(int32_t location);
    // The chance shown for a location at a base: -1 ("--") below 0, else at most 95.
    static int32_t shownChance(int32_t base, int32_t location);
    // "gui/target/" + the body name when it is a simple name, else empty (no picture).
    static halcyx::WideString silhouetteName(const halcyx::WideString& physicalType);
    // The open target window, or null.
    static WTarget* open() { return open_; }

    // ---- State
    EntityHandle actor() const { return actor_; }
    EntityHandle target() const { return target_; }
    int32_t baseChance() const { return baseChance_; }
    int32_t location(size_t row) const { return locationMap_[row]; }
    WKYVSpinnerSmall* spinner(size_t row) const { return spinners_[row]; }
    WKYVHiliteText* text(size_t row) const { return texts_[row]; }
    halcyx::WPicture* silhouette() const { return silhouette_; }
    bool holdsPause() const { return pausedWorld_ != nullptr; }

private:
    friend void openTargetWindow(halcyx::WWindow* view, EntityHandle actor, EntityHandle target, Client* client);

    std::array<int32_t, kRows> locationMap_{};
    std::array<WKYVSpinnerSmall*, kRows> spinners_{};
    std::array<WKYVHiliteText*, kRows> texts_{};
    EntityHandle actor_;
    EntityHandle target_;
    EntityHandle body_;
    int16_t baseChance_ = -1000;
    Client* client_ = nullptr;
    halcyx::WPicture* silhouette_ = nullptr;
    World* pausedWorld_ = nullptr;

    static WTarget* open_;
};

// Closes the open target window (Cancel) and opens a new one with the arguments; it becomes the open one.
void openTargetWindow(halcyx::WWindow* view, EntityHandle actor, EntityHandle target, Client* client);

} // namespace kyv
