// The world map and its menu with a locale that lacks their gui texts: a
// caption or a box shows the table's (empty) text, never the key and never
// the error table's text of the same name.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/map/WCampaignWindow.h"
#include "campaign/map/WWorldMenu.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "game/campaign/CampaignData.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

constexpr uint8_t kEscapeKey = 11;

// The message box's lines, joined, without the justification tag.
std::string boxText(const WKYVMessageBox& box)
{
    std::string text;
    for (const halcyx::FormattedLine& line : box.textList()->formattedText().lines())
        text += line.text.toUtf8();
    for (size_t at = text.find("<Jc>"); at != std::string::npos; at = text.find("<Jc>"))
        text.erase(at, 4);
    return text;
}

// The captions of a window's buttons (the text of each button's label), in child order.
std::vector<std::string> captions(const halcyx::WWindow& window)
{
    std::vector<std::string> found;
    for (halcyx::WWindow* c = window.firstChild(); c != nullptr; c = c->nextSibling())
        if (dynamic_cast<WKYVButton*>(c) != nullptr)
            for (halcyx::WWindow* label = c->firstChild(); label != nullptr; label = label->nextSibling())
                if (dynamic_cast<halcyx::WText*>(label) != nullptr) {
                    found.push_back(label->text().toUtf8());
                    break;
                }
    return found;
}

class WorldMapMissingText : public ::testing::Test {
protected:
    WorldMapMissingText()
    {
        // A fixed font in every slot, so that the boxes lay their texts out.
        for (int32_t slot = 0; slot < halcyx::Style::FontCount; ++slot)
            bed_.style().setFont(static_cast<halcyx::Style::FontSlot>(slot), font_.get());
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        std::filesystem::create_directories(folder_ / "user" / "save");
        // No gui or game texts; the error tables know every key the screens ask for.
        for (const char* table : {"gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt",
                                  "game/characters.txt", "game/items.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt"})
            write(std::string("locale/") + table, "{sentinel} = {!}\n");
        write("locale/game/misc.txt", "");
        write("locale/errors/game.txt",
              "{toughguyError} = {error table: tough}\n{mission_noQuickSave} = {error table: no quick save}\n"
              "{worldMap_menu} = {error table: menu}\n");
        language.load(WideString("locale"));
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        client_ = std::make_unique<Client>(&bed_.manager());
    }
    ~WorldMapMissingText() override
    {
        client_.reset();
        campaignData.reset();
        World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::fileManager.setSearchPath(WideString());
    }
    void write(const std::string& name, const std::string& text) const
    {
        halcyx::test::writeBytes(folder_ / name, text);
    }
    // The next box on top is noted and closed.
    void noteBox(int32_t polls = 1)
    {
        bed_.input().idle(polls).then([this] {
            if (auto* box = dynamic_cast<WKYVMessageBox*>(bed_.manager().modalTop())) {
                boxes_.push_back(boxText(*box));
                box->requestClose(halcyx::kExitOk);
            }
        });
    }

    halcyx::RefPtr<windowtest::TestFont> font_ = halcyx::makeRef<windowtest::TestFont>();
    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    std::unique_ptr<Client> client_;
    std::vector<std::string> boxes_;
};

TEST_F(WorldMapMissingText, CaptionsAndBoxesShowTheEmptyGuiText)
{
    campaignData->toughGuy = 1;
    WCampaignWindow* window = new WCampaignWindow(client_.get(), client_->server());
    EXPECT_EQ(captions(*window), (std::vector<std::string>{""})) << "the menu button";
    std::vector<std::string> menuCaptions;
    // Past the opening cooldown: Alt+L finds no quick save; Ctrl+S meets the tough-guy rule.
    bed_.input().then([this] { bed_.clock().advance(150); }).idle(2);
    bed_.input().key('L', 'l', halcyx::kModAlt);
    noteBox();
    bed_.input().key('S', 's', halcyx::kModCtrl);
    noteBox();
    // The world menu: its captions, and Save under the tough-guy rule.
    bed_.input().key(kEscapeKey);
    bed_.input().idle(1).then([&] {
        auto* menu = dynamic_cast<WWorldMenu*>(bed_.manager().modalTop());
        ASSERT_NE(menu, nullptr);
        menuCaptions = captions(*menu);
        menu->onSave(halcyx::ButtonPressEvent(nullptr, halcyx::Point{0, 0}));
    });
    noteBox();
    bed_.input().idle(1).then([this, window] {
        if (auto* menu = dynamic_cast<WWorldMenu*>(bed_.manager().modalTop()))
            menu->requestClose(halcyx::kExitCancel);
        window->requestClose(halcyx::kExitCancel);
    });
    window->runModal();
    EXPECT_EQ(boxes_, (std::vector<std::string>{"", "", ""})) << "no quick save, tough guy twice";
    EXPECT_EQ(menuCaptions, (std::vector<std::string>(5, "~ZQWPPP"))) << "save, load, options, exit, done";
}

} // namespace
} // namespace kyv::test
