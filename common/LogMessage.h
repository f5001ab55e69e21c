#pragma once
// The game's log: a short history of recent texts that filters repeats, and
// the log window's text box when it exists.
#include "halcyx/string/WideString.h"

namespace kyv {

// Where new log texts are shown (the log window); null while none exists.
using LogWindowSink = void (*)(const halcyx::WideString& text);

// Logs a text: false, with no effect, when it equals one of the last five texts.
bool logMessage(const halcyx::WideString& text);
// Sets (or clears with null) the log window that receives new texts.
void setLogWindowSink(LogWindowSink sink);
// Forgets the history.
void clearLogHistory();

} // namespace kyv
