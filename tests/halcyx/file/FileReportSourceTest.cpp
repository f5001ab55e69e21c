// The file layer's reports name the source and line the log has always shown
// for them, whatever file of ours makes them.
#include <gtest/gtest.h>

#include <functional>

#include "FileManagerFixture.h"

namespace halcyx {
namespace {

using namespace halcyx::test;

using FileReportSourceTest = FileManagerFixture;

TEST_F(FileReportSourceTest, EachReportNamesItsSourceAndLine)
{
    writeBytes(folder / "f.bin", "x");
    // A file of zero length cannot be mapped, which is what sets off the last case.
    writeBytes(folder / "empty.bin", "");
    auto device = makeRef<Win32FileDevice>(String(folder.string().c_str()));
    // Leaves the process in a folder that no longer exists. The loop must step back into the
    // scratch folder before the next case can rely on a current directory.
    const auto lose = [this] {
        fs::create_directories(folder / "gone");
        fs::current_path(folder / "gone");
        fs::remove(folder / "gone");
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* line;
    };
    // The first two cases share their message and differ only in the number, 356 against 331, so
    // the text shows which call made the report.
    const Case cases[] = {
        {"search path without a current directory",
         [&] {
             lose();
             manager.setSearchPath(WideString("core"));
         },
         "halcyx/file/win32/win32_file_dev(356): warning: Could not locate current directory\n"},
        {"current directory device without a current directory",
         [&] {
             lose();
             manager.addCurrentDirectory();
         },
         "halcyx/file/win32/win32_file_dev(331): warning: Could not locate current directory\n"},
        {"open mode 5", [&] { device->open(String("f.bin"), 5); },
         "halcyx/file/win32/win32_file_dev(113): warning: Bad open flags\n"},
        {"mapped write", [&] { device->open(String("f.bin"), openWrite | openMemoryMap); },
         "halcyx/file/win32/win32_mmap_file(32): warning: Memory mapped write currently unsupported\n"},
        {"mapped empty file", [&] { device->open(String("empty.bin"), openRead | openMemoryMap); },
         "halcyx/file/win32/win32_mmap_file(51): warning: Failed CreateFileMapping()\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarningCapture warnings;
        c.act();
        // Undoes the lost current directory, also for the fixture and the cases that never lost
        // it.
        fs::current_path(folder);
        // Compares the whole list, so a second report or a missing line end fails as surely as a
        // wrong number.
        EXPECT_EQ(warnings.all(), (std::vector<std::string>{c.line}));
    }
}

} // namespace
} // namespace halcyx
