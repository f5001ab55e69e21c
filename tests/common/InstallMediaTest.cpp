// The install-media look-up over install folders made by the test: the disc
// of a mission, the mounting of its "core" folder with its archives, the
// question asked over the disc's picture until the disc is there, and the
// installs that never ask.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "common/InstallMedia.h"
#include "common/Language.h"
#include "common/WCDScreen.h"
#include "common/WKYVMessageBox.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/font/Font.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/window/ExitCode.h"
#include "tests/common/ShellTestSupport.h"
#include "tests/halcyx/file/FileManagerFixture.h"
#include "tests/support/window/TestFont.h"
#include "tests/support/window/WindowTestBed.h"
#include "tests/support/KeyCodes.h"

namespace kyv {
namespace {

using namespace halcyx;
using namespace kyv::test;
using halcyx::test::buildZip;

using testkeys::kKeyEscape;

const char* const checkedTables[] = {
    "gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt", "game/characters.txt",
    "game/items.txt",   "game/ammo.txt",     "game/weapon.txt", "game/taunts.txt",
};

std::string text(const WideString& w)
{
    return w.toUtf8();
}

// The test style with a console font, so the box lays its message out.
class MessageStyle : public windowtest::TestStyle {
public:
    explicit MessageStyle(Font* console) { fonts_[ConsoleFont].reset(console); }
};

class InstallMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = scratchFolder();
        content_ = root_ / "content";
        discs_ = root_ / "discs";
        fs::create_directories(content_);
        fs::create_directories(discs_);
        search_ = std::make_unique<SearchPathScope>(content_);
        InstallMedia::reset();
    }
    void TearDown() override
    {
        search_.reset();
        InstallMedia::reset();
    }

    // "cd.cfg" naming the test's disc folder (unless `description` is given;
    // "-" for none) and the mission table; then the look-up reads them.
    void install(const std::string& type, const std::string& table, const char* description = nullptr)
    {
        if (description && std::string(description) == "-")
            fs::remove(content_ / "cd.cfg");
        else if (description)
            writeBytes(content_ / "cd.cfg", description);
        else
            writeBytes(content_ / "cd.cfg", "cdPath = {" + discs_.string() + "}\r\ninstallType = " + type + "\r\n");
        writeBytes(content_ / "campaigns" / "mission_to_cd.txt", table);
        ASSERT_TRUE(InstallMedia::load());
    }

    // Disc n: its "core" folder with a file and an archive, and its volume file when asked.
    void writeDisc(int n, bool withVolume)
    {
        const std::string name = "cd" + std::to_string(n);
        if (withVolume)
            writeVolume(n);
        writeBytes(discs_ / name / "core" / ("disc" + std::to_string(n) + ".txt"), "disc " + std::to_string(n));
        writeBytes(discs_ / name / "core" / "maps.kyv",
                   buildZip({{"maps/m" + std::to_string(n) + ".map", "map of disc " + std::to_string(n), true}}).bytes);
    }
    void writeVolume(int n)
    {
        const std::string name = "cd" + std::to_string(n);
        writeBytes(discs_ / name / (name + ".vol"), "");
    }

    // A small grey ZAR picture under the content name.
    void writePicture(const std::string& name, int32_t width, int32_t height)
    {
        static const bool formats = [] {
            fileManager.setCreated(true);
            return imageFormatManager.create();
        }();
        ASSERT_TRUE(formats);
        RefPtr<Image8Pal> picture = makeRef<Image8Pal>(Size{width, height});
        RefPtr<Palette> palette = makeRef<Palette>();
        palette->setGrayscale();
        picture->setPalette(palette.get());
        const fs::path path = content_ / name;
        fs::create_directories(path.parent_path());
        RefPtr<File> file = fileManager.openNative(wide(path), openWrite);
        ASSERT_TRUE(file);
        BOStream out(file.get(), true);
        ImageZAR::constructFromImage(picture.get(), 0)->write(out);
    }

    // Wait picture k. The image cache lives as long as the test program, so
    // every test that makes these pictures makes them alike: 300 + 10 k wide, 200 high.
    void writeWaitPicture(int k) { writePicture("gui/wait/wait" + std::to_string(k) + ".jpg", 300 + 10 * k, 200); }

    // The gui texts of the question.
    void writeLocale()
    {
        for (const char* table : checkedTables) {
            std::string body = "sentinel = !\r\n";
            if (std::string(table) == "gui/gui_text.txt")
                body += "incorrectCD = {Wrong disc.}\r\ninsertCD = {Please insert}\r\n"
                        "titleCD1 = {Disc One}\r\ntitleCD2 = {Disc Two}\r\n"
                        "genericGui_ok = OK\r\ngenericGui_cancel = Cancel\r\n";
            writeBytes(content_ / "locale" / table, body);
        }
        language.load(WideString("locale"));
    }

    // "Win32FileDevice <root>" or "ZipFileDevice <members>" per device, in order.
    static std::vector<std::string> devices() { return halcyx::test::describeDevicesOf(fileManager); }
    static std::string read(const char* path) { return halcyx::test::readThrough(fileManager, path); }
    std::string discCore(int n) const { return discs_.string() + "/cd" + std::to_string(n) + "/core/"; }

    // A bed whose windows lay text out with the plain font.
    std::unique_ptr<windowtest::WindowTestBed> questionBed(int32_t width, int32_t height)
    {
        auto bed = std::make_unique<windowtest::WindowTestBed>(width, height);
        bed->manager().setStyle(style_.get());
        return bed;
    }

    // The font and the style outlive every bed.
    RefPtr<windowtest::TestFont> font_ = makeRef<windowtest::TestFont>("plain");
    RefPtr<MessageStyle> style_ = makeRef<MessageStyle>(font_.get());
    fs::path root_;
    fs::path content_;
    fs::path discs_;
    std::unique_ptr<SearchPathScope> search_;
};

TEST_F(InstallMediaTest, DiscOfAMissionIsMountedWithItsArchivesWithoutAWindowAndOnlyOnce)
{
    install("small", "tut1 = 1\r\na = 1\r\n");
    writeDisc(1, true);
    windowtest::WindowTestBed bed;
    const std::vector<std::string> searchOnly = devices();

    EXPECT_TRUE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("Tut1"), false));
    EXPECT_EQ(InstallMedia::currentDisc(), 1);
    std::vector<std::string> expected = searchOnly;
    expected.push_back("Win32FileDevice " + discCore(1));
    expected.push_back("ZipFileDevice 1");
    EXPECT_EQ(devices(), expected);
    EXPECT_EQ(read("disc1.txt"), "disc 1");
    EXPECT_EQ(read("maps/m1.map"), "map of disc 1");
    EXPECT_EQ(bed.manager().firstChild(), nullptr) << "no window when the disc is there";

    // The same disc again (also through the intro's entry) changes nothing.
    std::vector<FileDevice*> before;
    fileManager.getDevices(before);
    EXPECT_TRUE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("tut1"), false));
    EXPECT_TRUE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("A"), true));
    std::vector<FileDevice*> after;
    fileManager.getDevices(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(bed.manager().firstChild(), nullptr);
}

TEST_F(InstallMediaTest, DiscOfAMissionTakesOneStepOfIndirectionAndTheLeadingNumber)
{
    install("medium",
            "m4 = 3\r\nm5 = m4\r\nm6 = m7\r\nm9 = M4\r\nm10 = m5\r\n"
            "blank = {  +2x}\r\nminus = -1\r\nword = x12\r\nhuge = 99999999999\r\nzero = 0\r\n");
    struct Case {
        const char* mission;
        int32_t disc;
    } const cases[] = {
        {"m4", 3},      {"M5", 3},           {"m5", 3},
        {"m6", 0},      {"m9", 3},           {"m10", 0}, // only one step: m5's value "m4" is no number
        {"unknown", 0}, {"blank", 2},        {"minus", -1},
        {"word", 0},    {"huge", INT32_MAX}, {"zero", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        EXPECT_EQ(InstallMedia::discForMission(WideString(c.mission)), c.disc);
    }
    // A mission on no disc needs nothing, even without any disc present.
    EXPECT_TRUE(InstallMedia::requireMissionDisc(nullptr, WideString("m6"), false));
    EXPECT_EQ(InstallMedia::currentDisc(), -1);
}

TEST_F(InstallMediaTest, SwitchingDiscsSwapsTheirDevices)
{
    install("large", "m1 = 1\r\nm2 = 2\r\n");
    writeDisc(1, true);
    writeDisc(2, true);
    const std::vector<std::string> searchOnly = devices();
    ASSERT_TRUE(InstallMedia::requireMissionDisc(nullptr, WideString("m1"), true));
    EXPECT_EQ(read("maps/m1.map"), "map of disc 1");

    ASSERT_TRUE(InstallMedia::requireMissionDisc(nullptr, WideString("m2"), true));
    EXPECT_EQ(InstallMedia::currentDisc(), 2);
    std::vector<std::string> expected = searchOnly;
    expected.push_back("Win32FileDevice " + discCore(2));
    expected.push_back("ZipFileDevice 1");
    EXPECT_EQ(devices(), expected);
    EXPECT_EQ(read("maps/m1.map"), "<null>");
    EXPECT_EQ(read("disc1.txt"), "<null>");
    EXPECT_EQ(read("maps/m2.map"), "map of disc 2");

    // A disc whose volume file is gone is not mounted; the mounted one stays.
    fs::remove(discs_ / "cd1" / "cd1.vol");
    EXPECT_FALSE(InstallMedia::mountDisc(1));
    EXPECT_EQ(InstallMedia::currentDisc(), 2);
    EXPECT_EQ(devices(), expected);
    // After shut-down the next mount happens again.
    InstallMedia::reset();
    EXPECT_TRUE(InstallMedia::mountDisc(2));
    EXPECT_EQ(devices(), expected);
}

TEST_F(InstallMediaTest, FullInstallsAndMissingDescriptionsNeverAskOrMount)
{
    const std::string path = "cdPath = {" + discs_.string() + "}\r\n";
    struct Case {
        const char* what;
        std::string description; // "-": no cd.cfg at all
        const char* type;        // the install type read
    } const cases[] = {
        {"no cd.cfg", "-", "full"},
        {"full", path + "installType = full\r\n", "full"},
        {"Full", path + "installType = Full\r\n", "Full"},
        {"medium with a blank", path + "installType = {medium }\r\n", "medium "},
        {"no cdPath", "installType = small\r\n", "full"},
        {"empty cdPath", "cdPath = {}\r\ninstallType = small\r\n", "full"},
        {"no installType", path, "full"},
    };
    windowtest::WindowTestBed bed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        install("", "a = 1\r\n", c.description.c_str());
        EXPECT_EQ(text(InstallMedia::installType()), c.type);
        // Disc 1 is missing, yet nothing is asked for.
        EXPECT_TRUE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("a"), false));
        EXPECT_EQ(InstallMedia::currentDisc(), -1);
        EXPECT_EQ(bed.manager().firstChild(), nullptr);
    }
}

TEST_F(InstallMediaTest, MissingDiscWithoutPromptIsFalseWithoutAWindow)
{
    install("small", "a = 1\r\n");
    writeDisc(1, false);
    windowtest::WindowTestBed bed;
    const std::vector<std::string> before = devices();
    EXPECT_FALSE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("a"), true));
    EXPECT_EQ(InstallMedia::currentDisc(), -1);
    EXPECT_EQ(devices(), before);
    EXPECT_EQ(bed.manager().firstChild(), nullptr);
}

// What one question showed: the picture screen, the box and its text.
struct Question {
    bool seen = false;
    Image* picture = nullptr;
    Point screenAt{-1, -1};
    Point boxCentre{-1, -1};
    std::string message;
};

// The shared image of a wait picture (the cache keeps it).
Image* waitPicture(int number)
{
    WideString name;
    name.format("gui/wait/wait%d.jpg", number);
    return imageProxyCache.getProxy(name, 0).get();
}

// The text the box's pane was given, tags included.
std::string paneText(WKYVMessageBox& box)
{
    std::string joined;
    for (const FormattedLine& line : box.textList()->formattedText().lines())
        joined += line.text.toUtf8();
    return joined;
}

// Finds the question on the manager: the picture screen on top and the box on it.
WKYVMessageBox* lookAtQuestion(WWindowManager& manager, Question& q)
{
    auto* screen = dynamic_cast<WCDScreen*>(manager.lastChild());
    if (!screen)
        return nullptr;
    auto* box = dynamic_cast<WKYVMessageBox*>(screen->lastChild());
    if (!box)
        return nullptr;
    q.seen = true;
    q.picture = screen->picture();
    q.screenAt = screen->topLeft();
    q.boxCentre = Point{(box->rect().left + box->rect().right) / 2, (box->rect().top + box->rect().bottom) / 2};
    q.message = paneText(*box);
    return box;
}

TEST_F(InstallMediaTest, MissingDiscIsAskedForOverItsPictureUntilCancelled)
{
    install("small", "tut1 = 1\r\n");
    writeDisc(1, false);
    writeWaitPicture(2);
    writePicture("gui/back/error", 402, 174); // the box takes the size of its backing
    writeLocale();
    auto bedHolder = questionBed(1024, 768);
    windowtest::WindowTestBed& bed = *bedHolder;
    Question first, second;
    bed.input()
        .idle(2)
        .then([&] {
            if (WKYVMessageBox* box = lookAtQuestion(bed.manager(), first))
                box->close(1); // Ok, the first button
        })
        .idle(2)
        .then([&] { lookAtQuestion(bed.manager(), second); })
        .key(kKeyEscape);
    EXPECT_FALSE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("TUT1"), false));
    ASSERT_EQ(bed.app().exitCode(), 0) << "no run ended by the frame limit";
    EXPECT_EQ(InstallMedia::currentDisc(), -1);

    ASSERT_TRUE(first.seen);
    ASSERT_NE(first.picture, nullptr);
    EXPECT_EQ(first.picture, waitPicture(2)) << "gui/wait/wait2.jpg for disc 1";
    EXPECT_EQ(first.screenAt, (Point{112, 84})) << "the 800 x 600 screen in the middle of its parent";
    EXPECT_EQ(first.boxCentre, (Point{400, 300 - 64})) << "the box 64 pixels above the screen's middle";
    EXPECT_EQ(first.message, "<Jc>\nPlease insert Disc One");
    ASSERT_TRUE(second.seen);
    EXPECT_EQ(second.message, "<Jc><Cr>Wrong disc.<C->\n\nPlease insert Disc One");

    // Each question's screen is closed once it is answered.
    bed.frames(2);
    EXPECT_EQ(bed.manager().firstChild(), nullptr);
}

TEST_F(InstallMediaTest, DiscInsertedWhileAskedIsMountedAfterOk)
{
    install("medium", "m2 = 2\r\n");
    writeDisc(2, false);
    writeLocale();
    auto bedHolder = questionBed(800, 600);
    windowtest::WindowTestBed& bed = *bedHolder;
    Question asked;
    bed.input().idle(2).then([&] {
        writeVolume(2);
        if (WKYVMessageBox* box = lookAtQuestion(bed.manager(), asked))
            box->close(1);
    });
    EXPECT_TRUE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("m2"), false));
    ASSERT_EQ(bed.app().exitCode(), 0);
    EXPECT_TRUE(asked.seen);
    EXPECT_EQ(asked.picture, waitPicture(3)) << "gui/wait/wait3.jpg for disc 2";
    EXPECT_EQ(asked.message, "<Jc>\nPlease insert Disc Two");
    EXPECT_EQ(InstallMedia::currentDisc(), 2);
    EXPECT_EQ(read("maps/m2.map"), "map of disc 2");
}

// The last disc number of 32 bits waits over the picture numbered one more.
TEST_F(InstallMediaTest, DiscAtThe32BitLimitIsAskedForOverThePictureAfterIt)
{
    install("large", "far = 2147483647\r\n");
    writePicture("gui/wait/wait2147483648.jpg", 320, 200);
    writeLocale();
    auto bedHolder = questionBed(800, 600);
    windowtest::WindowTestBed& bed = *bedHolder;
    Question asked;
    bed.input().idle(2).then([&] {
        if (WKYVMessageBox* box = lookAtQuestion(bed.manager(), asked))
            box->close(2); // Cancel
    });
    EXPECT_EQ(InstallMedia::discForMission(WideString("far")), INT32_MAX);
    EXPECT_FALSE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("far"), false));
    ASSERT_EQ(bed.app().exitCode(), 0);
    ASSERT_TRUE(asked.seen);
    ASSERT_NE(asked.picture, nullptr);
    EXPECT_EQ(asked.picture, imageProxyCache.getProxy(WideString("gui/wait/wait2147483648.jpg"), 0).get());
}

TEST_F(InstallMediaTest, QuestionEndedWithoutAnAnswerCountsAsCancel)
{
    install("small", "a = 1\r\n");
    writeDisc(1, false);
    writeLocale();
    windowtest::WindowTestBed bed;
    // The application ends while the question is up.
    bed.input().idle(2).then([&] { bed.app().setExitCode(1); });
    EXPECT_FALSE(InstallMedia::requireMissionDisc(&bed.manager(), WideString("a"), false));
    bed.app().setExitCode(0);
    // Without a window tree the question cannot be run and is not asked again.
    EXPECT_FALSE(InstallMedia::requireMissionDisc(nullptr, WideString("a"), false));
}

TEST_F(InstallMediaTest, DisclaimerShowsOverTheFirstPicture)
{
    writeWaitPicture(1);
    writeLocale();
    auto bedHolder = questionBed(800, 600);
    windowtest::WindowTestBed& bed = *bedHolder;
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Ok" : "Cancel");
        Question q;
        bed.input().idle(2).then([&] {
            if (WKYVMessageBox* box = lookAtQuestion(bed.manager(), q))
                box->close(accept ? 1 : 2);
        });
        EXPECT_EQ(showDisclaimer(&bed.manager()), accept);
        EXPECT_TRUE(q.seen);
        ASSERT_NE(q.picture, nullptr);
        EXPECT_EQ(q.picture, waitPicture(1));
        EXPECT_EQ(q.message, "<Jc>\nDisclaimer");
        bed.frames(2);
    }
}

} // namespace
} // namespace kyv
