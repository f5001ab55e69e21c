// Feeds arbitrary bytes to the movie player as the movie files of its list.
// The first two bytes choose the back buffer (32 bits, 16 bits 565 or 555,
// or 24 bits, which the player refuses) and its size, the list (the movie
// alone, or before a missing file and after it again), whether the file is
// read in place or through the file, and when the player is paused and
// skips on; the rest is the movie. Frames come on a clock moved by hand, the
// sound through the offline mixer. Every region the player reports lies
// within the movie's place, centred on the buffer; the buffer outside that
// place keeps its colour; the index never passes the list; a refused
// buffer closes the player.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzFiles.h"
#include "halcyx/display/Display.h"
#include "halcyx/file/RamFile.h"
#include "halcyx/image/Image16.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/movie/MoviePlayer.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/Clock.h"
#include "platform/audio/AudioDevice.h"

namespace {

using namespace halcyx;

uint32_t fakeTicks = 0;
uint32_t readFakeTicks()
{
    return fakeTicks;
}

// The movie served from memory in place (a RamFile, as a mapped file) instead of through a file.
class MovieFiles : public fuzzing::ServedFiles {
public:
    bool inPlace = false;
    RefPtr<File> open(const String& path, OpenMode mode) override
    {
        RefPtr<File> file = ServedFiles::open(path, mode);
        if (!file || !inPlace)
            return file;
        auto ram = makeRef<RamFile>();
        ram->open(held.data(), static_cast<int32_t>(held.size()));
        return ram;
    }
    std::vector<uint8_t> held;
};

// A display that is only its back buffer.
class BufferDisplay : public Display {
public:
    explicit BufferDisplay(RefPtr<Image> back) : back_(std::move(back)) {}
    void destroy() override {}
    bool setMode(const DisplayMode&) override { return true; }
    bool setMode(int32_t, int32_t, int32_t) override { return true; }
    void getModes(std::vector<DisplayMode*>&) override {}
    WideString preferredRenderName(bool) const override { return WideString("software"); }
    bool acceptsRenderDevice(bool, RenderDevice*) const override { return true; }
    Image* getBackBuffer() override { return back_.get(); }
    bool isReady() override { return true; }
    void present(const Region&, const Region*) override {}
    bool isPageFlipped() const override { return false; }
    bool isFullscreen() const override { return true; }
    void lockBackBuffer() override {}
    void unlockBackBuffer() override {}

private:
    RefPtr<Image> back_;
};

// Keeps the bounds of every region reported.
struct BoundsWindow : InvalidationTarget {
    void invalidateArea(const Region& region) override
    {
        for (const Rect& r : region.rects())
            rects.push_back(r);
    }
    std::vector<Rect> rects;
};

constexpr uint32_t kBackground = 0x5A3C1E;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setReportSink([](const char*) {});
    static MovieFiles* files = [] {
        static RefPtr<MovieFiles> device = [] {
            fuzzing::ServedFiles::fresh();
            RefPtr<MovieFiles> made = makeRef<MovieFiles>();
            fileManager.addDevice(made.get());
            return made;
        }();
        setTickSource(&readFakeTicks);
        soundManager.useOfflineMixer(true);
        if (!soundManager.init()) {
            std::fprintf(stderr, "fuzz: the offline mixer does not open\n");
            std::exit(1);
        }
        return device.get();
    }();
    if (size < 2)
        return 0;
    const uint8_t layout = data[0];
    const uint8_t play = data[1];
    files->files.clear();
    files->held.assign(data + 2, data + size);
    files->files["movies/a.mkv"] = std::string(reinterpret_cast<const char*>(data + 2), size - 2);
    files->inPlace = (play & 0x80) != 0;

    const Size side{8 + (layout >> 2 & 7) * 48, 6 + (layout >> 5) * 40};
    RefPtr<Image> back;
    switch (layout & 3) {
    case 0: back = makeRef<Image32>(side); break;
    case 1: back = makeRef<Image16>(PixelFormat(16, 0xF800, 0x07E0, 0x001F), side); break;
    case 2: back = makeRef<Image16>(PixelFormat(16, 0x7C00, 0x03E0, 0x001F), side); break;
    default: back = makeRef<Image24>(side); break;
    }
    const Color32 background = Color32::fromValue(0xFF000000u | kBackground);
    for (int32_t y = 0; y < side.height; ++y)
        for (int32_t x = 0; x < side.width; ++x)
            back->setPixel(Point{x, y}, background);
    const uint32_t shown = back->getPixel(Point{0, 0}).value();
    RefPtr<Display> display = makeRef<BufferDisplay>(back);

    std::vector<WideString> list{WideString("movies/a.mkv")};
    if (play & 1) {
        list.push_back(WideString("movies/gone.mkv"));
        list.push_back(WideString("movies/a.mkv"));
    }
    fakeTicks = 1000;
    MoviePlayer player;
    BoundsWindow window;
    std::vector<int16_t> sound(2 * 441);
    if (player.play(display.get(), list)) {
        const int32_t left = (side.width - player.movieWidth()) / 2;
        const int32_t top = (side.height - player.movieHeight()) / 2;
        const Rect place{left, top, left + player.movieWidth(), top + player.movieHeight()};
        for (int32_t step = 0; step < 48 && !player.isDone(); ++step) {
            if ((play >> 1 & 7) == static_cast<uint8_t>(step & 7))
                player.pause((step & 8) == 0);
            // A key press skips on; the window updates the player while it is not done, as the movie window does.
            if ((play >> 4 & 7) == step)
                player.nextMovie();
            if (!player.isDone())
                player.update(window);
            if (player.index() > static_cast<int32_t>(list.size()))
                __builtin_trap();
            fakeTicks += 40;
            soundManager.getDigitalDriver()->render(sound.data(), 441);
        }
        // Every movie of the list is the same one: one place for all.
        for (const Rect& r : window.rects)
            if (r.left < place.left || r.top < place.top || r.right > place.right || r.bottom > place.bottom)
                __builtin_trap();
        for (int32_t y = 0; y < side.height; ++y)
            for (int32_t x = 0; x < side.width; ++x)
                if ((x < place.left || x >= place.right || y < place.top || y >= place.bottom) &&
                    back->getPixel(Point{x, y}).value() != shown)
                    __builtin_trap();
        if ((layout & 3) == 3 && !window.rects.empty())
            __builtin_trap();
    }
    player.close();
    if (!player.isDone())
        __builtin_trap();
    setReportSink(nullptr);
    return 0;
}
