// The rows of the in-game "Connecting" list as the host sees them: the kick
// button of a remote row shows its caption through the row's style, as the
// row's own texts do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/net/PlayerListRows.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/gui/WidgetEvents.h"
#include "tests/support/window/RecordingDrawContext.h"
#include "tests/support/window/TestStyle.h"

namespace {

using namespace halcyx;

// A style that writes down every text it draws.
class TextLogStyle : public windowtest::TestStyle {
public:
    void drawText(DrawContext&, Font*, const ColorVector&, const Rect&, const WideString& text, int32_t,
                  bool) override
    {
        texts.push_back(text.toUtf8());
    }
    std::vector<std::string> texts;
};

struct Kicked : EventHandler {
    void onKick(const Event&) { ++count; }
    int32_t count = 0;
};

TEST(PlayerRowsRoad, TheHostsKickButtonShowsItsCaption)
{
    const RefPtr<TextLogStyle> style = makeRef<TextLogStyle>();
    Kicked kicked;
    kyv::WPlayerWait row(style.get(), WideString("Ann"), true, false, ColorVector::white, false, 7, true, false,
                         EventCallback(&kicked, &Kicked::onKick));
    ASSERT_NE(row.kickButton(), nullptr);
    ASSERT_EQ(row.kickButton()->style(), nullptr) << "the rows stand in a list that has no style of its own";
    Region area;
    area.addRect(Rect{0, 0, 50, kyv::kPlayerRowHeight});
    windowtest::RecordingDrawContext context(nullptr, area, Point{0, 0}, std::make_shared<windowtest::DrawLog>());
    row.kickButton()->draw(context);
    EXPECT_EQ(style->texts, (std::vector<std::string>{row.kickButton()->caption().toUtf8()}));
    EXPECT_FALSE(row.kickButton()->caption().isEmpty());
}

} // namespace
