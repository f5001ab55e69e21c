#include "halcyx/imageformat/PngFormat.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <limits>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/image/Image24.h"
#include "halcyx/image/Image32.h"
#include "halcyx/image/Image8Gray.h"
#include "halcyx/image/Image8Pal.h"
#include "halcyx/image/Palette.h"
#include "halcyx/memory/ErrorReport.h"

// The PNG library reports errors by jumping back (longjmp) to the point where
// the decoder set its jump buffer. No C++ object with a destructor may live in
// a frame that such a jump leaves: everything the decoder owns lives in a
// DecodeState held by the caller of that point, and the functions the jump
// can pass through keep only plain values.

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format-png";

struct DecodeState {
    BIStream* in = nullptr;
    bool split = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    RefPtr<Image> colour;
    RefPtr<Image> alpha;
    Image* locked = nullptr;     // the image whose bracket is open
    std::vector<png_bytep> rows; // row addresses handed to the library
    std::vector<uint8_t> buffer; // rows of the split modes

    DecodeState() = default;
    DecodeState(const DecodeState&) = delete;
    DecodeState& operator=(const DecodeState&) = delete;
    ~DecodeState()
    {
        if (locked)
            locked->endAccess();
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// The library's error handler: reports and jumps back to the decoder; it never returns.
void errorCallback(png_structp png, png_const_charp message)
{
    reportErrorAt(warningChannel, kSource, __LINE__, "pngFormat::read() - %s", message ? message : "");
    png_longjmp(png, 1);
}

// The library's read function: the requested bytes from the stream, or a library error.
void readCallback(png_structp png, png_bytep data, size_t length)
{
    auto* in = static_cast<BIStream*>(png_get_io_ptr(png));
    if (!in || length > size_t(std::numeric_limits<int32_t>::max()))
        png_error(png, "read error");
    in->read(data, static_cast<int32_t>(length));
    if (in->failed())
        png_error(png, "file ends early");
}

// Gives the image a new palette of the file's colours, exactly 256 entries.
void attachPalette(Image& image, png_structp png, png_infop info)
{
    png_colorp entries = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &entries, &count))
        count = 0;
    std::vector<Color32> colours(256, Color32{});
    for (int i = 0; i < count && i < 256; ++i)
        colours[i] = Color32::rgb(entries[i].red, entries[i].green, entries[i].blue);
    RefPtr<Palette> palette = makeRef<Palette>();
    palette->setColors(std::move(colours));
    image.setPalette(palette.get());
}

// Opens the bracket of the image the library is about to fill.
void lockForReading(DecodeState& s, Image& image)
{
    if (!image.beginAccess())
        png_error(s.png, "cannot lock the image");
    s.locked = &image;
}

void unlock(DecodeState& s)
{
    if (s.locked)
        s.locked->endAccess();
    s.locked = nullptr;
}

// Pixels of colourBytes colour bytes and one alpha byte, split into a
// colour image (an Image24 for three bytes, an Image8Gray for one grey byte)
// and an Image8Gray of the alpha bytes.
template <class ColourImage, uint32_t colourBytes> void splitChannels(DecodeState& s, uint32_t width, uint32_t height)
{
    const Size size{int32_t(width), int32_t(height)};
    s.colour = makeRef<ColourImage>(size);
    s.alpha = makeRef<Image8Gray>(size);
    Image::Access colourAccess(s.colour.get());
    Image::Access alphaAccess(s.alpha.get());
    if (!colourAccess.ok() || !alphaAccess.ok()) {
        s.colour.reset();
        s.alpha.reset();
        return;
    }
    constexpr uint32_t stride = colourBytes + 1;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* from = s.rows[y];
        uint8_t* c = s.colour->row(int32_t(y));
        uint8_t* a = s.alpha->row(int32_t(y));
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t k = 0; k < colourBytes; ++k)
                c[colourBytes * x + k] = from[stride * x + k];
            a[x] = from[stride * x + colourBytes];
        }
    }
}

// Everything between the jump point and the end of the file. Library errors
// leave it by the jump; it holds no object with a destructor.
bool decodeBody(DecodeState& s)
{
    png_set_sig_bytes(s.png, 0);
    png_set_read_fn(s.png, s.in, readCallback);
    png_set_user_limits(s.png, png_uint_32(ImageFormatDevice::MaxSide), png_uint_32(ImageFormatDevice::MaxSide));
    png_read_info(s.png, s.info);

    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    const int depth = png_get_bit_depth(s.png, s.info);
    const int type = png_get_color_type(s.png, s.info);
    if (!ImageFormatDevice::acceptSize(width, height, kSource, __LINE__))
        return false;

    if (depth == 16)
        png_set_strip_16(s.png);
    else if (depth < 8)
        png_set_packing(s.png);
    png_set_interlace_handling(s.png);

    const bool splitAlpha = s.split && (type == PNG_COLOR_TYPE_GRAY_ALPHA || type == PNG_COLOR_TYPE_RGB_ALPHA);
    size_t bytesPerPixel = 1;
    switch (type) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        break;
    case PNG_COLOR_TYPE_RGB:
        png_set_bgr(s.png);
        bytesPerPixel = 3;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        if (splitAlpha) {
            bytesPerPixel = 2;
            break;
        }
        png_set_gray_to_rgb(s.png);
        png_set_bgr(s.png);
        bytesPerPixel = 4;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(s.png);
        bytesPerPixel = 4;
        break;
    default:
        png_error(s.png, "unsupported colour type");
    }
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != size_t(width) * bytesPerPixel)
        png_error(s.png, "unexpected row layout");

    s.rows.resize(height);
    if (splitAlpha) {
        const size_t pitch = size_t(width) * bytesPerPixel;
        s.buffer.resize(pitch * height);
        for (png_uint_32 y = 0; y < height; ++y)
            s.rows[y] = s.buffer.data() + pitch * y;
        png_read_image(s.png, s.rows.data());
        if (type == PNG_COLOR_TYPE_RGB_ALPHA)
            splitChannels<Image24, 3>(s, width, height);
        else
            splitChannels<Image8Gray, 1>(s, width, height);
        s.buffer.clear();
        s.buffer.shrink_to_fit();
    } else {
        const Size size{int32_t(width), int32_t(height)};
        switch (type) {
        case PNG_COLOR_TYPE_GRAY:
            s.colour = makeRef<Image8Gray>(size);
            break;
        case PNG_COLOR_TYPE_RGB:
            s.colour = makeRef<Image24>(size);
            break;
        case PNG_COLOR_TYPE_PALETTE:
            s.colour = makeRef<Image8Pal>(size);
            attachPalette(*s.colour, s.png, s.info);
            break;
        default:
            s.colour = makeRef<Image32>(size);
            break;
        }
        lockForReading(s, *s.colour);
        for (png_uint_32 y = 0; y < height; ++y)
            s.rows[y] = s.colour->row(int32_t(y));
        png_read_image(s.png, s.rows.data());
        unlock(s);
    }
    png_read_end(s.png, nullptr);
    return s.colour != nullptr;
}

// Sets the jump point of the library's errors, then decodes.
bool decodeGuarded(DecodeState& s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    return decodeBody(s);
}

} // namespace

WideString PngFormat::className() const
{
    return WideString("PngFormat");
}

bool PngFormat::matchesHeader(const uint8_t* header) const
{
    return png_sig_cmp(const_cast<png_bytep>(header), 0, 8) == 0;
}

uint32_t PngFormat::headerSize() const
{
    return 8;
}

String PngFormat::name() const
{
    return String("png");
}

bool PngFormat::decode(BIStream& in, RefPtr<Image>& colour, RefPtr<Image>& alpha, bool split)
{
    colour.reset();
    alpha.reset();
    DecodeState s;
    s.in = &in;
    s.split = split;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorCallback, nullptr);
    if (!s.png)
        return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return false;
    if (!catchAllocation(kSource, __LINE__, false, [&] { return decodeGuarded(s); }))
        return false;
    colour = std::move(s.colour);
    alpha = std::move(s.alpha);
    return true;
}

RefPtr<Image> PngFormat::read(BIStream& in)
{
    RefPtr<Image> colour;
    RefPtr<Image> alpha;
    decode(in, colour, alpha, false);
    return colour;
}

int32_t PngFormat::readAll(BIStream& in, std::vector<RefPtr<Image>>& images)
{
    images.clear();
    RefPtr<Image> colour;
    RefPtr<Image> alpha;
    decode(in, colour, alpha, true);
    if (colour)
        images.push_back(std::move(colour));
    if (alpha)
        images.push_back(std::move(alpha));
    return static_cast<int32_t>(images.size());
}

} // namespace halcyx
