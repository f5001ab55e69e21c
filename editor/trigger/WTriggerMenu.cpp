/*
 * Edits triggers in three nested dialogs: the list of triggers opens one trigger, which opens one
 * condition or action, each run through runTriggerDialog(). List rows carry raw pointers to the
 * triggers or properties, so a change to a list is followed by refresh(), which builds new rows. A
 * property being edited is moved out of its trigger into the third dialog and taken back when that
 * dialog ends. Edits of its fields come from the tool bar through onParamChanged() and
 * applyParam() into the property.
 */
#include "editor/trigger/WTriggerMenu.h"

#include "common/ContentPath.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WFileDialog.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/script/Trigger.h"
#include "game/script/TriggerManager.h"
#include "game/script/TriggerProperty.h"
#include "game/script/TriggerFile.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

namespace {

// The runner is a local static, so it is built on first use and is ready even for a call made
// during static initialisation.
TriggerDialogRunner& dialogRunner()
{
    static TriggerDialogRunner runner;
    return runner;
}

const WideString kTriggerFileStart("editor/triggers/.trg");

// The column of 100 x 20 buttons at x = w - 110, each with its top edge y and caption, then "Ok".
void addButtons(halcyx::WDialog* dialog, std::initializer_list<std::pair<int32_t, const char*>> buttons,
                const halcyx::EventCallback& callback)
{
    // In a dialog 400 wide the buttons span x 290 to 390, clear of the lists, which end at w - 120
    // = 280.
    const int32_t w = dialog->width();
    for (const auto& [y, caption] : buttons)
        new halcyx::WButton(dialog, Rect{w - 110, y, w - 10, y + 20}, callback, WideString(caption));
    addDialogOk(dialog);
}

// One 18-pixel row with the text, carrying the pointer.
halcyx::WStdItem* row(const WideString& text, void* data, const halcyx::EventCallback& activate)
{
    return new halcyx::WStdItem(halcyx::Point{0, 18}, nullptr, text, data, halcyx::EventCallback(), activate);
}

// Answers null both for no selection and for a row that is not a WStdItem. The caller must cast
// back to the pointer type given to row(), since the type is lost in void*.
void* selectedData(const halcyx::WListBox* list)
{
    auto* item = dynamic_cast<halcyx::WStdItem*>(list->getSelectedItem());
    return item ? item->userData() : nullptr;
}

} // namespace

void setTriggerDialogRunner(TriggerDialogRunner runner)
{
    dialogRunner() = std::move(runner);
}

int32_t runTriggerDialog(halcyx::WDialog& dialog)
{
    // An empty std::function tests false, which leads to the normal modal run.
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog.runModal();
}

// ---- WTriggerMenu

WTriggerMenu::WTriggerMenu(halcyx::WWindow* parent, const Rect& rect, TriggerManager* manager)
    : WDialog(parent, rect, WideString("Triggers")), manager_(manager)
{
    const int32_t w = width();
    const int32_t h = height();
    listBox_ = new halcyx::WListBox(this, Rect{10, 30, w - 120, h - 10});
    addButtons(this,
               {{30, "New..."}, {60, "Edit..."}, {90, "Copy"}, {120, "Delete"}, {160, "Load..."}, {190, "Save..."},
                {230, "Move Up"}, {260, "Move Down"}},
               halcyx::EventCallback(this, &WTriggerMenu::onButton));
    // refresh() writes into listBox_, so it has to come after the list is made.
    refresh();
}

WTriggerMenu::~WTriggerMenu() = default;

void WTriggerMenu::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    // The frame is drawn after the dialog itself, which would otherwise paint over it.
    drawFrameAround(*this, context, listBox_);
}

// The rows are rebuilt from the manager's current order, so a row's index is also the trigger's
// index there; moveUp() and moveDown() rely on this. Without a manager the list is emptied.
void WTriggerMenu::refresh()
{
    std::vector<halcyx::WListItem*> rows;
    if (manager_ != nullptr)
        for (Trigger* trigger : manager_->triggerList())
            rows.push_back(row(trigger->getName(), trigger, halcyx::EventCallback(this, &WTriggerMenu::onActivate)));
    listBox_->setItems(rows);
}

void WTriggerMenu::newTrigger()
{
    if (manager_ == nullptr)
        return;
    auto owned = std::make_unique<Trigger>();
    // The plain pointer is taken before the move, which leaves owned empty. The trigger joins the
    // manager before its dialog opens, so it stays in the list however that dialog ends.
    Trigger* trigger = owned.get();
    manager_->add(std::move(owned));
    auto* dialog = new WEditTriggerMenu(parent(), rect(), trigger);
    runTriggerDialog(*dialog);
    refresh();
}

void WTriggerMenu::editTrigger()
{
    auto* trigger = static_cast<Trigger*>(selectedData(listBox_));
    if (trigger == nullptr)
        return;
    // The index is kept because refresh() replaces the rows; afterwards it selects the same
    // trigger, whose name may have changed.
    const int32_t index = listBox_->getSelectedIndex();
    auto* dialog = new WEditTriggerMenu(parent(), rect(), trigger);
    runTriggerDialog(*dialog);
    refresh();
    listBox_->selectIndex(index, true);
}

void WTriggerMenu::copyTrigger()
{
    auto* trigger = static_cast<Trigger*>(selectedData(listBox_));
    if (trigger == nullptr || manager_ == nullptr)
        return;
    // When copy() answers null, nothing is added.
    if (std::unique_ptr<Trigger> copy = trigger->copy())
        manager_->add(std::move(copy));
    refresh();
}

void WTriggerMenu::deleteTrigger()
{
    auto* trigger = static_cast<Trigger*>(selectedData(listBox_));
    if (trigger == nullptr || manager_ == nullptr)
        return;
    // The selected row still points at the removed trigger until refresh() replaces it, so nothing
    // may read the rows between these two calls.
    manager_->remove(trigger);
    refresh();
}

void WTriggerMenu::moveUp()
{
    const int32_t i = listBox_->getSelectedIndex();
    // An index below 1 is either the first row, which has nothing above it, or no valid row.
    if (manager_ == nullptr || i < 1)
        return;
    // Reversing a range of two neighbours swaps them. From row 2 this exchanges 1 and 2, and row 1
    // is then selected so that repeated presses keep moving the same trigger.
    manager_->reverse(i - 1, i);
    refresh();
    listBox_->selectIndex(i - 1, true);
}

void WTriggerMenu::moveDown()
{
    const int32_t i = listBox_->getSelectedIndex();
    const int32_t count = static_cast<int32_t>(listBox_->getItems().size());
    // With three rows, indices 0 and 1 can move down and 2 cannot.
    if (manager_ == nullptr || i < 0 || i >= count - 1)
        return;
    manager_->reverse(i, i + 1);
    refresh();
    listBox_->selectIndex(i + 1, true);
}

bool WTriggerMenu::saveTo(const WideString& path)
{
    return manager_ != nullptr && saveTriggerFile(*manager_, path);
}

bool WTriggerMenu::loadFrom(const WideString& path)
{
    // The rows are rebuilt whether or not the load succeeded, because a successful load replaces
    // the triggers that the old rows point to.
    const bool loaded = manager_ != nullptr && loadTriggerFile(*manager_, path);
    refresh();
    return loaded;
}

void WTriggerMenu::onButton(const halcyx::ButtonPressEvent& event)
{
    // Buttons are told apart by caption, so a caption changed in the constructor must be changed
    // here too or its button does nothing. An event without a source gives an empty caption, which
    // matches no branch.
    const WideString caption = event.source ? event.source->text() : WideString();
    if (caption == WideString("New..."))
        newTrigger();
    else if (caption == WideString("Edit..."))
        editTrigger();
    else if (caption == WideString("Copy"))
        copyTrigger();
    else if (caption == WideString("Delete"))
        deleteTrigger();
    else if (caption == WideString("Move Up"))
        moveUp();
    else if (caption == WideString("Move Down"))
        moveDown();
    else if (caption == WideString("Save...")) {
        WideString path = kTriggerFileStart;
        WideString content;
        // The conversion to a content path runs only after the file dialog answers true, and the
        // file is written only when both succeed.
        if (halcyx::WFileDialog::askSave(parent(), path, WideString("Save Trigger File")) &&
            contentPathOfChoice(parent(), path, content))
            saveTo(content);
    } else if (caption == WideString("Load...")) {
        WideString path = kTriggerFileStart;
        WideString content;
        // The current triggers are left alone unless a file was chosen and its path could be
        // converted.
        if (halcyx::WFileDialog::askOpen(parent(), path, WideString("Open Trigger File")) &&
            contentPathOfChoice(parent(), path, content))
            loadFrom(content);
    }
}

void WTriggerMenu::onActivate(const halcyx::Event&)
{
    editTrigger();
}

// ---- WEditTriggerMenu

WEditTriggerMenu::WEditTriggerMenu(halcyx::WWindow* parent, const Rect& rect, Trigger* trigger)
    : WDialog(parent, rect, WideString("Edit Trigger")), trigger_(trigger)
{
    const int32_t w = width();
    const int32_t h = height();
    nameBox_ = new halcyx::WEditBox(this, Rect{10, 30, w - 120, 50}, trigger_ ? trigger_->getName() : WideString(),
                                    halcyx::EventCallback(this, &WEditTriggerMenu::onName));
    // Conditions and Actions are children of the group; showActions() finds the group again as the
    // parent of actionsBox_.
    auto* group = new halcyx::WGroupBox(this, Rect{10, 60, w - 210, 85});
    const halcyx::EventCallback kind(this, &WEditTriggerMenu::onKind);
    conditionsBox_ = new halcyx::WCheckBox(group, Rect{0, 0, 100, 20}, kind, WideString("Conditions"), true);
    actionsBox_ = new halcyx::WCheckBox(group, Rect{100, 0, 200, 20}, kind, WideString("Actions"), false);
    // This agrees with showingActions_ starting at 0, so the first refresh() lists the conditions.
    group->selectCheckBox(conditionsBox_);
    preserveBox_ = new halcyx::WCheckBox(this, Rect{w - 200, 60, w - 120, 80},
                                         halcyx::EventCallback(this, &WEditTriggerMenu::onPreserve),
                                         WideString("Preserve"), trigger_ && trigger_->isRepeatable());
    // Centred across their whole boxes the captions ran over the ticks.
    for (halcyx::WCheckBox* box : {conditionsBox_, actionsBox_, preserveBox_})
        box->placeCaptionBesideTick();
    listBox_ = new halcyx::WListBox(this, Rect{10, 90, w - 120, h - 10});
    addButtons(this,
               {{30, "New..."}, {60, "Edit..."}, {90, "Copy"}, {120, "Delete"}, {150, "Move Up"},
                {180, "Move Down"}},
               halcyx::EventCallback(this, &WEditTriggerMenu::onButton));
    refresh();
}

WEditTriggerMenu::~WEditTriggerMenu() = default;

void WEditTriggerMenu::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    drawFrameAround(*this, context, listBox_);
}

void WEditTriggerMenu::refresh()
{
    std::vector<halcyx::WListItem*> rows;
    if (trigger_ != nullptr) {
        const halcyx::EventCallback activate(this, &WEditTriggerMenu::onActivate);
        // Only one kind is listed at a time, so a row's index counts within that kind's list, as
        // move() expects.
        for (TriggerProperty* property : showingActions_ ? trigger_->actionList() : trigger_->conditionList()) {
            WideString text = property->getDescription();
            if (showingActions_ && property->isBlocking())
                text = WideString("B ") + text;
            rows.push_back(row(text, property, activate));
        }
    }
    listBox_->setItems(rows);
}

void WEditTriggerMenu::showActions(bool actions)
{
    // The flag is set before refresh(), which reads it to choose the list.
    showingActions_ = actions ? 1 : 0;
    // The group shows the chosen box (no change event).
    if (auto* group = dynamic_cast<halcyx::WGroupBox*>(actionsBox_->parent()))
        group->selectCheckBox(actions ? actionsBox_ : conditionsBox_);
    refresh();
}

// Callers must have checked trigger_, which is used here without a test. Ownership passes to the
// dialog and comes back through takeProperty(), so the dialog must outlive its modal run. A null
// result, as when no type could be offered, adds nothing.
void WEditTriggerMenu::runPropertyDialog(std::unique_ptr<TriggerProperty> property)
{
    auto* dialog = new WEditTriggerPropertyMenu(parent(), rect(), std::move(property), showingActions_ != 0);
    runTriggerDialog(*dialog);
    if (std::unique_ptr<TriggerProperty> result = dialog->takeProperty())
        trigger_->addProperty(std::move(result));
}

void WEditTriggerMenu::newProperty()
{
    if (trigger_ == nullptr)
        return;
    // Null makes the dialog start with an instance of the first type it offers, so closing it
    // straight away still adds that property.
    runPropertyDialog(nullptr);
    refresh();
}

void WEditTriggerMenu::editProperty()
{
    auto* property = static_cast<TriggerProperty*>(selectedData(listBox_));
    if (trigger_ == nullptr || property == nullptr)
        return;
    // The old index must be read before the property is removed and the rows change.
    const int32_t index = listBox_->getSelectedIndex();
    // The property leaves the trigger while it is edited, because a change of type in the dialog
    // replaces the object and the trigger would be left with a stale pointer.
    runPropertyDialog(trigger_->removeProperty(property));
    refresh();
    // The edited property came back at the end: move it up to its old place.
    listBox_->selectIndex(static_cast<int32_t>(listBox_->getItems().size()) - 1, true);
    // Each move(-1) also selects the row it moved to, which brings the loop to its end. With four
    // rows and an old index of 1, the property goes from 3 to 2 to 1.
    while (listBox_->getSelectedIndex() > index)
        move(-1);
}

void WEditTriggerMenu::copyProperty()
{
    auto* property = static_cast<TriggerProperty*>(selectedData(listBox_));
    if (trigger_ == nullptr || property == nullptr)
        return;
    if (std::unique_ptr<TriggerProperty> copy = property->copy())
        trigger_->addProperty(std::move(copy));
    refresh();
}

void WEditTriggerMenu::deleteProperty()
{
    auto* property = static_cast<TriggerProperty*>(selectedData(listBox_));
    if (trigger_ == nullptr || property == nullptr)
        return;
    // The returned owner is discarded, which destroys the property; the refresh must follow at
    // once, as the selected row still points at it.
    trigger_->removeProperty(property);
    refresh();
}

void WEditTriggerMenu::move(int32_t step)
{
    const int32_t i = listBox_->getSelectedIndex();
    const int32_t count = static_cast<int32_t>(listBox_->getItems().size());
    const int32_t j = i + step;
    // The target row is checked as well as the selected one, so the first row cannot go up or the
    // last one down.
    if (trigger_ == nullptr || i < 0 || j < 0 || j >= count)
        return;
    // The pair is given with its lower index first. From row 3, step -1 reverses 2 and 3, while
    // step 1 reverses 3 and 4. This holds only for steps of one.
    const int32_t low = step < 0 ? j : i;
    if (showingActions_)
        trigger_->reverseActions(low, low + 1);
    else
        trigger_->reverseConditions(low, low + 1);
    refresh();
    listBox_->selectIndex(j, true);
}

void WEditTriggerMenu::moveUp()
{
    move(-1);
}

void WEditTriggerMenu::moveDown()
{
    move(1);
}

void WEditTriggerMenu::onButton(const halcyx::ButtonPressEvent& event)
{
    // These captions must match those given to addButtons() in this dialog's constructor.
    const WideString caption = event.source ? event.source->text() : WideString();
    if (caption == WideString("New..."))
        newProperty();
    else if (caption == WideString("Edit..."))
        editProperty();
    else if (caption == WideString("Copy"))
        copyProperty();
    else if (caption == WideString("Delete"))
        deleteProperty();
    else if (caption == WideString("Move Up"))
        moveUp();
    else if (caption == WideString("Move Down"))
        moveDown();
}

void WEditTriggerMenu::onActivate(const halcyx::Event&)
{
    editProperty();
}

void WEditTriggerMenu::onName(const halcyx::TextChangedEvent& event)
{
    // The name is stored with each change of the text; the trigger list shows it once its own
    // refresh() runs after this dialog.
    if (trigger_ != nullptr)
        trigger_->setName(event.text);
}

void WEditTriggerMenu::onKind(const halcyx::CheckBoxChangeEvent& event)
{
    // Only the box that became checked decides the list; an event for a box being cleared is
    // ignored, so it cannot switch the list back.
    if (event.checked)
        showActions(event.source == actionsBox_);
}

void WEditTriggerMenu::onPreserve(const halcyx::CheckBoxChangeEvent& event)
{
    if (trigger_ != nullptr)
        trigger_->setRepeatable(event.checked);
}

// ---- WEditTriggerPropertyMenu

WEditTriggerPropertyMenu::WEditTriggerPropertyMenu(halcyx::WWindow* parent, const Rect& rect,
                                                   std::unique_ptr<TriggerProperty> property, bool actions)
    : WDialog(parent, rect, WideString(actions ? "Edit Actions" : "Edit Conditions")),
      property_(std::move(property)),
      actions_(actions)
{
    const int32_t w = width();
    const int32_t h = height();
    const TriggerProperty* first = nullptr;
    for (const std::unique_ptr<TriggerProperty>& prototype : TriggerProperty::prototypes()) {
        // Only visible types of the requested kind are offered, so an action cannot be turned into
        // a condition through the list.
        if (prototype->isAction() != actions || prototype->isHidden())
            continue;
        if (first == nullptr)
            first = prototype.get();
        typeNames_.push_back(prototype->getName());
    }
    // A new property is an instance made from the first offered prototype; the prototype itself is
    // only read. If no type is offered, property_ stays null, which the other methods allow for.
    if (!property_ && first != nullptr)
        property_ = first->newInstance();
    // A condition of a hidden type keeps its type: its name is offered too.
    if (property_ && property_->isHidden())
        typeNames_.push_back(property_->getName());
    typeList_ = new halcyx::WPullDownList(this, Rect{10, 30, w - 120, 50},
                                          halcyx::EventCallback(this, &WEditTriggerPropertyMenu::onType));
    typeList_->setEntries(typeNames_);
    if (property_)
        typeList_->setSelectedText(property_->getName());
    // For conditions blockingBox_ stays null, so code that uses it has to test it first.
    if (actions)
        blockingBox_ = new halcyx::WCheckBox(this, Rect{w - 110, 30, w - 10, 50},
                                             halcyx::EventCallback(this, &WEditTriggerPropertyMenu::onBlocking),
                                             WideString("Blocking"), property_ && property_->isBlocking());
    propertyBar_ = new WToolBar(this, Rect{10, 60, w - 120, h - 10},
                                halcyx::EventCallback(this, &WEditTriggerPropertyMenu::onParamChanged), false);
    new halcyx::WButton(this, Rect{w - 110, h - 30, w - 10, h - 10},
                        halcyx::EventCallback(this, &WEditTriggerPropertyMenu::onOk), WideString("Ok"));
    // The rows can be shown only now that the property and the bar both exist.
    rebuildSheet();
}

WEditTriggerPropertyMenu::~WEditTriggerPropertyMenu() = default;

void WEditTriggerPropertyMenu::draw(halcyx::DrawContext& context)
{
    WDialog::draw(context);
    drawFrameAround(*this, context, propertyBar_);
}

std::unique_ptr<TriggerProperty> WEditTriggerPropertyMenu::takeProperty()
{
    // After this property_ is null, so a second call answers null and later edits are ignored.
    return std::move(property_);
}

void WEditTriggerPropertyMenu::rebuildSheet()
{
    // Old rows are dropped first, so without a property the sheet ends up empty.
    params_.clear();
    if (property_) {
        EntityStream stream;
        stream.collectValues(*property_, params_, 0, false);
    }
    showParams();
}

void WEditTriggerPropertyMenu::showParams()
{
    if (propertyBar_ != nullptr)
        propertyBar_->setParams(params_, false);
}

bool WEditTriggerPropertyMenu::changeType(const WideString& typeName)
{
    const TriggerProperty* prototype = TriggerProperty::findPrototype(typeName);
    if (prototype == nullptr)
        return false;
    std::unique_ptr<TriggerProperty> fresh = prototype->newInstance();
    if (!fresh)
        return false;
    // The current property is replaced only once the new instance exists, so an unknown name or a
    // failed creation leaves it and its rows as they were.
    property_ = std::move(fresh);
    // The box shows the new action's own flag.
    if (blockingBox_ != nullptr)
        blockingBox_->setChecked(property_->isBlocking(), false);
    rebuildSheet();
    return true;
}

void WEditTriggerPropertyMenu::applyParam(int32_t index, const ToolBarParam& changed)
{
    // The negative test comes before the cast to an unsigned type. With three rows, 0 to 2 pass
    // and 3 is refused.
    if (!property_ || index < 0 || static_cast<size_t>(index) >= params_.size())
        return;
    EntityStream stream;
    ToolBarParam old;
    // The same index names the field of the property and the row in params_, so params_ must keep
    // the order in which collectValues() filled it.
    stream.applyValue(*property_, index, 0, changed, old, false);
    params_[static_cast<size_t>(index)].assign(changed);
    if (changed.name == WideString("Gui") || changed.name == WideString("used Skill")) {
        // The rebuild refills params_ from the property and shows every row, so the update of a
        // single row below is skipped.
        rebuildSheet();
        return;
    }
    if (propertyBar_ != nullptr)
        propertyBar_->updateParamValue(index, params_[static_cast<size_t>(index)]);
}

void WEditTriggerPropertyMenu::onParamChanged(const ToolBarParamChangedEvent& event)
{
    applyParam(event.index, event.param);
}

void WEditTriggerPropertyMenu::onType(const halcyx::Event&)
{
    const WideString chosen = typeList_->getSelectedText();
    // Choosing the current type again does nothing, since changeType() would put a fresh instance
    // in place and lose the values already entered.
    if (property_ && chosen == property_->getName())
        return;
    changeType(chosen);
}

void WEditTriggerPropertyMenu::onBlocking(const halcyx::CheckBoxChangeEvent& event)
{
    if (property_)
        property_->setBlocking(event.checked);
}

void WEditTriggerPropertyMenu::onOk(const halcyx::ButtonPressEvent&)
{
    // runPropertyDialog() ignores the exit code and takes the property in any case, so this code
    // does not discard the edit.
    close(halcyx::kExitCancel);
}

} // namespace kyv
