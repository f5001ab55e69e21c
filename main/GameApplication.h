#pragma once
// The application the game runs: the standard application whose run starts
// the game's front end and whose update never runs inside itself.
#include "main/StandardApplication.h"

namespace kyv {

class GameApplication : public StandardApplication {
public:
    // Starts the managers; false on failure.
    bool init() override;
    // Runs the game's front end until it ends.
    void run() override;
    // The frame update, skipped when entered again from a modal run inside it.
    void update() override;
    // Releases the managers.
    void uninit() override;

    // True while an update runs.
    static bool insideUpdate() { return insideUpdate_; }

private:
    static bool insideUpdate_;
};

} // namespace kyv
