#pragma once
// The least of the game data that start-up needs: its load and release
// steps. The character-rules subsystem fills in the tables.
namespace kyv {

class GameData {
public:
    // Loads the game tables; false on failure (nothing to load so far: true).
    bool load();
    // The release step at shut-down; does nothing.
    void release() {}
};

// The game data.
extern GameData gameData;

} // namespace kyv
