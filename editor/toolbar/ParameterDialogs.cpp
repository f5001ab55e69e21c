/*
 * Lets the user edit one script parameter at a time in modal dialogs. Each dialog copies the
 * incoming value, builds its controls in the constructor and updates the copy from the controls'
 * events. The Ok button and a double click on a list row both end in the virtual ok(), where a
 * dialog can still finish its value; Cancel closes with another exit code and leaves the copy as
 * it stands. Names come from the current world or the game's tables while a dialog is being
 * constructed, so an open dialog shows the names of that moment.
 */
#include "editor/toolbar/ParameterDialogs.h"

#include <algorithm>

#include "editor/toolbar/ParameterPickers.h"
#include "game/core/ActorStatus.h"
#include "game/core/Derived.h"
#include "game/core/OTraits.h"
#include "game/core/PerkTable.h"
#include "game/core/Skills.h"
#include "game/core/Stats.h"
#include "game/core/Traits.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "game/script/TriggerWorld.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr int32_t kTop = 22;      // below the title strip
constexpr int32_t kChoiceStep = 20; // one check box of a choice group
constexpr int32_t kListRowHeight = 20;

// One check box per caption in the group, the one of the mode checked.
template <size_t N>
void makeChoices(WGroupBox* group, std::array<WCheckBox*, N>& boxes, const char* const captions[N], int32_t mode,
                 const EventCallback& changed)
{
    // Box i stands for mode i, so the captions must follow the order of the mode numbers. The
    // boxes are 14 high in steps of 20: the first spans y 5 to 19, the third 45 to 59.
    for (size_t i = 0; i < N; ++i) {
        const int32_t y = 5 + static_cast<int32_t>(i) * kChoiceStep;
        boxes[i] = new WCheckBox(group, Rect{5, y, group->width() - 5, y + 14}, changed, WideString(captions[i]),
                                 false);
    }
    // A mode outside 0 to N - 1 leaves the boxes unchecked, and the value keeps that mode until a
    // box is chosen. Selecting after the loop means the array is complete, so boxIndex can find
    // whichever box reports a change.
    if (mode >= 0 && mode < static_cast<int32_t>(N))
        group->selectCheckBox(boxes[static_cast<size_t>(mode)]);
}

// The index of the box among the boxes, -1 when none.
template <size_t N> int32_t boxIndex(const std::array<WCheckBox*, N>& boxes, const WWindow* source)
{
    // Compares addresses, not captions. As makeChoices stored the box of mode i at index i, the
    // result is the mode itself.
    for (size_t i = 0; i < N; ++i)
        if (boxes[i] == source)
            return static_cast<int32_t>(i);
    return -1;
}

// The count is passed apart from the list because the optional traits are cut at OptionalCount
// instead of the list's own count. It must not exceed the names the list holds.
std::vector<WideString> namesOf(const NameList& list, int32_t count)
{
    std::vector<WideString> names;
    for (int32_t i = 0; i < count; ++i)
        names.push_back(WideString(list.name(i)));
    return names;
}

// A list row of the name.
WStdItem* nameRow(const WideString& name, const EventCallback& select, const EventCallback& activate)
{
    return new WStdItem(Point{0, kListRowHeight}, nullptr, name, select, activate);
}

int32_t indexOfName(const std::vector<WideString>& names, const WideString& name)
{
    // Gives the first of several equal names. The callers turn -1 into 0 with std::max, so an
    // unknown name falls back to the first entry.
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

} // namespace

// ---- The common frame

WPickerDialog::WPickerDialog(WWindow* parent, const Point& size, const WideString& title, int32_t buttonWidth)
    : WDialog(parent, Rect{100, 100, 100 + size.x, 100 + size.y}, title)
{
    // Leaves a margin of 5 at the right: a dialog 300 wide with buttons 100 wide gives 195, and so
    // does one 400 wide with buttons 200 wide. Derived dialogs lay out their own controls from
    // this edge, so it is set before their constructor bodies run.
    buttonLeft_ = size.x - buttonWidth - 5;
    okButton_ = new WButton(this, Rect{buttonLeft_, kTop, buttonLeft_ + buttonWidth, kTop + 20},
                            EventCallback(this, &WPickerDialog::onOk), WideString("Ok"));
    cancelButton_ = new WButton(this, Rect{buttonLeft_, kTop + 24, buttonLeft_ + buttonWidth, kTop + 44},
                                EventCallback(this, &WPickerDialog::onCancel), WideString("Cancel"));
}

WPickerDialog::~WPickerDialog() = default;

void WPickerDialog::ok()
{
    // The code is what runModal() returns to the picker, which takes the value for kExitOk alone.
    // The value must therefore be final before this call.
    requestClose(kExitOk);
}

void WPickerDialog::cancel()
{
    requestClose(kExitCancel);
}

void WPickerDialog::onOk(const ButtonPressEvent&)
{
    // Goes through the virtual ok() instead of closing directly, so that a derived dialog's last
    // step also runs for the button.
    ok();
}

void WPickerDialog::onCancel(const ButtonPressEvent&)
{
    cancel();
}

// ---- Qualified numbers and modifiers

namespace {
// The position of a caption is the mode number kept in the value, here and in kModifiers.
// Reordering either table would change what existing values mean.
const char* const kComparisons[3] = {"Less than", "More than", "Equal to"};
const char* const kModifiers[3] = {"Set", "Add", "Subtract"};
} // namespace

WQualifiedNumberDialog::WQualifiedNumberDialog(WWindow* parent, const QualifiedNumber& value)
    : WQualifiedNumberDialog(parent, value, WideString("Qualified Number"), WideString("Condition"), kComparisons)
{
}

// The comparison and the modifier dialog both end up here and differ only in their texts. value_
// is copied before build() runs, because build() reads the starting mode and numbers from it.
WQualifiedNumberDialog::WQualifiedNumberDialog(WWindow* parent, const QualifiedNumber& value, const WideString& title,
                                               const WideString& heading, const char* const choices[3])
    : WPickerDialog(parent, Point{300, 200}, title, 100), value_(value)
{
    build(heading, choices);
}

WQualifiedNumberDialog::~WQualifiedNumberDialog() = default;

void WQualifiedNumberDialog::build(const WideString& heading, const char* const choices[3])
{
    new WText(this, Rect{10, kTop, 130, kTop + 14}, heading, 0);
    modeGroup_ = new WGroupBox(this, Rect{10, kTop + 20, 130, kTop + 20 + 3 * kChoiceStep + 10});
    makeChoices<3>(modeGroup_, modeBoxes_, choices, value_.mode,
                   EventCallback(this, &WQualifiedNumberDialog::onMode));

    // buttonLeft() is 195 here, so the labels start at 155 and the number boxes span 195 to 255.
    // They begin at y 80, below the Cancel button, which ends at 66.
    const int32_t left = buttonLeft() - 40;
    firstLabel_ = new WText(this, Rect{left, 80, left + 38, 94}, WideString("Min:"), 0);
    firstBox_ = new WIntBox(this, Rect{left + 40, 80, left + 100, 94}, value_.first,
                            EventCallback(this, &WQualifiedNumberDialog::onFirst));
    secondLabel_ = new WText(this, Rect{left, 100, left + 38, 114}, WideString("Max:"), 0);
    secondBox_ = new WIntBox(this, Rect{left + 40, 100, left + 100, 114}, value_.second,
                             EventCallback(this, &WQualifiedNumberDialog::onSecond));
    // The value has no flag for a random number: two different numbers mean a range, two equal
    // ones a fixed number. 3 and 8 open with "Random" checked, 5 and 5 open with a single box.
    const bool range = value_.first != value_.second;
    randomBox_ = new WCheckBox(this, Rect{left, 125, left + 100, 139},
                               EventCallback(this, &WQualifiedNumberDialog::onRandom), WideString("Random"), range);
    showRange(range);
}

void WQualifiedNumberDialog::draw(DrawContext& context)
{
    WDialog::draw(context);
    // Drawn after the base dialog so that the frame lies on top of its background, 2 units outside
    // the group on each side. Without a style there is no frame.
    if (Style* s = style()) {
        const Rect& g = modeGroup_->rect();
        s->drawEtchedPanel(context, Rect{g.left - 2, g.top - 2, g.right + 2, g.bottom + 2}, false);
    }
}

void WQualifiedNumberDialog::showRange(bool range)
{
    // The second box stays visible in both forms and holds the single number, so only its label
    // changes. Hiding the first box leaves value_.first alone; ok() settles it at the end.
    firstBox_->setVisible(range);
    firstLabel_->setText(WideString(range ? "Min:" : ""));
    secondLabel_->setText(WideString(range ? "Max:" : "Num:"));
}

void WQualifiedNumberDialog::ok()
{
    // With "Random" off the user sees only the second number, while the first may still hold the
    // old minimum. Copying makes the pair equal, the form for a fixed number: 3 and 8 become 8 and
    // 8.
    if (!randomBox_->isChecked())
        value_.first = value_.second;
    WPickerDialog::ok();
}

void WQualifiedNumberDialog::onMode(const CheckBoxChangeEvent& event)
{
    // Only a box being checked sets the mode. An event for a box being unchecked is passed over,
    // so the order in which the two boxes of a switch report does not matter.
    const int32_t mode = boxIndex(modeBoxes_, event.source);
    if (mode >= 0 && event.checked)
        value_.mode = static_cast<uint8_t>(mode);
}

void WQualifiedNumberDialog::onFirst(const TextChangedEvent&)
{
    // Each reported change goes straight into value_, so ok() need not read the boxes. The number
    // is not compared with the second one.
    value_.first = static_cast<int16_t>(firstBox_->getValue());
}

void WQualifiedNumberDialog::onSecond(const TextChangedEvent&)
{
    value_.second = static_cast<int16_t>(secondBox_->getValue());
}

void WQualifiedNumberDialog::onRandom(const CheckBoxChangeEvent&)
{
    // Flips the current form by the first box's visibility instead of reading the check mark.
    // build() starts both from the same flag, and they stay in step as long as each change of the
    // check box brings one event.
    showRange(!firstBox_->isVisible());
}

// Modes 0, 1 and 2 mean Set, Add and Subtract here. The handling of fixed and random numbers,
// including the last step in ok(), is inherited.
WSetModifierDialog::WSetModifierDialog(WWindow* parent, const QualifiedNumber& value)
    : WQualifiedNumberDialog(parent, value, WideString("Set Modifier"), WideString("Operation"), kModifiers)
{
}

WSetModifierDialog::~WSetModifierDialog() = default;

// ---- Random ranges

WRandomDialog::WRandomDialog(WWindow* parent, const std::array<int16_t, 2>& value)
    : WPickerDialog(parent, Point{300, 150}, WideString("Random Number"), 100), value_(value)
{
    new WText(this, Rect{10, kTop, 80, kTop + 14}, WideString("Min:"), 0);
    minimumBox_ = new WIntBox(this, Rect{10, kTop + 16, 90, kTop + 30}, value_[0],
                              EventCallback(this, &WRandomDialog::onMinimum));
    new WText(this, Rect{10, kTop + 40, 80, kTop + 54}, WideString("Max:"), 0);
    maximumBox_ = new WIntBox(this, Rect{10, kTop + 56, 90, kTop + 70}, value_[1],
                              EventCallback(this, &WRandomDialog::onMaximum));
}

WRandomDialog::~WRandomDialog() = default;

void WRandomDialog::onMinimum(const TextChangedEvent&)
{
    // Each handler writes only its own element and does not compare the two, so 9 and 2 are handed
    // back in that order.
    value_[0] = static_cast<int16_t>(minimumBox_->getValue());
}

void WRandomDialog::onMaximum(const TextChangedEvent&)
{
    value_[1] = static_cast<int16_t>(maximumBox_->getValue());
}

// ---- Players

namespace {
const char* const kPlayerModes[5] = {"All Players", "Player", "Allies of player", "Enemies of player",
                                     "Neutral to player"};
} // namespace

WPlayerSelectDialog::WPlayerSelectDialog(WWindow* parent, const PlayerSelection& value)
    : WPickerDialog(parent, Point{360, 200}, WideString("Player"), 100), value_(value)
{
    // Wide enough for "Neutral to player" beside its box.
    modeGroup_ = new WGroupBox(this, Rect{10, kTop, 190, kTop + 5 * kChoiceStep + 10});
    makeChoices<5>(modeGroup_, modeBoxes_, kPlayerModes, value_.mode, EventCallback(this, &WPlayerSelectDialog::onMode));
    indexBox_ = new WIntBox(this, Rect{210, 90, 250, 104}, value_.player,
                            EventCallback(this, &WPlayerSelectDialog::onIndex));
    // Created empty and filled by showName(), which needs both this control and the copied value.
    nameText_ = new WText(this, Rect{210, 108, 355, 122}, WideString(), 0);
    showName();
}

WPlayerSelectDialog::~WPlayerSelectDialog() = default;

void WPlayerSelectDialog::draw(DrawContext& context)
{
    WDialog::draw(context);
    Style* s = style();
    if (!s)
        return;
    // A bracket beside the four choices that use the index, pointing at the index box.
    const ColorVector& colour = s->panelDkShadowColor();
    // The boxes are 14 high, so the 7 aims at their middle. With the group's top at 22 the bracket
    // runs from y 54, the second choice, to 114, the fifth; the line to the index box leaves it at
    // 97. The first choice, "All Players", stays outside.
    const Rect& g = modeGroup_->rect();
    const int32_t x = g.right + 8;
    const int32_t top = g.top + 5 + kChoiceStep + 7;
    const int32_t bottom = g.top + 5 + 4 * kChoiceStep + 7;
    const int32_t box = indexBox_->rect().top + indexBox_->height() / 2;
    s->fillArea(context, Rect{x, top, x + 1, bottom + 1}, colour, true);
    s->fillArea(context, Rect{x - 6, top, x, top + 1}, colour, true);
    s->fillArea(context, Rect{x - 6, bottom, x, bottom + 1}, colour, true);
    s->fillArea(context, Rect{x, box, indexBox_->rect().left - 2, box + 1}, colour, true);
}

void WPlayerSelectDialog::onMode(const CheckBoxChangeEvent& event)
{
    const int32_t mode = boxIndex(modeBoxes_, event.source);
    if (mode >= 0 && event.checked)
        value_.mode = static_cast<uint8_t>(mode);
}

void WPlayerSelectDialog::onIndex(const TextChangedEvent&)
{
    TriggerWorld* world = TriggerWorld::current();
    const int32_t count = world ? world->triggerPlayerCount() : 0;
    // The limit of 256 keeps the index within the uint8_t it is stored in. With 5 players a typed
    // 9 becomes 4. With no world or no players the upper bound is -1, and the outer max, applied
    // last, makes the result 0.
    const int32_t index = std::max(0, std::min(indexBox_->getValue(), std::min(count, 256) - 1));
    indexBox_->setValue(index);
    value_.player = static_cast<uint8_t>(index);
    showName();
}

void WPlayerSelectDialog::showName()
{
    TriggerWorld* world = TriggerWorld::current();
    // Without a world the count is 0, and as the unsigned index is never below 0, the world
    // pointer is not used in the expression below.
    const int32_t count = world ? world->triggerPlayerCount() : 0;
    // An index past the table names nobody.
    nameText_->setText(value_.player < count ? world->triggerPlayerName(value_.player) : WideString());
}

// ---- Name lists: units and locations

WNameListDialog::WNameListDialog(WWindow* parent, const WideString& title, const std::vector<WideString>& names,
                                 const WideString& value)
    : WPickerDialog(parent, Point{300, 200}, title, 100), value_(value)
{
    list_ = new WListBox(this, Rect{5, kTop, buttonLeft() - 5, 195});
    std::vector<WListItem*> rows;
    // onSelect reads the name back from the row's text, so a row must show exactly the name that
    // the value should receive.
    for (const WideString& name : names)
        rows.push_back(nameRow(name, EventCallback(this, &WNameListDialog::onSelect),
                               EventCallback(this, &WNameListDialog::onActivate)));
    list_->setItems(rows);
    // With no names there is nothing to select, and the value passed in is kept, so Ok returns it
    // unchanged.
    if (names.empty())
        return;
    // A value that is not in the list is replaced by the first name at once, so Ok without a click
    // returns that name and not the old value.
    const int32_t index = std::max(0, indexOfName(names, value));
    list_->selectIndex(index, true);
    value_ = names[static_cast<size_t>(index)];
}

WNameListDialog::~WNameListDialog() = default;

void WNameListDialog::onSelect(const WindowEvent& event)
{
    if (event.source)
        value_ = event.source->text();
}

void WNameListDialog::onActivate(const WindowEvent& event)
{
    // The name is taken before closing, because ok() ends the dialog with the value as it stands.
    onSelect(event);
    ok();
}

WUnitSelectDialog::WUnitSelectDialog(WWindow* parent, const WideString& value)
    : WNameListDialog(parent, WideString("Units"), unitNames(), value)
{
}

WUnitSelectDialog::~WUnitSelectDialog() = default;

// Static because its result is an argument of the base constructor, evaluated before the dialog's
// own object is ready.
std::vector<WideString> WUnitSelectDialog::unitNames()
{
    std::vector<WideString> names;
    if (World::current)
        World::current->collectTagNames(names);
    return names;
}

WLocationDialog::WLocationDialog(WWindow* parent, const WideString& value)
    : WNameListDialog(parent, WideString("Choose Location"), locationNames(), value)
{
}

WLocationDialog::~WLocationDialog() = default;

std::vector<WideString> WLocationDialog::locationNames()
{
    // The fixed entry keeps the list from being empty, even without a world. Being first, it is
    // also the fallback for a zone name that no longer exists.
    std::vector<WideString> names{WideString("Anywhere")};
    if (World::current)
        for (const WorldZone& zone : World::current->zones)
            names.push_back(zone.name);
    return names;
}

// ---- Quantities

const char* const WQuantityTypeDialog::kTypes[kTypeCount] = {
    "Kills",       "Deaths", "Alive", "Selected",    "Attribute",           "Trait",    "OptionalTrait", "Stat",
    "DerivedStat", "Skill",  "Perk",  "ItemsTagged", "ItemsTaggedEquipped", "Standing", "Crouching",     "Prone",
    "Sneaking",    "Running", "Moving", "Unconcious", "IsAlert",            "Reputation"};

namespace {
// The types with a pull-down of names, in the order of the dialog's lists.
const char* const kNamedTypes[7] = {"Attribute", "Trait", "OptionalTrait", "Stat", "DerivedStat", "Skill", "Perk"};

std::vector<WideString> namesOfType(int32_t list)
{
    // The case numbers are indexes into kNamedTypes and nameLists_, so a new named type must be
    // added at the same position in all three.
    switch (list) {
    case 0: {
        std::vector<WideString> names;
        ActorStatus::valueNames(names);
        return names;
    }
    case 1:
        return namesOf(Traits::names, Traits::names.count());
    case 2:
        // Offers only the first OptionalCount names, whatever the list's own count is.
        return namesOf(OTraits::names, OTraits::OptionalCount);
    case 3:
        return namesOf(Stats::names, Stats::names.count());
    case 4:
        return namesOf(Derived::names, Derived::names.count());
    case 5:
        return namesOf(Skills::names, Skills::names.count());
    default: {
        std::vector<WideString> names;
        for (const PerkRecord& perk : perkTable)
            names.push_back(WideString(perk.name));
        return names;
    }
    }
}
} // namespace

WQuantityTypeDialog::WQuantityTypeDialog(WWindow* parent, const WideStringPair& value)
    : WPickerDialog(parent, Point{400, 500}, WideString("Quantity Type"), 200), value_(value)
{
    typeList_ = new WListBox(this, Rect{5, kTop, buttonLeft() - 10, 495});
    std::vector<WListItem*> rows;
    for (const char* type : kTypes)
        rows.push_back(nameRow(WideString(type), EventCallback(this, &WQuantityTypeDialog::onType),
                               EventCallback(this, &WQuantityTypeDialog::onTypeActivate)));
    typeList_->setItems(rows);

    const int32_t left = buttonLeft();
    // The seven pull-downs share this rectangle and the tag field starts at the same corner;
    // selectType() keeps at most one of them shown.
    const Rect chooser{left, 80, left + 200, 96};
    for (size_t i = 0; i < nameLists_.size(); ++i) {
        auto* list = new WPullDownList(this, chooser, EventCallback(this, &WQuantityTypeDialog::onNameList));
        const std::vector<WideString> names = namesOfType(static_cast<int32_t>(i));
        list->setEntries(names);
        // The stored name is looked up in each list although it belongs to one type at most. Lists
        // without it start at their first entry.
        list->setSelectedIndex(std::max(0, indexOfName(names, value_.second)));
        nameLists_[i] = list;
    }
    tagField_ = new WUnitSelectWindow(this, Point{left, 80}, value_.second,
                                      EventCallback(this, &WQuantityTypeDialog::onTag));

    // An unknown type falls back to index 0, "Kills". selectType() then writes the type into the
    // value and shows its chooser, so it has to run after the choosers exist.
    int32_t type = 0;
    for (int32_t i = 0; i < kTypeCount; ++i)
        if (value_.first == WideString(kTypes[i]))
            type = i;
    typeList_->selectIndex(type, true);
    selectType(type);
}

WQuantityTypeDialog::~WQuantityTypeDialog() = default;

WWindow* WQuantityTypeDialog::chooserOf(const WideString& type) const
{
    // nameLists_ and kNamedTypes run in parallel, so the index of the matching type name is also
    // that of its pull-down.
    for (size_t i = 0; i < nameLists_.size(); ++i)
        if (type == WideString(kNamedTypes[i]))
            return nameLists_[i];
    if (type == WideString("ItemsTagged") || type == WideString("ItemsTaggedEquipped"))
        return tagField_;
    return nullptr;
}

WWindow* WQuantityTypeDialog::shownChooser() const
{
    // Worked out from the stored type, not from what is visible, so it is right only once
    // selectType() has updated value_.first.
    return chooserOf(value_.first);
}

void WQuantityTypeDialog::selectType(int32_t index)
{
    // An index outside the table changes nothing: the old type, its name and its chooser remain.
    if (index < 0 || index >= kTypeCount)
        return;
    typeList_->selectIndex(index, false);
    for (WPullDownList* list : nameLists_)
        list->hide();
    tagField_->hide();
    value_.first = WideString(kTypes[index]);
    WWindow* chooser = chooserOf(value_.first);
    // Types such as "Kills" have no chooser. The value's second text then keeps what it held
    // before.
    if (!chooser)
        return;
    chooser->show();
    // The name is read from the chooser now shown, so it always fits the new type. Each chooser
    // keeps its own selection: going from Skill to Perk and back brings the earlier skill again.
    // The cast holds because chooserOf() returns either the tag field or a pull-down.
    if (chooser == tagField_)
        value_.second = tagField_->value();
    else
        value_.second = static_cast<WPullDownList*>(chooser)->getSelectedText();
}

void WQuantityTypeDialog::onType(const WindowEvent& event)
{
    selectType(typeList_->indexOf(static_cast<WListItem*>(event.source)));
}

void WQuantityTypeDialog::onTypeActivate(const WindowEvent& event)
{
    onType(event);
    ok();
}

void WQuantityTypeDialog::onNameList(const WindowEvent& event)
{
    // A pull-down that is not the current type's chooser may report too; its text must not
    // overwrite the name of the current type.
    if (event.source && event.source == shownChooser())
        value_.second = static_cast<WPullDownList*>(event.source)->getSelectedText();
}

void WQuantityTypeDialog::onTag(const TextChangedEvent& event)
{
    // The same guard for the tag field: its text counts only while one of the two item-tag types
    // is selected.
    if (shownChooser() == tagField_)
        value_.second = event.text;
}

} // namespace kyv
