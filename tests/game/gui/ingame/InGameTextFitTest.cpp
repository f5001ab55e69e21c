// The in-game screens as the built-in content dresses them: with the style
// file's fonts, the generated texts, pictures and cursors, every text stays
// inside the room its screen lays out for it: the main window with its HUD,
// the wrist computer, the pause and the player list, the game menu's
// captions, the exit question, the skill names left of their values, the
// turn buttons' words on their buttons, the hit chance beside the attack
// cursor, the character screen's names, ratings, conditions and traits in
// their columns, the equipment, loot, steal, barter, gamble and recruit
// panels, and the multiplayer recruit and equipment screens; the screens that follow the display's size on the smallest and a
// larger one.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/GameCursors.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVSpinner.h"
#include "common/WKYVText.h"
#include "game/core/GameData.h"
#include "game/gui/character/CharacterRules.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/character/WCharacter.h"
#include "game/gui/character/WMultiEquip.h"
#include "game/gui/character/WMultiRecruit.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/WEndButton.h"
#include "game/gui/ingame/WEndCombat.h"
#include "game/gui/ingame/WGameMenu.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/gui/ingame/WSingleRecruit.h"
#include "game/widgets/BarterState.h"
#include "game/gui/ingame/WSpeech.h"
#include "game/gui/ingame/WTalentRix.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WText.h"
#include "tests/game/gui/ingame/TextFitFixture.h"
#include "tests/support/window/TextFit.h"

namespace ingametest {
namespace {

using halcyx::Point;
using halcyx::Rect;

class InGameTextFitTest : public TextFitFixture {
protected:
    // The display's sizes the game offers: the smallest and a larger one.
    static constexpr Point kScreenSizes[] = {{800, 600}, {1024, 768}};
    // Gives the display the size; the root and the windows under it follow.
    void useScreen(const Point& size)
    {
        bed.display().setMode(size.x, size.y, 32);
        bed.frames(1);
        ASSERT_EQ(bed.manager().width(), size.x);
    }
    static std::string sizeName(const Point& size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

    // The first window of the class among the main window's children.
    template <class T> T* panel() const
    {
        for (halcyx::WWindow* w = main->firstChild(); w != nullptr; w = w->nextSibling())
            if (auto* found = dynamic_cast<T*>(w); found != nullptr && !found->isClosing())
                return found;
        return nullptr;
    }
    // An overflow line when the columns leave the room [first, second).
    static std::string outside(const std::string& what, const WideString& text, std::pair<int32_t, int32_t> drawn,
                               std::pair<int32_t, int32_t> room)
    {
        if (drawn.first >= room.first && drawn.second <= room.second)
            return std::string();
        return windowtest::overflowLine(what, text, drawn.second - drawn.first, room.second - room.first) + " (at " +
               std::to_string(drawn.first) + ".." + std::to_string(drawn.second) + ", room " +
               std::to_string(room.first) + ".." + std::to_string(room.second) + ")";
    }
};

TEST_F(InGameTextFitTest, EveryTextStaysInTheRoomItsScreenGivesIt)
{
    std::vector<std::string> wide;
    std::string where;
    auto addOne = [&wide, &where](const std::string& line) {
        if (!line.empty() && std::find(wide.begin(), wide.end(), where + line) == wide.end())
            wide.push_back(where + line);
    };
    auto add = [&addOne](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            addOne(line);
    };
    WGameMain& screen = openMain();
    for (const Point& size : kScreenSizes) {
        useScreen(size);
        ASSERT_EQ(screen.width(), size.x);
        where = sizeName(size) + ": ";

        // The main window itself: the HUD bar and the view's texts.
        bed.frames(1);
        add(windowtest::labelsWiderThanTheirBoxes(screen));
        // The wrist computer, the pause and the player list, each over the main window.
        for (const int32_t mode : {WGameMain::ModeKadlet, WGameMain::ModePause, WGameMain::ModePlayerList}) {
            screen.setMode(mode);
            bed.frames(1);
            for (halcyx::WWindow* w = main->firstChild(); w != nullptr; w = w->nextSibling())
                if (w != screen.hudBar())
                    add(windowtest::labelsWiderThanTheirBoxes(*w));
            screen.setMode(WGameMain::ModeNone);
            bed.frames(1);
        }

        // The game menu's button captions.
        screen.setMode(WGameMain::ModeGameMenu);
        ASSERT_NE(panel<WGameMenu>(), nullptr);
        add(windowtest::labelsWiderThanTheirBoxes(*panel<WGameMenu>()));
        screen.setMode(WGameMain::ModeNone);

        // The exit question and its buttons.
        WKYVMessageBox* question =
            WKYVMessageBox::create(main, language.text(WideString("menu_quit")), halcyx::kExitYes | halcyx::kExitNo);
        add(windowtest::labelsWiderThanTheirBoxes(*question));
        question->close(0);

        // The skill window: a skill's name stays on its button and left of its value.
        screen.setMode(WGameMain::ModeSkills);
        WTalentRix* skills = panel<WTalentRix>();
        ASSERT_NE(skills, nullptr);
        add(windowtest::labelsWiderThanTheirBoxes(*skills));
        for (int32_t i = 0; i < WTalentRix::SkillCount; ++i) {
            const halcyx::WImageButton* button = skills->skillButton(i);
            const Rect& at = button->rect();
            addOne(outside("skill", button->text(),
                           windowtest::drawnColumns(button->captionFont(), button->text(), at, button->alignment()),
                           {at.left, std::min(at.right, skills->spinner(i)->rect().left)}));
        }
        // Its buttons, the close button at the foot among them, lie inside it.
        for (const halcyx::WWindow* child = skills->firstChild(); child != nullptr; child = child->nextSibling()) {
            const Rect& r = child->rect();
            if (r.left < 0 || r.top < 0 || r.right > skills->width() || r.bottom > skills->height())
                addOne(windowtest::overflowLine("skill window child", child->text(), r.right, skills->width()));
        }
        screen.setMode(WGameMain::ModeNone);

        // The turn bar: its labels with the longest texts they take, and the word each button draws on itself.
        auto* bar = new WEndCombat(screen.view(), screen.view(), client.get());
        bar->otherTurnLabel()->setText(language.text(WideString("misc_computer")));
        for (halcyx::WWindow* label : {bar->ownTurnLabel(), bar->otherTurnLabel()})
            addOne(windowtest::labelOverflow(*dynamic_cast<halcyx::WText*>(label)));
        for (const WEndButton* button : {bar->endTurnButton(), bar->endCombatButton()}) {
            const int32_t w = button->width();
            const int32_t h = button->height();
            for (const int32_t shift : {2, -1}) // up, pressed
                addOne(outside("turn button", button->secondText(),
                               windowtest::drawnColumns(button->captionFont(), button->secondText(),
                                                        Rect{shift, 6, w + shift, h / 2 + 6}, button->alignment()),
                               {0, w}));
        }
        delete bar;
    }
    EXPECT_EQ(wide, std::vector<std::string>{});
}

TEST_F(InGameTextFitTest, TheDialoguesServiceButtonsShowTheirWholeWordsOnTheScreen)
{
    WGameMain& screen = openMain();
    screen.setMode(WGameMain::ModeDialogue);
    WSpeech* talk = panel<WSpeech>();
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(screen.width(), 800) << "the smallest screen the game offers";
    const int32_t left = talk->rect().left;
    auto onScreen = [left](const Rect& r) { return Rect{r.left + left, r.top, r.right + left, r.bottom}; };
    std::vector<std::string> wide;
    int32_t buttons = 0;
    for (halcyx::WWindow* child = talk->firstChild(); child != nullptr; child = child->nextSibling()) {
        auto* button = dynamic_cast<WKYVButton*>(child);
        if (button == nullptr)
            continue;
        ++buttons;
        const halcyx::WText& caption = *button->captionLabel();
        SCOPED_TRACE(caption.text().toUtf8());
        EXPECT_FALSE(caption.text().isEmpty());
        if (std::string line = windowtest::labelOverflow(caption); !line.empty())
            wide.push_back(line);
        // The word as the button draws it, in the columns of the screen.
        const Rect at = onScreen(button->rect());
        const Rect box{at.left + caption.rect().left, at.top, at.left + caption.rect().right, at.bottom};
        const auto drawn = windowtest::drawnColumns(caption.labelFont(), caption.text(), box, caption.alignment());
        if (std::string line = outside("service button", caption.text(), drawn, {0, screen.width()}); !line.empty())
            wide.push_back(line);
        EXPECT_GE(at.left, 0) << "the button starts off the screen";
        EXPECT_LE(at.right, screen.width()) << "the button runs off the screen";
    }
    EXPECT_EQ(buttons, 4) << "done, gamble, barter and recruit";
    EXPECT_EQ(wide, std::vector<std::string>{});
    // The speaker's portrait lies on the screen too.
    const Rect face = onScreen(talk->portrait()->rect());
    EXPECT_GE(face.left, 0);
    EXPECT_LE(face.right, screen.width());
}

TEST_F(InGameTextFitTest, TheCharacterScreensNamesRatingsValuesAndTraitsStayInTheirColumns)
{
    ASSERT_TRUE(gameData.load());
    ASSERT_FALSE(gameData.usableRaces.empty());
    std::vector<std::string> wide;
    auto add = [&wide](const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            if (std::find(wide.begin(), wide.end(), line) == wide.end())
                wide.push_back(line);
    };
    // Every race a player makes a character of, in creation.
    for (const WideString& race : gameData.usableRaces) {
        SCOPED_TRACE(race.toUtf8());
        const EntityHandle blank = addBlank(race).handle();
        auto* screen = new WCharacter(&bed.manager(), &blank, character::Creation | character::NewCharacter);
        addScreenTexts(*screen, wide);
        // Each rating in the rating's box.
        const halcyx::WText& rating = *screen->statRating(0);
        for (int32_t value = 1; value <= 10; ++value) {
            const WideString word = language.rules().get(WideString::fromUtf8(("stat_rate" + std::to_string(value)).c_str()));
            EXPECT_FALSE(word.isEmpty()) << value;
            const int32_t width = windowtest::drawnWidth(rating.labelFont(), word);
            if (width > rating.width())
                add({windowtest::overflowLine("rating", word, width, rating.width())});
        }
        delete screen;
    }
    // The review of a seasoned character, its percentages of three digits included, and every condition word in
    // a status line.
    const EntityHandle handle = seasoned(madeCharacter()).handle();
    auto* review = new WCharacter(&bed.manager(), &handle, 0);
    EXPECT_EQ(longPercentages(*review), 4 + Skills::Count);
    addScreenTexts(*review, wide);
    StatusWords::Flags all;
    for (uint8_t* flag : {&all.unconscious, &all.blind, &all.immobile, &all.concussed, &all.stunned,
                          &all.encumbered, &all.winded, &all.crippledRightArm, &all.crippledLeftArm,
                          &all.crippledRightLeg, &all.crippledLeftLeg, &all.addicted, &all.overdosed,
                          &all.withdrawal, &all.bandaged})
        *flag = 1;
    const halcyx::WText& line = *review->statusLine(3);
    for (const WideString& word : StatusWords::reviewConditions(all)) {
        const WideString text = language.rules().get(WideString("name_") + word);
        EXPECT_FALSE(text.isEmpty()) << word.toUtf8();
        const int32_t width = windowtest::drawnWidth(line.labelFont(), text);
        if (width > line.width())
            add({windowtest::overflowLine("condition", text, width, line.width())});
    }
    delete review;
    gameData.release();
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

TEST_F(InGameTextFitTest, EveryTextOfTheEquipmentLootStealBarterGambleAndRecruitPanelsFitsItsBox)
{
    ASSERT_TRUE(gameData.load());
    Actor& member = madeCharacter();
    member.setPlayerIndex(Local);
    player(Local).members.push_back(member.handle());
    const EntityHandle other = madeCharacter().handle();
    // A recruit offered beside the leader.
    Actor& candidate = madeCharacter();
    candidate.setEntPath(WideString("chars/annabel.ent"));
    campaignData->addRecruit(candidate.handle(), WideString("add"));
    candidate.destroy();
    world().setMapEnabled(true);
    const int32_t modes[] = {WGameMain::ModeEquipment, WGameMain::ModeLoot,   WGameMain::ModeSteal,
                             WGameMain::ModeBarter,    WGameMain::ModeGamble, WGameMain::ModeRecruit};
    std::vector<std::string> wide;
    // One main window (closing it replaces the world) that follows the display's size.
    WGameMain& screen = openMain();
    for (const Point& size : kScreenSizes) {
        useScreen(size);
        ASSERT_EQ(screen.width(), size.x);
        member.setSelected(true, Player::selectionStamp());
        for (const int32_t mode : modes) {
            SCOPED_TRACE(sizeName(size) + " mode " + std::to_string(mode));
            switch (mode) {
            case WGameMain::ModeLoot: screen.openLoot(member.handle(), other); break;
            case WGameMain::ModeSteal: screen.openSteal(member.handle(), other); break;
            case WGameMain::ModeBarter: screen.openBarter(member.handle(), other); break;
            case WGameMain::ModeGamble: screen.openGamble(member.handle(), other); break;
            case WGameMain::ModeRecruit: screen.openRecruit(member.handle(), other); break;
            default: screen.setMode(mode); break;
            }
            bed.frames(1);
            ASSERT_EQ(screen.mode(), mode);
            auto add = [&wide, &screen, &size] {
                for (const PanelRecord& panel : screen.panels())
                    if (panel.window != nullptr)
                        for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(*panel.window))
                            if (std::find(wide.begin(), wide.end(), sizeName(size) + ": " + line) == wide.end())
                                wide.push_back(sizeName(size) + ": " + line);
            };
            ASSERT_FALSE(screen.panels().empty());
            add();
            // The recruit panel shows the leader first, then the candidate chosen.
            if (mode == WGameMain::ModeRecruit) {
                WSingleRecruit& recruit = *screen.recruitPanel();
                ASSERT_EQ(recruit.candidates().size(), 1u);
                recruit.selectCharacter(recruit.candidates().front());
                bed.frames(1);
                ASSERT_EQ(recruit.shownCharacter(), recruit.candidates().front());
                add();
            }
            screen.setMode(WGameMain::ModeNone);
            bed.frames(1);
        }
    }
    BarterState::clear();
    gameData.release();
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

TEST_F(InGameTextFitTest, TheMultiplayerRecruitAndEquipmentScreensHoldTheirTextsOnBothScreens)
{
    ASSERT_TRUE(gameData.load());
    const std::vector<EntityHandle> offered = {madeCharacter().handle(), madeCharacter().handle()};
    client->gameOptions().gamePoints = 1000;
    client->gameOptions().maxSquadMembers = 6;
    client->gameOptions().squadSelectTime = 90;
    std::vector<std::string> wide;
    auto add = [&wide](const std::string& where, halcyx::WWindow& window) {
        for (const std::string& line : windowtest::labelsWiderThanTheirBoxes(window))
            if (std::find(wide.begin(), wide.end(), where + ": " + line) == wide.end())
                wide.push_back(where + ": " + line);
    };
    for (const Point& size : kScreenSizes) {
        useScreen(size);
        auto* recruit = new WMultiRecruit(*client, offered);
        bed.frames(1);
        for (const EntityHandle character : offered) {
            recruit->selectCharacter(character);
            bed.frames(1);
            add(sizeName(size) + " recruit", *recruit);
        }
        delete recruit;
        auto* equip = new WMultiEquip(client.get(), offered.front());
        bed.frames(1);
        add(sizeName(size) + " equipment", *equip);
        delete equip;
    }
    gameData.release();
    EXPECT_EQ(windowtest::differences(wide, {}), "");
}

TEST_F(InGameTextFitTest, TheHitChanceStandsBesideTheAttackCursorNotOnIt)
{
    gameCursors.create();
    // The view centres the attack readout on the mouse moved by (16, 4), in a line 16 high.
    const Point offset{16, 4};
    constexpr int32_t lineHeight = 16;
    halcyx::Font* font = bed.style().consoleOutlineFont();
    ASSERT_NE(font, nullptr);
    const int32_t top = offset.y + (lineHeight - font->getHeight()) / 2;
    for (const char* name : {"attack", "attackFriendly"}) {
        const halcyx::Cursor* cursor = name == std::string("attack") ? gameCursors.attack.get()
                                                                     : gameCursors.attackFriendly.get();
        ASSERT_TRUE(cursor != nullptr && cursor->image() != nullptr) << name;
        const halcyx::Image& picture = *cursor->image();
        for (const char* text : {"95%", "--%", "X", "R"}) {
            SCOPED_TRACE(std::string(name) + " " + text);
            const auto columns = windowtest::drawnColumns(font, WideString(text), Rect{offset.x, 0, offset.x, 0},
                                                          halcyx::Style::AlignCenter);
            int32_t covered = 0;
            for (int32_t y = top; y < top + font->getHeight(); ++y)
                for (int32_t x = columns.first; x < columns.second; ++x) {
                    const Point p{x + cursor->hotSpot().x, y + cursor->hotSpot().y};
                    if (p.x >= 0 && p.y >= 0 && p.x < picture.width() && p.y < picture.height() &&
                        picture.getPixel(p).a != 0)
                        ++covered;
                }
            EXPECT_EQ(covered, 0) << "cursor pixels under the text's box";
        }
    }
}

} // namespace
} // namespace ingametest
