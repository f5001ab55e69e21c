// Writes the PNG frames the kyvtool tests import.
//   kyvtool_make_frames <folder> walk      Walk_{base,skin}_{0,1}_*.png, 4 frames of 16 x 16
//   kyvtool_make_frames <folder> idle      Idle.png, one 16 x 16 frame
//   kyvtool_make_frames <folder> mismatch  a base and a skin layer of different sizes
//   kyvtool_make_frames <folder> badname   a file outside the naming standard
//   kyvtool_make_frames <folder> imports   sprites/: two renders with their ".cfg" files;
//                                          tiles/: a two-frame wall and a one-frame floor with theirs
// Frame f of rotation r: a base block (2 + f, 3 + r) - (10 + f, 13 + r) with a
// skin patch (4 + f, 5 + r) - (7 + f, 8 + r) over it; rotation 1 is numbered
// from 0010, since only the order of the names counts.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Argb = uint32_t;

// Pixels lie row by row from the top, each as 0xAARRGGBB. They start at 0, which is alpha 0, so
// whatever block does not paint stays fully transparent in the written file.
struct Frame {
    int width;
    int height;
    std::vector<Argb> pixels;

    Frame(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    // Right and bottom are exclusive: block(4, 2, 12, 15, ...) paints 8 columns and 13 rows.
    // Nothing is clipped, so the caller must keep the rectangle inside the frame, or the writes
    // land in the wrong row or outside the vector.
    void block(int left, int top, int right, int bottom, Argb colour)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[size_t(y) * width + x] = colour;
    }
};

// False means the file could not be opened, written or closed. The folder must already exist,
// because fopen creates no directories.
bool writePng(const std::string& path, const Frame& frame)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // It has to be set up before the calls below, and its branch releases both the png structures
    // and the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(frame.width) * 4);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Argb p = frame.pixels[size_t(y) * frame.width + x];
            png_byte* out = &row[size_t(x) * 4];
            // The shifts turn the packed value into the R, G, B, A byte order of an RGBA row:
            // 0xFFB04020 becomes B0, 40, 20, FF.
            out[0] = png_byte(p >> 16);
            out[1] = png_byte(p >> 8);
            out[2] = png_byte(p);
            out[3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show up in the result
    // of fclose.
    return std::fclose(file) == 0;
}

const Argb kBody = 0xFFB04020;
const Argb kSkin = 0xFFE0B090;

bool walk(const std::string& folder)
{
    for (int r = 0; r < 2; ++r) {
        for (int f = 0; f < 4; ++f) {
            char number[8];
            // Rotation 0 gives 0000 to 0003 and rotation 1 gives 0010 to 0013; four digits and the
            // terminator fit the eight bytes.
            std::snprintf(number, sizeof number, "%04d", r == 0 ? f : 10 + f);
            const std::string suffix = "_" + std::to_string(r) + "_" + number + ".png";
            Frame base(16, 16);
            base.block(2 + f, 3 + r, 10 + f, 13 + r, kBody);
            Frame skin(16, 16);
            skin.block(4 + f, 5 + r, 7 + f, 8 + r, kSkin);
            // Both layers share the suffix, so r = 1, f = 2 gives Walk_base_1_0012.png and
            // Walk_skin_1_0012.png. The first failure ends the run, and files written before it
            // stay.
            if (!writePng(folder + "/Walk_base" + suffix, base) || !writePng(folder + "/Walk_skin" + suffix, skin))
                return false;
        }
    }
    return true;
}

bool writeText(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fputs(text, file) >= 0;
    // fclose stands first in the condition so that the file is closed even when fputs failed.
    return std::fclose(file) == 0 && written;
}

// Renders and configurations for sprite-import-dir and tile-import.
bool imports(const std::string& folder)
{
    // Both subfolders must exist beforehand, since neither writePng nor writeText creates them.
    const std::string sprites = folder + "/sprites/";
    const std::string tiles = folder + "/tiles/";
    Frame crate(16, 16);
    crate.block(3, 4, 11, 14, kBody);
    Frame barrel(16, 16);
    barrel.block(5, 2, 10, 15, kSkin);
    Frame wall0(24, 24);
    wall0.block(4, 2, 12, 20, kBody);
    Frame wall1(24, 24);
    wall1.block(6, 3, 14, 21, kBody);
    Frame floor(24, 24);
    floor.block(2, 10, 22, 16, kSkin);
    // The chain stops at the first file that fails. Each foot lies near the bottom middle of its
    // block: the wall's (8, 20) is the centre column and bottom edge of wall0, which spans 4 to 12
    // and 2 to 20.
    return writePng(sprites + "crate_BASE_0_0000.png", crate) &&
        writeText(sprites + "crate.cfg",
                  "bounding_box_size = \"Integer3( 4, 12, 4 )\"\nfoot_position = \"Point( 7, 13 )\"\nmaterial = rubber\n") &&
        writePng(sprites + "barrel_BASE_0_0000.png", barrel) &&
        writeText(sprites + "BARREL.CFG", "bounding_box_size = \"3, 10, 3)\"\nfoot_position = \"7, 14)\"\n") &&
        writePng(tiles + "wall_0000.png", wall0) && writePng(tiles + "wall_0001.png", wall1) &&
        writeText(tiles + "wall.cfg",
                  "bounding_box_size = \"Integer3( 1, 12, 6 )\"\nfoot_position = \"Point( 8, 20 )\"\n"
                  "type = Wall\nmaterial = Metal\n") &&
        writePng(tiles + "floor.png", floor) &&
        writeText(tiles + "floor.cfg",
                  "bounding_box_size = \"Integer3( 6, 1, 6 )\"\nfoot_position = \"Point( 12, 16 )\"\n"
                  "type = Floor\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kyvtool_make_frames <folder> walk|idle|mismatch|badname|imports\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string scenario = argv[2];
    Frame full(16, 16);
    full.block(4, 2, 12, 15, kBody);
    // Stays false for a scenario that matches no branch, so an unknown name ends with the "cannot
    // write" message and exit code 1, while a wrong argument count gives 2.
    bool ok = false;
    if (scenario == "walk") {
        ok = walk(folder);
    } else if (scenario == "idle") {
        ok = writePng(folder + "/Idle.png", full);
    } else if (scenario == "mismatch") {
        // The block equals the one in full; the layers differ in frame width alone, 20 against 16.
        Frame wide(20, 16);
        wide.block(4, 2, 12, 15, kSkin);
        ok = writePng(folder + "/Walk_base_0_0000.png", full) && writePng(folder + "/Walk_skin_0_0000.png", wide);
    } else if (scenario == "imports") {
        ok = imports(folder);
    } else if (scenario == "badname") {
        ok = writePng(folder + "/Walk_base_0.png", full);
    }
    if (!ok)
        std::fprintf(stderr, "kyvtool_make_frames: cannot write %s frames into %s\n", scenario.c_str(), folder.c_str());
    return ok ? 0 : 1;
}
