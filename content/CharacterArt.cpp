#include "content/CharacterArt.h"

#include <string>
#include <utility>
#include <vector>

#include "content/Canvas.h"
#include "content/ContentFiles.h"
#include "content/MenuArt.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

constexpr Rgba rim = hex(0x0a0b0c);
constexpr Rgba amber = hex(0xf0a030);
constexpr Rgba glass = hex(0x0c1a10);

// The 800 x 472 screen: statistics well on the left, status column, skills on the right, the
// description's paper under the skills, the portrait column (creation) or the squad column.
Canvas backing(bool creation)
{
    Canvas canvas(800, 472);
    steelPlate(canvas);
    glassWell(canvas, 4, 32, 160, 268);     // statistics
    glassWell(canvas, 166, 42, 294, 310);   // status and derived values
    glassWell(canvas, 300, 32, 596, 256);   // skills
    paperWell(canvas, 305, 261, 593, 436);  // description, under its dark letters
    if (creation) {
        glassWell(canvas, 4, 314, 294, 456);  // traits grid
        glassWell(canvas, 655, 30, 742, 140); // portrait
        glassWell(canvas, 655, 160, 742, 270); // figure
        canvas.fill(640, 280, 790, 378, withAlpha(glass, 200));
    } else {
        glassWell(canvas, 4, 356, 294, 464); // tab list
        canvas.fill(600, 0, 800, 472, withAlpha(rim, 90));
    }
    canvas.fill(300, 438, 596, 440, withAlpha(amber, 160));
    return canvas;
}

Canvas filler(int32_t width, int32_t height)
{
    Canvas canvas(width, height);
    steelPlate(canvas);
    return canvas;
}

// A top-row button face: a glass strip with an amber edge.
Canvas rowButton(int32_t width, bool pressed)
{
    Canvas canvas(width, 30);
    canvas.gradient(0, 0, width, 30, pressed ? hex(0x3a2a10) : hex(0x182018), pressed ? hex(0x20160a) : glass);
    canvas.frame(0, 0, width, 30, withAlpha(amber, pressed ? 255 : 150));
    return canvas;
}

// An arrow pointing left or right in a 24 x 24 box.
Canvas arrow(bool left, bool pressed)
{
    Canvas canvas(24, 24);
    canvas.fill(0, 0, 24, 24, pressed ? hex(0x3a2a10) : hex(0x182018));
    canvas.frame(0, 0, 24, 24, withAlpha(amber, 170));
    const float tip = left ? 5.0f : 19.0f;
    const float back = left ? 18.0f : 6.0f;
    canvas.polygon({{tip, 12.0f}, {back, 5.0f}, {back, 19.0f}}, pressed ? amber : withAlpha(amber, 200));
    return canvas;
}

// A 14 x 11 plus or minus button.
Canvas sign(bool plus, bool pressed)
{
    Canvas canvas(14, 11);
    canvas.fill(0, 0, 14, 11, pressed ? hex(0x3a2a10) : hex(0x1c2420));
    canvas.frame(0, 0, 14, 11, withAlpha(amber, 160));
    canvas.fill(3, 5, 11, 6, amber);
    if (plus)
        canvas.fill(6, 2, 8, 9, amber);
    return canvas;
}

// A 10 x 10 tag box: hollow, or filled when ticked.
Canvas tagBox(bool ticked)
{
    Canvas canvas(10, 10);
    canvas.frame(0, 0, 10, 10, withAlpha(amber, 200));
    if (ticked)
        canvas.fill(2, 2, 8, 8, amber);
    return canvas;
}

// The slider at the skill rows' right end, carrying its plus and minus.
Canvas slider()
{
    Canvas canvas(40, 28);
    canvas.fill(0, 8, 24, 12, withAlpha(amber, 220));
    canvas.fill(22, 0, 40, 28, withAlpha(hex(0x182018), 230));
    canvas.frame(22, 0, 40, 28, withAlpha(amber, 150));
    return canvas;
}

// A tab's page: the tab row with the face of the selected tab lit.
Canvas tabPage(int32_t lit)
{
    Canvas canvas(292, 36);
    const int32_t edges[4] = {6, 100, 194, 287};
    for (int32_t i = 0; i < 3; ++i) {
        const bool on = i == lit;
        canvas.fill(edges[i], 4, edges[i + 1] - 2, 36, on ? hex(0x2a3a20) : hex(0x141c14));
        canvas.frame(edges[i], 4, edges[i + 1] - 2, 36, withAlpha(amber, on ? 255 : 120));
    }
    return canvas;
}

} // namespace

int generateCharacterArt(const GeneratorContext& context)
{
    const fs::path gui = context.output / "core/gui";
    std::vector<std::pair<fs::path, Canvas>> pictures;
    pictures.emplace_back(gui / "back/CharCreate.zar", backing(true));
    pictures.emplace_back(gui / "back/CharReview.zar", backing(false));
    pictures.emplace_back(gui / "back/Char_filler.zar", filler(800, 128));
    pictures.emplace_back(gui / "back/CharRightFill.zar", filler(200, 472));
    pictures.emplace_back(gui / "back/recruitSingle.zar", filler(800, 600));
    pictures.emplace_back(gui / "back/recruitMulti.zar", filler(800, 600));
    pictures.emplace_back(gui / "back/equip.zar", filler(800, 600));
    const struct {
        const char* name;
        int32_t width;
    } rowButtons[] = {{"cname", 130}, {"cage", 75}, {"csex", 76}, {"crace", 110}};
    for (const auto& b : rowButtons) {
        pictures.emplace_back(gui / (std::string("btn/") + b.name + "_up.zar"), rowButton(b.width, false));
        pictures.emplace_back(gui / (std::string("btn/") + b.name + "_dn.zar"), rowButton(b.width, true));
    }
    pictures.emplace_back(gui / "btn/arrowL_up.zar", arrow(true, false));
    pictures.emplace_back(gui / "btn/arrowL_dn.zar", arrow(true, true));
    pictures.emplace_back(gui / "btn/arrowR_up.zar", arrow(false, false));
    pictures.emplace_back(gui / "btn/arrowR_dn.zar", arrow(false, true));
    pictures.emplace_back(gui / "btn/splus_up.zar", sign(true, false));
    pictures.emplace_back(gui / "btn/splus_dn.zar", sign(true, true));
    pictures.emplace_back(gui / "btn/sminus_up.zar", sign(false, false));
    pictures.emplace_back(gui / "btn/sminus_dn.zar", sign(false, true));
    pictures.emplace_back(gui / "btn/tag_up.zar", tagBox(false));
    pictures.emplace_back(gui / "btn/tag_dn.zar", tagBox(true));
    pictures.emplace_back(gui / "btn/sk_slider.zar", slider());
    for (int32_t i = 0; i < 3; ++i)
        pictures.emplace_back(gui / ("btn/statustab" + std::to_string(i + 1) + ".zar"), tabPage(i));
    for (const auto& [path, canvas] : pictures)
        if (!canvas.writeZar(path))
            return fail("cannot write " + path.string());

    // The portrait lists: names of the squad portraits (gui/char), one a line.
    const fs::path tables = context.output / "core/tables";
    const struct {
        const char* file;
        const char* names;
    } lists[] = {
        {"male.txt", "Member 1\r\nMember 3\r\nMember 5\r\nOskar Brandt\r\nIvo Voss\r\n"},
        {"female.txt", "Member 2\r\nMember 4\r\nMember 6\r\nTamsin Ashgrove\r\nMara Kestrel\r\n"},
        {"hornmaws.txt", "Member 5\r\n"},
        {"dog.txt", "Member 6\r\n"},
        {"sallowkins.txt", "Member 3\r\n"},
        {"robots.txt", "Member 4\r\n"},
        {"hulkers.txt", "Member 1\r\n"},
    };
    for (const auto& list : lists)
        if (!writeFile(tables / list.file, std::string(list.names)))
            return fail(std::string("cannot write ") + list.file);
    return 0;
}

} // namespace kyvcontent
