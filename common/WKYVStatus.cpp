/*
 * Keeps a wait screen current while the caller's work blocks the normal loop. The constructor
 * builds the picture, bar and label and suspends the manager's updates, which the destructor
 * resumes. In between, setFraction throttles the reports and runs one application pass for those
 * that are due. The picture generator and the finishing flag are shared by all wait windows.
 */
#include "common/WKYVStatus.h"

#include <cstdio>
#include <ctime>

#include "common/Language.h"
#include "common/WKYVProgressBar.h"
#include "common/WKYVText.h"
#include "halcyx/app/Application.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"
#include "halcyx/window/WWindowManager.h"

namespace kyv {

using namespace halcyx;

namespace {

constexpr uint64_t kRefreshMs = 100;
constexpr int32_t kWaitPictures = 7;
constexpr int32_t kBarLeft = 20;
constexpr int32_t kLabelLeft = 25;
constexpr int32_t kLineAboveBottom = 75;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kLabelWidth = 200;

// Shared by every wait window: the picture sequence, seeded once at start-up.
uint32_t waitPictureGenerator = static_cast<uint32_t>(std::time(nullptr)) * 214013u + 2531011u;
// Set by the first report of a finished operation, cleared by any other.
bool finishing = false;

} // namespace

uint32_t WKYVStatus::waitPictureState()
{
    return waitPictureGenerator;
}

void WKYVStatus::setWaitPictureState(uint32_t state)
{
    waitPictureGenerator = state;
}

int32_t WKYVStatus::nextWaitPicture()
{
    waitPictureGenerator = waitPictureGenerator * 214013u + 2531011u;
    // Takes 15 bits from the upper half of the state. From state 0 the next state is 2531011, the
    // shift gives 38, and 38 % 7 + 1 selects picture 4.
    return static_cast<int32_t>((waitPictureGenerator >> 16) & 0x7FFF) % kWaitPictures + 1;
}

WKYVStatus::WKYVStatus(WWindow* parent)
    : WWindow(parent, parent ? Rect{0, 0, parent->width(), parent->height()} : Rect{})
{
    nextRefresh_ = currentTimeMs();
    cancelled_ = 0;

    char name[32];
    std::snprintf(name, sizeof name, "gui/wait/wait%d.jpg", nextWaitPicture());
    picture_ = new WPicture(this, Point{0, 0}, WideString(name));
    // The bar and label are laid out from the loaded picture's size, so the picture has to be
    // created first.
    const int32_t pw = picture_->width();
    const int32_t ph = picture_->height();
    const int32_t top = ph - kLineAboveBottom;
    bar_ = new WKYVProgressBar(this, Rect{kBarLeft, top, pw - kBarLeft, top + kLineHeight});
    label_ = new WKYVText(this, Rect{kLabelLeft, top, kLabelLeft + kLabelWidth, top + kLineHeight}, WideString(),
                          Style::AlignLeft);

    Cursor* wait = style() ? style()->waitCursor() : nullptr;
    setCursor(wait);
    bar_->setCursor(wait);
    label_->setCursor(wait);

    // Needs all three children, since it moves the picture, the bar and the label together.
    if (parent)
        onParentResized(Point{parent->width(), parent->height()});
    if (WWindowManager* wm = manager())
        wm->setUpdatesSuspended(true);
}

WKYVStatus::~WKYVStatus()
{
    if (WWindowManager* wm = manager())
        wm->setUpdatesSuspended(false);
}

void WKYVStatus::setTitle(const WideString& key)
{
    WideString text = language.text(key);
    label_->setText(text.isEmpty() ? key : text);
}

void WKYVStatus::setFraction(float fraction)
{
    // Only the first report of 1 or more skips the deadline; repeats return early until a lower
    // fraction clears the flag.
    if (fraction < 1.0f) {
        finishing = false;
    } else {
        if (finishing)
            return;
        finishing = true;
    }
    // A report that is not due leaves the bar untouched too. With a deadline of 1000, a call at
    // 1350 refreshes and moves it to 1100; three more calls can then pass at once before 1400
    // holds them back.
    if (currentTimeMs() <= nextRefresh_ && !finishing)
        return;
    bar_->setFraction(fraction);
    if (WWindowManager* wm = manager()) {
        if (Application* app = wm->application()) {
            app->poll();
            app->update();
            app->draw();
        }
    }
    // From the old deadline: after a pause the next calls catch up.
    nextRefresh_ += kRefreshMs;
}

bool WKYVStatus::isCancelled()
{
    return cancelled_ != 0;
}

void WKYVStatus::draw(DrawContext& context)
{
    context.rect(Rect{0, 0, width(), height()}, Color32::black, true);
}

bool WKYVStatus::canClose()
{
    cancelled_ = 1;
    return true;
}

void WKYVStatus::close(int32_t code)
{
    exitCode_ = code;
    if (WWindow* p = parent())
        p->removeChild(this);
}

uint8_t WKYVStatus::onMousePress(const Point&, uint8_t, KeyModifiers)
{
    return 1;
}

bool WKYVStatus::onKeyPress(uint8_t, uint8_t, KeyModifiers)
{
    return true;
}

void WKYVStatus::onParentResized(const Point& size)
{
    // The picture moves first because the other two are placed from its new rectangle. A 640 x 480
    // picture in an 800 x 600 parent goes to (80, 60), the bar to (100, 465) and the label to
    // (105, 465).
    picture_->moveTo(Point{(size.x - picture_->width()) / 2, (size.y - picture_->height()) / 2});
    const Rect& at = picture_->rect();
    bar_->moveTo(Point{at.left + kBarLeft, at.bottom - kLineAboveBottom});
    label_->moveTo(Point{at.left + kLabelLeft, at.bottom - kLineAboveBottom});
}

} // namespace kyv
