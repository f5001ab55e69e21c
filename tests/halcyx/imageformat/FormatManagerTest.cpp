// The image format manager: the standard devices and their order, detection
// by the first bytes only, the header size bookkeeping, and loading by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageFormatTestSupport.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/imageformat/BmpFormat.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/imageformat/JpegFormat.h"
#include "halcyx/imageformat/PcxFormat.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/imageformat/TargaFormat.h"
#include "tests/support/TestPaths.h"

namespace halcyx {
namespace {

using namespace halcyx::test;
namespace fs = std::filesystem;

// Fatal reports while a FatalCapture lives (the process goes on).
class FatalCapture {
public:
    // The old handler is saved before the body replaces it. The list of lines is static and
    // outlives each instance, so it is emptied here, or a later capture would start with earlier
    // reports.
    FatalCapture() : saved_(fatalChannel.handler)
    {
        lines().clear();
        fatalChannel.setHandler(&FatalCapture::capture);
    }
    ~FatalCapture() { fatalChannel.setHandler(saved_); }
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }

private:
    static int32_t capture(const char* line)
    {
        lines().emplace_back(line);
        return 0;
    }
    ReportHandler saved_;
};

// A manager with the standard devices, made while the file manager counts as created.
class FormatManagerTest : public ::testing::Test {
protected:
    // The flag has to be set before create(), which refuses while the file manager does not count
    // as created.
    void SetUp() override
    {
        fileManager.setCreated(true);
        ASSERT_TRUE(manager.create());
    }
    // The flag is global, and CreateNeedsTheFileManager asserts that it is false when it starts.
    void TearDown() override { fileManager.setCreated(false); }

    // Puts offset filler bytes before the data and seeks past them, so detection has to work from
    // the current position. With offset 7 the data starts at index 7. A null device is given as
    // "none".
    std::string detect(const Bytes& bytes, int32_t offset = 0)
    {
        Bytes data(size_t(offset), 0x55);
        append(data, bytes);
        MemoryInput input(data);
        input.stream().seek(offset);
        ImageFormatDevice* device = manager.findFormat(input.stream());
        // Detection has to put the position back, so that a reader started afterwards sees the
        // file from its first byte.
        EXPECT_EQ(input.stream().tell(), offset);
        return device ? std::string(device->name().c_str()) : "none";
    }

    ImageFormatManager manager;
};

// Never matches a stream; its header size of 20 is there to exceed the 17 of the standard devices.
class HeaderOnlyDevice : public ImageFormatDevice {
public:
    bool matchesHeader(const uint8_t*) const override { return false; }
    uint32_t headerSize() const override { return 20; }
    RefPtr<Image> read(BIStream&) override { return {}; }
    String name() const override { return String("test"); }
};

// Fills with zeros up to size and never cuts, because the larger length is taken. The default of
// 32 is more than the 17 bytes of the largest standard header.
Bytes padded(Bytes bytes, size_t size = 32)
{
    bytes.resize(std::max(size, bytes.size()), 0);
    return bytes;
}

// A 4 x 4 pcx file, every pixel index 1 of the palette black, grey 0x80.
Bytes pcxFile()
{
    RefPtr<Image> image = makeRef<Image8Pal>(Size{4, 4});
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors({Color32::black, Color32::rgb(0x80, 0x80, 0x80)});
    image->setPalette(palette.get());
    std::fill(image->pixels(), image->pixels() + 16, 1);
    MemoryOutput out;
    PcxFormat::write(*image, out.stream());
    return out.bytes();
}

// Format 0 gives a bitmap, 1 a targa and any other value a JPEG. The fill of 48 bytes is 4 x 4
// pixels of 3 bytes.
Bytes encoded(int format)
{
    RefPtr<Image> image = makeRef<Image24>(Size{4, 4});
    {
        Image::Access access(image.get());
        std::fill(image->pixels(), image->pixels() + 48, 0x80);
    }
    MemoryOutput out;
    Status status;
    switch (format) {
    case 0:
        BmpFormat::write(*image, out.stream());
        break;
    case 1:
        TargaFormat::write(*image, out.stream(), 1);
        break;
    default:
        JpegFormat::write(*image, out.stream(), 75, status);
        break;
    }
    return out.bytes();
}

TEST_F(FormatManagerTest, StandardDevicesInMatchOrder)
{
    std::vector<ImageFormatDevice*> devices;
    manager.getDevices(devices);
    std::vector<std::string> names;
    for (ImageFormatDevice* d : devices)
        names.push_back(d->className().toUtf8() + " " + d->name().c_str());
    EXPECT_EQ(names,
              (std::vector<std::string>{"BmpFormat bmp", "PngFormat png", "JpegFormat jpeg", "TargaFormat tga",
                                        "PcxFormat pcx", "ZARFormat zar"}));
    EXPECT_EQ(manager.largestHeaderSize(), 17u);
    EXPECT_EQ(manager.className().toUtf8(), "ImageFormatManager");
}

TEST_F(FormatManagerTest, DetectionLooksOnlyAtTheFirstBytes)
{
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes tga = padded({0, 0, 10});
    // In a targa header byte 2 is the image type, 10 being run-length true colour, and byte 16 the
    // bits per pixel. Setting byte 1 declares a colour map, and that alone turns the match into
    // "none".
    tga[16] = 32;
    Bytes tgaColourMap = tga;
    tgaColourMap[1] = 1;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"bmp", encoded(0), "bmp"},
        {"png", padded(pngSignature), "png"},
        {"jfif", encoded(2), "jpeg"},
        {"exif", padded({0xFF, 0xD8, 0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f'}), "none"},
        {"tga", encoded(1), "tga"},
        {"tga run-length", tga, "tga"},
        {"tga with colour map", tgaColourMap, "none"},
        {"pcx", padded({10, 5, 1, 8}), "pcx"},
        {"pcx 4 bits", padded({10, 5, 1, 4}), "none"},
        {"zar", padded({'<', 'z', 'a', 'r', '>', 0, '4', 0}), "zar"},
        {"zar tag cut", padded({'<', 'z', 'a', 'r', '>', '4'}), "none"},
        {"text", padded({'h', 'e', 'l', 'l', 'o'}), "none"},
        // Only two bytes are needed to tell a bitmap.
        {"short bitmap", {'B', 'M', 1, 2, 3}, "bmp"},
        {"short pcx", {10, 5, 1, 8}, "pcx"},
        {"png signature cut", Bytes(pngSignature.begin(), pngSignature.begin() + 7), "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningCapture warnings;
        EXPECT_EQ(detect(c.bytes), c.expected);
        // Seven bytes in, the same answer has to come out; this catches a detector that reads from
        // the start of the stream.
        EXPECT_EQ(detect(c.bytes, 7), c.expected);
        if (std::string(c.expected) == "none") {
            EXPECT_TRUE(warnings.saw("Could not match file format with any implemented device"));
        }
    }
}

// A stream shorter than 17 bytes still goes to matching, as the inputs of five and three bytes
// show; the warning about the header comes for the empty one.
TEST_F(FormatManagerTest, ShortAndEmptyStreams)
{
    {
        WarningCapture warnings;
        MemoryInput input(Bytes{});
        EXPECT_FALSE(manager.readImage(input.stream()));
        EXPECT_TRUE(warnings.saw("Cannot read 17 bytes of header during image load"));
    }
    {
        // Matched as a bitmap, whose reader then finds the stream at its end.
        WarningCapture warnings;
        MemoryInput input(Bytes{'B', 'M', 0, 0, 0});
        EXPECT_FALSE(manager.readImage(input.stream()));
        EXPECT_TRUE(warnings.saw("Cannot read bmp header"));
    }
    {
        WarningCapture warnings;
        MemoryInput input(Bytes{1, 2, 3});
        std::vector<RefPtr<Image>> images;
        EXPECT_EQ(manager.readImages(input.stream(), images), 0);
        EXPECT_TRUE(warnings.saw("Could not match file format"));
    }
}

// The depth is the reader's choice: both files are written from a 24 bit image, yet the targa
// comes back with 32 bits and the bitmap with 24.
TEST_F(FormatManagerTest, ReadsThroughTheMatchingDevice)
{
    MemoryInput input(encoded(1));
    RefPtr<Image> image = manager.readImage(input.stream());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth(), 32);
    EXPECT_EQ(image->readPixel(Point{1, 1}, nullptr), Color32::rgb(0x80, 0x80, 0x80));

    MemoryInput again(encoded(0));
    std::vector<RefPtr<Image>> images;
    EXPECT_EQ(manager.readImages(again.stream(), images), 1);
    EXPECT_EQ(images.at(0)->depth(), 24);
}

// The PCX is decoded and encoded as ZAR; that result is written out and loaded again, and the
// pixels have to be equal in both.
TEST_F(FormatManagerTest, ReadImageZarEncodesOtherFormatsAndKeepsZarImages)
{
    MemoryInput pcx(pcxFile());
    RefPtr<Image> fromPcx = manager.readImageZAR(pcx.stream(), 0);
    ASSERT_TRUE(fromPcx);
    EXPECT_EQ(fromPcx->format().name.toUtf8(), "zar");
    EXPECT_EQ(fromPcx->size(), (Size{4, 4}));
    EXPECT_EQ(fromPcx->readPixel(Point{2, 2}, nullptr), Color32::rgb(0x80, 0x80, 0x80));

    MemoryOutput zarFile;
    ASSERT_TRUE(static_cast<ImageZAR*>(fromPcx.get())->write(zarFile.stream()));
    MemoryInput zar(zarFile.bytes());
    RefPtr<Image> fromZar = manager.readImageZAR(zar.stream(), 0);
    ASSERT_TRUE(fromZar);
    EXPECT_EQ(fromZar->format().name.toUtf8(), "zar");
    EXPECT_EQ(pixelValues(*fromZar), pixelValues(*fromPcx));

    // A damaged ZAR file gives nothing.
    Bytes cut = zarFile.bytes();
    // The tag at the front stays, so the file can still be matched as ZAR, and the loss of the
    // last three bytes is left for the reader to find.
    cut.resize(cut.size() - 3);
    MemoryInput damaged(cut);
    WarningCapture warnings;
    EXPECT_FALSE(manager.readImageZAR(damaged.stream(), 0));
}

// The count of 3 is the local reference plus one for each add, so a device added twice is held
// twice. One removal drops both entries and leaves 1. The size stays at 20 although the six
// remaining devices need 17, and null is ignored by both calls.
TEST_F(FormatManagerTest, LargestHeaderSizeNeverShrinks)
{
    RefPtr<HeaderOnlyDevice> device = makeRef<HeaderOnlyDevice>();
    manager.addDevice(nullptr);
    manager.addDevice(device.get());
    manager.addDevice(device.get());
    EXPECT_EQ(manager.largestHeaderSize(), 20u);
    EXPECT_EQ(device->refCount(), 3);
    manager.removeDevice(device.get());
    manager.removeDevice(nullptr);
    EXPECT_EQ(device->refCount(), 1);
    EXPECT_EQ(manager.largestHeaderSize(), 20u);
    std::vector<ImageFormatDevice*> devices;
    manager.getDevices(devices);
    EXPECT_EQ(devices.size(), 6u);
}

// A plain TEST, since the fixture would mark the file manager as created. The capture has to be in
// place before create() runs, to take the fatal report.
TEST(FormatManager, CreateNeedsTheFileManager)
{
    FatalCapture fatal;
    ImageFormatManager manager;
    ASSERT_FALSE(fileManager.isCreated());
    EXPECT_FALSE(manager.create());
    ASSERT_EQ(FatalCapture::lines().size(), 1u);
    EXPECT_NE(FatalCapture::lines()[0].find("fileManager not created"), std::string::npos);
    std::vector<ImageFormatDevice*> devices;
    manager.getDevices(devices);
    EXPECT_TRUE(devices.empty());
}

TEST_F(FormatManagerTest, LoadImageByNameIgnoresTheExtension)
{
    const fs::path folder = fs::path(KYV_TEST_OUTPUT_DIR) / "scratch" / "LoadImageByName";
    fs::remove_all(folder);
    fs::create_directories(folder / "core");
    // A targa file saved under a bitmap's name.
    const Bytes bytes = encoded(1);
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before loading starts.
    std::ofstream(folder / "core" / "picture.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The search path "core" under the scratch folder, for this test only.
    struct SearchPathScope {
        // The current folder is saved before the body changes it. "core" is relative and depends
        // on that change; the destructor undoes both, even when an assertion leaves the test
        // early.
        explicit SearchPathScope(const fs::path& folder) : saved(fs::current_path())
        {
            fs::current_path(folder);
            fileManager.setSearchPath(WideString("core"));
        }
        ~SearchPathScope()
        {
            fileManager.setSearchPath(WideString(""));
            fs::current_path(saved);
        }
        fs::path saved;
    } scope(folder);

    RefPtr<Image> image = manager.loadImage(WideString("picture.bmp"));
    ASSERT_TRUE(image);
    // Depth 32 shows that the targa reader was used; a bitmap from encoded() reads back with 24.
    EXPECT_EQ(image->depth(), 32);
    // The list starts with one image, so a size of 1 afterwards shows that loadImages replaces the
    // contents instead of adding. The upper-case name has to find the same file.
    std::vector<RefPtr<Image>> images = {image};
    EXPECT_EQ(manager.loadImages(WideString("PICTURE.BMP"), images), 1);
    EXPECT_EQ(images.size(), 1u);
    {
        WarningCapture warnings;
        EXPECT_FALSE(manager.loadImage(WideString("missing.png")));
        // A missing file empties the list as well, and gives no warning.
        EXPECT_EQ(manager.loadImages(WideString("missing.png"), images), 0);
        EXPECT_TRUE(images.empty());
        EXPECT_TRUE(warnings.all().empty());
    }
}

} // namespace
} // namespace halcyx

// The progress interface counts in steps and reports current of total.
TEST(StatusCounting, AdvanceMultipliesByTheStep)
{
    struct Recorder : halcyx::Status {
        std::vector<std::pair<int32_t, int32_t>> reports;
        void setProgress(int32_t done, int32_t all) override { reports.emplace_back(done, all); }
    } status;
    status.begin(6);
    EXPECT_EQ(1, status.step);
    // With step 2 each advance(1) adds 2, giving 2, 4 and 6 of 6. begin() and setStep() report
    // nothing, as the list has no other entries.
    status.setStep(2);
    status.advance(1);
    status.advance(1);
    status.advance(1);
    const std::vector<std::pair<int32_t, int32_t>> expected{{2, 6}, {4, 6}, {6, 6}};
    EXPECT_EQ(expected, status.reports);
    status.begin(10); // a new count starts from nothing with step 1
    status.advance(3);
    EXPECT_EQ(std::make_pair(3, 10), status.reports.back());
}
