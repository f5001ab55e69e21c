#pragma once
// The pixel formats the image tests share.
#include "halcyx/image/PixelFormat.h"

namespace imagetest {

inline const halcyx::PixelFormat k565(16, 0xF800, 0x07E0, 0x001F);
inline const halcyx::PixelFormat k555(16, 0x7C00, 0x03E0, 0x001F);

} // namespace imagetest
