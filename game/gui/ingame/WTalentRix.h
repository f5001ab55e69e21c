#pragma once
// The skill window: the panel of mode 10. It lists the eight skills used
// directly on the map with the best value among the selected squad members,
// and one click starts a skill: the window closes and the world view toggles
// sneaking or waits for the skill's target.
#include <array>
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class WImageButton;
} // namespace halcyx

namespace kyv {

class WGameWorld;
class WKYVSpinner;

class WTalentRix : public halcyx::WWindow {
public:
    // The skills listed.
    static constexpr int32_t SkillCount = 8;
    // The tool tip's form when the help table's "useskill" does not take a text and a number.
    static constexpr const char16_t* DefaultSkillTip = u"%s (%d)";

    // Background, title, a button and a spinner per skill, the close button.
    WTalentRix(halcyx::WWindow* parent, WGameWorld* view);
    ~WTalentRix() override;

    // Every spinner shows the best value of its skill.
    void onUpdate() override;

    // The highest value of the skill among the local player's selected members; 0 when none.
    int32_t bestSkillValue(const halcyx::WideString& skillName) const;
    // The tool tip of a skill button: the "useskill" form with the caption and the number.
    static halcyx::WideString skillTip(const halcyx::WideString& form, const halcyx::WideString& caption,
                                       int32_t number);
    // The clicked skill goes to the world view; the window closes.
    void onSkillButton(const halcyx::ButtonPressEvent& event);
    // Back to mode 0.
    using halcyx::WWindow::onClose;
    void onClose(const halcyx::Event& event);

    halcyx::WImageButton* skillButton(int32_t i) const { return buttons_[static_cast<size_t>(i)]; }
    WKYVSpinner* spinner(int32_t i) const { return spinners_[static_cast<size_t>(i)]; }

private:
    std::array<halcyx::WImageButton*, SkillCount> buttons_{};
    std::array<WKYVSpinner*, SkillCount> spinners_{};
    WGameWorld* view_ = nullptr;
};

} // namespace kyv
