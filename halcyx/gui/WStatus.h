#pragma once
// The progress window of long operations: a text line, a bar and Cancel. It
// keeps the screen alive from inside the caller's work by running a pass of
// the application loop at most every 100 ms.
//
// Lifetime: create it with new (the window tree owns it) and end it with
// finish(). It hangs under the window manager, so closing or deleting the
// window it was opened for never frees it while the caller still reports to
// it, and any other close is refused until finish().
#include <cstdint>

#include "halcyx/gui/WDialog.h"
#include "halcyx/imageformat/Status.h"

namespace halcyx {

class WProgressBar;
class ButtonPressEvent;

class WStatus : public Status, public WDialog {
public:
    // A 200 x 100 window titled "Progress", centred on the screen of the parent's tree.
    explicit WStatus(WWindow* parent);
    ~WStatus() override;

    // Shows the text as the title.
    void setTitle(const WideString& text) override;
    // Shows "done / total" and done / total on the bar; then refreshes.
    void setProgress(int32_t done, int32_t total) override;
    // Shows the percentage (0 to 100) and the fraction on the bar; then refreshes.
    void setFraction(float fraction) override;
    // True once Cancel was pressed.
    bool isCancelled() override;

    // Ends the work: the window closes and the window manager deletes it.
    void finish();
    // False until finish(): the window stays while the work runs.
    bool canClose() override;
    // Refused until finish().
    void close(int32_t code) override;

    WText* label() const { return label_; }
    WProgressBar* bar() const { return bar_; }
    uint64_t nextRefresh() const { return nextRefresh_; }
    // Passes of the application loop run so far.
    int32_t refreshCount() const { return refreshCount_; }

private:
    // One pass of the application loop when the next refresh is due.
    void refresh();
    // Sets the cancel flag.
    void onCancel(const ButtonPressEvent& event);

    WText* label_ = nullptr;
    WProgressBar* bar_ = nullptr;
    bool cancelled_ = false;
    bool finished_ = false;
    uint64_t nextRefresh_ = 0;
    int32_t refreshCount_ = 0;
};

} // namespace halcyx
