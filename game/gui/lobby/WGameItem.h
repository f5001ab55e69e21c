#pragma once
// A row of the multiplayer front screen's session list: the session's name,
// a lock when it has a password, its game type and its players; a running
// session is drawn in red with the running image.
#include <memory>

#include "halcyx/gui/WListItem.h"
#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/network/Network.h"

namespace kyv {

class WGameItem : public halcyx::WListItem {
public:
    // Row height.
    static constexpr int32_t RowHeight = 22;

    // A row of a copy of the session description.
    WGameItem(const halcyx::Network::Session& session, const halcyx::EventCallback& selectCallback,
              const halcyx::EventCallback& activateCallback);
    ~WGameItem() override;

    // True when the session's game has started (bit 0 of its first flags word).
    bool isRunning() const;
    // The game type published with the session (bits 1 to 4).
    int32_t gameType() const;
    // "current/maximum", or the current number alone without a maximum.
    halcyx::WideString playersText() const;
    // Selection fill, rule, lock and running images and the texts.
    void draw(halcyx::DrawContext& context) override;

    const halcyx::Network::Session& session() const { return *session_; }

private:
    std::unique_ptr<halcyx::Network::Session> session_;
    halcyx::RefPtr<halcyx::Image> lock_;
    halcyx::RefPtr<halcyx::Image> running_;
};

} // namespace kyv
