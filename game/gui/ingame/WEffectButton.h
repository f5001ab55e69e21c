#pragma once
// A status icon of the in-game main window: a button with a picture drawn
// under its caption. The main window keeps a row of them for the selected
// actor's conditions and a row for its notices.
#include <cstdint>

#include "halcyx/gui/WButton.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WEffectButton : public halcyx::WButton {
public:
    // A button of the rectangle with a caption font, colour and alignment; no picture yet.
    WEffectButton(halcyx::WWindow* parent, const halcyx::Rect& rect, const halcyx::EventCallback& callback,
                  halcyx::Font* font, const halcyx::ColorVector& captionColor, int32_t alignment);
    // Releases the picture.
    ~WEffectButton() override;

    // The picture at the top-left corner, then the caption.
    void draw(halcyx::DrawContext& context) override;
    // True: what lies around the picture shows through.
    bool isTransparent() const override;

    // Takes the picture by name (empty: none) and sizes the button to it when it exists.
    void setPicture(const halcyx::WideString& name);
    halcyx::Image* picture() const { return picture_.get(); }

private:
    halcyx::RefPtr<halcyx::Image> picture_;
};

} // namespace kyv
