// Modify on the character selection of the built-in campaign: a ready-made
// character changed in the character screen (a tag moved to another skill)
// and Done start the campaign with the changed character; Done without a
// change starts it with the character as it was.
#include "main_menu/WCharacterSelection.h"
#include "tests/main_menu/BuiltCampaignFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "game/core/GameData.h"
#include "game/core/Skills.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/character/WCharacter.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/window/ExitCode.h"

namespace menutest {
namespace {

class ModifyCharacterTest : public BuiltCampaignTest {
protected:
    ModifyCharacterTest() { campaignData->startNew(); }

    // The tagged skills of a character, in skill order.
    static std::vector<int32_t> tagsOf(Entity& character)
    {
        std::vector<int32_t> tagged;
        if (const Attributes* base = character.getBaseAttributes())
            for (int32_t k = 0; k < Skills::Count; ++k)
                if (base->skills.tags[k] != 0)
                    tagged.push_back(k);
        return tagged;
    }

    // Modify, the moves in the character screen, Done: the tags of the leader the campaign stored
    // ({-1}: none was stored).
    std::vector<int32_t> modifyAndDone(const std::function<void(WCharacter&)>& moves)
    {
        auto* screen = new WCharacterSelection(menuManager);
        bed.manager().deleteClosedWindows();
        std::vector<int32_t> stored = {-1};
        bed.input().click(Point{screen->modifyButton()->getScreenPosition().x + 5,
                                screen->modifyButton()->getScreenPosition().y + 5});
        bed.input().idle(2).then([&] {
            auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop());
            ASSERT_NE(sheet, nullptr) << "the character screen";
            moves(*sheet);
            sheet->onDone();
        });
        bed.input().idle(3).then([&] {
            if (campaignData->squadStoreSize() == 1) {
                campaignData->squadStore[0]->seek(0);
                halcyx::BIStream in(campaignData->squadStore[0].get(), true);
                EntityHandle back = readEntity(in, false);
                stored = back.isValid() ? tagsOf(*back.get()) : std::vector<int32_t>{-2};
            }
            if (WWindow* top = bed.manager().modalTop())
                top->requestClose(kExitCancel);
        });
        // A refused Done leaves the character screen open: it is cancelled.
        bed.input().idle(3).then([&] {
            if (auto* sheet = dynamic_cast<WCharacter*>(bed.manager().modalTop()))
                sheet->requestClose(kExitCancel);
        });
        bed.play(12);
        return stored;
    }
};

TEST_F(ModifyCharacterTest, DoneWithAMovedTagStartsTheCampaignWithTheChangedCharacter)
{
    ASSERT_TRUE(loaded);
    std::vector<int32_t> before;
    int32_t dropped = -1;
    int32_t taken = -1;
    const std::vector<int32_t> stored = modifyAndDone([&](WCharacter& sheet) {
        before = tagsOf(*sheet.character().get());
        ASSERT_EQ(before.size(), 3u) << "a ready-made character has its three tags";
        dropped = before[0];
        taken = before[0] == 0 ? 1 : 0;
        sheet.onTagBox(dropped);
        sheet.onTagBox(taken);
    });
    std::vector<int32_t> expected = {taken, before[1], before[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected) << "the leader carries the moved tag";
}

TEST_F(ModifyCharacterTest, DoneWithoutAChangeStartsTheCampaignWithTheCharacterAsItWas)
{
    ASSERT_TRUE(loaded);
    std::vector<int32_t> before;
    const std::vector<int32_t> stored =
        modifyAndDone([&](WCharacter& sheet) { before = tagsOf(*sheet.character().get()); });
    EXPECT_EQ(stored, before);
}

} // namespace
} // namespace menutest
