#pragma once
// A menu entry of a pull-down: a caption, an optional key text at the right,
// an optional icon and check mark. Released on, it runs its action and closes
// the menu that holds it.
#include "halcyx/gui/WListItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class WPullDownItem : public WListItem {
public:
    // Not checkable, no key text; the icon (null: none) gets one reference.
    WPullDownItem(const Point& size, Image* icon, const WideString& caption, const EventCallback& selectCallback,
                  const EventCallback& activateCallback, bool indented);
    ~WPullDownItem() override;
    // Not checkable, with a key text drawn right-aligned.
    static WPullDownItem* WPullDownItemWithKey(const Point& size, Image* icon, const WideString& caption,
                                               const WideString& keyText, const EventCallback& selectCallback,
                                               const EventCallback& activateCallback, bool indented);
    // Checkable, with the check mark state given.
    static WPullDownItem* WPullDownItemWithValue(const Point& size, Image* icon, const WideString& caption,
                                                 bool checkMark, const EventCallback& selectCallback,
                                                 const EventCallback& activateCallback, bool indented);
    // Hover fill, check mark, icon, caption and key text.
    void draw(DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // Consumed; a press does not choose the item.
    uint8_t onMousePress(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Activates the item; consumed.
    uint8_t onMouseRelease(const Point& point, uint8_t button, KeyModifiers modifiers) override;
    // Repaint so the hover highlight follows the pointer.
    void onMouseEnter(const Point& point) override;
    void onMouseLeave() override;
    // Fires the action, plays the text sound, closes the holding menu.
    void activate() override;
    using WListItem::activate;

    const WideString& keyText() const { return keyText_; }
    bool checkable() const { return checkable_; }
    bool checkMark() const { return checkMark_; }
    void setCheckMark(bool on) { checkMark_ = on; }
    bool indented() const { return indented_; }
    Image* icon() const { return icon_.get(); }

private:
    WideString keyText_;
    bool checkable_ = false;
    bool checkMark_ = false;
    bool indented_ = false;
    RefPtr<Image> icon_;
};

} // namespace halcyx
