#include "content/WarningBoxArt.h"

#include "content/Canvas.h"

namespace kyvcontent {

int generateWarningBoxArt(const GeneratorContext& context)
{
    // 144 x 22: the longest status word ("New Objective", thirteen characters of the large console font) with a
    // margin inside the frame.
    constexpr int kWidth = 144;
    Canvas canvas(kWidth, 22);
    canvas.gradient(0, 0, kWidth, 22, hex(0x2a1c12, 220), hex(0x140c08, 220));
    canvas.frame(0, 0, kWidth, 22, hex(0xf0a030, 230));
    canvas.bevel(1, 1, kWidth - 1, 21, hex(0xffd080, 90), hex(0x000000, 160));
    const std::filesystem::path path = context.output / "core/gui/back/warningbox.zar";
    if (!canvas.writeZar(path))
        return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
