#pragma once
// A box that waits for any key; mouse clicks do not close it.
#include <cstdint>

#include "halcyx/gui/WDialog.h"

namespace halcyx {

class WAnyKeyDialog : public WDialog {
public:
    // A box with the title.
    WAnyKeyDialog(WWindow* parent, const Rect& rect, const WideString& title);
    ~WAnyKeyDialog() override;

    // Runs a 300 x 120 box centred in the parent; the exit code of the run.
    static int32_t show(WWindow* parent, const WideString& title);

    // Closes with Cancel; consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers modifiers) override;
};

} // namespace halcyx
