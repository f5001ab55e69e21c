#pragma once
// "Display World Text": opens the in-game text window with a mission text and
// its title, pauses the music and plays the text's recorded voice; it
// finishes once a text window has been closed.
#include "game/script/TriggerAction.h"

namespace kyv {

class ActionDisplayWorldText : public TriggerAction {
public:
    // Declares the run state and "Text Label" (the mission text keys in the editor).
    void describeProperties(EntityStream& stream) override;
    // "Display Text %s" with the label.
    halcyx::WideString getDescription() const override;
    // "Display World Text".
    halcyx::WideString getName() const override;
    std::unique_ptr<TriggerProperty> newInstance() const override;
    // Shows the label's text under its title and plays its voice.
    void start() override;
    // True once the world's text window has been closed (at once without a world, without an in-game
    // window and in a multiplayer world).
    bool poll() override;

    const halcyx::WideString& textLabel() const { return textLabel_; }
    void setTextLabel(const halcyx::WideString& label) { textLabel_ = label; }
    // The title shown over the label's text: "title_" + label, else by the
    // "success"/"fail" rule on the label (letter case ignored).
    static halcyx::WideString titleFor(const halcyx::WideString& label);

private:
    halcyx::WideString textLabel_;
};

} // namespace kyv
