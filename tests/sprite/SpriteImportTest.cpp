// Sprites from rendered frames: the sprite configuration's values, the
// conversion of a folder of renders with its overwrite answers, and the
// editor's animation deletes renumbering the sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halcyx/file/FileManager.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WMessageBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/text/Dictionary.h"
#include "sprite/SpriteImport.h"
#include "sprite/WSpriteEditor.h"
#include "tests/common/ThemedControlsKit.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace themedtest;
using kyv::SpriteConfig;

// Parses the text as a dictionary and reads the configuration from it, passing the reader's result
// out through ok.
SpriteConfig configOf(const char* text, bool& ok)
{
    halcyx::Dictionary dictionary;
    dictionary.parse(WideString(text), WideString("test.cfg"));
    SpriteConfig config;
    // A value none of the cases sets, so a failed read can be seen to have left the material
    // alone.
    config.material = 99;
    ok = kyv::readSpriteConfig(dictionary, config);
    return config;
}

TEST(SpriteConfigTest, ReadsBoxFootAndMaterialInTheirForms)
{
    struct Case {
        const char* text;
        bool ok;
        std::array<uint8_t, 3> box;
        Point foot;
        // 99 in the failing cases is the value configOf starts with, meaning the reader never got
        // as far as the material.
        uint16_t material;
        // An empty text means the case makes no check on warnings; it does not demand that there
        // were none.
        const char* warning;
    };
    // The numbers may follow a type name, a bare bracket or nothing. Box values keep their low
    // eight bits, so 300 becomes 44. Material names are case-sensitive: rubber is 14, while Rubber
    // gives 0. A missing material gives 3 and a warning but still loads, whereas a bad box or foot
    // position ends the load.
    const Case cases[] = {
        {"bounding_box_size = \"Integer3( 4, 12, 4 )\" foot_position = \"Point( 20, 60 )\" material = rubber", true,
         {4, 12, 4}, {20, 60}, 14, ""},
        {"bounding_box_size = \"4, 12, 300)\" foot_position = \"20, 60)\" material = \"glass\"", true, {4, 12, 44},
         {20, 60}, 18, ""},
        {"bounding_box_size = \"(4,12,4)\" foot_position = \"(-3,60)\" material = Rubber", true, {4, 12, 4}, {-3, 60},
         0, ""},
        {"bounding_box_size = \"4,12,4)\" foot_position = \"20,60)\"", true, {4, 12, 4}, {20, 60}, 3,
         "Failed to parse material, using metal_thick"},
        {"bounding_box_size = \"4;12;4)\" foot_position = \"20,60)\" material = glass", false, {}, {}, 99,
         "Failed to parse bounding box, aborting load"},
        {"bounding_box_size = \"4,12,4)\" foot_position = \"20 60)\"", false, {}, {}, 99,
         "Failed to parse foot position, aborting load"},
        {"foot_position = \"20,60)\"", false, {}, {}, 99, "Failed to parse bounding box, aborting load"},
    };
    for (const Case& c : cases) {
        // Created afresh for each case, so a warning from an earlier case cannot satisfy a later
        // one.
        halcyx::test::WarningCapture warnings;
        bool ok = false;
        const SpriteConfig config = configOf(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(config.material, c.material) << c.text;
        // After a failed read only the material is compared; the box and foot in those rows are
        // placeholders.
        if (ok) {
            EXPECT_EQ(config.box, c.box) << c.text;
            EXPECT_EQ(config.foot, c.foot) << c.text;
        }
        if (*c.warning) {
            EXPECT_TRUE(warnings.saw(c.warning)) << c.text;
        }
    }
}

// Renders are "built" from the file's presence; writes and questions are noted.
class FakeRenders : public kyv::SpriteFolderHooks {
public:
    // The answers are used in the order of the questions; once they run out, each further question
    // gets Yes.
    FakeRenders(const fs::path& root, std::vector<int32_t> answers) : root_(root), answers_(std::move(answers)) {}
    int32_t askOverwrite(const WideString& name) override
    {
        asked.push_back(narrow(name));
        // The name has already been added, so size() - 1 is this question's index. With one
        // answer, the first question takes answers_[0] and the second falls through to Yes.
        return asked.size() <= answers_.size() ? answers_[asked.size() - 1] : kyv::OverwriteYes;
    }
    void showError(const WideString& message) override { errors.push_back(narrow(message)); }
    bool appendSingleFrame(Sprite& sprite, const WideString& png) override
    {
        // A missing picture is the only way this fails, which lets a test cause a load error just
        // by not writing the file.
        if (!fileManager.exists(png))
            return false;
        auto animation = makeRef<SpriteAnimation>();
        sprite.addAnimation(animation.get());
        return true;
    }
    bool writeSprite(Sprite& sprite, const WideString& path) override
    {
        written.push_back(narrow(path));
        // The content carries the first box value, "new 5" for a box of 5, 6, 7, so a written file
        // differs from one holding "old".
        halcyx::test::writeBytes(root_ / narrow(path), "new " + std::to_string(sprite.boundingBox()[0]));
        return true;
    }

    std::vector<std::string> asked;
    std::vector<std::string> errors;
    std::vector<std::string> written;

private:
    fs::path root_;
    std::vector<int32_t> answers_;
};

// Runs the conversion without an editor or a screen: only the file manager is real, and
// FakeRenders takes the place of boxes, picture loading and sprite writing.
class SpriteFolderTest : public ::testing::Test {
protected:
    SpriteFolderTest()
    {
        // The file manager is shared by the whole process, so the static makes sure this fixture
        // creates it only once.
        static const bool started = [] {
            fileManager.setCreated(true);
            return fileManager.create();
        }();
        (void)started;
        root_ = halcyx::test::scratchFolder();
        // Set for each test, as each works in its own scratch folder and the paths in the tests
        // are relative to it.
        fileManager.setSearchPath(WideString::fromUtf8(root_.c_str()));
    }
    // The configuration's file name is passed separately so that its case can differ from the
    // render's.
    void render(const std::string& name, const std::string& config)
    {
        halcyx::test::writeBytes(root_ / "r" / (name + "_BASE_0_0000.png"), "png");
        // No material is given, so converted sprites end up with the fallback 3.
        halcyx::test::writeBytes(root_ / "r" / config, "bounding_box_size = \"5,6,7)\" foot_position = \"1,2)\"\n");
    }
    fs::path root_;
};

TEST_F(SpriteFolderTest, AsksOnlyForExistingFilesAndNoToAllKeepsThem)
{
    render("crate", "crate.cfg");
    // The upper-case name still has to be matched with barrel's render and with barrel.spr, while
    // the question shows the name as the configuration spells it.
    render("barrel", "BARREL.CFG");
    // Only barrel has a sprite already, so it is the only one that may raise a question.
    halcyx::test::writeBytes(root_ / "r" / "barrel.spr", "old");
    FakeRenders hooks(root_, {kyv::OverwriteNoToAll});
    Status status;
    auto document = makeRef<Sprite>();
    // The path has a folder and an extension but no base name, and every configuration in that
    // folder is converted.
    ASSERT_TRUE(kyv::convertSpriteFolder(WideString("r/.cfg"), status, hooks, document));
    EXPECT_EQ(hooks.asked, std::vector<std::string>{"BARREL"});
    // No to all protects existing files only; crate has none and is written without a question.
    EXPECT_EQ(hooks.written, std::vector<std::string>{"r/crate.spr"});
    EXPECT_EQ(halcyx::test::readBytes(root_ / "r" / "barrel.spr"), "old");
    // The document is the last converted sprite: configuration and "default" sequence applied.
    EXPECT_EQ(document->boundingBox(), (std::array<uint8_t, 3>{5, 6, 7}));
    EXPECT_EQ(document->material(), 3);
    EXPECT_EQ(document->headerByte(), 100);
    EXPECT_EQ(narrow(WideString::fromUtf8(document->getSequenceName(0).c_str())), "default");
}

TEST_F(SpriteFolderTest, StopsAtAMissingRenderOrConfigAndLeavesAnEmptyFolderAlone)
{
    fs::create_directories(root_ / "r");
    auto document = makeRef<Sprite>();
    // The pointer is kept to show that the document object itself stays, not an equal copy.
    Sprite* before = document.get();
    Status status;
    FakeRenders none(root_, {});
    // A folder with nothing to convert counts as success, unlike the two failures below.
    ASSERT_TRUE(kyv::convertSpriteFolder(WideString("r/.cfg"), status, none, document));
    EXPECT_EQ(document.get(), before) << "no configuration: the document stays";
    EXPECT_TRUE(none.written.empty());

    // A configuration without its render: appendSingleFrame returns false and the conversion stops
    // with an error.
    halcyx::test::writeBytes(root_ / "r" / "lonely.cfg", "bounding_box_size = \"5,6,7)\" foot_position = \"1,2)\"\n");
    FakeRenders missing(root_, {});
    EXPECT_FALSE(kyv::convertSpriteFolder(WideString("r/.cfg"), status, missing, document));
    EXPECT_EQ(missing.errors, std::vector<std::string>{"error loading a file"});

    // The render is now there, so the only thing left to fail is the configuration, whose box uses
    // semicolons and does not parse.
    halcyx::test::writeBytes(root_ / "r" / "lonely_BASE_0_0000.png", "png");
    halcyx::test::writeBytes(root_ / "r" / "lonely.cfg", "bounding_box_size = \"5;6;7)\"\n");
    FakeRenders badConfig(root_, {});
    EXPECT_FALSE(kyv::convertSpriteFolder(WideString("r/.cfg"), status, badConfig, document));
    EXPECT_EQ(badConfig.errors, std::vector<std::string>{"error loading a config"});
    // The sprite must not be written with a half-read configuration.
    EXPECT_TRUE(badConfig.written.empty());
}

// Works on the editor's own sprite, filled directly in memory. The close callback is empty because
// no test here closes the editor.
class SpriteAnimationsTest : public ThemedFixture {
protected:
    SpriteAnimationsTest() { editor = new kyv::WSpriteEditor(screen, Rect{0, 0, 800, 600}, [] {}); }
    ~SpriteAnimationsTest() override { delete editor; }
    // Four animations; sequence "sN" plays animation N.
    void fourAnimations(bool withSequences)
    {
        // Without sequences nothing refers to the animations, which makes all four of them unused.
        for (int32_t i = 0; i < 4; ++i) {
            auto animation = makeRef<SpriteAnimation>();
            animation->setName(String(("a" + std::to_string(i)).c_str()));
            editor->sprite()->addAnimation(animation.get());
            if (withSequences)
                editor->sprite()->setSequenceFrame(0, 0, static_cast<uint16_t>(i),
                                                   WideString(("s" + std::to_string(i)).c_str()));
        }
        // The sprite was changed behind the editor's back, so the list has to be refilled before a
        // row can be selected.
        editor->fillAnimationList(0);
    }
    // Has to be called before the action that opens the box. Boxes are counted, not read, as these
    // tests need only know that one appeared.
    void answerBox(int32_t button)
    {
        bed.input().idle(1).then([this, button] {
            if (auto* box = dynamic_cast<WMessageBox*>(bed.manager().modalTop())) {
                ++boxes;
                box->requestClose(button);
            }
        });
    }
    // Gives each sequence as name:animation, so one comparison shows both which sequences are left
    // and how they were renumbered.
    std::vector<std::string> sequences() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < editor->sprite()->getSequenceCount(); ++i)
            out.push_back(std::string(editor->sprite()->getSequenceName(i).c_str()) + ":" +
                          std::to_string(editor->sprite()->getSequenceAnimation(i)));
        return out;
    }
    kyv::WSpriteEditor* editor = nullptr;
    int32_t boxes = 0;
};

TEST_F(SpriteAnimationsTest, DeletingTheSecondOfFourRenumbersTheLaterSequences)
{
    fourAnimations(true);
    editor->animationList()->selectIndex(1, true);
    // The refusal comes first, while all four are present, so the later count of 3 is due to the
    // Yes alone.
    answerBox(2); // No
    editor->onDeleteAnimation();
    EXPECT_EQ(editor->sprite()->getAnimationCount(), 4);
    answerBox(1); // Yes
    editor->onDeleteAnimation();
    EXPECT_EQ(editor->sprite()->getAnimationCount(), 3);
    // s1 played the deleted animation and goes with it. Sequences after it move down by one, s2
    // from 2 to 1 and s3 from 3 to 2, while s0 stays at 0.
    EXPECT_EQ(sequences(), (std::vector<std::string>{"s0:0", "s2:1", "s3:2"}));
    // The selection moves to the row before the deleted one.
    EXPECT_EQ(editor->animationList()->getSelectedIndex(), 0);
    EXPECT_TRUE(editor->modified());
}

TEST_F(SpriteAnimationsTest, TheOnlyAnimationStaysAndDeleteUnusedMayEmptyTheSprite)
{
    fourAnimations(false);
    answerBox(1);
    // Unlike a single delete, this may remove the last animation too, so the count goes from 4 to
    // 0.
    editor->onDeleteUnusedAnimations();
    EXPECT_EQ(editor->sprite()->getAnimationCount(), 0);

    auto animation = makeRef<SpriteAnimation>();
    editor->sprite()->addAnimation(animation.get());
    editor->fillAnimationList(0);
    // The queued Yes makes sure that it is the editor's own rule that keeps the animation, and not
    // an unanswered question.
    answerBox(1); // would agree, were it asked
    editor->onDeleteAnimation();
    EXPECT_EQ(editor->sprite()->getAnimationCount(), 1) << "the only animation is never deleted";
}

TEST_F(SpriteAnimationsTest, AnImportedFrameIsAppendedAndAFailedOneChangesNothing)
{
    // An 8 x 8 picture, top row first, with an opaque 4 x 6 block.
    std::string tga(18, '\0');
    // The TGA header: type 2 is uncompressed true colour, bytes 12 and 14 are the low bytes of
    // width and height, 32 is the bits per pixel, and 0x28 means 8 alpha bits with the top row
    // first.
    tga[2] = 2;
    tga[12] = 8;
    tga[14] = 8;
    tga[16] = 32;
    tga[17] = 0x28;
    // Columns 2 to 5 and rows 1 to 6 are opaque, the rest is fully transparent. Pixels are stored
    // as blue, green, red, alpha.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            tga += (x >= 2 && x < 6 && y >= 1 && y < 7) ? std::string("\x30\x60\xC0\xFF", 4) : std::string(4, '\0');
    halcyx::test::writeBytes(folder_ / "renders" / "crate.tga", tga);

    // The animation takes its name from the file, without folder and extension.
    ASSERT_TRUE(editor->loadAnimation(WideString("renders/crate.tga"), true));
    ASSERT_EQ(editor->sprite()->getAnimationCount(), 1);
    EXPECT_EQ(std::string(editor->sprite()->getAnimationName(0).c_str()), "crate");
    EXPECT_EQ(editor->animationList()->getSelectedIndex(), 0) << "the new, last animation is selected";
    // A single picture gives a single rotation, hence 11.
    EXPECT_EQ(editor->rotationScroller()->maximum(), 1 + 10) << "the rotations of animation 0, and ten";

    // Answers the error box; without it the failed load would leave the box open.
    answerBox(1);
    EXPECT_FALSE(editor->loadAnimation(WideString("renders/missing.png"), true));
    EXPECT_EQ(boxes, 1) << "failed load";
    EXPECT_EQ(editor->sprite()->getAnimationCount(), 1);

    // The same text form as in the configuration test, with glass again expected as 18.
    halcyx::test::writeBytes(folder_ / "renders" / "crate.cfg",
                             "bounding_box_size = \"4,6,4)\" foot_position = \"4,7)\" material = glass");
    // Applies the values to the sprite already in the editor, so the imported animation stays.
    EXPECT_TRUE(editor->readSpriteConfig(WideString("renders/crate.cfg")));
    EXPECT_EQ(editor->sprite()->boundingBox(), (std::array<uint8_t, 3>{4, 6, 4}));
    EXPECT_EQ(editor->sprite()->material(), 18);
    EXPECT_TRUE(editor->modified());
}

} // namespace
