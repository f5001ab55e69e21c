#pragma once
// The turn bar: while the world runs in a turn mode it sits in the world
// view's bottom-right corner. In the local player's turn it shows the
// own-turn label, the end-turn and end-combat buttons and, with a turn
// limit, the clock; otherwise whose turn it is and a bar that shrinks as
// the others spend their turns. Clicks on it never reach the map.
#include <cstdint>

#include "halcyx/image/Image.h"
#include "halcyx/math/Rect.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
} // namespace halcyx

namespace kyv {

class Client;
class WEndButton;
class WMapWindow;

class WEndCombat : public halcyx::WWindow {
public:
    // A child of the world view, sized to "gui/back/end_turn", hidden until a turn mode runs.
    WEndCombat(halcyx::WWindow* parent, WMapWindow* mapView, Client* client);
    ~WEndCombat() override;

    // Queues the end of the active turn (code 34) when it is the local player's.
    void onEndTurn(const halcyx::Event& event);
    // Queues leaving turn-based play (code 30) when the active turn is the local player's.
    void onEndCombat(const halcyx::Event& event);

    // Follows the world: corner placement, own or other turn, clock, waiting fraction.
    void onUpdate() override;
    // The own-turn background, or the other-turn one with the waiting bar.
    void draw(halcyx::DrawContext& context) override;
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    uint8_t onMouseDouble(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The clock's text for the seconds left: "m:ss" of the whole seconds.
    static halcyx::WideString clockText(float seconds);
    // The waiting bar's filled part for the fraction and the bar width.
    static halcyx::Rect waitBarFill(float fraction, int32_t width);

    bool isOwnTurn() const { return ownTurn_ != 0; }
    float waitFraction() const { return waitFraction_; }
    WEndButton* endTurnButton() const { return endTurnButton_; }
    WEndButton* endCombatButton() const { return endCombatButton_; }
    halcyx::WWindow* ownTurnLabel() const { return ownTurnLabel_; }
    halcyx::WWindow* otherTurnLabel() const { return otherTurnLabel_; }
    halcyx::WWindow* clockLabel() const { return clockLabel_; }

private:
    // The turn order's code for the active group, when the local player owns it.
    void queueTurnCommand(uint8_t code);

    halcyx::RefPtr<halcyx::Image> ownTurnBackground_;
    halcyx::RefPtr<halcyx::Image> otherTurnBackground_;
    WEndButton* endTurnButton_ = nullptr;
    WEndButton* endCombatButton_ = nullptr;
    halcyx::WWindow* ownTurnLabel_ = nullptr;
    halcyx::WWindow* otherTurnLabel_ = nullptr;
    halcyx::WWindow* clockLabel_ = nullptr;
    uint8_t ownTurn_ = 0;
    float waitFraction_ = 0.0f;
    halcyx::Rect waitBar_{0, 0, 0, 0};
    Client* client_ = nullptr;
    WMapWindow* mapView_ = nullptr;
};

} // namespace kyv
