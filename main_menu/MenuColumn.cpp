#include "main_menu/MenuColumn.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

namespace {

constexpr int32_t kColumnLeft = 550;
constexpr int32_t kFirstTop = 50;
constexpr int32_t kGap = 6;
// The marker in front of every caption; the font does not draw it.
constexpr const char16_t* kCaptionMarker = u"~ZQWPPP";

} // namespace

void buildMenuColumn(halcyx::WWindow* screen, std::initializer_list<MenuEntry> entries)
{
    using halcyx::WideString;
    // Children: the window tree owns them.
    new halcyx::WPicture(screen, halcyx::Point{0, 0}, WideString("gui/back/title_screen.jpg"));
    int32_t top = kFirstTop;
    for (const MenuEntry& entry : entries) {
        const WideString caption = WideString(kCaptionMarker) + language.text(WideString(entry.key));
        auto* button = new WKYVButton(screen, halcyx::Point{kColumnLeft, top}, entry.action, caption, WKYVButton::Big);
        top += button->height() + kGap;
    }
}

} // namespace kyv
