#pragma once
// The header record at the start of a saved game. So far only what the
// front end reads: the tagged header "<saveh>" and the flags byte (1 for a
// campaign save). The texts, previews and portraits come with the save and
// load screen.
#include <cstdint>

#include "halcyx/string/WideString.h"

namespace kyv {

class SaveHeader {
public:
    // Opens the file through the file manager and reads the header into the
    // record; false when the file does not open or the header does not read.
    bool readFromFile(const halcyx::WideString& path);

    // 0: plain mission save; 1: campaign save.
    uint8_t flags = 0;
};

} // namespace kyv
