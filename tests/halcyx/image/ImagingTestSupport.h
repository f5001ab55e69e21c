#pragma once
// Helpers of the conversion, drawing, quantiser and filter tests.
#include <string>
#include <vector>

#include "halcyx/image/Image.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/ErrorReport.h"

namespace imaging_test {

// Captures a report channel for the life of the object.
class ReportCapture {
public:
    explicit ReportCapture(halcyx::ReportChannel& channel = halcyx::warningChannel)
        : channel_(channel), saved_(channel.handler)
    {
        lines().clear();
        channel_.setHandler(&ReportCapture::handle);
    }
    ~ReportCapture() { channel_.setHandler(saved_); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    // Number of captured lines that contain the text.
    static int count(const std::string& text)
    {
        int n = 0;
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

private:
    static int32_t handle(const char* line)
    {
        lines().emplace_back(line);
        return 0;
    }
    halcyx::ReportChannel& channel_;
    halcyx::ReportHandler saved_;
};

// Sets every pixel of an image (through setPixel) to the colour.
inline void fill(halcyx::Image& image, const halcyx::Color32& colour)
{
    halcyx::Image::Access access(&image);
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            image.setPixel(halcyx::Point{x, y}, colour);
        }
    }
}

// The colour of a pixel (through getPixel).
inline halcyx::Color32 at(halcyx::Image& image, int32_t x, int32_t y)
{
    halcyx::Image::Access access(&image);
    return image.getPixel(halcyx::Point{x, y});
}

// A new Image32 filled with one colour.
inline halcyx::RefPtr<halcyx::Image32> filled32(int32_t w, int32_t h, halcyx::Color32 colour)
{
    auto image = halcyx::makeRef<halcyx::Image32>(halcyx::Size{w, h});
    fill(*image, colour);
    return image;
}

// The image as rows of characters: '.' where the pixel equals `background`, '#' elsewhere.
inline std::vector<std::string> picture(halcyx::Image& image, halcyx::Color32 background)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width(); ++x) {
            row += at(image, x, y) == background ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// An Image32 whose lock can be made to fail.
class FailingLock : public halcyx::Image32 {
public:
    explicit FailingLock(const halcyx::Size& size) : Image32(size) {}
    bool lock() override { return lockWorks; }
    bool lockWorks = true;
};

} // namespace imaging_test
