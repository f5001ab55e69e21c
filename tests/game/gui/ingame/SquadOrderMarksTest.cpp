// The network game's squad selection marks each character it offers with its
// squad order: the slot it holds, -1 while it holds none. The marks live on the
// characters themselves, real actors as the client offers them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Language.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/gui/character/WRecruit.h"
#include "halcyx/gui/WListBox.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace {

using namespace ingametest;

class SquadOrderMarksTest : public InGameFixture {
protected:
    EntityHandle offerActor()
    {
        Actor& actor = addBlank("Human");
        actor.markStockCharacter();
        offered_.push_back(actor.handle());
        return actor.handle();
    }
    WMultiRecruit& openScreen()
    {
        const std::string sentinel = "sentinel = !\r\n";
        for (const char* table : {"gui/help_text.txt", "game/combat.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt", "game/items.txt", "game/characters.txt", "game/reason.txt",
                                  "gui/gui_text.txt"})
            writeFile(std::string("locale/") + table, sentinel);
        language.load(WideString("locale"));
        client->gameOptions().gamePoints = 100000;
        client->gameOptions().maxSquadMembers = 6;
        client->gameOptions().squadSelectTime = 90;
        screen_ = new WMultiRecruit(*client, offered_);
        return *screen_;
    }
    // The player's click on the character's row, then on the add arrow.
    void addByClick(EntityHandle character)
    {
        const auto& rows = screen_->listBox()->getItems();
        for (size_t i = 0; i < rows.size(); ++i)
            if (static_cast<WRecruitItem*>(rows[i])->member() == character)
                screen_->listBox()->selectIndex(static_cast<int32_t>(i), false);
        screen_->addMember(screen_->memberCount());
    }
    std::vector<int32_t> marks()
    {
        std::vector<int32_t> out;
        for (EntityHandle character : offered_)
            out.push_back(character.get()->getOrderNumber());
        return out;
    }

    std::vector<EntityHandle> offered_;
    WMultiRecruit* screen_ = nullptr;
};

TEST_F(SquadOrderMarksTest, EachOfferedActorCarriesTheSlotItHoldsOrMinusOne)
{
    EntityHandle a = offerActor();
    EntityHandle b = offerActor();
    EntityHandle c = offerActor();
    // Marks from an earlier screen are cleared when the screen opens.
    c.get()->setOrderNumber(5);
    WMultiRecruit& s = openScreen();
    EXPECT_EQ(marks(), (std::vector<int32_t>{-1, -1, -1})) << "none taken yet";

    addByClick(b);
    addByClick(a);
    addByClick(c);
    ASSERT_EQ(s.memberAt(0), b);
    EXPECT_EQ(marks(), (std::vector<int32_t>{1, 0, 2}));

    // A second add takes the first slot's character out; the slots close up behind it.
    addByClick(b);
    EXPECT_EQ(marks(), (std::vector<int32_t>{0, -1, 1}));
    s.removeMember(1);
    EXPECT_EQ(marks(), (std::vector<int32_t>{0, -1, -1}));
    delete screen_;
}

} // namespace
