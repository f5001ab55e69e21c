#pragma once
// Two small dialogs that watch a running mission's script: the triggers with
// their state and run counts (a double click forces one to fire), and the
// mission and campaign variables with the timers (the edit box overwrites
// the selected variable). Both refresh at most once a second of game time
// while visible. In a network game they only show: a forced trigger or an
// edited variable would change one peer's world.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {
class Event;
class TextChangedEvent;
class WEditBox;
class WListBox;
} // namespace halcyx

namespace kyv {

class WLiveTriggerMenu : public halcyx::WDialog {
public:
    // "Triggers", (0, 0)-(400, 550) in the parent, filled once.
    explicit WLiveTriggerMenu(halcyx::WWindow* parent);
    ~WLiveTriggerMenu() override;
    void draw(halcyx::DrawContext& context) override;
    // Refreshes once a game second while visible.
    void onUpdate() override;

    // One row per trigger: "*>>>" while its actions run, its name, " x " and its run count.
    void refresh();
    // Forces the row's trigger to fire at its next check, when it is still in the list.
    void forceRow(int32_t index);

    halcyx::WListBox* listBox() const { return listBox_; }
    float nextRefresh() const { return nextRefresh_; }

private:
    void onActivate(const halcyx::Event& event);

    halcyx::WListBox* listBox_ = nullptr;
    float nextRefresh_ = 0.0f;
};

class WLiveVarMenu : public halcyx::WDialog {
public:
    // "Vars", (0, 0)-(400, 600) in the parent, filled once.
    explicit WLiveVarMenu(halcyx::WWindow* parent);
    ~WLiveVarMenu() override;
    void draw(halcyx::DrawContext& context) override;
    // Refreshes once a game second while visible.
    void onUpdate() override;

    // The variable rows ("M name = value", then "C name = value") and the timer rows ("name = seconds").
    void refresh();
    // Writes the text into the selected variable (nothing without a selection).
    void setSelectedValue(const halcyx::WideString& text);

    halcyx::WListBox* variableList() const { return variableList_; }
    halcyx::WListBox* timerList() const { return timerList_; }
    halcyx::WEditBox* editBox() const { return editBox_; }

private:
    void onSelect(const halcyx::Event& event);
    void onEdit(const halcyx::TextChangedEvent& event);

    halcyx::WListBox* variableList_ = nullptr;
    halcyx::WEditBox* editBox_ = nullptr;
    halcyx::WListBox* timerList_ = nullptr;
    float nextRefresh_ = 0.0f;
};

} // namespace kyv
