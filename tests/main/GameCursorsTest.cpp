// The game cursor table: entries read from "gui/cursors.cfg" by their keys,
// none for what is missing or malformed, and all released by destroy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/GameCursors.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;
using halcyx::Cursor;
using halcyx::RefPtr;
using halcyx::WideString;

// Runs the global cursor table against a scratch folder on disk. SetUp empties that folder, makes
// it the file manager's search path and writes one picture, gui/dot.zar. A test then writes its
// own cursors.cfg, calls create and counts the filled entries or looks at their hot spots and
// reference counts. The table outlives each test, so TearDown destroys it before the folder goes.
class GameCursorTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder of each test's own: ctest runs the tests side by side.
        root_ = fs::path(KYV_TEST_OUTPUT_DIR) /
            (std::string("game_cursors_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run left behind; an old cursors.cfg would spoil the test that
        // expects no file.
        fs::remove_all(root_);
        fs::create_directories(root_ / "gui");
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        // Entries name "gui/dot" relative to this folder, while the files themselves are written
        // by paths built from root_.
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(root_.c_str()));
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
        // One small picture the entries can name.
        auto picture = halcyx::makeRef<halcyx::Image32>(halcyx::Size{4, 4});
        RefPtr<halcyx::File> file =
            halcyx::fileManager.openNative(WideString::fromUtf8((root_ / "gui/dot.zar").c_str()), halcyx::openWrite);
        ASSERT_TRUE(file);
        halcyx::BOStream out(file.get(), true);
        ASSERT_TRUE(halcyx::ImageZAR::constructFromImage(picture.get(), 0)->write(out));
    }
    void TearDown() override
    {
        gameCursors.destroy();
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }
    void writeTable(const std::string& text)
    {
        RefPtr<halcyx::File> file = halcyx::fileManager.openNative(
            WideString::fromUtf8((root_ / "gui/cursors.cfg").c_str()), halcyx::openWrite);
        // ASSERT returns from this helper only, and needs its return type to be void.
        ASSERT_TRUE(file);
        file->write(text.data(), static_cast<int32_t>(text.size()));
    }
    // The number of entries that hold a cursor.
    static int filled()
    {
        int count = 0;
        // Each element pairs a key with a pointer to member, so a field added to namedFields is
        // counted without a change here.
        for (const auto& named : GameCursors::namedFields)
            count += (gameCursors.*named.field) ? 1 : 0;
        for (const auto& cursor : gameCursors.scroll)
            count += cursor ? 1 : 0;
        return count;
    }

    fs::path root_;
};

TEST_F(GameCursorTable, WithoutTheFileEveryEntryIsNone)
{
    gameCursors.create();
    EXPECT_EQ(filled(), 0);
}

TEST_F(GameCursorTable, ReadsEachKeyAndLeavesMissingOrMalformedOnesNone)
{
    // Only cursor_drag and cursor_scroll7 can succeed: cursor_move lacks the comma in its point,
    // cursor_speech names a picture that was never written, and cursor_other is no key of the
    // table.
    writeTable("cursor_drag = {Cursor( gui/dot , Point( 2, 3 ) )}\n"
               "cursor_move = {Cursor( gui/dot , Point( 1 2 ) )}\n"        // malformed
               "cursor_speech = {Cursor( gui/nothing , Point( 1, 1 ) )}\n" // no picture
               "cursor_scroll7 = {Cursor( gui/dot , Point( 0, 0 ) )}\n"
               "cursor_scroll8 = {Cursor( gui/dot , Point( 0, 0 ) )}\n" // never read
               "cursor_other = {Cursor( gui/dot , Point( 0, 0 ) )}\n");
    gameCursors.create();
    ASSERT_TRUE(gameCursors.drag);
    // The two coordinates differ, so swapping them would show.
    EXPECT_EQ(gameCursors.drag->hotSpot().x, 2);
    EXPECT_EQ(gameCursors.drag->hotSpot().y, 3);
    EXPECT_TRUE(gameCursors.scroll[7]);
    EXPECT_EQ(filled(), 2);
}

TEST_F(GameCursorTable, CreateAgainReplacesAndDestroyReleasesEveryEntry)
{
    std::string text;
    for (const auto& named : GameCursors::namedFields)
        text += std::string(named.key) + " = {Cursor( gui/dot , Point( 0, 0 ) )}\n";
    for (int i = 0; i < GameCursors::scrollCount; ++i)
        text += "cursor_scroll" + std::to_string(i) + " = {Cursor( gui/dot , Point( 0, 0 ) )}\n";
    writeTable(text);
    gameCursors.create();
    // The named fields plus scrollCount; a cursor added to the table changes this number.
    EXPECT_EQ(filled(), 25);

    RefPtr<Cursor> first = gameCursors.moveFormation;
    // One reference is the table's, the other is first.
    EXPECT_EQ(first->refCount(), 2);
    gameCursors.create();
    EXPECT_EQ(first->refCount(), 1) << "the previous entry is released";
    // As first still holds the old cursor, the new one cannot have been given its address.
    EXPECT_NE(gameCursors.moveFormation, first);

    RefPtr<Cursor> held = gameCursors.moveFormation;
    gameCursors.destroy();
    EXPECT_EQ(filled(), 0);
    EXPECT_EQ(held->refCount(), 1);
    // A second destroy must not release again: held stays the only reference.
    gameCursors.destroy();
    EXPECT_EQ(held->refCount(), 1);
}

} // namespace
} // namespace kyv
