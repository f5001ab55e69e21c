// The lobby's player list with the style file's fonts: a seat name longer
// than its column is drawn as it is, its letters running to the column's end
// (no "..." put in for its last letters).
#include <string>
#include <vector>

#include "game/gui/lobby/WSetupItem.h"
#include "halcyx/gui/WListBox.h"
#include "tests/game/gui/ingame/TextFitFixture.h"

namespace ingametest {
namespace {

using LobbySeatName = TextFitFixture;

TEST_F(LobbySeatName, ALongSeatNameIsDrawnAsItIs)
{
    const std::string longName = "Second Attacker of the Northern Gate";
    halcyx::Font* font = bed.style().normalFont();
    ASSERT_NE(font, nullptr);
    constexpr int32_t room = WSetupItem::SlotRight - WSetupItem::SlotLeft;
    ASSERT_GT(font->measureString(WideString(longName.c_str())).width, room);
    // The longest beginning of the name that fits the column whole.
    std::string fitting = longName;
    while (font->measureString(WideString(fitting.c_str())).width > room)
        fitting.pop_back();
    const int32_t shownWidth = font->measureString(WideString(fitting.c_str())).width;

    MissionHeader header;
    for (const std::string& seat : {longName, fitting}) {
        header.playerNames.push_back(WideString(seat.c_str()));
        header.playerIndices.push_back(static_cast<int32_t>(header.playerIndices.size()) + 1);
        header.playerTeams.push_back(1);
        header.playerSlots.push_back(0);
    }
    auto* list = new halcyx::WListBox(&bed.manager(), halcyx::Rect{0, 0, 400, 200});
    std::vector<halcyx::WListItem*> rows;
    for (int32_t seat = 1; seat <= 2; ++seat) {
        PlayerInfo entry;
        entry.missionPlayer = seat;
        rows.push_back(new WSetupItem(entry, &header, halcyx::EventCallback()));
    }
    list->setItems(rows);
    bed.frames(2);

    // Within the width of the beginning that fits, the long name's row shows what the fitting name's row shows.
    const halcyx::Point longAt = rows[0]->getScreenPosition();
    const halcyx::Point fittingAt = rows[1]->getScreenPosition();
    int32_t differing = 0;
    int32_t lit = 0;
    for (int32_t y = 11; y < WSetupItem::RowHeight - 1; ++y)
        for (int32_t x = WSetupItem::SlotLeft; x < WSetupItem::SlotLeft + shownWidth; ++x) {
            const halcyx::Color32 seen = bed.display().pixel(longAt.x + x, longAt.y + y);
            const halcyx::Color32 reference = bed.display().pixel(fittingAt.x + x, fittingAt.y + y);
            differing += seen == reference ? 0 : 1;
            lit += reference == bed.display().pixel(fittingAt.x + WSetupItem::SlotLeft - 2, fittingAt.y + y) ? 0 : 1;
        }
    ASSERT_GT(lit, 0) << "the fitting name is drawn";
    EXPECT_EQ(differing, 0) << "the long seat name is drawn otherwise than its fitting beginning";
    list->close(halcyx::kExitCancel);
    bed.frames(1);
}

} // namespace
} // namespace ingametest
