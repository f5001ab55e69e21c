#pragma once
// The clipboard as the edit boxes see it: text in, text out. The desktop's
// clipboard is used unless another one (a test's) is installed.
#include "halcyx/string/WideString.h"

namespace halcyx {

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // Puts the text on the clipboard; false when that cannot be done.
    virtual bool put(const WideString& text) = 0;
    // The clipboard's text; empty when it holds none or cannot be reached.
    virtual WideString get() = 0;

    // The installed clipboard, else the desktop's.
    static TextClipboard& current();
    // Installs a clipboard (null: the desktop's again); returns the one before (null: the desktop's).
    static TextClipboard* install(TextClipboard* clipboard);
};

} // namespace halcyx
