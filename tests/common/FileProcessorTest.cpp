// The file processor: which files it collects and in what order, and how a
// batch runs under its progress report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FileProcessor.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/Status.h"
#include "tests/common/WidgetTestHelpers.h"
#include "tests/support/TestFiles.h"

namespace {

using halcyx::WideString;
using kyv::FileProcessor;

// Writes down the title and every progress report; cancels after a given report.
class StatusLog : public halcyx::Status {
public:
    // Kept as UTF-8 so that the tests can compare it with plain literals; a later title replaces
    // an earlier one.
    void setTitle(const WideString& text) override { title = text.toUtf8(); }
    // Each report becomes one string, so the second of three files is logged as "2/3" and a whole
    // run can be compared as a list.
    void setProgress(int32_t done, int32_t of) override
    {
        reports.push_back(std::to_string(done) + "/" + std::to_string(of));
    }
    // The answer depends on how many reports have come in: with cancelAfter = 2 it is false after
    // "1/3" and true from "2/3" on. At 0 the log never cancels.
    bool isCancelled() override { return cancelAfter > 0 && static_cast<int32_t>(reports.size()) >= cancelAfter; }

    std::string title;
    std::vector<std::string> reports;
    int32_t cancelAfter = 0;
};

// Every test gets its own scratch folder as the search path, so names such as "a/x.png" are
// relative to that folder.
class FileProcessorTest : public ::testing::Test {
protected:
    FileProcessorTest()
    {
        kyv::test::startFileManagers();
        folder = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
    }
    // The file manager is shared by the whole test program, so the search path is emptied again
    // and does not leak into the next test.
    ~FileProcessorTest() override { halcyx::fileManager.setSearchPath(WideString()); }

    // Only the name matters to the processor, so one byte is enough. The tests pass names such as
    // "a/B/deep/w.PNG" without making the folders first and rely on writeBytes to do so.
    void touch(const std::string& name) const { halcyx::test::writeBytes(folder / name, "x"); }

    // Keeps the list's order, so comparing the result checks the sequence as well as the members.
    static std::vector<std::string> paths(const FileProcessor& processor)
    {
        std::vector<std::string> all;
        for (const WideString& path : processor.files)
            all.push_back(path.toUtf8());
        return all;
    }

    std::filesystem::path folder;
};

TEST_F(FileProcessorTest, MatchesTheExtensionWithoutRegardToCase)
{
    struct Case {
        const char* name;
        const char* extension;
        bool matches;
    };
    // Only what follows the last dot counts: "c.png.bak" is no png, and "png" without a dot has no
    // extension at all. "*" takes any name, even "readme".
    const Case cases[] = {
        {"a.PNG", "png", true}, {"b.png", "png", true},    {"c.png.bak", "png", false},
        {"png", "png", false},  {"Tile.png", "PNG", true}, {"readme", "*", true},
        {"x.txt", "*", true},   {"x.pngx", "png", false},  {"dir.d/x", "png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileProcessor::matches(WideString(c.name), WideString(c.extension)), c.matches)
            << c.name << " against " << c.extension;
}

TEST_F(FileProcessorTest, CollectsAFoldersOwnFilesInListingOrderBeforeThoseOfItsSubFolders)
{
    // The files are made in a mixed order, so the order expected below cannot come from the order
    // of creation. "n.txt", "k.png.bak" and the bare "png" are there to be left out.
    for (const char* name : {"a/x.png", "a/B/y.png", "a/B/deep/w.PNG", "a/c/v.png", "a/z.PNG", "a/n.txt", "a/k.png.bak",
                             "a/png", "a/b.png"})
        touch(name);

    FileProcessor flat(WideString("a"), WideString("png"), false);
    EXPECT_EQ(paths(flat), (std::vector<std::string>{"a/b.png", "a/x.png", "a/z.PNG"}));

    // Sub-folders are walked depth first: everything below a/B, including a/B/deep, comes before
    // a/c.
    FileProcessor deep(WideString("a"), WideString("png"), true);
    EXPECT_EQ(paths(deep),
              (std::vector<std::string>{"a/b.png", "a/x.png", "a/z.PNG", "a/B/y.png", "a/B/deep/w.PNG", "a/c/v.png"}));

    // The object still holds six paths from its constructor; they must be gone, not followed by
    // the new one.
    deep.collect(WideString("a/c"), WideString("*"), false);
    EXPECT_EQ(paths(deep), (std::vector<std::string>{"a/c/v.png"})) << "collect starts a new list";

    // A folder outside the search path (as the file dialog gives it) is listed natively.
    const std::string native = (folder / "a" / "B").string();
    // The paths keep the native folder as their prefix, and deep/w.PNG is missing because
    // sub-folders were not asked for.
    FileProcessor outside(WideString::fromUtf8(native.c_str()), WideString("png"), false);
    EXPECT_EQ(paths(outside), (std::vector<std::string>{native + "/y.png"}));
}

TEST_F(FileProcessorTest, ALinkedFolderIsNotEnteredSoALinkBackUpTheTreeEnds)
{
    touch("top/x.png");
    touch("top/inner/y.png");
    // The link points to its own grandparent folder. Entering it would find top/inner/back/x.png,
    // then top/inner/back/inner/back, and so on round the loop.
    std::filesystem::create_directory_symlink(folder / "top", folder / "top/inner/back");
    FileProcessor processor(WideString("top"), WideString("png"), true);
    EXPECT_EQ(paths(processor), (std::vector<std::string>{"top/x.png", "top/inner/y.png"}));
}

TEST_F(FileProcessorTest, AFolderThatCannotBeListedIsReportedAndCollectsNothing)
{
    // Has to exist before the processor, because the constructor already lists the folder and
    // raises the warning.
    halcyx::test::WarningCapture warnings;
    FileProcessor processor(WideString("missing"), WideString("*"), true);
    EXPECT_TRUE(processor.files.empty());
    EXPECT_EQ(warnings.count(), 1u);
    EXPECT_TRUE(warnings.saw("getFolder failed"));
}

TEST_F(FileProcessorTest, RunReportsEachFileAndStopsOnFalseOrCancel)
{
    for (const char* name : {"f/1.txt", "f/2.txt", "f/3.txt"})
        touch(name);
    FileProcessor processor(WideString("f"), WideString("txt"), false);
    ASSERT_EQ(processor.files.size(), 3u);

    std::vector<std::string> done;
    // Builds a callback that notes each path and gives a fixed answer. The inner lambda copies
    // result, since that parameter is gone once record returns, but refers to done, which outlives
    // every run.
    auto record = [&](bool result) {
        return [&done, result](const WideString& path) {
            done.push_back(path.toUtf8());
            return result;
        };
    };

    StatusLog all;
    processor.run(record(true), all);
    EXPECT_EQ(all.title, "Processing File");
    EXPECT_EQ(all.reports, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_EQ(done, (std::vector<std::string>{"f/1.txt", "f/2.txt", "f/3.txt"}));

    // All runs share this list, so it is emptied before each one to count only that run's files.
    done.clear();
    StatusLog stopped;
    processor.run(record(false), stopped);
    EXPECT_EQ(done.size(), 1u) << "false stops the batch";

    done.clear();
    StatusLog cancelled;
    // The log turns to cancelled with its second report; the second file is still handled and the
    // third is not.
    cancelled.cancelAfter = 2;
    processor.run(record(true), cancelled);
    EXPECT_EQ(done.size(), 2u) << "a cancel stops after the file in hand";

    done.clear();
    StatusLog empty;
    // No .txt file matches "png", so this replaces the three collected paths with an empty list.
    processor.collect(WideString("f"), WideString("png"), false);
    processor.run(record(true), empty);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(empty.title, "Processing File") << "titled even when there is nothing to do";
    EXPECT_TRUE(empty.reports.empty());
}

} // namespace
