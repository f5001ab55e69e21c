#pragma once
// A colour choice shown as a picture tinted with the chosen colour; a press
// opens a menu of colour chips on the drop-down picture under it.
#include <cstdint>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/RenderInfo.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class WPullDown;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WPullDownColorList : public halcyx::WWindow {
public:
    // A list over the rectangle without colours; the callback hears of every colour chosen.
    WPullDownColorList(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& changeCallback);
    // Disconnects the callback, releases the picture and the colours.
    ~WPullDownColorList() override;

    // The picture tinted with the selected colour (nothing without colours or picture).
    void draw(halcyx::DrawContext& context) override;
    // Any button: when enabled, the menu sound and the menu; always consumed.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // Replaces the colours by a copy and selects the first; repaints.
    void setColors(const std::vector<halcyx::SpriteTint>& colors);
    // Selects an existing colour and repaints; other indexes are ignored; no event.
    void setSelectedIndex(int32_t index);
    int32_t getSelectedIndex() const { return selectedIndex_; }
    // Opens the colour menu under the list; nothing while one is open.
    void open();

    const std::vector<halcyx::SpriteTint>& colors() const { return colorEntries_; }
    // The open menu, or null.
    halcyx::WPullDown* openMenu() const;
    halcyx::Image* swatchImage() const { return swatchImage_.get(); }

    // When false, presses do nothing (screens set it directly).
    bool enabled = true;

private:
    // A chip of the open menu was chosen.
    void onChoose(const halcyx::WindowEvent& event);
    // The open menu was dismissed.
    void onMenuCancelled(const halcyx::WindowEvent& event);
    void forgetMenu();

    std::vector<halcyx::SpriteTint> colorEntries_;
    halcyx::RefPtr<halcyx::Image> swatchImage_;
    int32_t selectedIndex_ = 0;
    halcyx::WPullDown* openMenu_ = nullptr;
    // Bound to the open menu: its target clears when the menu is destroyed.
    halcyx::EventCallback menuWatch_;
    // The chips of the open menu in colour order (compared, never followed).
    std::vector<const void*> menuRows_;
    halcyx::EventCallback changeCallback_;
};

} // namespace kyv
