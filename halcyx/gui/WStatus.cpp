/*
 * Shows the progress of work that holds the calling thread. Reports through setProgress() or
 * setFraction() update the label and bar, then refresh() may run one poll, update and draw pass of
 * the application. A press of Cancel merely raises a flag, so the caller has to ask isCancelled()
 * between its steps. finish() comes last, since close() is refused before it.
 */
#include "halcyx/gui/WStatus.h"

#include <cstdio>

#include "halcyx/app/Application.h"
#include "halcyx/event/EventHandler.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WProgressBar.h"
#include "halcyx/gui/WText.h"
#include "halcyx/math/Conversion.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/WWindowManager.h"
#include "halcyx/gui/WidgetEvents.h"

namespace halcyx {

namespace {

constexpr uint64_t kRefreshMs = 100;

WideString wide(const char* text)
{
    return WideString(text);
}

} // namespace

WStatus::WStatus(WWindow* parent)
    : WDialog(parent ? parent->getRoot() : nullptr, Rect{0, 0, 0, 0}, WideString("Progress"))
{
    WWindow* root = parent ? parent->getRoot() : nullptr;
    if (root) {
        const int32_t cx = root->width() / 2;
        const int32_t cy = root->height() / 2;
        // Half of the 200 x 100 size comes off the root's centre: a root of 800 x 600 gives (300,
        // 250).
        moveTo(Point{cx - 100, cy - 50});
    }
    setSize(Point{200, 100});
    const int32_t w = width();
    const int32_t h = height();
    label_ = new WText(this, Rect{0, 10, w, h - 40}, WideString(), Style::AlignCenter);
    bar_ = new WProgressBar(this, Rect{20, 45, w - 20, 65});
    const int32_t x = (w - 100) / 2;
    new WButton(this, Rect{x, h - 28, x + 100, h - 8}, EventCallback(this, &WStatus::onCancel), WideString("Cancel"));
    nextRefresh_ = currentTimeMs();
}

WStatus::~WStatus() = default;

void WStatus::setTitle(const WideString& text)
{
    WDialog::setText(text);
}

void WStatus::setProgress(int32_t done, int32_t total)
{
    char line[32];
    // Two 32-bit numbers of up to 11 characters, the separator and the terminator need 26 of the
    // 32 characters.
    std::snprintf(line, sizeof line, "%d / %d", done, total);
    label_->setText(wide(line));
    // A zero total shows an empty bar rather than dividing by zero.
    bar_->setFraction(total != 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
    refresh();
}

void WStatus::setFraction(float fraction)
{
    const float shown = clampFraction(fraction); // NaN shows as 0
    char line[16];
    std::snprintf(line, sizeof line, "%d%%", toIntChecked(100.0f * shown));
    label_->setText(wide(line));
    bar_->setFraction(fraction);
    refresh();
}

bool WStatus::isCancelled()
{
    return cancelled_;
}

void WStatus::finish()
{
    // Raised before closing, so canClose() already answers true if it is asked on the way.
    finished_ = true;
    WDialog::close(0);
}

bool WStatus::canClose()
{
    return finished_;
}

void WStatus::close(int32_t code)
{
    if (finished_)
        WDialog::close(code);
}

void WStatus::refresh()
{
    if (currentTimeMs() <= nextRefresh_)
        return;
    // The due time steps on from its old value, not from the clock: due at 1000 and reached at
    // 1030, it becomes 1100.
    nextRefresh_ += kRefreshMs;
    WWindowManager* wm = manager();
    Application* app = wm ? wm->application() : nullptr;
    if (!app)
        return;
    ++refreshCount_;
    app->poll();
    app->update();
    app->draw();
}

void WStatus::onCancel(const ButtonPressEvent&)
{
    cancelled_ = true;
}

} // namespace halcyx
