#pragma once
// The desktop's clipboard text. It is reached through the open window, so
// both operations fail while no DesktopWindow exists.
#include <string>
#include <string_view>

namespace platform {

// Puts the text on the clipboard; false when that cannot be done.
bool setClipboardText(std::u16string_view text);
// The clipboard's text; empty when it holds none or cannot be reached.
std::u16string clipboardText();
// The clipboard's UTF-8 as 16-bit text, as clipboardText hands it on: a
// malformed, overlong or surrogate sequence gives one U+FFFD per byte.
std::u16string clipboardTextOfUtf8(std::string_view text);

} // namespace platform
