#pragma once
// The world editor's "Team Setup": the names of teams 1 to 8, which of them
// take part in multiplayer, and the mission's initial feelings between
// teams as a grid of cells (column a, row b: how team a feels towards b).
#include <array>
#include <cstdint>

#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/math/Color32.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class TextChangedEvent;
class WCheckBox;
class WEditBox;
class WindowEvent;
} // namespace halcyx

namespace kyv {

// One cell of the feeling grid: entry [a][b] of the world's initial alignment, -10 (enemy) to 10 (friend).
class WAlignmentControl : public halcyx::WWindow {
public:
    WAlignmentControl(halcyx::WWindow* parent, const halcyx::Rect& rect, int32_t a, int32_t b,
                      const halcyx::EventCallback& changeCallback);
    ~WAlignmentControl() override;

    // The cell's colour: red below 0, green at 0, blue above, black on the diagonal; darker when inactive.
    static halcyx::Color32 cellColour(int32_t value, bool diagonal, bool inactive);

    // Reads the world's entry; inactive on the diagonal or when either team is out of multiplayer.
    void refresh();
    // Shows a value (clamped to -10..10) without a change event; nothing on the diagonal.
    void setValue(int32_t value);
    // Left lowers, right raises (within -10..10), middle sets 0, then a change event; nothing on the diagonal.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    void draw(halcyx::DrawContext& context) override;

    int32_t value() const { return value_; }
    int32_t teamA() const { return a_; }
    int32_t teamB() const { return b_; }
    bool isInactive() const { return inactive_; }

private:
    int32_t value_ = 0;
    int32_t a_;
    int32_t b_;
    bool inactive_ = false;
    halcyx::EventCallback changeCallback_;
};

class WTeamSetup : public halcyx::WDialog {
public:
    static constexpr int32_t kTeams = 8;

    // 500 x 400 at the rectangle's top left, whatever its size.
    WTeamSetup(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WTeamSetup() override;

    // The grid's background.
    void draw(halcyx::DrawContext& context) override;
    // Every cell re-reads the world.
    void refreshCells();

    void onName(const halcyx::TextChangedEvent& event);
    void onMultiplayer(const halcyx::CheckBoxChangeEvent& event);
    // The world's entry becomes the cell's value; with Mutual Feeling the mirrored entry and cell too.
    void onCell(const halcyx::WindowEvent& event);

    // Team t (1..8)'s controls; the cell of column a, row b (1..8).
    halcyx::WEditBox* nameBox(int32_t team) const { return names_[static_cast<size_t>(team - 1)]; }
    halcyx::WCheckBox* multiplayerBox(int32_t team) const { return multiplayer_[static_cast<size_t>(team - 1)]; }
    WAlignmentControl* cell(int32_t a, int32_t b) const
    {
        return cells_[static_cast<size_t>((a - 1) * kTeams + (b - 1))];
    }
    halcyx::WCheckBox* mutualBox() const { return mutual_; }

private:
    halcyx::Rect gridRect_;
    std::array<halcyx::WEditBox*, kTeams> names_{};
    std::array<halcyx::WCheckBox*, kTeams> multiplayer_{};
    std::array<WAlignmentControl*, kTeams * kTeams> cells_{};
    halcyx::WCheckBox* mutual_ = nullptr;
};

} // namespace kyv
