/*
 * Keeps one process-wide slot for a replacement clipboard and falls back to a desktop object,
 * which passes UTF-16 text to and from the platform layer, while the slot is null.
 */
#include "halcyx/gui/TextClipboard.h"

#include <string>
#include <utility>

#include "platform/Clipboard.h"

namespace halcyx {

namespace {

// The clipboard of the desktop, through the platform layer.
class DesktopClipboard : public TextClipboard {
public:
    bool put(const WideString& text) override
    {
        return platform::setClipboardText(std::u16string_view(text.chars(), text.length()));
    }
    WideString get() override
    {
        const std::u16string text = platform::clipboardText();
        return WideString::fromChars(text.data(), static_cast<uint32_t>(text.size()));
    }
};

TextClipboard*& installed()
{
    static TextClipboard* clipboard = nullptr;
    return clipboard;
}

} // namespace

TextClipboard& TextClipboard::current()
{
    static DesktopClipboard desktop;
    return installed() ? *installed() : desktop;
}

TextClipboard* TextClipboard::install(TextClipboard* clipboard)
{
    // Swaps the slot and deletes nothing, so the caller keeps ownership of both clipboards and can
    // pass the returned one back to restore it.
    return std::exchange(installed(), clipboard);
}

} // namespace halcyx
