// The hardware render against the software render and the render manager's
// choice between them, on the platform's drawing service (headless: the
// offscreen video driver and its software GL, counted as hardware here).
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "halcyx/display/DisplayManager.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/display/Win32WindowDisplay.h"
#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/display/directx7/RenderList.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/renders/RenderManager.h"
#include "halcyx/renders/directx7/DX7DrawContext.h"
#include "halcyx/renders/directx7/DirectX7Render.h"
#include "halcyx/renders/directx7/RenderItem_Sprite.h"
#include "halcyx/renders/directx7/RenderItem_String.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "tests/halcyx/renders/directx7/HardwareRenderFixture.h"
#include "tests/halcyx/renders/software/SoftwareRenderFixture.h"

namespace halcyx {
namespace {

using fixture::ViewHeight;
using fixture::ViewWidth;

// Filled by the handler below and emptied in SetUp, so a test sees just its own warnings. It is a
// global because the handler is a plain function with no argument through which a test could pass
// its own list.
std::vector<std::string> g_hardwareWarnings;

// The text is copied into a string, so the list does not depend on how long the caller keeps its
// buffer.
int32_t captureHardwareWarning(const char* line)
{
    g_hardwareWarnings.emplace_back(line);
    return 0;
}

// Writes 0xAARRGGBB pixels as an RGB PNG; false when the file cannot be written.
bool writePng(const std::string& path, const std::vector<uint32_t>& argb, int32_t width, int32_t height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null checks must come first, because png_jmpbuf needs a valid struct. When a later
    // libpng call fails, control jumps back here with a nonzero value and takes the same exit as a
    // failed creation, so the caller gets false.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer serves the whole picture; pixel x takes the bytes 3x to 3x + 2.
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t c = argb[size_t(y) * size_t(width) + size_t(x)];
            // The casts keep the low byte of each shift, so alpha is dropped: 0xFF181C24 is
            // written as 18, 1C, 24.
            row[size_t(x) * 3] = static_cast<uint8_t>(c >> 16);
            row[size_t(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[size_t(x) * 3 + 2] = static_cast<uint8_t>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    // The struct goes before the file is closed, since libpng writes through that file handle.
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

// The software render's frame as 0xAARRGGBB values.
std::vector<uint32_t> pixelsOf(Image& image)
{
    std::vector<uint32_t> out;
    Image::Access access(&image);
    // Rows from the top, left to right, so pixel (x, y) lands at index y * width + x, the order in
    // which the tests index both renders' frames.
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            out.push_back(image.getPixel(Point{x, y}).value() | 0xFF000000u);
    return out;
}

// Clean options and managers for each test; the display manager lists the
// platform's devices, the render manager the two render devices.
class HardwareRenderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The capture starts before any manager is touched, so warnings raised during the set-up
        // are recorded too.
        g_hardwareWarnings.clear();
        savedWarning_ = warningChannel.handler;
        warningChannel.setHandler(captureHardwareWarning);
        eventManager.setCreated(true);
        // The file and image format managers are created once and left standing by TearDown, hence
        // the check; a second test in the same process finds them ready.
        if (!fileManager.isCreated()) {
            fileManager.setCreated(true);
            fileManager.create();
        }
        if (!imageFormatManager.isCreated()) {
            imageFormatManager.setCreated(true);
            imageFormatManager.create();
        }
        // Devices left by an earlier test go before the options change, so that the displays made
        // later follow the values set here.
        clearDevices();
        resetDisplaySystem();
        forceGdi = false;
        forceDirectX3 = false;
        allowDirectX7 = true;
        fullscreenOption = false;
        hardwareRendering = true;
        softwareDeviceCountsAsHardware = true;
        frameSleepMilliseconds = -1;
        clearRenderDevices();
        ASSERT_TRUE(renderManager.create());
    }
    // Render devices go before display devices, and the warning handler is restored last, so
    // warnings raised while cleaning up still reach the test's list. GoogleTest runs this even
    // when an assertion in SetUp has failed.
    void TearDown() override
    {
        clearRenderDevices();
        clearDevices();
        resetDisplaySystem();
        hardwareRendering = false;
        softwareDeviceCountsAsHardware = false;
        frameSleepMilliseconds = 0;
        eventManager.processDeferred();
        warningChannel.setHandler(savedWarning_);
    }
    static void clearDevices()
    {
        // The devices are copied into a local list first, because removing them while walking the
        // manager's own list would change it underfoot.
        std::vector<DisplayDevice*> devices;
        displayManager.getDevices(devices);
        for (DisplayDevice* d : devices)
            displayManager.removeDevice(d);
    }
    static void clearRenderDevices()
    {
        std::vector<RenderDevice*> devices;
        renderManager.getDevices(devices);
        for (RenderDevice* d : devices)
            renderManager.removeDevice(d);
    }
    // A windowed 800 x 600 display of the options' family, active.
    static RefPtr<Display> makeDisplay()
    {
        // The display options may have changed since SetUp. Dropping the old devices lets
        // openDisplay create the display manager's devices anew under the current options.
        clearDevices();
        return fixture::openDisplay();
    }

private:
    ReportHandler savedWarning_ = nullptr;
};

// A render device that counts its calls and refuses every display.
class RefusingDevice : public RenderDevice {
public:
    // The count lets a test tell a device that was asked and refused from one that was not asked
    // at all; the resulting software render looks the same in both cases.
    RefPtr<Render> createRender(Display*) override
    {
        ++calls;
        return nullptr;
    }
    // Claiming to be hardware makes it a candidate when a hardware render is wished for.
    bool isHardware() const override { return true; }
    WideString name() const override { return WideString("DirectX7_Render"); }
    int32_t calls = 0;
};

std::string renderName(Render* render)
{
    if (render == nullptr)
        return "none";
    if (dynamic_cast<DirectX7Render*>(render) != nullptr)
        return "hardware";
    if (dynamic_cast<SoftwareRender*>(render) != nullptr)
        return "software";
    return "other";
}

// Each row sets the global display options, opens a display under them, asks the render manager
// for a render and compares the kind it gets. The render devices are rebuilt after each row, so
// that a replaced device does not leak into the next one.
TEST_F(HardwareRenderTest, TheRenderManagerGivesTheHardwareRenderOnlyToAHardwareWishOnADisplayWith3D)
{
    struct Case {
        const char* name;
        bool gdi;
        bool directX3;
        bool wish;
        bool refuse; // the hardware device is replaced by one that refuses
        const char* render;
    };
    // The GDI and DirectDraw 3 rows also install the refusing device, since its call count is the
    // proof that it was passed over. In the first two rows it is made but not registered.
    const Case cases[] = {
        {"no wish", false, false, false, false, "software"},
        {"a wish on DirectDraw 7 with 3D", false, false, true, false, "hardware"},
        {"the hardware device refuses", false, false, true, true, "software"},
        {"GDI", true, false, true, true, "software"},
        {"DirectDraw 3", false, true, true, true, "software"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before makeDisplay, because the options decide which family of display is created.
        forceGdi = c.gdi;
        forceDirectX3 = c.directX3;
        RefPtr<RefusingDevice> refusing = makeRef<RefusingDevice>();
        if (c.refuse) {
            // Clearing removes the software device as well, so it is registered again behind the
            // refusing one; without it there would be nothing to fall back to.
            clearRenderDevices();
            renderManager.addDevice(refusing.get());
            ASSERT_TRUE(softwareRenderInit(renderManager));
        }
        RefPtr<Display> display = makeDisplay();
        ASSERT_TRUE(display);
        RefPtr<Render> render = renderManager.createRender(display.get(), c.wish);
        // Comparing names instead of pointers makes a failure readable, such as "software" where
        // "hardware" was expected.
        EXPECT_EQ(renderName(render.get()), c.render);
        // GDI and DirectDraw 3 displays never ask the hardware device.
        EXPECT_EQ(refusing->calls > 0, c.refuse && !c.gdi && !c.directX3);
        // The casts to DD7Display rest on this check, as a hardware render is expected on a
        // DirectDraw 7 display only. Without a z-buffer the render must draw the whole view.
        if (auto* hardware = dynamic_cast<DirectX7Render*>(render.get())) {
            EXPECT_EQ(static_cast<DD7Display&>(*display).isHardwareRendering(), true);
            EXPECT_EQ(hardware->drawsWholeView(), !static_cast<DD7Display&>(*display).hasZBuffer());
        }
        // The render is released before its display. Clearing the devices then takes the refusing
        // one out of the manager before the local reference to it ends.
        render.reset();
        display.reset();
        clearRenderDevices();
        ASSERT_TRUE(renderManager.create());
    }
}

// Two comparisons share the same pair of views. First both draw the scene without boxes and are
// compared by colour; those two frames then serve as baselines, and a second drawing with outlined
// boxes is judged by which pixels changed against them.
TEST_F(HardwareRenderTest, TheFixtureViewMatchesTheSoftwareRender)
{
    // Tiles and sprites are compared colour by colour. The boxes are not:
    // the hardware render draws every box as its edges, at half strength on a
    // device without the factor-alpha block, where the software render fills
    // some and draws the visible edges solid; they are compared by place below.
    fixture::FixtureView software;
    // Kept aside before the scene is emptied, for the second half of the test.
    const std::vector<fixture::Scene::Box> boxes = software.scene().boxes;
    software.scene().boxes.clear();
    software.draw();
    // A copy of the frame is needed, because the same view is drawn again further down.
    const std::vector<uint32_t> expected = pixelsOf(software.frame());

    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display);
    fixture::HardwareView hardware(*display);
    ASSERT_TRUE(hardware.render());
    hardware.scene().boxes.clear();
    const std::vector<uint32_t> actual = hardware.draw();
    ASSERT_EQ(actual.size(), expected.size());

    // Mean difference per channel and the pixels off by more than 32 in any.
    std::vector<uint32_t> difference(actual.size());
    double sum = 0.0;
    int64_t far = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        // Starts as opaque black, so matching pixels show black in the difference picture.
        uint32_t d = 0xFF000000u;
        int32_t worst = 0;
        // Shifts 0, 8 and 16 visit blue, green and red; alpha is left out.
        for (int32_t shift = 0; shift < 24; shift += 8) {
            const int32_t a = static_cast<int32_t>((actual[i] >> shift) & 0xFFu);
            const int32_t e = static_cast<int32_t>((expected[i] >> shift) & 0xFFu);
            const int32_t delta = a > e ? a - e : e - a;
            sum += delta;
            worst = delta > worst ? delta : worst;
            // Differences are shown four times as strong and capped at 255 to make small ones
            // visible: 10 becomes 40, while 64 would give 256 and is cut to 255.
            const int32_t shown = delta * 4 > 255 ? 255 : delta * 4;
            d |= static_cast<uint32_t>(shown) << shift;
        }
        // A pixel counts once, by its worst channel, and a difference of exactly 32 still passes.
        if (worst > 32)
            ++far;
        difference[i] = d;
    }
    // The three pictures are written before the limits are checked, so a failing run leaves them
    // behind for comparison.
    EXPECT_TRUE(writePng("hwrender_software.png", expected, ViewWidth, ViewHeight));
    EXPECT_TRUE(writePng("hwrender_hardware.png", actual, ViewWidth, ViewHeight));
    EXPECT_TRUE(writePng("hwrender_difference.png", difference, ViewWidth, ViewHeight));
    // Each pixel added three channel differences to the sum, hence the factor of three.
    const double mean = sum / (double(actual.size()) * 3.0);
    const double farShare = double(far) / double(actual.size());
    std::printf("mean difference %.3f per channel, %.3f %% of pixels off by more than 32\n", mean, farShare * 100.0);
    EXPECT_LE(mean, 3.0);
    EXPECT_LE(farShare, 0.01);

    // The boxes, outlined in both: wherever the software render's edges
    // change its frame, the hardware render's change its own at that pixel
    // or a neighbour (the two draw lines by different rules).
    software.scene().boxes = boxes;
    // Filled boxes would change whole areas in the software frame, while the hardware render draws
    // edges; unfilled, both draw outlines.
    for (fixture::Scene::Box& b : software.scene().boxes)
        b.filled = false;
    software.draw();
    const std::vector<uint32_t> softwareBoxes = pixelsOf(software.frame());
    hardware.scene().boxes = software.scene().boxes;
    const std::vector<uint32_t> hardwareBoxes = hardware.draw();
    ASSERT_EQ(hardwareBoxes.size(), actual.size());
    int64_t edges = 0;
    int64_t met = 0;
    // The border pixels are left out so that the 3 x 3 neighbourhood read below stays inside the
    // frame.
    for (int32_t y = 1; y + 1 < ViewHeight; ++y) {
        for (int32_t x = 1; x + 1 < ViewWidth; ++x) {
            const size_t i = size_t(y) * ViewWidth + size_t(x);
            // A pixel equal to the frame without boxes was not touched by an edge and is not
            // counted.
            if (softwareBoxes[i] == expected[i])
                continue;
            ++edges;
            bool near = false;
            for (int32_t dy = -1; dy <= 1 && !near; ++dy)
                for (int32_t dx = -1; dx <= 1 && !near; ++dx) {
                    const size_t j = size_t(y + dy) * ViewWidth + size_t(x + dx);
                    // The hardware frame is compared with its own frame without boxes, not with
                    // the software one, so a different line strength or colour does not matter.
                    // Finding one changed pixel ends both loops.
                    near = hardwareBoxes[j] != actual[j];
                }
            met += near ? 1 : 0;
        }
    }
    // Without this floor the next check would pass on no edges at all, as 0 >= 0.95 * 0. For 2000
    // edge pixels it asks for at least 1900 matches.
    EXPECT_GT(edges, 1000);
    EXPECT_GE(double(met), 0.95 * double(edges)) << met << " of " << edges << " edge pixels";
}

// The same view, with its map, scene and render, is drawn before and after the display's buffers
// are rebuilt. The frames must be identical, with no tolerance, because the same render draws
// both.
TEST_F(HardwareRenderTest, ALostAndRebuiltDisplayRedrawsTheSameFrame)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display);
    fixture::HardwareView view(*display);
    ASSERT_TRUE(view.render());
    const std::vector<uint32_t> first = view.draw();
    // Two empty frames would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(view.display().recreateBuffers());
    // Drawing uses the 3D device without a check, so the rebuild must have produced one.
    ASSERT_TRUE(view.display().device3D());
    const std::vector<uint32_t> second = view.draw();
    EXPECT_TRUE(second == first);
}

// An item that notes when it draws.
class NotingItem : public RenderItem {
public:
    // The log is held by reference and the name as a bare pointer, so both must outlive the item.
    // The test passes string literals and flushes the list while its log still exists.
    NotingItem(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}
    const char* type() const override { return name_; }
    void draw(DD7Display&) override { log_.emplace_back(name_); }

private:
    const char* name_;
    std::vector<std::string>& log_;
};

// The label font's image: three white 10 x 10 cells (codes 32 to 34) under
// a row of magenta markers, as a PNG in memory.
String labelFontPng()
{
    // Three cells of 10 columns make 30, and one marker row above 10 rows of glyph makes 11.
    constexpr int32_t width = 30;
    constexpr int32_t height = 11;
    std::vector<uint32_t> pixels(size_t(width) * height, 0xFFFFFFFFu);
    // Only the first 30 values, the top row, are rewritten: columns 9, 19 and 29 become magenta
    // and the rest of that row black. Everything below stays white, so a label takes on its tint
    // unchanged.
    for (int32_t x = 0; x < width; ++x)
        pixels[size_t(x)] = x % 10 == 9 ? 0xFFFF00FFu : 0xFF000000u;
    const std::string path = "hwrender_label_font.png";
    if (!writePng(path, pixels, width, height))
        return String();
    std::string bytes;
    // writePng can only write to a file, so the bytes are read back from it; if it cannot be
    // opened, the result is empty.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    // The length is passed explicitly because PNG data contains zero bytes.
    return String::fromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The first half puts noting items straight into the render list to show the order of drawing. The
// second goes through the render's own calls and reads one pixel before and after the flush, to
// show the label covering what was drawn after it.
TEST_F(HardwareRenderTest, LabelsAreDrawnLastWhateverTheOrderOfTheCalls)
{
    RefPtr<fixture::MemoryFiles> fonts = makeRef<fixture::MemoryFiles>();
    // The font image is in place before the render is made, so it can be found whenever the render
    // asks for it.
    fonts->add(DirectX7Render::kLabelFontImage, labelFontPng());
    fileManager.addDevice(fonts.get());
    // Removes the device on an early return from a failed assertion as well. Locals end in reverse
    // order, so the view and display go first, then this guard, and the reference to the files
    // last.
    struct Removal {
        fixture::MemoryFiles* files;
        ~Removal() { fileManager.removeDevice(files); }
    } removal{fonts.get()};
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display);
    fixture::HardwareView view(*display);
    ASSERT_TRUE(view.render());
    DD7Display& dd7 = view.display();
    RenderList& list = dd7.renderList();

    std::vector<std::string> log;
    // addString only queues while addDrawn draws at once, so after these four calls the log holds
    // just the sprite and the box. The flush then draws the labels in the order they were queued.
    list.addString(std::make_unique<NotingItem>("label 1", log));
    list.addDrawn(dd7, std::make_unique<NotingItem>("sprite", log));
    list.addString(std::make_unique<NotingItem>("label 2", log));
    list.addDrawn(dd7, std::make_unique<NotingItem>("box", log));
    EXPECT_EQ(log, (std::vector<std::string>{"sprite", "box"}));
    EXPECT_TRUE(list.flush(dd7));
    EXPECT_EQ(log, (std::vector<std::string>{"sprite", "box", "label 1", "label 2"}));
    EXPECT_TRUE(list.drawn().empty());
    EXPECT_TRUE(list.strings().empty());
    // Nothing queued on the primary adapter: nothing drawn, no pause.
    EXPECT_FALSE(list.flush(dd7));

    // The render's own calls: a label queued before a sprite and a box that
    // cover it still shows over them.
    DirectX7Render& render = *view.render();
    ASSERT_TRUE(render.font());
    Region whole;
    whole.addRect(Rect{0, 0, ViewWidth, ViewHeight});
    DX7DrawContext context(dd7.getBackBuffer(), whole, Point{0, 0}, &render);
    render.setContext(&context);
    render.beginFrame();
    // (1, 0.5, 0) is queued as 0xFFFF7F00; "!!" is two white 10 x 10 cells.
    render.drawString(context, nullptr, WideString("!!"), Point{45, 120}, ColorVector(1.0f, 0.5f, 0.0f));
    render.drawSprite(view.scene().sprites[0]);
    render.drawBox3D(view.scene().boxes[0].box, view.scene().projection, ColorVector(1.0f, 1.0f, 0.0f), false);
    render.setContext(nullptr);
    // Looked at before the flush, which empties both lists. The drawn items are still kept here
    // although they are already on the screen.
    ASSERT_EQ(list.drawn().size(), 2u);
    EXPECT_STREQ(list.drawn()[0]->type(), "Sprite");
    EXPECT_STREQ(list.drawn()[1]->type(), "Box3D");
    ASSERT_EQ(list.strings().size(), 1u);
    // Half strength is 0.5 * 255 = 127.5, cut to 127, which is 7F.
    EXPECT_EQ(static_cast<const RenderItem_String&>(*list.strings()[0]).colour(), 0xFFFF7F00u);
    std::vector<uint32_t> before;
    // Right and bottom are exclusive, so this reads the single pixel (50, 125). It lies 5 right of
    // and 5 below the label's corner at (45, 120), within the first "!" cell.
    ASSERT_TRUE(dd7.device3D()->readPixels(platform::PixelRect{50, 125, 51, 126}, before));
    EXPECT_NE(before[0] & 0xFFFFFFu, 0xFF7F00u) << "the sprite's cloth";
    EXPECT_TRUE(list.flush(dd7));
    std::vector<uint32_t> after;
    ASSERT_TRUE(dd7.device3D()->readPixels(platform::PixelRect{50, 125, 51, 126}, after));
    EXPECT_EQ(after[0] & 0xFFFFFFu, 0xFF7F00u);
}

// Covers three things on one view: where a record lands on the screen, how many textures an
// animated tile makes, and what a hit test on an unknown tile number reports.
TEST_F(HardwareRenderTest, RecordsAreDrawnAtTheirScreenPointsWithTexturesMadeOnce)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display);
    fixture::HardwareView view(*display);
    ASSERT_TRUE(view.render());
    DirectX7Render& render = *view.render();
    DD7Display& dd7 = view.display();

    // A context at (100, 50) on a 640 x 480 viewport: record point (0, 0) is
    // the frame origin (420, 290).
    render.setViewportCentered(Rect{0, 0, 640, 480});
    Region whole;
    whole.addRect(Rect{0, 0, 640, 480});
    // The origin is the middle of the viewport plus the context's offset: 640 / 2 + 100 = 420 and
    // 480 / 2 + 50 = 290.
    DX7DrawContext context(dd7.getBackBuffer(), whole, Point{100, 50}, &render);
    render.setContext(&context);
    render.beginFrame();
    // A copy, so moving it to (0, 0) leaves the view's scene as it was.
    SpriteRenderInfo sprite = view.scene().sprites[0];
    sprite.x = 0;
    sprite.y = 0;
    render.drawSprite(sprite);
    ASSERT_FALSE(dd7.renderList().drawn().empty());
    // The sprite just drawn is the last drawn item, which the cast relies on; the assertion above
    // keeps back() off an empty list.
    const auto& item = static_cast<const RenderItem_Sprite&>(*dd7.renderList().drawn().back());
    EXPECT_EQ(item.x(), 420);
    EXPECT_EQ(item.y(), 290);

    // The first draw of the two-frame water tile makes both frames'
    // textures; later draws of either frame make none.
    TileRenderInfo tile = view.scene().tiles[0];
    tile.tile = view.content().water;
    // Taken after the sprite is drawn, so the difference below counts the tile's textures alone.
    const int32_t madeBefore = dd7.textureCount();
    // Frame 3 lies beyond the tile's two frames and must not lead to a third texture.
    for (uint32_t frame : {1u, 0u, 3u}) {
        tile.frame = frame;
        render.drawTile(tile);
    }
    const TextureSlots* slots = render.tileCache()->textures().find(view.content().water);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->textures.size(), 2u);
    EXPECT_TRUE(slots->textures[0] && slots->textures[1]);
    EXPECT_EQ(dd7.textureCount() - madeBefore, 2);
    render.setContext(nullptr);
    // The flush empties the drawn items, so the reference to the sprite's item must not be used
    // after it.
    dd7.renderList().flush(dd7);

    // A tile number the map does not know: a warning and no alpha.
    g_hardwareWarnings.clear();
    EXPECT_EQ(render.tileHitTest(999, Point{1, 1}), 0.0f);
    ASSERT_EQ(g_hardwareWarnings.size(), 1u);
    // The whole line is compared, including the place, the number in brackets and the line break,
    // so a change to any of them in the render's report fails here.
    EXPECT_EQ(g_hardwareWarnings[0], "halcyx/render/DirectX7_Render/dx7_render(83): warning: Missing tile data\n");
}

// Files two textures under different names and groups, rebuilds the display and then releases the
// groups one after the other, looking the names up at each stage.
TEST_F(HardwareRenderTest, NamedTexturesKeepTheirGroupsAndComeBackAfterARebuild)
{
    RefPtr<Display> display = makeDisplay();
    ASSERT_TRUE(display);
    fixture::HardwareView view(*display);
    ASSERT_TRUE(view.render());
    DirectX7Render& render = *view.render();
    RefPtr<Image32> picture = makeRef<Image32>(Size{16, 8});

    // The last argument is the group that releaseTextureGroup goes by: 1 for the first texture, 2
    // for the second.
    DD7Texture* first = render.setTexture(String("first"), picture.get(), 0, 1);
    DD7Texture* second = render.setTexture(String("second"), picture.get(), 0, 2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(render.getTexture(String("first"), DirectX7Render::kLookUpOnly, 0), first);
    // A look-up for an unknown name gives null and does not make a texture.
    EXPECT_EQ(render.getTexture(String("unknown"), DirectX7Render::kLookUpOnly, 0), nullptr);

    // A rebuild loses the surfaces; the render restores them from their pictures.
    ASSERT_TRUE(view.display().recreateBuffers());
    // Looked up by name again, as the pointers taken before the rebuild are not relied on
    // afterwards. The width of 16 shows that it has the picture's size again.
    DD7Texture* restored = render.getTexture(String("second"), DirectX7Render::kLookUpOnly, 0);
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->hasSurface());
    EXPECT_EQ(restored->width, 16);

    render.releaseTextureGroup(1);
    EXPECT_EQ(render.getTexture(String("first"), DirectX7Render::kLookUpOnly, 0), nullptr);
    EXPECT_TRUE(render.getTexture(String("second"), DirectX7Render::kLookUpOnly, 0));
    // Nothing was filed under group -1, yet the texture of group 2 must go: -1 is not matched as
    // an ordinary group number.
    render.releaseTextureGroup(-1);
    EXPECT_EQ(render.getTexture(String("second"), DirectX7Render::kLookUpOnly, 0), nullptr);
}

} // namespace
} // namespace halcyx
