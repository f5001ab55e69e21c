// A key held with Ctrl is a control key: it types nothing into an edit box
// (Ctrl+A in a name or address box left an "a" there), while Ctrl with Alt,
// which some keyboards use for their third characters, still types.
#include "halcyx/event/InputEvents.h"
#include "halcyx/gui/WEditBox.h"
#include "tests/halcyx/gui/WidgetFixture.h"

namespace {

using namespace widgettest;

using EditBoxControlKeys = Widgets;

TEST_F(EditBoxControlKeys, CtrlWithALetterTypesNothing)
{
    auto* edit = new WEditBox(&bed.manager(), Rect{100, 100, 200, 120}, WideString("name"),
                              EventCallback(&rec, &Recorder::onText));
    struct Case {
        const char* what;
        uint8_t key;
        uint8_t character;
        KeyModifiers modifiers;
        const char* text;
    };
    for (const Case& c : {Case{"Ctrl+A", 'A', 'a', kModCtrl, "name"}, Case{"Ctrl+Shift+B", 'B', 'B', kModCtrl | kModShift, "name"},
                          Case{"a plain key", 'A', 'a', 0, "namea"}, Case{"Ctrl with Alt", 'Q', '@', kModCtrl | kModAlt, "name@"}}) {
        SCOPED_TRACE(c.what);
        edit->setText(WideString("name"));
        // A click selects all; End puts the caret after the text.
        bed.input().click(Point{150, 110}).key(kEnd).key(c.key, c.character, c.modifiers);
        bed.play();
        EXPECT_EQ(narrow(edit->text()), c.text);
        bed.input().key(kEscape);
        bed.play();
    }
}

} // namespace
