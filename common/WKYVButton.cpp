/*
 * Builds a push button from a face picture, two overlays and a child label, then paints them
 * according to its state. The size selects the picture folder, caption rectangle and press sound,
 * while a hash of the caption selects the face, so equal captions get the same face number at
 * every size. When painting, the base class goes first and one overlay, pressed or raised, goes on
 * top.
 */
#include "common/WKYVButton.h"

#include <cstdio>

#include "common/WKYVLargeText.h"
#include "common/WKYVMediumText.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {

struct SizeArt {
    const char* folder;
    Rect captionRect;
    const char* pressSound;
};

// A size outside the three is built as a big button.
int32_t knownSize(int32_t size)
{
    // artOf uses the result as an index into three entries, so it must stay within 0 to 2; a size
    // of 7 becomes 0.
    return (size >= WKYVButton::Big && size <= WKYVButton::Small) ? size : WKYVButton::Big;
}

const SizeArt& artOf(int32_t size)
{
    // The order has to match the values of Big, Medium and Small.
    static const SizeArt sizes[] = {
        {"gui/btn/big/", Rect{57, 2, 227, 39}, "sound/game/BUTN_BigRed.wav"},
        {"gui/btn/med/", Rect{32, 1, 146, 21}, "sound/game/BUTN_SmallRed.wav"},
        {"gui/btn/small/", Rect{32, 1, 122, 21}, "sound/game/BUTN_SmallRed.wav"},
    };
    return sizes[knownSize(size)];
}

WideString artName(const char* folder, const char* item)
{
    return WideString(folder) + WideString(item);
}

} // namespace

int32_t WKYVButton::faceNumber(const WideString& caption)
{
    // The remainder is 0 to 10, so every size folder needs pictures with those names, such as
    // "gui/btn/med/4".
    return static_cast<int32_t>(caption.hash() % kFaceCount);
}

WKYVButton::WKYVButton(WWindow* parent, Point position, EventCallback callback, const WideString& caption,
                       int32_t buttonSize)
    : WImageButton(parent, callback), buttonSize_(buttonSize)
{
    // The faces have cut corners: the window under the button paints there.
    bordered_ = false;
    const SizeArt& art = artOf(buttonSize);

    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(faceNumber(caption)));
    RefPtr<Image> face = imageProxyCache.getProxy(artName(art.folder, number), 0);
    // One picture serves both states; only the overlay tells pressed from raised.
    upImage_ = face;
    downImage_ = face;
    downOverlay_ = imageProxyCache.getProxy(artName(art.folder, "dn"), 0);
    upOverlay_ = imageProxyCache.getProxy(artName(art.folder, "up"), 0);

    // Deleted with the children.
    if (knownSize(buttonSize) == Big)
        captionLabel_ = new WKYVLargeText(this, art.captionRect, caption, Style::AlignLeft);
    else
        captionLabel_ = new WKYVMediumText(this, art.captionRect, caption, Style::AlignLeft);
    // Kept because draw replaces the label's colour with grey while the button is disabled and
    // needs the original to restore it.
    labelColor_ = captionLabel_->color();

    setPressSound(WideString(art.pressSound));
    moveTo(position);
    // The face dictates the button's size; without one, the size is left alone.
    if (face)
        setSize(Point{face->width(), face->height()});
}

WKYVButton::~WKYVButton() = default;

void WKYVButton::draw(DrawContext& context)
{
    WImageButton::draw(context);
    captionLabel_->setColor(enabled_ ? labelColor_ : ColorVector(0.6f, 0.6f, 0.6f));
    if (pressed_) {
        if (downOverlay_) {
            if (Palette* p = downOverlay_->palette())
                p->resetColorAdjust();
            context.drawImage(*downOverlay_, Point{0, 0});
        }
    } else if (upOverlay_) {
        if (Palette* p = upOverlay_->palette()) {
            // The adjustment is stored in the palette and outlasts a single paint, so the grey of
            // a disabled paint is cleared before each new one.
            p->resetColorAdjust();
            if (!enabled_)
                p->setColorize(ColorVector(0.7f, 0.7f, 0.7f), 1.0f, 1.0f);
        }
        context.drawImage(*upOverlay_, Point{0, 0});
    }
}

} // namespace kyv
