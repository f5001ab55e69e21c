/*
 * Supplies the fixtures that the sprite tests build on. Warnings go through a plain function
 * handler into one shared list, so the WarningCapture object holds nothing but the handler to put
 * back. The memory streams pair a StringFile with a binary stream attached to it, which lets a
 * test write bytes, take them out and read them again without touching the disk. The picture and
 * PNG helpers produce pixel data from simple formulas, so a test can work out any expected pixel
 * itself.
 */
#include "SpriteTestSupport.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

#include "halcyx/file/FileManager.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/support/TestPaths.h"

namespace halcyx::test {

namespace {

// The handler is a bare function pointer without a context argument, so the lines live in a
// function-local static that both the handler and the WarningCapture methods can reach.
std::vector<std::string>& captured()
{
    static std::vector<std::string> lines;
    return lines;
}

int32_t capture(const char* line)
{
    captured().emplace_back(line);
    return 0;
}

} // namespace

WarningCapture::WarningCapture() : saved_(warningChannel.handler)
{
    // Lines of an earlier capture are dropped here and not in the destructor, so a nested capture
    // also empties the list of the outer one.
    captured().clear();
    warningChannel.setHandler(&capture);
}

WarningCapture::~WarningCapture()
{
    warningChannel.setHandler(saved_);
}

bool WarningCapture::saw(const std::string& text) const
{
    for (const std::string& line : captured())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The reference is to the shared list: the next WarningCapture clears it, so copy the lines to
// keep them longer.
const std::vector<std::string>& WarningCapture::lines() const
{
    return captured();
}

MemoryOutput::MemoryOutput() : file_(makeRef<StringFile>(String()))
{
    out_.attach(file_.get(), true);
}

Bytes MemoryOutput::bytes() const
{
    const String& text = file_->text();
    return Bytes(text.begin(), text.end());
}

MemoryInput::MemoryInput(const Bytes& bytes)
    : file_(makeRef<StringFile>(
          String::fromBytes(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()))))
{
    in_.attach(file_.get(), true);
}

RefPtr<ImageZAR> makePicture(int32_t width, int32_t height)
{
    RefPtr<Image8Pal> indices = makeRef<Image8Pal>(Size{width, height});
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors(
        {Color32::rgb(200, 10, 10), Color32::rgb(10, 200, 10), Color32::rgb(10, 10, 200), Color32::rgb(250, 250, 250)});
    indices->setPalette(palette.get());
    RefPtr<Image8Gray> alpha = makeRef<Image8Gray>(Size{width, height});
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The index stays within 0 to 3, the four palette entries; for example x = 2, y = 3
            // gives 5 % 4 = 1.
            indices->row(y)[x] = static_cast<uint8_t>((x + y) % 4);
            alpha->row(y)[x] = x == 0 ? 0 : 255;
        }
    }
    return ImageZAR::constructFromImageWithPalette(indices.get(), alpha.get(), 0);
}

void writePng(const std::filesystem::path& path, int32_t width, int32_t height, const std::vector<Argb>& pixels,
              bool alpha)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, where both structs and the file are
    // released before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed on " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    // One packed row without padding: a width of 5 takes 15 bytes as RGB and 20 as RGBA.
    std::vector<png_byte> row(size_t(width) * channels);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Argb p = pixels[size_t(y) * width + x];
            png_byte* out = &row[size_t(x) * channels];
            // The casts keep the low 8 bits, so 0xFF112233 is stored as 11 22 33 and then, with
            // alpha, FF.
            out[0] = png_byte(p >> 16);
            out[1] = png_byte(p >> 8);
            out[2] = png_byte(p);
            if (alpha)
                out[3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

std::vector<Argb> frameWithBlock(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, Argb colour)
{
    std::vector<Argb> pixels(size_t(width) * height, 0);
    // The right and bottom edges are excluded: left 2 and right 5 fill columns 2, 3 and 4. The
    // rectangle must lie inside the frame, as nothing clips it.
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            pixels[size_t(y) * width + x] = colour;
    return pixels;
}

std::filesystem::path useScratchFolder(const std::string& name)
{
    static bool formatsCreated = false;
    if (!formatsCreated) {
        fileManager.setCreated(true);
        fileManager.create();
        imageFormatManager.create();
        formatsCreated = true;
    }
    const std::filesystem::path folder = std::filesystem::path(KYV_TEST_OUTPUT_DIR) / "scratch" / name;
    // Files of an earlier run would otherwise still be found; two users of the same name therefore
    // erase each other's files.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    fileManager.setSearchPath(WideString::fromUtf8(folder.c_str()));
    return folder;
}

} // namespace halcyx::test
