#include "halcyx/imageformat/JpegFormat.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/image/Image24.h"
#include "halcyx/imageformat/Status.h"
#include "halcyx/memory/ErrorReport.h"

// The JPEG library ends on a fatal error by calling error_exit, which must
// not return. Ours reports the error and jumps back (longjmp) to the point the
// reader or writer set. No C++ object with a destructor may live in a frame
// that such a jump leaves: what the codec owns lives in a state object held
// by the caller of that point, and the functions the jump can pass through
// keep only plain values.

namespace halcyx {

namespace {

// Part of the report format: this source name, not __FILE__.
const char* const kSource = "halcyx/format/format-jpeg";

constexpr size_t kInputBufferSize = 4096;
constexpr size_t kOutputBufferSize = 10240;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

ErrorManager& errorManager(j_common_ptr cinfo)
{
    return *reinterpret_cast<ErrorManager*>(cinfo->err);
}

// Fatal library errors: a warning, then back to the jump point.
void errorExit(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    reportErrorAt(warningChannel, kSource, __LINE__, "jpegFormat - %s", text);
    longjmp(errorManager(cinfo).jump, 1);
}

void installErrorManager(ErrorManager& manager, j_common_ptr cinfo)
{
    cinfo->err = jpeg_std_error(&manager.pub);
    manager.pub.error_exit = errorExit;
}

// Source manager over a binary input stream.
struct StreamSource {
    jpeg_source_mgr pub;
    BIStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

StreamSource& streamSourceOf(j_decompress_ptr cinfo)
{
    return *reinterpret_cast<StreamSource*>(cinfo->src);
}

void initSource(j_decompress_ptr cinfo)
{
    streamSourceOf(cinfo).startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    StreamSource& src = streamSourceOf(cinfo);
    src.stream->read(src.buffer, int32_t(kInputBufferSize));
    size_t count = size_t(src.stream->lastReadCount());
    if (count == 0) {
        if (src.startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // The data ended early: warn and give the decoder an end-of-image marker.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src.buffer[0] = 0xFF;
        src.buffer[1] = JPEG_EOI;
        count = 2;
    }
    src.pub.next_input_byte = src.buffer;
    src.pub.bytes_in_buffer = count;
    src.startOfFile = FALSE;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    StreamSource& src = streamSourceOf(cinfo);
    while (count > long(src.pub.bytes_in_buffer)) {
        count -= long(src.pub.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    src.pub.next_input_byte += count;
    src.pub.bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr)
{
}

// Installs the stream source on the decompressor; made once from its permanent pool.
void streamSource(j_decompress_ptr cinfo, BIStream& in)
{
    if (cinfo->src == nullptr) {
        auto* src = static_cast<StreamSource*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(StreamSource)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kInputBufferSize));
        cinfo->src = &src->pub;
    }
    StreamSource& src = streamSourceOf(cinfo);
    src.pub.init_source = initSource;
    src.pub.fill_input_buffer = fillInputBuffer;
    src.pub.skip_input_data = skipInputData;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = termSource;
    src.pub.next_input_byte = nullptr;
    src.pub.bytes_in_buffer = 0;
    src.stream = &in;
}

// Destination manager over a binary output stream.
struct StreamDestination {
    jpeg_destination_mgr pub;
    BOStream* stream;
    JOCTET buffer[kOutputBufferSize];
};

StreamDestination& streamDestinationOf(j_compress_ptr cinfo)
{
    return *reinterpret_cast<StreamDestination*>(cinfo->dest);
}

void initDestination(j_compress_ptr)
{
}

boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    StreamDestination& dest = streamDestinationOf(cinfo);
    dest.stream->write(dest.buffer, int32_t(kOutputBufferSize));
    dest.pub.next_output_byte = dest.buffer;
    dest.pub.free_in_buffer = kOutputBufferSize;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    StreamDestination& dest = streamDestinationOf(cinfo);
    const size_t used = size_t(dest.pub.next_output_byte - dest.buffer);
    if (used > 0)
        dest.stream->write(dest.buffer, int32_t(used));
}

void streamDestination(j_compress_ptr cinfo, BOStream& out)
{
    if (cinfo->dest == nullptr) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(StreamDestination)));
    }
    StreamDestination& dest = streamDestinationOf(cinfo);
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = emptyOutputBuffer;
    dest.pub.term_destination = termDestination;
    dest.pub.next_output_byte = dest.buffer;
    dest.pub.free_in_buffer = kOutputBufferSize;
    dest.stream = &out;
}

// What a read owns, released whichever way the read ends.
struct ReadState {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    BIStream* in = nullptr;
    RefPtr<Image> image;
    Image* locked = nullptr;

    ReadState() = default;
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;
    ~ReadState()
    {
        if (locked)
            locked->endAccess();
        jpeg_destroy_decompress(&cinfo);
    }
};

// Everything a read does after the jump point; holds no object with a destructor.
bool readBody(ReadState& s)
{
    jpeg_create_decompress(&s.cinfo);
    streamSource(&s.cinfo, *s.in);
    jpeg_read_header(&s.cinfo, TRUE);
    if (s.cinfo.num_components != 3)
        return false;
    const JDIMENSION width = s.cinfo.image_width;
    const JDIMENSION height = s.cinfo.image_height;
    if (!ImageFormatDevice::acceptSize(width, height, kSource, __LINE__))
        return false;
    // Pixels come out blue first, as Image24 keeps them.
    s.cinfo.out_color_space = JCS_EXT_BGR;
    s.image = makeRef<Image24>(Size{int32_t(width), int32_t(height)});
    jpeg_start_decompress(&s.cinfo);
    if (s.cinfo.output_width != width || s.cinfo.output_height != height || s.cinfo.output_components != 3)
        ERREXIT(&s.cinfo, JERR_CONVERSION_NOTIMPL);
    if (!s.image->beginAccess())
        return false;
    s.locked = s.image.get();
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        JSAMPROW row = s.image->row(int32_t(s.cinfo.output_scanline));
        if (jpeg_read_scanlines(&s.cinfo, &row, 1) != 1)
            return false;
    }
    s.locked->endAccess();
    s.locked = nullptr;
    jpeg_finish_decompress(&s.cinfo);
    // A warning (damaged data, or the file ending early) fails the read; the
    // library has printed its text already.
    return s.error.pub.num_warnings == 0;
}

bool readGuarded(ReadState& s)
{
    installErrorManager(s.error, reinterpret_cast<j_common_ptr>(&s.cinfo));
    if (setjmp(s.error.jump))
        return false;
    return readBody(s);
}

// What a write owns, released whichever way the write ends.
struct WriteState {
    jpeg_compress_struct cinfo{};
    ErrorManager error{};
    Image* image = nullptr;
    BOStream* out = nullptr;
    int quality = 75;
    Status* status = nullptr;
    std::vector<uint8_t> scanline;
    Image* locked = nullptr;

    WriteState() = default;
    WriteState(const WriteState&) = delete;
    WriteState& operator=(const WriteState&) = delete;
    ~WriteState()
    {
        if (locked)
            locked->endAccess();
        jpeg_destroy_compress(&cinfo);
    }
};

bool writeBody(WriteState& s)
{
    jpeg_create_compress(&s.cinfo);
    streamDestination(&s.cinfo, *s.out);
    const int32_t width = s.image->width();
    const int32_t height = s.image->height();
    s.cinfo.image_width = JDIMENSION(width < 0 ? 0 : width);
    s.cinfo.image_height = JDIMENSION(height < 0 ? 0 : height);
    s.cinfo.input_components = 3;
    s.cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, s.quality, TRUE);
    jpeg_start_compress(&s.cinfo, TRUE);

    s.scanline.assign(size_t(width) * 3, 0);
    if (!s.image->beginAccess())
        return false;
    s.locked = s.image;
    while (s.cinfo.next_scanline < s.cinfo.image_height) {
        const int32_t y = int32_t(s.cinfo.next_scanline);
        for (int32_t x = 0; x < width; ++x) {
            const Color32 c = s.image->getPixel(Point{x, y});
            s.scanline[3 * size_t(x)] = c.b;
            s.scanline[3 * size_t(x) + 1] = c.g;
            s.scanline[3 * size_t(x) + 2] = c.r;
        }
        JSAMPROW row = s.scanline.data();
        jpeg_write_scanlines(&s.cinfo, &row, 1);
        s.status->setProgress(int32_t(s.cinfo.next_scanline), height);
    }
    s.locked->endAccess();
    s.locked = nullptr;
    jpeg_finish_compress(&s.cinfo);
    return true;
}

bool writeGuarded(WriteState& s)
{
    installErrorManager(s.error, reinterpret_cast<j_common_ptr>(&s.cinfo));
    if (setjmp(s.error.jump))
        return false;
    return writeBody(s);
}

} // namespace

WideString JpegFormat::className() const
{
    return WideString("JpegFormat");
}

bool JpegFormat::matchesHeader(const uint8_t* header) const
{
    return header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF && header[3] == 0xE0 &&
        std::memcmp(header + 6, "JFIF", 4) == 0;
}

uint32_t JpegFormat::headerSize() const
{
    return 10;
}

String JpegFormat::name() const
{
    return String("jpeg");
}

RefPtr<Image> JpegFormat::read(BIStream& in)
{
    ReadState s;
    s.in = &in;
    if (!catchAllocation(kSource, __LINE__, false, [&] { return readGuarded(s); }))
        return {};
    return std::move(s.image);
}

int32_t JpegFormat::write(Image& image, BOStream& out, uint8_t quality, Status& status)
{
    const int32_t start = out.tell();
    WriteState s;
    s.image = &image;
    s.out = &out;
    s.quality = quality;
    s.status = &status;
    if (!catchAllocation(kSource, __LINE__, false, [&] { return writeGuarded(s); }))
        return 0;
    return out.tell() - start;
}

} // namespace halcyx
