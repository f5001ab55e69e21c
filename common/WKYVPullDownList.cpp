#include "common/WKYVPullDownList.h"

#include "common/WImagePullDown.h"
#include "common/WKYVPullDownItem.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WText.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/style/Style.h"

namespace kyv {

using namespace halcyx;

namespace {
constexpr int32_t kRowHeight = 16;
} // namespace

WKYVPullDownList::WKYVPullDownList(WWindow* parent, const Rect& rect, const EventCallback& changeCallback,
                                   bool darkBacking)
    : WPullDownList(parent, rect, changeCallback), darkBacking_(darkBacking)
{
    // Without its button a press anywhere on the list reaches the list itself.
    if (WButton* button = dropButton()) {
        removeChild(button);
        detachedButton_.reset(button);
    }
    if (Style* s = style())
        selectionLabel()->setColor(s->consoleGreenColor());
}

WKYVPullDownList::~WKYVPullDownList() = default;

void WKYVPullDownList::draw(DrawContext& context)
{
    if (darkBacking_)
        context.rect(Rect{0, 0, width(), height()}, Color32::rgb(0, 0, 0, 128), true);
}

bool WKYVPullDownList::isTransparent() const
{
    return true;
}

void WKYVPullDownList::open()
{
    if (openMenu())
        return;
    WWindow* owner = parent();
    if (!owner)
        return;
    // Under the list whatever its width; the picture sets the menu's size.
    WImagePullDown* menu = WImagePullDown::openDropDown(owner, rect(), menuCancelHandler());
    adoptMenu(menu);
    // Every entry is a row, empty ones too; rows below the picture are not seen.
    for (const WideString& entry : entries()) {
        auto* item =
            new WKYVPullDownItem(Point{0, kRowHeight}, nullptr, entry, EventCallback(), chooseHandler(), false);
        addMenuRow(item);
        menu->addItem(item);
    }
    menu->fitDropDown();
}

} // namespace kyv
