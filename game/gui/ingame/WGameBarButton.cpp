/*
 * Paints a bar button in two layers, face then caption; the constructor passes the faces and click
 * callback to the base class, whose pressed state picks the look at each draw.
 */
#include "game/gui/ingame/WGameBarButton.h"

#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

WGameBarButton::WGameBarButton(halcyx::WWindow* parent, const halcyx::Point& position,
                               const halcyx::EventCallback& clickCallback, const halcyx::WideString& caption)
    : WImageButton(parent, position, clickCallback, halcyx::WideString(kUpImage), halcyx::WideString(kDownImage),
                   true)
{
    setText(caption);
    if (halcyx::Style* s = style())
        setFont(s->normalFont());
    setTextAlignment(halcyx::Style::AlignCenter);
    setPressSound(halcyx::WideString(kClickSound));
}

WGameBarButton::~WGameBarButton() = default;

void WGameBarButton::draw(halcyx::DrawContext& context)
{
    // A missing face image is skipped and the caption is still drawn.
    if (halcyx::Image* face = pressed_ ? downImage_.get() : upImage_.get())
        context.drawImage(*face, halcyx::Point{0, 0});
    if (text().isEmpty())
        return;
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    // Both edges of each axis move together, so the text box keeps its size: at 100 by 30 it runs
    // from -1, 1 to 99, 31.
    if (pressed_)
        s->drawText(context, captionFont(), s->buttonYellowColor().brighten(0.5f),
                    halcyx::Rect{-1, 1, width() - 1, height() + 1}, text(), alignment(), false);
    else
        s->drawText(context, captionFont(), halcyx::ColorVector::white, halcyx::Rect{0, 0, width(), height()}, text(),
                    alignment(), false);
}

} // namespace kyv
