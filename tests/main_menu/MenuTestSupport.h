#pragma once
// What the front-end tests share: a test bed whose style has a fixed-width
// font in every slot, a running time manager, a scratch folder that the file
// manager searches (with a small locale, the button art and the end-screen
// music made there), the sound manager on the offline mixer, the world and
// the campaign globals. Games run on the real client; without a registered
// game screen a game ends as soon as its mission is in, and a file that is no
// mission ends it with the client's error box.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/campaign/CampaignData.h"
#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WCDScreen.h"
#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/sound/SoundOptions.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/WWindowManager.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WEndScreen.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "main_menu/WSingleMain.h"
#include "main_menu/WTutMain.h"
#include "tests/platform/audio/MediaFixtures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowTestBed.h"

namespace menutest {

using namespace halcyx;
using namespace windowtest;
using namespace kyv;
namespace fs = std::filesystem;

// The test style with the fixed font in every font slot.
class MenuStyle : public TestStyle {
public:
    explicit MenuStyle(Font* font)
    {
        for (auto& slot : fonts_)
            slot.reset(font);
    }

protected:
    ~MenuStyle() override = default;
};

inline std::string narrow(const WideString& text)
{
    return text.toUtf8();
}

inline WideString wide(const std::string& text)
{
    return WideString::fromUtf8(text.c_str());
}

// The text of a text list's lines, joined, without the markup tags.
inline std::string listText(const WTextList* list)
{
    std::string joined;
    if (list)
        for (const FormattedLine& line : list->formattedText().lines())
            joined += narrow(line.text);
    std::string plain;
    for (size_t i = 0; i < joined.size(); ++i) {
        const size_t end = joined[i] == '<' ? joined.find('>', i) : std::string::npos;
        if (end != std::string::npos)
            i = end;
        else
            plain.push_back(joined[i]);
    }
    return plain;
}

// The number of direct children of a window.
inline size_t childCount(const WWindow& window)
{
    size_t count = 0;
    for (WWindow* c = window.firstChild(); c; c = c->nextSibling())
        ++count;
    return count;
}

// A box seen on top of the modal stack.
struct BoxSeen {
    std::string text;
    WWindow* parent;
    std::string screen; // the front-end screen under it ("disc": a disc prompt's screen)
};

class FrontEndTest : public ::testing::Test {
protected:
    // The height of the big button art made here.
    static constexpr int32_t kBigButtonHeight = 41;

    FrontEndTest()
    {
        bed.manager().setStyle(style.get());
        bed.app().setFrameLimit(40000);
        timeManager.setCreated(true);
        timeManager.create();

        folder = halcyx::test::scratchFolder();
        fileManager.setCreated(true);
        fileManager.create();
        fileManager.setSearchPath(wide(folder.string()));
        static bool formatsCreated = false;
        if (!formatsCreated) {
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
            formatsCreated = true;
        }
        writeLocale();
        for (int face = 0; face < 11; ++face)
            writePicture("gui/btn/big/" + std::to_string(face) + ".zar", 230, kBigButtonHeight);
        for (const char* track : {"MX_END_DTH.MP3", "MX_END_INC.MP3", "MX_END_VCT.MP3"})
            writeFile("music/battle/" + std::string(track),
                      fixtures::pcm16Wav(2, 44100, std::vector<int16_t>(2 * 22050, 3000)));

        musicEnabled = true;
        soundManager.useOfflineMixer(true);
        soundStarted = soundManager.init();
        soundManager.setRandomMusic(false);
        soundManager.setMusicVolume(100);

        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        resetFrontEndGlobals();
        options.playedIntro = true;
        options.languageFilter = false;
        World::missionPath = WideString();
    }

    ~FrontEndTest() override
    {
        menuManager = nullptr;
        if (partialInstall) {
            fs::remove(folder / "cd.cfg");
            InstallMedia::load();
            InstallMedia::reset();
        }
        for (uint8_t key : {16, 17, 18, 19})
            keyStateTable[key] = 0;
        if (soundStarted)
            soundManager.uninit();
        timeManager.destroy();
        timeManager.setCreated(false);
        fileManager.setSearchPath(WideString());
        campaignData.reset();
        World::current.reset();
    }

    static void resetFrontEndGlobals()
    {
        pendingSaveGame = WideString();
        menuManager = nullptr;
        showDeathScreen = showFailScreen = showWinScreen = false;
        introShown = true;
        leaderIsMale = true;
    }

    // The menu manager over the test bed's root, as the front end makes it.
    void startFrontEnd() { menuManager = new WMenuManager(&bed.manager()); }

    void writeFile(const std::string& name, const std::string& bytes) const
    {
        halcyx::test::writeBytes(folder / name, bytes);
    }
    void writeFile(const std::string& name, const fixtures::Bytes& bytes) const
    {
        writeFile(name, std::string(bytes.begin(), bytes.end()));
    }

    // A grey picture of the size, as a ZAR image under the name.
    void writePicture(const std::string& name, int32_t width, int32_t height) const
    {
        fs::create_directories((folder / name).parent_path());
        RefPtr<Image8Pal> picture = makeRef<Image8Pal>(Size{width, height});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setGrayscale();
        picture->setPalette(palette.get());
        RefPtr<File> file = fileManager.openNative(wide((folder / name).string()), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ImageZAR::constructFromImage(picture.get(), 0)->write(out);
    }

    // The locale: every table with its sentinel, the gui texts, the merged
    // game table and the bad words given, loaded into the text tables.
    void writeLocale(const std::string& gui = "", const std::string& misc = "", const std::string& badWords = "")
    {
        for (const char* table :
             {"gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
              "game/items.txt", "game/ammo.txt", "game/weapon.txt", "game/taunts.txt"}) {
            std::string text = "{sentinel} = {!}\n";
            if (std::string(table) == "gui/gui_text.txt")
                text += gui;
            writeFile("locale/" + std::string(table), text);
        }
        writeFile("locale/game/misc.txt", misc);
        writeFile("locale/game/badwords.txt", badWords);
        language.load(WideString("locale"));
    }

    // What holds the menu manager now: "main", "single", "tutorial",
    // "end:<picture>", "blank" (a plain window) or "none".
    std::string screenKind() const
    {
        WWindow* screen = menuManager ? menuManager->firstChild() : nullptr;
        if (!screen)
            return "none";
        if (dynamic_cast<WMainMenu*>(screen))
            return "main";
        if (dynamic_cast<WSingleMain*>(screen))
            return "single";
        if (dynamic_cast<WTutMain*>(screen))
            return "tutorial";
        if (auto* end = dynamic_cast<WEndScreen*>(screen))
            return "end:" + narrow(end->pictureName());
        return "blank";
    }

    // At one of the next polls (the first with a box up, within the tries):
    // notes the box on top of the modal stack and closes it.
    void answerNextBox(int32_t tries = 10)
    {
        bed.input().idle(1).then([this, tries] {
            auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop());
            if (!box && tries > 1) {
                answerNextBox(tries - 1);
                return;
            }
            if (!box) {
                boxes.push_back(BoxSeen{"<no box>", nullptr, screenKind()});
                return;
            }
            boxes.push_back(BoxSeen{listText(box->textList()), box->parent(), screenKind()});
            box->requestClose(0);
        });
    }

    // The mission or saved game the last game opened (empty: none since the fixture began).
    static std::string playedPath() { return narrow(World::missionPath); }

    // A small install whose intro disc (disc 1) is not in the drive.
    void installWithoutIntroDisc()
    {
        writeFile("cd.cfg", "{cdPath} = {" + (folder / "discs").string() + "}\n{installType} = {small}\n");
        writeFile("campaigns/mission_to_cd.txt", std::string("{a} = {1}\n"));
        InstallMedia::load();
        partialInstall = true;
    }

    // When a box is on top of the modal stack: notes it (and whether it stands
    // over a disc screen) and cancels it with its second button (Cancel of an
    // Ok and Cancel question).
    void cancelBoxOnTop()
    {
        auto* box = dynamic_cast<WKYVMessageBox*>(bed.manager().modalTop());
        if (!box)
            return;
        const bool overDiscScreen = dynamic_cast<WCDScreen*>(box->parent()) != nullptr;
        boxes.push_back(BoxSeen{listText(box->textList()), box->parent(), overDiscScreen ? "disc" : screenKind()});
        box->requestClose(2);
    }
    // cancelBoxOnTop at each of the next polls.
    void cancelBoxes(int32_t polls)
    {
        for (int32_t i = 0; i < polls; ++i)
            bed.input().then([this] { cancelBoxOnTop(); });
    }

    // Replaces the current screen by a plain window and deletes what was closed.
    void clearScreen()
    {
        new WWindow(menuManager, Rect{0, 0, 10, 10});
        bed.manager().deleteClosedWindows();
    }

    RefPtr<TestFont> font = makeRef<TestFont>();
    RefPtr<MenuStyle> style = makeRef<MenuStyle>(font.get());
    WindowTestBed bed;
    fs::path folder;
    bool soundStarted = false;
    bool partialInstall = false;
    std::vector<BoxSeen> boxes;
};

} // namespace menutest
