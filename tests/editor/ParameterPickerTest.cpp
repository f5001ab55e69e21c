// The parameter pickers and their dialogs, run modally over scripted input:
// the "Random" toggle and Ok of the qualified number, the player index kept
// within the world's players, the unit name typed without a dialog, the
// world's unit and location names, the quantity types with their name
// choosers, and a picker's change reaching the property bar's row.
#include <gtest/gtest.h>

#include "editor/toolbar/ParameterDialogs.h"
#include "editor/toolbar/ParameterPickers.h"
#include "editor/toolbar/PickerEvents.h"
#include "editor/toolbar/ToolBarParamChangedEvent.h"
#include "editor/toolbar/WToolBar.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WEditBox.h"
#include "halcyx/gui/WIntBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/gui/WPullDownList.h"
#include "halcyx/gui/WText.h"
#include "tests/game/widgets/GameWidgetsKit.h"

namespace {

using namespace gamewidgetstest;
using kyv::World;
using namespace kyv;

// Keeps the pickers' events.
class PickerOwner : public EventHandler {
public:
    // Stores a clone rather than the reference, so the event outlives the callback and keeps its
    // concrete type, which last() needs for its dynamic_cast.
    void onAny(const WindowEvent& e) { events.push_back(e.clone()); }
    void onParam(const ToolBarParamChangedEvent& e) { params.push_back(e); }
    // Returns null both when nothing was reported and when the newest event is of another type, so
    // a test's ASSERT_NE(nullptr, ...) covers both. The pointer stays owned by the events vector.
    template <class E> const E* last() const { return events.empty() ? nullptr : dynamic_cast<const E*>(events.back().get()); }
    std::vector<std::unique_ptr<Event>> events;
    std::vector<ToolBarParamChangedEvent> params;
};

// Supplies a fresh global world, an owner that collects events, and a helper that drives a modal
// dialog from inside its own loop. Tests create pickers on the fixture's screen and read results
// from the picker's value, its text and the collected events.
class ParameterPickerTest : public GameWidgetsFixture {
protected:
    ParameterPickerTest()
    {
        // World::current is global state shared with the dialogs, which read players, tags and
        // zones from it. It must exist before a picker or dialog that looks names up is created.
        World::current = std::make_unique<World>();
        World::current->reset();
    }
    ~ParameterPickerTest() override
    {
        // Closed windows are deleted first, while the world still exists. The next line resets the
        // owning pointer and so destroys the world, unlike the constructor's call, which resets
        // the world's contents.
        bed.manager().deleteClosedWindows();
        World::current.reset();
    }
    // The callback holds the address of this fixture's owner, so it must not be called after the
    // fixture is gone.
    EventCallback changed() { return EventCallback(&owner, &PickerOwner::onAny); }
    // Opens the picker's dialog, runs the steps inside its modal run, and returns once it closed.
    template <class D> void withDialog(WParameterPicker* picker, std::function<void(D&)> steps)
    {
        // Opening is queued instead of called directly because the dialog runs modally: the call
        // does not come back until the dialog closes, and the step queued next has to run inside
        // that time.
        bed.input().then([picker] { picker->openDialog(); });
        bed.input().then([picker, steps] {
            auto* dialog = dynamic_cast<D*>(picker->dialog());
            ASSERT_NE(nullptr, dialog);
            // The steps must end the dialog themselves, through ok(), cancel() or an activated
            // list entry, either at once or by queueing more input that does so. Input queued here
            // is played within the same modal run.
            steps(*dialog);
        });
        bed.play(3);
    }
    // Enters a value the way the dialog tests need it: text first, then an explicit commit.
    // Reactions of other controls are checked after a queued idle(), not straight after this call.
    static void typeInto(WIntBox* box, const char* text)
    {
        box->setText(WideString(text));
        box->commit();
    }
    static std::string shown(WParameterPicker* picker) { return narrow(picker->textControl()->text()); }

    PickerOwner owner;
};

TEST_F(ParameterPickerTest, QualifiedNumberTogglesRandomAndOkWithoutRandomKeepsTheSecondNumber)
{
    // The arguments are the mode and the two bounds. Mode 1 reads "More than", and equal bounds
    // such as 5 and 5 are shown as one number.
    auto* picker = new WQualifiedNumberWindow(screen, Point{10, 10}, QualifiedNumber(1, 5, 5), changed());
    EXPECT_EQ("More than 5", shown(picker));
    EXPECT_EQ(180, picker->width());
    EXPECT_EQ(40, picker->height());
    EXPECT_EQ("change", narrow(picker->button()->text()));
    withDialog<WQualifiedNumberDialog>(picker, [this](WQualifiedNumberDialog& d) {
        EXPECT_EQ("Qualified Number", narrow(d.text()));
        EXPECT_TRUE(d.modeBox(1)->isChecked());
        // Random starts unticked because both bounds are 5. In that state the second box alone
        // carries the number, labelled "Num:", and the first box is hidden with an empty label.
        EXPECT_FALSE(d.randomBox()->isChecked());
        EXPECT_FALSE(d.firstBox()->isVisible());
        EXPECT_EQ("", narrow(d.firstLabel()->text()));
        EXPECT_EQ("Num:", narrow(d.secondLabel()->text()));
        // The tick is followed by an idle step before the labels are checked, so the dialog has
        // had a chance to react to it.
        bed.input().then([&d] { d.randomBox()->setChecked(true, true); }).idle().then([&d] {
            EXPECT_TRUE(d.firstBox()->isVisible());
            EXPECT_EQ("Min:", narrow(d.firstLabel()->text()));
            EXPECT_EQ("Max:", narrow(d.secondLabel()->text()));
            // Unchecked again before Ok: one number, the second.
            typeInto(d.firstBox(), "3");
            typeInto(d.secondBox(), "7");
            d.modeBox(2)->setChecked(true, true);
            d.randomBox()->setChecked(false, true);
        });
        // Ok waits for an idle step so that the mode change and the unticked Random are handled
        // before the value is taken.
        bed.input().idle().then([&d] { d.ok(); });
    });
    EXPECT_EQ(nullptr, picker->dialog());
    // The boxes held 3 and 7 with mode 2 chosen. With Random off the 3 is dropped and 7 fills both
    // bounds, giving (2, 7, 7).
    EXPECT_EQ(QualifiedNumber(2, 7, 7), picker->value());
    EXPECT_EQ("Exactly 7", shown(picker));
    const auto* e = owner.last<NumberChangedEvent>();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(picker, e->source);
    EXPECT_EQ(QualifiedNumber(2, 7, 7), e->number);
}

TEST_F(ParameterPickerTest, RangesStayAsTypedAndCancelChangesNothing)
{
    auto* modifier = new WSetModifierWindow(screen, Point{10, 10}, QualifiedNumber(0, 10, 20), changed());
    EXPECT_EQ("Set to 10-20", shown(modifier));
    withDialog<WSetModifierDialog>(modifier, [](WSetModifierDialog& d) {
        EXPECT_EQ("Set Modifier", narrow(d.text()));
        EXPECT_EQ("Subtract", narrow(d.modeBox(2)->captionLabel()->text()));
        // Bounds 10 and 20 differ, so Random is ticked from the start and both numbers are in use.
        EXPECT_TRUE(d.randomBox()->isChecked());
        EXPECT_TRUE(d.firstBox()->isVisible());
        typeInto(d.firstBox(), "9");
        // The 9 was already committed to the box, yet cancelling must leave the picker at 10-20
        // and report nothing.
        d.cancel();
    });
    EXPECT_EQ(QualifiedNumber(0, 10, 20), modifier->value());
    EXPECT_TRUE(owner.events.empty());

    auto* random = new WRandomWindow(screen, Point{10, 60}, {0, 0}, changed());
    withDialog<WRandomDialog>(random, [this](WRandomDialog& d) {
        typeInto(d.minimumBox(), "6");
        typeInto(d.maximumBox(), "1");
        bed.input().idle().then([&d] { d.ok(); });
    });
    // The minimum may exceed the maximum: 6 and 1 are neither swapped nor clamped.
    EXPECT_EQ((std::array<int16_t, 2>{6, 1}), random->value());
    EXPECT_EQ("Num 6 >= =< 1", shown(random));
    ASSERT_NE(nullptr, owner.last<RandomChangedEvent>());
}

TEST_F(ParameterPickerTest, PlayerIndexStaysWithinTheWorldsPlayers)
{
    // Four players make 0 to 3 the valid index range that the dialog has to enforce.
    World::current->players.resize(4);
    const char* const names[] = {"Nobody", "Red", "Blue", "Green"};
    for (int i = 0; i < 4; ++i)
        World::current->players[i].name = WideString(names[i]);
    auto* picker = new WPlayerSelectWindow(screen, Point{10, 10}, PlayerSelection(2, 1), changed());
    EXPECT_EQ("Allies of Red", shown(picker));
    withDialog<WPlayerSelectDialog>(picker, [this](WPlayerSelectDialog& d) {
        EXPECT_TRUE(d.modeBox(2)->isChecked());
        EXPECT_EQ("Red", narrow(d.nameText()->text()));
        // With four players a 9 becomes 3. The box's value, its text and the name beside it must
        // agree after the correction; the -2 typed later is raised to 0.
        typeInto(d.indexBox(), "9");
        bed.input().idle().then([&d] {
            EXPECT_EQ(3, d.indexBox()->getValue());
            EXPECT_EQ("3", narrow(d.indexBox()->text()));
            EXPECT_EQ("Green", narrow(d.nameText()->text()));
            typeInto(d.indexBox(), "-2");
        });
        bed.input().idle().then([&d] {
            EXPECT_EQ(0, d.value().player);
            typeInto(d.indexBox(), "2");
            d.modeBox(3)->setChecked(true, true);
        });
        bed.input().idle().then([&d] { d.ok(); });
    });
    EXPECT_EQ(PlayerSelection(3, 2).packed(), picker->value().packed());
    EXPECT_EQ("Enemies of Blue", shown(picker));
    ASSERT_NE(nullptr, owner.last<PlayerChangedEvent>());
    // An index past the players names nobody.
    picker->setValue(PlayerSelection(1, 9));
    // setValue() does not pull the index back to 3 as the dialog does. The text becomes wholly
    // empty, without even the mode's words.
    EXPECT_EQ("", shown(picker));
}

TEST_F(ParameterPickerTest, UnitNamesAreTypedOrPickedFromTheWorldsDistinctTags)
{
    addEntity("Actor", "a", 1)->setTagName(WideString("Guard"));
    addEntity("Actor", "b", 1)->setTagName(WideString("guard"));
    addEntity("Actor", "c", 1);
    addEntity("Actor", "d", 1)->setTagName(WideString("Boss"));
    // "Guard" and "guard" count as one name, and the first spelling met is kept. The entity
    // without a tag adds no entry, and the order follows the entities, not the alphabet.
    EXPECT_EQ((std::vector<WideString>{WideString("Guard"), WideString("Boss")}), WUnitSelectDialog::unitNames());

    auto* picker = new WUnitSelectWindow(screen, Point{10, 10}, WideString("Boss"), changed());
    EXPECT_EQ("list...", narrow(picker->button()->text()));
    // Typed: reported by the picker itself, no dialog.
    picker->editBox()->setText(WideString("Typed"));
    picker->editBox()->commit();
    // The commit is reported through the event flow, so frames must run before the owner is asked
    // for it.
    bed.frames(2);
    const auto* typed = owner.last<TextChangedEvent>();
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(picker, typed->source);
    EXPECT_EQ("Typed", narrow(typed->text));
    EXPECT_EQ("Typed", narrow(picker->value()));

    // Not among the names: the first entry is selected and is the value from the start.
    withDialog<WUnitSelectDialog>(picker, [](WUnitSelectDialog& d) {
        EXPECT_EQ("Units", narrow(d.text()));
        EXPECT_EQ(0, d.list()->getSelectedIndex());
        EXPECT_EQ("Guard", narrow(d.value()));
        d.list()->itemAt(1)->activate(); // a double click takes the entry and closes with Ok
    });
    EXPECT_EQ("Boss", narrow(picker->value()));
    EXPECT_EQ("Boss", narrow(picker->editBox()->text()));
}

TEST_F(ParameterPickerTest, LocationsOfferAnywhereThenTheZones)
{
    // Starts from no zones, so the list length checked below is exactly "Anywhere" plus the two
    // added here.
    World::current->zones.clear();
    for (const char* name : {"Base", "Bridge"}) {
        World::current->zones.emplace_back();
        World::current->zones.back().name = WideString(name);
    }
    auto* picker = new WLocationWindow(screen, Point{10, 10}, WideString("Bridge"), changed());
    EXPECT_EQ("Bridge", shown(picker));
    withDialog<WLocationDialog>(picker, [this](WLocationDialog& d) {
        EXPECT_EQ(3, static_cast<int32_t>(WLocationDialog::locationNames().size()));
        EXPECT_EQ("Anywhere", narrow(WLocationDialog::locationNames()[0]));
        // "Anywhere" takes index 0 ahead of the zones, which puts "Bridge", the second zone, at 2.
        EXPECT_EQ(2, d.list()->getSelectedIndex());
        EXPECT_EQ("Bridge", narrow(d.value()));
        d.list()->itemAt(0)->select(); // a click takes the entry without closing
        bed.input().idle().then([&d] {
            EXPECT_EQ("Anywhere", narrow(d.value()));
            d.ok();
        });
    });
    EXPECT_EQ("Anywhere", narrow(picker->value()));
    EXPECT_EQ("Anywhere", shown(picker));
}

TEST_F(ParameterPickerTest, QuantityDialogStartsWithTheTypesChooser)
{
    // The first two fields are what the picker is given, the stored ones are what it must hold
    // after Ok, and the flags say which kind of chooser the dialog shows for the type.
    struct Case {
        const char* type;
        const char* name;
        const char* storedType;
        const char* storedName;
        bool tagField;
        bool pullDown;
    };
    // An empty or unknown type falls back to "Kills" and keeps the name. For a type with a
    // pull-down, an unknown name is replaced: "notASkill" becomes "smallGuns", while the known
    // "hitPoints" stays.
    const Case cases[] = {
        {"Kills", "whatever", "Kills", "whatever", false, false},
        {"", "x", "Kills", "x", false, false},
        {"Bogus", "x", "Kills", "x", false, false},
        {"Skill", "notASkill", "Skill", "smallGuns", false, true},
        {"Attribute", "hitPoints", "Attribute", "hitPoints", false, true},
        {"ItemsTaggedEquipped", "keycard", "ItemsTaggedEquipped", "keycard", true, false},
    };
    for (const Case& c : cases) {
        auto* picker =
            new WQuantityTypeWindow(screen, Point{10, 10}, WideStringPair{WideString(c.type), WideString(c.name)}, changed());
        withDialog<WQuantityTypeDialog>(picker, [&c](WQuantityTypeDialog& d) {
            EXPECT_EQ("Quantity Type", narrow(d.text())) << c.type;
            EXPECT_EQ(200, d.okButton()->width());
            EXPECT_EQ(c.storedType, narrow(d.typeList()->itemAt(d.typeList()->getSelectedIndex())->text()));
            WWindow* chooser = d.shownChooser();
            // The null check matters: without it, a missing chooser would compare equal to a
            // missing tag field and look like a match.
            EXPECT_EQ(c.tagField, chooser != nullptr && chooser == d.tagField()) << c.type;
            EXPECT_EQ(c.pullDown, dynamic_cast<WPullDownList*>(chooser) != nullptr) << c.type;
            if (chooser) {
                EXPECT_TRUE(chooser->isVisible());
            }
            d.ok();
        });
        EXPECT_EQ(c.storedType, narrow(picker->value().first)) << c.type;
        EXPECT_EQ(c.storedName, narrow(picker->value().second)) << c.type;
        // Every case creates its picker at the same place, so the previous one is closed before
        // the next is made.
        picker->close(0);
    }
}

TEST_F(ParameterPickerTest, QuantityDialogTypeChangesShowTheirChooserAndTakeItsName)
{
    auto* picker = new WQuantityTypeWindow(screen, Point{10, 10}, WideStringPair{WideString("Alive"), WideString()},
                                           changed());
    EXPECT_EQ("Alive", shown(picker));
    withDialog<WQuantityTypeDialog>(picker, [this](WQuantityTypeDialog& d) {
        EXPECT_EQ(nullptr, d.shownChooser());
        // The switch takes effect at once: the chooser and the value are read on the following
        // lines with no idle step between.
        d.selectType(9); // "Skill"
        auto* skills = dynamic_cast<WPullDownList*>(d.shownChooser());
        ASSERT_NE(nullptr, skills);
        EXPECT_EQ("smallGuns", narrow(d.value().second));
        EXPECT_EQ(18, static_cast<int32_t>(skills->entries().size()));
        d.selectType(11); // "ItemsTagged": the field's text
        // The skill name does not carry over to the new type; the value now follows the tag field,
        // which is still empty.
        EXPECT_EQ("", narrow(d.value().second));
        d.tagField()->editBox()->setText(WideString("keycard"));
        d.tagField()->editBox()->commit();
        // The idle steps let the field's committed text reach the dialog before Ok takes the
        // value.
        bed.input().idle(2).then([&d] { d.ok(); });
    });
    EXPECT_EQ("ItemsTagged keycard", shown(picker));
    ASSERT_NE(nullptr, owner.last<TypeChangedEvent>());
}

TEST_F(ParameterPickerTest, APickersChangeBecomesTheRowsChange)
{
    // The bar reports to onParam, so these changes land in params, and events stays out of this
    // test.
    auto* bar = new WToolBar(screen, Rect{300, 10, 560, 400}, EventCallback(&owner, &PickerOwner::onParam), false);
    ToolBarParam number;
    number.setHeader(17, WideString("Count"), WideString());
    ToolBarParam unit;
    unit.setHeader(18, WideString("Unit"), WideString());
    bar->setParams({number, unit}, false);
    // The row's type decides its control: 17 must give a qualified number picker here, and 18 a
    // unit picker further down. A null cast would mean the wrong control was built.
    auto* picker = dynamic_cast<WQualifiedNumberWindow*>(bar->rowControl(0));
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(0, picker->rect().left); // at the client area's left edge, below the label
    EXPECT_EQ(3 + 15, picker->rect().top);
    EXPECT_EQ("Less than 1", shown(picker));
    withDialog<WQualifiedNumberDialog>(picker, [this](WQualifiedNumberDialog& d) {
        typeInto(d.secondBox(), "4");
        bed.input().idle().then([&d] { d.ok(); });
    });
    // The picker reports to the bar, which then reports the row to the owner; the frames give both
    // hops time to happen.
    bed.frames(2);
    ASSERT_EQ(1u, owner.params.size());
    EXPECT_EQ(0, owner.params[0].index);
    // The untouched mode stays 0, "Less than", and the single typed number fills both bounds.
    EXPECT_EQ(QualifiedNumber(0, 4, 4), owner.params[0].param.qualifiedNumber);

    auto* units = dynamic_cast<WUnitSelectWindow*>(bar->rowControl(1));
    ASSERT_NE(nullptr, units);
    units->editBox()->setText(WideString("Hero"));
    units->editBox()->commit();
    bed.frames(3);
    ASSERT_EQ(2u, owner.params.size());
    EXPECT_EQ("Hero", narrow(owner.params[1].param.unit));

    // Pushed back without a change.
    ToolBarParam pushed = number;
    pushed.qualifiedNumber = QualifiedNumber(2, 1, 3);
    // Updates the row's control from outside. It must not raise a change event, or an owner that
    // answers changes by pushing values back would trigger itself again.
    bar->updateParamValue(0, pushed);
    EXPECT_EQ("Exactly 1-3", shown(picker));
    bed.frames(2);
    // Still the two changes made through the controls, even after frames in which a late report
    // could have arrived.
    EXPECT_EQ(2u, owner.params.size());
}

} // namespace
