#pragma once
// Shared helpers of the tests: capturing warnings, a scratch folder per test,
// and whole-file reads and writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "halcyx/memory/ErrorReport.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {

namespace fs = std::filesystem;

// The bytes of a wave file of silence: 16-bit mono PCM at 22,050 Hz, `samples` samples long.
inline std::string silentWave(uint32_t samples)
{
    std::string wav;
    const auto add = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    };
    const uint32_t rate = 22050;
    const uint32_t dataBytes = samples * 2;
    wav += "RIFF";
    add(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    add(16, 4);
    add(1, 2); // PCM
    add(1, 2); // mono
    add(rate, 4);
    add(rate * 2, 4);
    add(2, 2);
    add(16, 2);
    wav += "data";
    add(dataBytes, 4);
    wav.append(dataBytes, '\0');
    return wav;
}

// Collects the lines of the warning channel while it lives.
class WarningCapture {
public:
    WarningCapture() : saved_(warningChannel.handler)
    {
        lines().clear();
        warningChannel.setHandler(&WarningCapture::capture);
    }
    ~WarningCapture() { warningChannel.setHandler(saved_); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // Every captured line.
    const std::vector<std::string>& all() const { return lines(); }
    // All lines joined.
    std::string text() const
    {
        std::string joined;
        for (const auto& line : lines())
            joined += line;
        return joined;
    }
    // True when a captured line contains the text.
    bool saw(const std::string& part) const
    {
        for (const auto& line : lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Number of captured lines.
    std::size_t count() const { return lines().size(); }

private:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    static int32_t capture(const char* line)
    {
        lines().emplace_back(line);
        return 0;
    }
    ReportHandler saved_;
};

// A fresh, empty folder for the running test under the build folder.
inline fs::path scratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder =
        fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Writes bytes to a file, making its folders.
inline void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole content of a file.
inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes a FIFO (named pipe) at the path with the system's mkfifo; false when
// none could be made.
inline bool makeFifo(const fs::path& path)
{
    const std::string command = "mkfifo '" + path.string() + "'";
    return std::system(command.c_str()) == 0 && fs::is_fifo(path);
}

// Runs the action on a thread of its own; false when it has not finished
// within the limit. An action stuck in the open of the FIFO is then released
// by opening the FIFO's other end, so that a test fails instead of waiting
// for ever.
inline bool finishesBesideFifo(const fs::path& fifo, const std::function<void()>& action,
                               std::chrono::seconds limit = std::chrono::seconds(10))
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        action();
        done.set_value();
    });
    const bool inTime = finished.wait_for(limit) == std::future_status::ready;
    if (!inTime)
        std::fstream release(fifo, std::ios::in | std::ios::out); // both ends: frees a reader or a writer
    worker.join();
    return inTime;
}

} // namespace halcyx::test
