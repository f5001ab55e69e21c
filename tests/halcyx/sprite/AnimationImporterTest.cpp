// The animation importer: the naming standard of frame files, the order of
// its steps and their cancellation, and the cells it assembles from layered,
// cropped and palettised pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SpriteTestSupport.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/sprite/AnimationImporter.h"

namespace halcyx {
namespace {

using namespace halcyx::test;
namespace fs = std::filesystem;

// Both colours are fully opaque. The cell test expects them back exactly after palettising, so the
// palette has to hold them unchanged.
const Argb kRed = 0xFFC81E1E;
const Argb kBlue = 0xFF1E1EC8;

// Records the titles and cancels at a chosen occurrence of a title.
class ScriptedStatus : public Status {
public:
    // Occurrences count from 1, so 2 lets the first report of the title pass and cancels at the
    // second.
    ScriptedStatus(std::string cancelTitle = "", int occurrence = 1)
        : cancelTitle_(std::move(cancelTitle)), occurrence_(occurrence)
    {
    }
    // The title is recorded before it is compared, so the list of a cancelled import ends with the
    // title that cancelled it. The countdown moves only on a match, because the comparison comes
    // first in the condition.
    void setTitle(const WideString& text) override
    {
        titles.emplace_back(text.toUtf8());
        if (titles.back() == cancelTitle_ && --occurrence_ == 0)
            cancel_ = true;
    }
    void setProgress(int32_t done, int32_t total) override
    {
        EXPECT_LE(done, total);
        ++progressCalls;
    }
    bool isCancelled() override { return cancel_; }

    std::vector<std::string> titles;
    int progressCalls = 0;

private:
    std::string cancelTitle_;
    int occurrence_;
    // Once set it stays set, so each import that is to start uncancelled needs a new status
    // object.
    bool cancel_ = false;
};

// A scratch folder whose "frames" subfolder the tests fill.
class AnimationImporterTest : public ::testing::Test {
protected:
    // The folder is named after the running test, which keeps the files of different tests apart.
    // The importer then finds them under relative names such as frames/Hero.png.
    void SetUp() override
    {
        root_ = useScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "frames");
    }

    // An 8 x 8 frame with an opaque block of the colour.
    void frame(const std::string& name, int32_t size = 8, Argb colour = kRed)
    {
        writePng(root_ / "frames" / name, size, 8, frameWithBlock(size, 8, 1, 1, 5, 6, colour));
    }

    // No test writes any.png: with false as the last argument the path serves to name the folder,
    // and the PNG files found there are imported.
    bool importFolder(Status& status) { return importer_.import(WideString("frames/any.png"), status, false); }
    bool importFolder()
    {
        ScriptedStatus status;
        return importFolder(status);
    }

    fs::path root_;
    // Tests with several cases import repeatedly with this one object, so an import must not carry
    // over results of the one before.
    AnimationImporter importer_;
};

TEST_F(AnimationImporterTest, FramesArePositionsWithinARunOfOneRotationAndLayer)
{
    // The second run is numbered 0000 to 0003 in the first case and 0010 to 0013 in the second.
    // Both must fill frames 0 to 3 of rotation 1.
    for (const char* secondRun : {"000", "001"}) {
        SCOPED_TRACE(secondRun);
        // A folder import takes in the PNG files it finds, so those of the previous case have to
        // go first.
        fs::remove_all(root_ / "frames");
        fs::create_directories(root_ / "frames");
        for (int i = 0; i < 4; ++i) {
            frame("Walk_base_0_000" + std::to_string(i) + ".png");
            frame(std::string("Walk_base_1_") + secondRun + std::to_string(i) + ".png");
        }
        ASSERT_TRUE(importFolder());
        // Read literally, the number 0013 would ask for 14 frames; counting positions within the
        // run gives 4.
        EXPECT_EQ(importer_.frameCount(), 4);
        EXPECT_EQ(importer_.rotationCount(), 2);
        EXPECT_STREQ(importer_.animationName().c_str(), "Walk");
        SpriteAnimation* animation = importer_.result();
        ASSERT_NE(animation, nullptr);
        EXPECT_STREQ(animation->name().c_str(), "Walk");
        ASSERT_EQ(animation->frameCount(), 4u);
        ASSERT_EQ(animation->rotationCount(), 2u);
        for (uint32_t f = 0; f < 4; ++f)
            for (uint32_t r = 0; r < 2; ++r)
                EXPECT_TRUE(animation->cell(f, r)->layers[SpriteLayerBase].picture) << f << "/" << r;
    }
}

TEST_F(AnimationImporterTest, NamesOutsideTheStandardFailTheImport)
{
    // A name has four parts: animation, layer, rotation and frame. Three parts and five parts fail
    // with the same warning, and the doubled underscore counts as a fifth, empty part.
    const struct {
        const char* file;
        const char* warning;
    } cases[] = {
        {"Walk_base_0.png", "too many substrings, animation png does not comply with naming standard"},
        {"Walk_base_0_0000_x.png", "too many substrings, animation png does not comply with naming standard"},
        {"Walk__base_0_0000.png", "too many substrings"},
        {"Walk_Arms_0_0000.png", "Invalid segment name Arms"},
        {"Walk_base_r_0000.png", "could not extract rotation, animation png does not comply with naming standard"},
        {"Walk_base_0_.png", "could not extract frame, animation png does not comply with naming standard"},
        {"Walk_base_0_x1.png", "could not extract frame"},
        {"Walk_base_-1_0000.png", "rotation -1 out of range"},
        {"Walk_base_70000_0000.png", "rotation 70000 out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(root_ / "frames");
        fs::create_directories(root_ / "frames");
        // A valid frame lies beside the bad one, so the case shows that a single bad name fails
        // the whole import instead of being skipped.
        frame("Walk_base_0_0000.png");
        frame(c.file);
        WarningCapture warnings;
        EXPECT_FALSE(importFolder());
        EXPECT_TRUE(warnings.saw(c.warning));
        EXPECT_TRUE(warnings.saw("error loading segment"));
        EXPECT_EQ(importer_.result(), nullptr);
    }
}

TEST_F(AnimationImporterTest, LayerNamesIgnoreCaseAndRotationsReadAsTextStreamIntegers)
{
    // The rotation count is the highest rotation plus one: 010 reads as 8 and gives 9, 08 reads as
    // 0 and gives 1, 0x2 reads as 2 and gives 3.
    const struct {
        const char* file;
        int32_t rotations;
    } cases[] = {
        {"walk_BASE_0_0000.png", 1},   {"Walk_base_010_0000.png", 9}, // a leading 0 reads octal
        {"Walk_base_08_0000.png", 1},                                 // ... and stops at the 8
        {"Walk_base_0x2_0000.png", 3}, {"Walk_base_2_7b.png", 3},     // the frame needs only a leading digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(root_ / "frames");
        fs::create_directories(root_ / "frames");
        frame(c.file);
        ASSERT_TRUE(importFolder());
        EXPECT_EQ(importer_.rotationCount(), c.rotations);
        // The only file sits in the last rotation. Its frame is 0 even for 7b, since a frame is
        // the position in the run and not the number read.
        const SpriteCell* cell = importer_.result()->cell(0, uint32_t(c.rotations - 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->layers[SpriteLayerBase].picture);
    }
    EXPECT_STREQ(importer_.animationName().c_str(), "Walk");
}

// Rotation 0: a base with a skin patch over it, then a fully transparent
// base. Rotation 1: hair and skin side by side, without a base.
TEST_F(AnimationImporterTest, CellsHoldCroppedLayersRelativeToTheirExtent)
{
    // All pictures share one 12 by 12 canvas, as the layers of a cell must agree in size. The
    // block coordinates below are canvas coordinates.
    auto png = [&](const char* name, std::vector<Argb> pixels) { writePng(root_ / "frames" / name, 12, 12, pixels); };
    png("Run_base_0_0000.png", frameWithBlock(12, 12, 2, 2, 8, 8, kRed));
    png("Run_skin_0_0000.png", frameWithBlock(12, 12, 4, 4, 6, 6, kBlue));
    // The colour is white but the alpha is 0, so cropping must go by alpha for this picture to
    // count as empty.
    png("Run_base_0_0001.png", std::vector<Argb>(144, 0x00FFFFFF));
    png("Run_hair_1_0000.png", frameWithBlock(12, 12, 2, 3, 6, 8, kRed));
    png("Run_skin_1_0000.png", frameWithBlock(12, 12, 6, 1, 9, 3, kBlue));
    ASSERT_TRUE(importFolder());
    SpriteAnimation& animation = *importer_.result();
    ASSERT_EQ(animation.frameCount(), 2u);
    ASSERT_EQ(animation.rotationCount(), 2u);

    // The skin takes its pixels out of the base.
    const SpriteCell& layered = *animation.cell(0, 0);
    // The skin block from 4 to 6 lies inside the base block from 2 to 8, so the union is the
    // base's own rectangle.
    EXPECT_EQ(layered.extent, (Rect{2, 2, 8, 8}));
    const SpriteCellLayer& base = layered.layers[SpriteLayerBase];
    const SpriteCellLayer& patch = layered.layers[SpriteLayerSkin];
    ASSERT_TRUE(base.picture && patch.picture);
    EXPECT_EQ((Point{base.x, base.y}), (Point{0, 0}));
    EXPECT_EQ(base.picture->size(), (Size{6, 6}));
    EXPECT_EQ(base.picture->getPixel(Point{0, 0}).value(), kRed);
    // Pixel 2, 2 of the cropped base is canvas pixel 4, 4, the first one the skin covers. Pixel 0,
    // 0 lies outside the patch and keeps its red.
    EXPECT_EQ(base.picture->getPixel(Point{2, 2}).value(), 0u);
    // The patch starts at canvas 4, 4 and the extent at 2, 2, which leaves an offset of 2, 2.
    EXPECT_EQ((Point{patch.x, patch.y}), (Point{2, 2}));
    EXPECT_EQ(patch.picture->size(), (Size{2, 2}));
    EXPECT_EQ(patch.picture->getPixel(Point{1, 1}).value(), kBlue);

    // The extent is the union of the layers; offsets are relative to it.
    const SpriteCell& sideBySide = *animation.cell(0, 1);
    // Hair spans 2, 3 to 6, 8 and skin 6, 1 to 9, 3. Left and top are the smaller values, right
    // and bottom the larger ones.
    EXPECT_EQ(sideBySide.extent, (Rect{2, 1, 9, 8}));
    const SpriteCellLayer& hair = sideBySide.layers[SpriteLayerHair];
    const SpriteCellLayer& skin = sideBySide.layers[SpriteLayerSkin];
    ASSERT_TRUE(hair.picture && skin.picture);
    // Hair gives the extent its left edge but starts two rows below its top: 2 - 2 = 0 and 3 - 1 =
    // 2.
    EXPECT_EQ((Point{hair.x, hair.y}), (Point{0, 2}));
    EXPECT_EQ(hair.picture->size(), (Size{4, 5}));
    // Skin is the reverse, at the top but four columns in: 6 - 2 = 4 and 1 - 1 = 0.
    EXPECT_EQ((Point{skin.x, skin.y}), (Point{4, 0}));
    EXPECT_EQ(skin.picture->size(), (Size{3, 2}));
    EXPECT_FALSE(sideBySide.layers[SpriteLayerBase].picture);

    // Pictures share their animation's layer palettes; a layer without pictures gets a grey ramp.
    EXPECT_EQ(base.picture->palette(), &animation.palette(SpriteLayerBase));
    // Addresses are compared, not colours: the picture points at the palette inside the animation
    // and holds no copy.
    EXPECT_EQ(skin.picture->palette(), &animation.palette(SpriteLayerSkin));
    EXPECT_EQ(animation.palette(SpriteLayerTcol).size(), 256u);
    // In the grey ramp an entry's index is its level: 200 is 0xC8 in each colour channel, with
    // full alpha.
    EXPECT_EQ(animation.palette(SpriteLayerTcol).color(200).value(), 0xFFC8C8C8u);

    // A fully transparent picture leaves its cell empty, as is a cell without files.
    for (uint32_t rotation : {0u, 1u}) {
        // Frame 1 has a file only for rotation 0, the transparent one. The cell of rotation 1
        // exists all the same, because the grid spans all frames and rotations.
        const SpriteCell& empty = *animation.cell(1, rotation);
        EXPECT_EQ(empty.extent, Rect{});
        for (const SpriteCellLayer& layer : empty.layers)
            EXPECT_FALSE(layer.picture);
    }
}

TEST_F(AnimationImporterTest, PicturesThatAreNotThirtyTwoBitsFailTheImport)
{
    frame("Walk_base_0_0000.png");
    // The last argument makes writePng store the picture without 32 bits per pixel; its colours
    // and size would otherwise be acceptable.
    writePng(root_ / "frames" / "Walk_base_0_0001.png", 8, 8, std::vector<Argb>(64, kRed), false);
    WarningCapture warnings;
    EXPECT_FALSE(importFolder());
    // A picture of the wrong depth is reported with the same text as a file that cannot be opened,
    // and the path is relative to the scratch folder.
    EXPECT_TRUE(warnings.saw("could not open file frames/Walk_base_0_0001.png"));
}

TEST_F(AnimationImporterTest, LayersOfDifferentSizesFailTheImport)
{
    frame("Walk_base_0_0000.png", 8);
    // Only the width differs, 10 against 8, while both heights are 8. One differing dimension is
    // enough to fail the import.
    frame("Walk_tcol_0_0000.png", 10, kBlue);
    WarningCapture warnings;
    EXPECT_FALSE(importFolder());
    EXPECT_TRUE(warnings.saw("layer images of frame 0, rotation 0 differ in size"));
    EXPECT_EQ(importer_.result(), nullptr);
}

TEST_F(AnimationImporterTest, StepsReportInOrderAndEachCanBeCancelled)
{
    frame("Walk_base_0_0000.png");
    frame("Walk_hair_0_0000.png", 8, kBlue);
    ScriptedStatus finished;
    ASSERT_TRUE(importFolder(finished));
    // The last title is reported twice, so eight titles stand for seven different texts.
    const std::vector<std::string> titles = {
        "Loading images",       "Extracting Alpha Channels", "Processing Overlays", "Cropping Images",
        "Calculating Palettes", "Palettizing and Dithering", "Generating ZAR's",    "Generating ZAR's"};
    EXPECT_EQ(finished.titles, titles);

    for (size_t step = 0; step < titles.size(); ++step) {
        SCOPED_TRACE(step);
        // Steps 6 and 7 share their title. Cancelling at its first occurrence stops at step 6, so
        // reaching step 7 takes the second.
        const int occurrence = step == titles.size() - 1 ? 2 : 1;
        ScriptedStatus cancelling(titles[step], occurrence);
        EXPECT_FALSE(importFolder(cancelling));
        // The list holds the titles up to and including the cancelled step: cancelling at step 2
        // leaves three, which shows that no later step began.
        EXPECT_EQ(cancelling.titles.size(), step + 1);
    }
    // The importer has one finished and several cancelled runs behind it; reset() must leave
    // neither segments nor layer palettes of them.
    importer_.reset();
    EXPECT_TRUE(importer_.segments().empty());
    EXPECT_EQ(importer_.layerPalette(SpriteLayerBase), nullptr);
}

TEST_F(AnimationImporterTest, SingleFileIgnoresTheNamingStandard)
{
    writePng(root_ / "frames" / "Hero.png", 6, 6, frameWithBlock(6, 6, 0, 0, 6, 6, kRed));
    // With two parts this name would fail a folder import, so the success below shows that the
    // neighbours are left alone.
    frame("Walk_bad.png"); // not looked at
    ScriptedStatus status;
    ASSERT_TRUE(importer_.import(WideString("frames/Hero.png"), status, true));
    SpriteAnimation& animation = *importer_.result();
    // The name is the file's name without its extension, not a part split off at an underscore.
    EXPECT_STREQ(animation.name().c_str(), "Hero");
    ASSERT_EQ(animation.frameCount(), 1u);
    ASSERT_EQ(animation.rotationCount(), 1u);
    // The block fills the whole picture, so cropping takes nothing away.
    EXPECT_EQ(animation.cell(0, 0)->extent, (Rect{0, 0, 6, 6}));
    EXPECT_TRUE(animation.cell(0, 0)->layers[SpriteLayerBase].picture);
}

TEST_F(AnimationImporterTest, FolderWithoutPngsGivesOneEmptyCell)
{
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the import looks at the folder.
    std::ofstream(root_ / "frames" / "notes.txt") << "no pictures here";
    // Finding nothing to import counts as success. The result is an animation of the smallest
    // size, one frame by one rotation, and not a null pointer.
    ASSERT_TRUE(importFolder());
    SpriteAnimation& animation = *importer_.result();
    ASSERT_EQ(animation.frameCount(), 1u);
    ASSERT_EQ(animation.rotationCount(), 1u);
    EXPECT_EQ(animation.cell(0, 0)->extent, Rect{});
}

} // namespace
} // namespace halcyx
