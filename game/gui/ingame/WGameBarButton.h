#pragma once
// A captioned panel button of the HUD bar: the bar's standard button faces
// with the caption in white, or shifted one pixel left and down in the
// brightened button colour while pressed.
#include "halcyx/gui/WImageButton.h"

namespace kyv {

class WGameBarButton : public halcyx::WImageButton {
public:
    // The faces of every bar button and its click sound.
    static constexpr const char* kUpImage = "gui/btn/gbar_std_up";
    static constexpr const char* kDownImage = "gui/btn/gbar_std_dn";
    static constexpr const char* kClickSound = "sound/game/BUTN_BigRed.wav";

    // At the position, sized to its down face, with the caption centred in the normal font.
    WGameBarButton(halcyx::WWindow* parent, const halcyx::Point& position, const halcyx::EventCallback& clickCallback,
                   const halcyx::WideString& caption);
    ~WGameBarButton() override;

    // The face of the state, then the caption.
    void draw(halcyx::DrawContext& context) override;
};

} // namespace kyv
