#pragma once
// The world editor's level panel: the mission-wide settings of the current
// World. Camera bounds (picked on the map), game type and player limit are
// undo steps; the clock, the speech file and the setup dialogs (minimap,
// teams, players, speech, triggers) clear the undo history and mark the
// mission modified; the three mission flags are stored at once.
#include <array>
#include <cstdint>

#include "halcyx/math/Integer3.h"
#include "halcyx/undo/UndoOperation.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class TextChangedEvent;
class UndoStack;
class WCheckBox;
class WIntBox;
class WPullDownList;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

// The camera bounds (x1, z1, x2, z2 in world units) set from old to new.
class OperationChangeCameraBounds : public halcyx::UndoOperation {
public:
    using Bounds = std::array<float, 4>;
    OperationChangeCameraBounds(const Bounds& oldBounds, const Bounds& newBounds);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override;
    void redo() override;
    void undo() override;

private:
    Bounds old_;
    Bounds new_;
};

// A number of the mission's header set from old to new and shown in its control.
class OperationChangeHeaderNumber : public halcyx::UndoOperation {
public:
    bool changesDocument() const override;
    void redo() override;
    void undo() override;

protected:
    OperationChangeHeaderNumber(int32_t oldValue, int32_t newValue);
    // Stores the value in the world and shows it in the control without a change event.
    virtual void apply(int32_t value) = 0;

private:
    int32_t old_;
    int32_t new_;
};

// The mission's game type; the pull-down shows it.
class OperationChangeGameType : public OperationChangeHeaderNumber {
public:
    OperationChangeGameType(int32_t oldType, int32_t newType, halcyx::WPullDownList* list);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;

private:
    void apply(int32_t type) override;
    halcyx::WPullDownList* list_;
};

// The mission's player limit; the box shows it.
class OperationChangeMaxPlayers : public OperationChangeHeaderNumber {
public:
    OperationChangeMaxPlayers(int32_t oldCount, int32_t newCount, halcyx::WIntBox* box);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;

private:
    void apply(int32_t count) override;
    halcyx::WIntBox* box_;
};

class WEditorLevelWindow : public halcyx::WWindow {
public:
    // The panel over the current world's settings; edits go through the stack.
    WEditorLevelWindow(halcyx::WWindow* parent, const halcyx::Rect& rect, halcyx::UndoStack* stack);
    ~WEditorLevelWindow() override;

    bool isTransparent() const override;
    // Loads the controls from the current world; the check boxes notify, so a changed Force Start Hour runs once.
    void showPanel();
    // Disarms both picks.
    void disarmPicks();
    // A press on the map while this panel is active: the armed pick moves its corner there (an undo step).
    void pickCameraBound(const halcyx::Integer3& mapPoint);
    bool topPickArmed() const { return topPick_; }
    bool bottomPickArmed() const { return bottomPick_; }

    // ---- Handlers
    void onSetTop(const halcyx::ButtonPressEvent& event);
    void onSetBottom(const halcyx::ButtonPressEvent& event);
    void onForceStartHour(const halcyx::CheckBoxChangeEvent& event);
    void onStartHour(const halcyx::TextChangedEvent& event);
    void onGameType(const halcyx::WindowEvent& event);
    void onMaxPlayers(const halcyx::TextChangedEvent& event);
    void onMissionFlag(const halcyx::CheckBoxChangeEvent& event);
    void onMinimap(const halcyx::ButtonPressEvent& event);
    void onTeams(const halcyx::ButtonPressEvent& event);
    void onPlayers(const halcyx::ButtonPressEvent& event);
    void onSpeechFile(const halcyx::ButtonPressEvent& event);
    void onSpeech(const halcyx::ButtonPressEvent& event);
    // The trigger list over the world's triggers.
    void onTriggers(const halcyx::ButtonPressEvent& event);

    halcyx::WCheckBox* forceStartHourBox() const { return forceStartHour_; }
    halcyx::WIntBox* startHourBox() const { return startHour_; }
    halcyx::WPullDownList* gameTypeList() const { return gameType_; }
    halcyx::WIntBox* maxPlayersBox() const { return maxPlayers_; }
    halcyx::WCheckBox* nukeTriggersBox() const { return nukeTriggers_; }
    halcyx::WCheckBox* bunkerBox() const { return bunker_; }
    halcyx::WCheckBox* vehiclesBox() const { return vehicles_; }
    halcyx::WText* speechFileLine() const { return speechFileLine_; }

private:
    // Redraws the map's lit data and the main window, then clears the history (the mission marked modified).
    void clockChanged();
    // Clears the history after a dialog (the mission marked modified).
    void resetHistory();

    halcyx::UndoStack* stack_;
    bool topPick_ = false;
    bool bottomPick_ = false;
    halcyx::WCheckBox* forceStartHour_ = nullptr;
    halcyx::WIntBox* startHour_ = nullptr;
    halcyx::WPullDownList* gameType_ = nullptr;
    halcyx::WIntBox* maxPlayers_ = nullptr;
    halcyx::WCheckBox* nukeTriggers_ = nullptr;
    halcyx::WCheckBox* bunker_ = nullptr;
    halcyx::WCheckBox* vehicles_ = nullptr;
    halcyx::WText* speechFileLine_ = nullptr;
};

} // namespace kyv
