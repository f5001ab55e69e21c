#pragma once
// The modal editor of the mission's minimap page: the picture the game shows
// as the mission map (at most 510 x 330) and the markers placed on it, each
// with a text key, a size and a type (info, objective, start position);
// objectives carry their place in the order of objectives.
#include <cstdint>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class WButton;
class WPullDownList;
class WText;
class WTextList;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class MinimapObjective;

class WMinimapSetup : public halcyx::WWindow {
public:
    // The picture area's top-left corner and the largest picture.
    static constexpr int32_t AreaLeft = 30;
    static constexpr int32_t AreaTop = 30;
    static constexpr int32_t MaxWidth = 510;
    static constexpr int32_t MaxHeight = 330;

    // 800 x 600 at the parent's origin, over the current world's objectives; nothing selected.
    explicit WMinimapSetup(halcyx::WWindow* parent);
    ~WMinimapSetup() override;

    // Fill, outlines, the picture, then every marker with its label.
    void draw(halcyx::DrawContext& context) override;
    // Selects the marker under the pointer and starts dragging it.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;
    // Moves the dragged marker, kept on the picture area.
    uint8_t onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers) override;
    // Ends a drag.
    uint8_t onMouseRelease(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // Shows the selected objective in the controls (hides them without one).
    void refreshControls();
    // The button commands.
    void changeImage();
    void addObjective();
    void removeObjective();
    void pushToBack();
    // A new type for the selected objective: leaving type 1 closes its number's gap, entering it comes last.
    void changeType(int32_t kind);

    // The first marker (in order) whose circle strictly holds the window point; -1 when none.
    static int32_t objectiveAt(const std::vector<MinimapObjective>& objectives, const halcyx::Point& point);
    // The label of a marker: "title_" + key text when selected, then " [n]" formatting for objectives.
    static halcyx::WideString labelOf(const MinimapObjective& objective, bool selected);

    int32_t selected() const { return selected_; }
    bool dragging() const { return dragging_ != 0; }
    halcyx::WButton* button(int32_t index) const { return index >= 0 && index < 5 ? buttons_[index] : nullptr; }
    // The text key, radius and type lists (0 to 2).
    halcyx::WPullDownList* list(int32_t index) const { return index >= 0 && index < 3 ? lists_[index] : nullptr; }
    halcyx::WText* label(int32_t index) const { return index >= 0 && index < 3 ? labels_[index] : nullptr; }
    halcyx::WTextList* textList() const { return textList_; }

    // Button indices.
    enum : int32_t { ChangeImageButton = 0, AddButton = 1, RemoveButton = 2, PushToBackButton = 3, OkButton = 4 };

private:
    void onButton(const halcyx::ButtonPressEvent& event);
    void onKeyChanged(const halcyx::WindowEvent& event);
    void onRadiusChanged(const halcyx::WindowEvent& event);
    void onTypeChanged(const halcyx::WindowEvent& event);
    // The selected objective, or null.
    MinimapObjective* current() const;

    halcyx::RefPtr<halcyx::Image> markers_[6];
    int32_t selected_ = -1;
    uint8_t dragging_ = 0;
    halcyx::Point grab_{0, 0};
    halcyx::WButton* buttons_[5] = {};
    halcyx::WText* labels_[3] = {};
    halcyx::WPullDownList* lists_[3] = {};
    halcyx::WTextList* textList_ = nullptr;
};

} // namespace kyv
