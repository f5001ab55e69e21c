#pragma once
// The standard list row: an optional icon and a text.
#include <cstdint>

#include "halcyx/gui/WListItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {

class WStdItem : public WListItem {
public:
    // A row of the size with the icon (one reference taken; null: none) and text.
    WStdItem(const Point& size, Image* icon, const WideString& text, const EventCallback& selectCallback,
             const EventCallback& activateCallback, bool showText = true, int32_t alignment = 0,
             bool underline = false);
    // The same with a pointer kept for the caller.
    WStdItem(const Point& size, Image* icon, const WideString& text, void* userData,
             const EventCallback& selectCallback, const EventCallback& activateCallback, bool showText = true,
             int32_t alignment = 0, bool underline = false);
    ~WStdItem() override;

    // The icon at the left and the text in the selection or console colour.
    void draw(DrawContext& context) override;
    // True: what lies below shows through.
    bool isTransparent() const override;
    // Stores the alignment and repaints when it changed.
    void setAlignment(int32_t alignment);
    // Stores the underline flag and repaints when it changed.
    void setUnderline(bool underline);

    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    int32_t alignment() const { return alignment_; }
    bool underline() const { return underline_; }
    bool showText() const { return showText_; }
    Image* icon() const { return icon_.get(); }

private:
    void* userData_ = nullptr;
    int32_t alignment_ = 0;
    bool underline_ = false;
    bool showText_ = true;
    RefPtr<Image> icon_;
};

} // namespace halcyx
