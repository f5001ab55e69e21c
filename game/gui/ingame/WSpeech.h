#pragma once
// The dialogue panel (panel mode 12): what a non-player character says to
// one of the player's characters, the speaker's portrait, a done button, and
// barter, gamble and recruit buttons when the speaker offers that service
// (never in a network game). While it is open the world is paused; when it
// closes the view glides back and the player's selection and current actor
// are put back as they were before the conversation.
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/PanelPause.h"
#include "game/world/SavedSelection.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {
class ButtonPressEvent;
class WTextList;
} // namespace halcyx

namespace kyv {

class WKYVButton;
class WPortrait;
class World;

class WSpeech : public halcyx::WPicture {
public:
    // The size when the background art is missing.
    static constexpr int32_t kWidth = 1016;
    static constexpr int32_t kHeight = 130;

    // The background "gui/back/speech", the buttons, the text and the portrait; pauses the world and keeps the
    // view, the selection and the current actor of before the conversation.
    explicit WSpeech(halcyx::WWindow* parent);
    // As onClose when the window goes without being closed.
    ~WSpeech() override;
    // Once: stops the voice, unmarks the speaker, glides back, puts the selection and current actor back and
    // releases its pause on the world it paused.
    void onClose() override;

    // The text, the service buttons the speaker offers and its portrait.
    void setSpeaker(const halcyx::WideString& text, EntityHandle unit, EntityHandle speaker);
    // Nothing: the main window's keys apply.
    void onUpdate() override;

    // Done: panel mode 0.
    void onDone(const halcyx::ButtonPressEvent& event);
    // Barter with the speaker (panel mode 6).
    void onBarter(const halcyx::ButtonPressEvent& event);
    // Gamble with the speaker (panel mode 7).
    void onGamble(const halcyx::ButtonPressEvent& event);
    // The speaker recruits: the player's own selection back first, then panel mode 8.
    void onRecruit(const halcyx::ButtonPressEvent& event);

    EntityHandle unit() const { return unit_; }
    EntityHandle speaker() const { return speaker_; }
    WKYVButton* barterButton() const { return barterButton_; }
    WKYVButton* gambleButton() const { return gambleButton_; }
    WKYVButton* recruitButton() const { return recruitButton_; }
    halcyx::WTextList* textList() const { return textList_; }
    WPortrait* portrait() const { return portrait_; }
    const SavedSelection& savedSelection() const { return savedSelection_; }

private:
    EntityHandle unit_;
    EntityHandle speaker_;
    EntityHandle savedCurrentActor_;
    WKYVButton* barterButton_ = nullptr;
    WKYVButton* gambleButton_ = nullptr;
    WKYVButton* recruitButton_ = nullptr;
    halcyx::WTextList* textList_ = nullptr;
    halcyx::Vector3 savedViewOrigin_;
    SavedSelection savedSelection_;
    WPortrait* portrait_ = nullptr;
    PanelPause pause_;
    uint8_t released_ = 0;
};

} // namespace kyv
