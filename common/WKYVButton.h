#pragma once
// The game's push button: an image button whose face is one of eleven
// pictures chosen by the caption, with a "dn" or "up" overlay on top and
// the caption as a themed child label.
#include <cstdint>

#include "halcyx/gui/WImageButton.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/RefCount.h"

namespace kyv {

class WKYVText;

class WKYVButton : public halcyx::WImageButton {
public:
    // Button sizes.
    enum ButtonSize : int32_t { Big = 0, Medium = 1, Small = 2 };
    // Number of face pictures per size.
    static constexpr uint32_t kFaceCount = 11;

    // A button of the size (0 big, 1 medium, 2 small) at the position.
    WKYVButton(halcyx::WWindow* parent, halcyx::Point position, halcyx::EventCallback callback,
               const halcyx::WideString& caption, int32_t buttonSize);
    // Releases the overlays and the face.
    ~WKYVButton() override;

    // The face, the caption colour and the overlay of the pressed state.
    void draw(halcyx::DrawContext& context) override;

    // The face number a caption gets: its string hash modulo 11.
    static int32_t faceNumber(const halcyx::WideString& caption);

    int32_t buttonSize() const { return buttonSize_; }
    // The caption label (a child; owned by the window tree).
    WKYVText* captionLabel() const { return captionLabel_; }
    // The caption label's colour when the button was built.
    const halcyx::ColorVector& labelColor() const { return labelColor_; }
    halcyx::Image* downOverlay() const { return downOverlay_.get(); }
    halcyx::Image* upOverlay() const { return upOverlay_.get(); }

private:
    int32_t buttonSize_ = Big;
    halcyx::RefPtr<halcyx::Image> downOverlay_;
    halcyx::RefPtr<halcyx::Image> upOverlay_;
    WKYVText* captionLabel_ = nullptr;
    halcyx::ColorVector labelColor_;
};

} // namespace kyv
