#include "content/WarningBoxArt.h"

#include "content/Canvas.h"

namespace kyvcontent {

int generateWarningBoxArt(const GeneratorContext& context)
{
    // 112 x 22: ten characters of the large console font with a margin.
    Canvas canvas(112, 22);
    canvas.gradient(0, 0, 112, 22, hex(0x2a1c12, 220), hex(0x140c08, 220));
    canvas.frame(0, 0, 112, 22, hex(0xf0a030, 230));
    canvas.bevel(1, 1, 111, 21, hex(0xffd080, 90), hex(0x000000, 160));
    const std::filesystem::path path = context.output / "core/gui/back/warningbox.zar";
    if (!canvas.writeZar(path))
        return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
