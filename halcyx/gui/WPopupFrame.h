#pragma once
// A collapsible panel: a caption button rolls it up to its 17-pixel caption
// bar or unrolls it to the height it had before.
#include <cstdint>

#include "halcyx/window/WWindow.h"

namespace halcyx {

class ButtonPressEvent;
class WButton;
class WFrameWindow;
class WText;

class WPopupFrame : public WWindow {
public:
    // A frame with the caption; caption-only frames show "- caption -" and no button.
    WPopupFrame(WWindow* parent, const Rect& rect, const WideString& caption, bool captionOnly);
    ~WPopupFrame() override;

    // Fills the frame with the style's panel face colour.
    void draw(DrawContext& context) override;
    // Rolls the frame up to its caption bar (nothing when already rolled up).
    void collapse();
    // Unrolls the frame to the height it had (nothing when not rolled up).
    void expand();

    bool isCollapsed() const { return collapsed_; }
    int32_t expandedHeight() const { return expandedHeight_; }
    bool isCaptionOnly() const { return captionOnly_; }
    WButton* collapseButton() const { return collapseButton_; }
    WButton* expandButton() const { return expandButton_; }
    WFrameWindow* innerFrame() const { return innerFrame_; }
    WText* captionText() const { return captionText_; }

private:
    // The caption buttons' press callbacks.
    void onCollapse(const ButtonPressEvent& event);
    void onExpand(const ButtonPressEvent& event);

    bool collapsed_ = false;
    int32_t expandedHeight_ = 0;
    WButton* collapseButton_ = nullptr;
    WButton* expandButton_ = nullptr;
    WFrameWindow* innerFrame_ = nullptr;
    WText* captionText_ = nullptr;
    bool captionOnly_ = false;
};

} // namespace halcyx
