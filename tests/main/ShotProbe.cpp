// Reads a screenshot (a JPEG file, or an X window dump such as the virtual X
// server writes of its whole screen) and checks the colours at points of it:
//   shot_probe FILE X,Y=RRGGBB ... [tolerance=N]
// Each point's red, green and blue must lie within the tolerance (default
// 48) of the colour given. Prints the size and every point's colour; exit 0
// when all points match, 1 when one does not, 2 for an unreadable file or
// a point outside the picture.
//   shot_probe FILE --changed OTHER X0,Y0,X1,Y1 MIN
// Counts the pixels of the rectangle (corners included) whose red, green or
// blue differs by more than 48 between the two pictures; exit 0 when at least
// MIN do, 1 when fewer do, 2 for an unreadable file or a rectangle outside a
// picture. The rectangle "all" is the whole picture (two pictures of
// different sizes differ in all their pixels).
//   shot_probe FILE --ink X0,Y0,X1,Y1 RRGGBB TOLERANCE
// Finds the pixels of the rectangle (corners included) within the tolerance
// of the colour (the ink of a text line, a marker) and prints "ink N X0 Y0 X1
// Y1": their count and the box around them (-1s when none); exit 0 when there
// is ink, 1 when there is none, 2 for an unreadable file or a rectangle
// outside the picture.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h> // after the C headers it needs

namespace {

struct ErrorExit {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->back, 1);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

bool readJpeg(const char* path, Picture& picture)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    ErrorExit error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = onError;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.rgb.data() + static_cast<size_t>(info.output_scanline) * picture.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

// An X window dump in the pixel format of a true-colour screen: a header of 25
// big-endian 32-bit fields (the first the header's size, the second the
// version, 7) and the window's name, the colour entries (12 bytes each), then
// the rows of 32-bit pixels in the byte order the header names, each colour
// where its mask says.
bool readXwd(const char* path, Picture& picture)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    constexpr size_t kFields = 25;
    if (bytes.size() < kFields * 4)
        return false;
    unsigned long field[kFields];
    for (size_t i = 0; i < kFields; ++i)
        field[i] = static_cast<unsigned long>(bytes[i * 4]) << 24 | static_cast<unsigned long>(bytes[i * 4 + 1]) << 16 |
            static_cast<unsigned long>(bytes[i * 4 + 2]) << 8 | bytes[i * 4 + 3];
    const unsigned long headerSize = field[0], width = field[4], height = field[5], byteOrder = field[7];
    const unsigned long bitsPerPixel = field[11], bytesPerLine = field[12], colours = field[19];
    const unsigned long masks[3] = {field[14], field[15], field[16]};
    if (field[1] != 7 || field[2] != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 ||
        height > 16384 || bytesPerLine < width * 4 || headerSize < kFields * 4 || colours > 65536)
        return false;
    const unsigned long start = headerSize + colours * 12;
    if (start > bytes.size() || (bytes.size() - start) / bytesPerLine < height)
        return false;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (unsigned long y = 0; y < height; ++y)
        for (unsigned long x = 0; x < width; ++x) {
            const unsigned char* p = &bytes[start + y * bytesPerLine + x * 4];
            const unsigned long pixel = byteOrder == 0
                ? static_cast<unsigned long>(p[3]) << 24 | static_cast<unsigned long>(p[2]) << 16 | p[1] << 8 | p[0]
                : static_cast<unsigned long>(p[0]) << 24 | static_cast<unsigned long>(p[1]) << 16 | p[2] << 8 | p[3];
            for (int c = 0; c < 3; ++c) {
                unsigned long mask = masks[c], value = pixel & mask;
                while (mask != 0 && (mask & 1) == 0) {
                    mask >>= 1;
                    value >>= 1;
                }
                picture.rgb[(y * width + x) * 3 + c] =
                    static_cast<unsigned char>(mask == 0 ? 0 : value * 255 / mask);
            }
        }
    return true;
}

// A JPEG file, else an X window dump.
bool readPicture(const char* path, Picture& picture)
{
    return readJpeg(path, picture) || readXwd(path, picture);
}

// The --changed form; see the top of the file.
int countChanged(const Picture& a, const char* otherPath, const char* rectangle, const char* least)
{
    Picture b;
    if (!readPicture(otherPath, b)) {
        std::printf("%s: not a readable picture\n", otherPath);
        return 2;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (std::strcmp(rectangle, "all") == 0) {
        const long total = static_cast<long>(a.width) * a.height;
        if (a.width != b.width || a.height != b.height) {
            std::printf("all: the pictures differ in size\n");
            return total >= std::atol(least) ? 0 : 1;
        }
        x1 = a.width - 1;
        y1 = a.height - 1;
    } else if (std::sscanf(rectangle, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4 || x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 ||
        x1 >= a.width || y1 >= a.height || x1 >= b.width || y1 >= b.height) {
        std::printf("%s: not a rectangle of both pictures\n", rectangle);
        return 2;
    }
    long changed = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const unsigned char* p = &a.rgb[(static_cast<size_t>(y) * a.width + x) * 3];
            const unsigned char* q = &b.rgb[(static_cast<size_t>(y) * b.width + x) * 3];
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(p[c] - q[c]) > 48;
            changed += differs ? 1 : 0;
        }
    const long total = static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1);
    std::printf("%s: %ld of %ld pixels changed\n", rectangle, changed, total);
    return changed >= std::atol(least) ? 0 : 1;
}

// Reads "X0,Y0,X1,Y1" as a rectangle inside the picture.
bool readRectangle(const Picture& picture, const char* text, int& x0, int& y0, int& x1, int& y1)
{
    return std::sscanf(text, "%d,%d,%d,%d", &x0, &y0, &x1, &y1) == 4 && x0 >= 0 && y0 >= 0 && x1 >= x0 && y1 >= y0 &&
        x1 < picture.width && y1 < picture.height;
}

// The --ink form; see the top of the file.
int findInk(const Picture& picture, const char* rectangle, const char* colourText, const char* toleranceText)
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    unsigned colour = 0;
    if (!readRectangle(picture, rectangle, x0, y0, x1, y1) || std::sscanf(colourText, "%x", &colour) != 1) {
        std::printf("%s %s: not a rectangle of the picture and a colour\n", rectangle, colourText);
        return 2;
    }
    const int tolerance = std::atoi(toleranceText);
    const int want[3] = {static_cast<int>(colour >> 16 & 0xff), static_cast<int>(colour >> 8 & 0xff),
                         static_cast<int>(colour & 0xff)};
    long count = 0;
    int left = -1, top = -1, right = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(p[c] - want[c]) <= tolerance;
            if (!near)
                continue;
            left = count == 0 || x < left ? x : left;
            right = count == 0 || x > right ? x : right;
            top = count == 0 ? y : top;
            bottom = y;
            ++count;
        }
    std::printf("ink %ld %d %d %d %d\n", count, left, top, right, bottom);
    return count > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE X,Y=RRGGBB ... [tolerance=N]\n"
                             "       %s FILE --changed OTHER X0,Y0,X1,Y1 MIN\n"
                             "       %s FILE --ink X0,Y0,X1,Y1 RRGGBB TOLERANCE\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    Picture picture;
    if (!readPicture(argv[1], picture)) {
        std::printf("%s: not a readable picture\n", argv[1]);
        return 2;
    }
    std::printf("%s: %d x %d\n", argv[1], picture.width, picture.height);
    if (argc == 6 && std::strcmp(argv[2], "--changed") == 0)
        return countChanged(picture, argv[3], argv[4], argv[5]);
    if (argc == 6 && std::strcmp(argv[2], "--ink") == 0)
        return findInk(picture, argv[3], argv[4], argv[5]);
    int tolerance = 48;
    for (int i = 2; i < argc; ++i)
        if (std::strncmp(argv[i], "tolerance=", 10) == 0)
            tolerance = std::atoi(argv[i] + 10);
    int result = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "tolerance=", 10) == 0)
            continue;
        int x = 0, y = 0;
        unsigned colour = 0;
        if (std::sscanf(argv[i], "%d,%d=%x", &x, &y, &colour) != 3 || x < 0 || y < 0 || x >= picture.width ||
            y >= picture.height) {
            std::printf("%s: not a point of the picture\n", argv[i]);
            return 2;
        }
        const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
        const int want[3] = {static_cast<int>(colour >> 16 & 0xff), static_cast<int>(colour >> 8 & 0xff),
                             static_cast<int>(colour & 0xff)};
        bool near = true;
        for (int c = 0; c < 3; ++c)
            near = near && std::abs(p[c] - want[c]) <= tolerance;
        std::printf("%d,%d: %02x%02x%02x, wanted %06x%s\n", x, y, p[0], p[1], p[2], colour, near ? "" : "  <- differs");
        if (!near)
            result = 1;
    }
    return result;
}
