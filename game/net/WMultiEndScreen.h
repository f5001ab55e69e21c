#pragma once
// The screen after a multiplayer mission: the outcome's full picture, the
// title (victory or failure) and the final score table by team, with a
// close button. The client runs it modally.
#include <cstdint>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class WListBox;
} // namespace halcyx

namespace kyv {

class Client;

class WMultiEndScreen : public halcyx::WWindow {
public:
    // An 800 x 600 screen centred in the parent with the picture and the rows of the world's score table.
    WMultiEndScreen(halcyx::WWindow* parent, const halcyx::WideString& picturePath, bool victory, Client* client);
    ~WMultiEndScreen() override;

    // The picture over the whole screen, a dark panel behind the list.
    void draw(halcyx::DrawContext& context) override;
    // Centres the screen again.
    void onParentResized(const halcyx::Point& size) override;

    halcyx::Image* picture() const { return picture_.get(); }
    const halcyx::WideString& picturePath() const { return picturePath_; }
    halcyx::WListBox* listBox() const { return listBox_; }

private:
    void onClose(const halcyx::Event& event);

    halcyx::RefPtr<halcyx::Image> picture_;
    halcyx::WideString picturePath_;
    Client* client_ = nullptr;
    halcyx::WListBox* listBox_ = nullptr;
};

} // namespace kyv
