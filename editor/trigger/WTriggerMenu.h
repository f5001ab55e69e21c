#pragma once
// The trigger editor's three nested dialogs over a mission's trigger list:
// the list of triggers with trigger-file import and export, one trigger with
// its name, repeat flag, conditions and actions, and one condition or action
// with its type and fields. Every change takes effect at once; there is no
// cancel and no undo.
#include "common/DialogParts.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/entity/stream/ToolBarParam.h"
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class Event;
class TextChangedEvent;
class WCheckBox;
class WEditBox;
class WListBox;
class WPullDownList;
} // namespace halcyx

namespace kyv {

class ToolBarParamChangedEvent;
class Trigger;
class TriggerManager;
class WToolBar;
class TriggerProperty;

// Runs a nested dialog modally and answers its exit code. Tests and tools
// replace it to act on the dialog in place of a user (empty: runModal).
using TriggerDialogRunner = std::function<int32_t(halcyx::WDialog& dialog)>;
void setTriggerDialogRunner(TriggerDialogRunner runner);
int32_t runTriggerDialog(halcyx::WDialog& dialog);

// The list of triggers ("Triggers").
class WTriggerMenu : public halcyx::WDialog {
public:
    WTriggerMenu(halcyx::WWindow* parent, const halcyx::Rect& rect, TriggerManager* manager);
    ~WTriggerMenu() override;
    // The dialog, then a frame around the list.
    void draw(halcyx::DrawContext& context) override;

    // One row per trigger, showing its name.
    void refresh();
    // The buttons' actions (the selected row's trigger; nothing without one).
    void newTrigger();
    void editTrigger();
    void copyTrigger();
    void deleteTrigger();
    void moveUp();
    void moveDown();
    // Exports the list to the file; false when it failed (reported).
    bool saveTo(const halcyx::WideString& path);
    // Imports the file's list in place of the manager's; false (list unchanged) when it failed.
    bool loadFrom(const halcyx::WideString& path);

    halcyx::WListBox* listBox() const { return listBox_; }

private:
    void onButton(const halcyx::ButtonPressEvent& event);
    void onActivate(const halcyx::Event& event);

    halcyx::WListBox* listBox_ = nullptr;
    TriggerManager* manager_ = nullptr;
};

// One trigger ("Edit Trigger").
class WEditTriggerMenu : public halcyx::WDialog {
public:
    WEditTriggerMenu(halcyx::WWindow* parent, const halcyx::Rect& rect, Trigger* trigger);
    ~WEditTriggerMenu() override;
    void draw(halcyx::DrawContext& context) override;

    // One row per condition, or per action ("B " before a blocking one's description).
    void refresh();
    // Shows the actions (true) or the conditions.
    void showActions(bool actions);
    // The buttons' actions on the selected row's property.
    void newProperty();
    void editProperty();
    void copyProperty();
    void deleteProperty();
    void moveUp();
    void moveDown();

    bool showingActions() const { return showingActions_ != 0; }
    halcyx::WListBox* listBox() const { return listBox_; }
    halcyx::WEditBox* nameBox() const { return nameBox_; }
    halcyx::WCheckBox* preserveBox() const { return preserveBox_; }

private:
    void onButton(const halcyx::ButtonPressEvent& event);
    void onActivate(const halcyx::Event& event);
    void onName(const halcyx::TextChangedEvent& event);
    void onKind(const halcyx::CheckBoxChangeEvent& event);
    void onPreserve(const halcyx::CheckBoxChangeEvent& event);
    // Reverses the selected row with the one before (step -1) or after (+1).
    void move(int32_t step);
    // Opens the property dialog on the property (null: a new one) and appends what it ends with.
    void runPropertyDialog(std::unique_ptr<TriggerProperty> property);

    halcyx::WCheckBox* conditionsBox_ = nullptr;
    halcyx::WCheckBox* actionsBox_ = nullptr;
    halcyx::WCheckBox* preserveBox_ = nullptr;
    uint8_t showingActions_ = 0;
    halcyx::WListBox* listBox_ = nullptr;
    Trigger* trigger_ = nullptr;
    halcyx::WEditBox* nameBox_ = nullptr;
};

// One condition or action ("Edit Conditions", "Edit Actions").
class WEditTriggerPropertyMenu : public halcyx::WDialog {
public:
    // Edits the property (null: a new one of the first listed type) of the kind.
    WEditTriggerPropertyMenu(halcyx::WWindow* parent, const halcyx::Rect& rect,
                             std::unique_ptr<TriggerProperty> property, bool actions);
    ~WEditTriggerPropertyMenu() override;
    void draw(halcyx::DrawContext& context) override;

    // The property the dialog ends with; the opener takes it.
    std::unique_ptr<TriggerProperty> takeProperty();
    TriggerProperty* getProperty() const { return property_.get(); }
    // Fills the field rows from the property's fields shown in the property editor.
    void rebuildSheet();
    // Makes a new property of the named type in place of the current one
    // (fields back to their defaults); false when no prototype has the name.
    bool changeType(const halcyx::WideString& typeName);
    // A field row changed: writes its value into the property's field of the
    // index; a change of "Gui" or "used Skill" rebuilds every row.
    void applyParam(int32_t index, const ToolBarParam& row);

    // The type names offered, in registry order.
    const std::vector<halcyx::WideString>& typeNames() const { return typeNames_; }
    // The field rows shown.
    const std::vector<ToolBarParam>& params() const { return params_; }
    halcyx::WPullDownList* typeList() const { return typeList_; }
    halcyx::WCheckBox* blockingBox() const { return blockingBox_; }
    WToolBar* propertyBar() const { return propertyBar_; }

private:
    // Shows the field rows in the property bar.
    void showParams();
    void onType(const halcyx::Event& event);
    // A row of the property bar was edited.
    void onParamChanged(const ToolBarParamChangedEvent& event);
    void onBlocking(const halcyx::CheckBoxChangeEvent& event);
    void onOk(const halcyx::ButtonPressEvent& event);

    halcyx::WPullDownList* typeList_ = nullptr;
    WToolBar* propertyBar_ = nullptr;
    std::unique_ptr<TriggerProperty> property_;
    halcyx::WCheckBox* blockingBox_ = nullptr;
    bool actions_ = false;
    std::vector<halcyx::WideString> typeNames_;
    std::vector<ToolBarParam> params_;
};

} // namespace kyv
