#pragma once
// The game's application: start-up, the per-frame poll, update and draw, and shut-down.
#include "halcyx/app/Application.h"

namespace kyv {

class StandardApplication : public halcyx::Application {
public:
    // Polls the process's quit requests; true when anything happened.
    bool poll() override;
    // Advances the frame.
    void update() override;
    // Draws the frame.
    void draw() override;
    // Starts the managers; false on failure.
    bool init() override;
    // Releases the managers in reverse order.
    void uninit() override;
};

} // namespace kyv
