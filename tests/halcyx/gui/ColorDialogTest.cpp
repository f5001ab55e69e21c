// The colour dialog and its buttons: live changes through a pick button,
// Cancel restoring the starting colour, the number fields and radio boxes.
#include "halcyx/gui/ColorChangedEvent.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WColorDialog.h"
#include "halcyx/gui/WColorPickButton.h"
#include "halcyx/gui/WColorPicker.h"
#include "halcyx/gui/WFloatBox.h"
#include "halcyx/gui/WToolbarColorPicker.h"
#include "halcyx/window/ExitCode.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

class ColorLog : public EventHandler {
public:
    void onColor(const ColorChangedEvent& e)
    {
        sources.push_back(e.source);
        colors.push_back(e.color);
    }
    void onWindow(const WindowEvent& e) { sources.push_back(e.source); }
    std::vector<WWindow*> sources;
    std::vector<ColorVector> colors;
};

class ColorDialogs : public Widgets {
protected:
    ColorLog log;
};

TEST_F(ColorDialogs, PickButtonShowsChangesLiveAndCancelRestoresTheStart)
{
    const ColorVector start(0.2f, 0.4f, 0.6f);
    auto* button = new WColorPickButton(&bed.manager(), Rect{50, 50, 140, 64}, start,
                                        EventCallback(&log, &ColorLog::onColor), WideString());
    // The dialog opens at the button's position: its white swatch at (427, 142),
    // its Cancel button at (470, 109).
    WColorDialog* dialog = nullptr;
    std::string title;
    ColorVector midway;
    bed.input()
        .click(Point{95, 57})
        .idle(2)
        .then([&] {
            dialog = dynamic_cast<WColorDialog*>(bed.manager().childAt(Point{60, 60}));
            if (dialog)
                title = narrow(dialog->text());
        })
        .click(Point{427, 142})
        .idle(2)
        .then([&] { midway = button->color(); })
        .click(Point{470, 109})
        .idle(2);
    bed.play(3);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Pick a color", title);
    EXPECT_EQ(ColorVector::white, midway); // the swatch follows before the dialog ends
    ASSERT_EQ(2u, log.colors.size());      // white, then the start once more
    EXPECT_EQ(ColorVector::white, log.colors[0]);
    EXPECT_EQ(start, log.colors[1]);
    EXPECT_EQ(dialog, log.sources[1]); // the dialog's own event is passed on
    EXPECT_EQ(start, button->color());
}

TEST_F(ColorDialogs, OkKeepsTheLastChange)
{
    auto* button = new WColorPickButton(&bed.manager(), Point{50, 50}, ColorVector::red,
                                        EventCallback(&log, &ColorLog::onColor), WideString("Tint"));
    EXPECT_EQ(90, button->width());
    EXPECT_EQ(14, button->height());
    std::string title;
    // White swatch, then black swatch (at 402, 142), then Ok (at 470, 84).
    bed.input()
        .click(Point{95, 57})
        .idle(2)
        .then([&] {
            if (auto* d = dynamic_cast<WColorDialog*>(bed.manager().childAt(Point{60, 60})))
                title = narrow(d->text());
        })
        .click(Point{427, 142})
        .click(Point{402, 142})
        .click(Point{470, 84})
        .idle(2);
    bed.play(3);
    EXPECT_EQ("Tint", title);
    EXPECT_EQ((std::vector<ColorVector>{ColorVector::white, ColorVector::black}), log.colors);
    EXPECT_EQ(ColorVector::black, button->color());
    EXPECT_EQ(button, bed.manager().childAt(Point{95, 57})); // the dialog is gone
}

TEST_F(ColorDialogs, FieldsAndRadioBoxesChangeColourAndMode)
{
    auto* d = new WColorDialog(&bed.manager(), Point{10, 10}, ColorVector::red, EventCallback(&log, &ColorLog::onColor),
                               WideString("Colour"));
    EXPECT_EQ(WColorPicker::ModeValue, d->picker()->mode());
    EXPECT_TRUE(d->modeBox(WColorDialog::RowV)->isChecked());
    EXPECT_FLOAT_EQ(255.0f, d->valueBox(WColorDialog::RowR)->getValue());
    EXPECT_FLOAT_EQ(100.0f, d->valueBox(WColorDialog::RowS)->getValue());

    // 180 degrees of hue turn red into cyan.
    d->valueBox(WColorDialog::RowH)->setValue(180.0f);
    d->valueBox(WColorDialog::RowH)->fireTextChanged();
    bed.frames(1);
    EXPECT_EQ(ColorVector::cyan, d->color());
    EXPECT_EQ(ColorVector::cyan, d->picker()->color());
    EXPECT_FLOAT_EQ(255.0f, d->valueBox(WColorDialog::RowB)->getValue());
    ASSERT_EQ(1u, log.colors.size());
    EXPECT_EQ(ColorVector::cyan, log.colors[0]);

    // Values are not limited: R 300 gives red above 1.
    d->valueBox(WColorDialog::RowR)->setValue(300.0f);
    d->valueBox(WColorDialog::RowR)->fireTextChanged();
    bed.frames(1);
    EXPECT_FLOAT_EQ(300.0f / 255.0f, d->color().r);

    // The R row's radio box turns the picker to bar = red; the colour stays.
    const ColorVector before = d->color();
    bed.input().click(Point{10 + 323, 10 + 198});
    bed.play(2);
    EXPECT_TRUE(d->modeBox(WColorDialog::RowR)->isChecked());
    EXPECT_FALSE(d->modeBox(WColorDialog::RowV)->isChecked());
    EXPECT_EQ(WColorPicker::ModeRed, d->picker()->mode());
    EXPECT_EQ(before, d->color());

    // Black has no length to scale: M leaves it black rather than not-a-number.
    d->setColor(ColorVector::black);
    d->valueBox(WColorDialog::RowM)->setValue(2.0f);
    d->valueBox(WColorDialog::RowM)->fireTextChanged();
    bed.frames(1);
    EXPECT_EQ(ColorVector::black, d->color());
    EXPECT_EQ(ColorVector::black, d->normalizedSwatch()->color());

    // Ok keeps the colour, raises nothing and closes the dialog.
    log.colors.clear();
    d->setColor(ColorVector::green);
    bed.input().click(Point{10 + 420, 10 + 34});
    bed.play(2);
    EXPECT_TRUE(log.colors.empty());
    EXPECT_NE(static_cast<WWindow*>(d), bed.manager().childAt(Point{20, 20}));
}

TEST_F(ColorDialogs, ToolbarPickerReadsBackItsSwatch)
{
    auto* t = new WToolbarColorPicker(&bed.manager(), Point{20, 20}, ColorVector::blue,
                                      EventCallback(&log, &ColorLog::onWindow));
    EXPECT_EQ(ColorVector::blue, t->getColor());
    t->setColor(ColorVector::yellow);
    EXPECT_EQ(ColorVector::yellow, t->getColor());
    EXPECT_EQ(100, t->width());
    EXPECT_EQ(26, t->height());
}

} // namespace
