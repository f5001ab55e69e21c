/*
 * Rolls a panel up to its caption bar and back by swapping two caption buttons, hiding the inner
 * frame and changing the window's height. Each button calls the public method for its direction,
 * so clicks and direct calls take the same path.
 */
#include "halcyx/gui/WPopupFrame.h"

#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WFrameWindow.h"
#include "halcyx/gui/WText.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"

namespace halcyx {

namespace {
constexpr int32_t kCaptionHeight = 17;
} // namespace

WPopupFrame::WPopupFrame(WWindow* parent, const Rect& rect, const WideString& caption, bool captionOnly)
    : WWindow(parent, rect), captionOnly_(captionOnly)
{
    const int32_t w = width();
    const int32_t h = height();
    collapsed_ = false;
    innerFrame_ = new WFrameWindow(this, Rect{2, kCaptionHeight, w - 2, h - 19});
    collapseButton_ =
        new WButton(this, Rect{0, 0, w, kCaptionHeight}, EventCallback(this, &WPopupFrame::onCollapse), caption);
    // Both buttons cover the same caption area, so one of them has to be hidden; the frame starts
    // unrolled with this one hidden.
    expandButton_ =
        new WButton(this, Rect{0, 0, w, kCaptionHeight}, EventCallback(this, &WPopupFrame::onExpand), caption);
    expandButton_->hide();
    // A caption-only frame hides the other button too and puts plain text in its place.
    if (captionOnly_) {
        collapseButton_->hide();
        WideString label("- ");
        label += caption;
        label += WideString(" -");
        captionText_ = new WText(this, Rect{18, 0, w - 2, kCaptionHeight}, label, 0);
        captionText_->setColor(ColorVector{1.0f, 1.0f, 0.0f});
    }
    expandedHeight_ = h;
}

WPopupFrame::~WPopupFrame() = default;

void WPopupFrame::draw(DrawContext& context)
{
    if (Style* s = style())
        s->fillArea(context, Rect{0, 0, width(), height()}, s->panelFaceColor(), true);
}

void WPopupFrame::collapse()
{
    // A second pass would store the rolled-up height of 17 as the height to return to.
    if (collapsed_)
        return;
    // Saved before the resize below: a frame 200 high shrinks to 17 and later returns to 200.
    expandedHeight_ = height();
    collapsed_ = true;
    innerFrame_->hide();
    expandButton_->show();
    collapseButton_->hide();
    setSize(Point{width(), kCaptionHeight});
}

void WPopupFrame::expand()
{
    if (!collapsed_)
        return;
    collapsed_ = false;
    innerFrame_->show();
    expandButton_->hide();
    collapseButton_->show();
    // Only the height is restored; a width changed while rolled up is kept.
    setSize(Point{width(), expandedHeight_});
}

void WPopupFrame::onCollapse(const ButtonPressEvent&)
{
    collapse();
}

void WPopupFrame::onExpand(const ButtonPressEvent&)
{
    expand();
}

} // namespace halcyx
