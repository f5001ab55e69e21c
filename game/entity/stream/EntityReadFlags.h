#pragma once
// The process-wide flags that mark a read in progress. Property lists and
// the entity-link properties consult them; whoever sets one saves and
// restores it around its use (Scoped), so nested reads leave the outer value.
namespace kyv {

class EntityReadFlags {
public:
    // An entity template is being re-read into a placed entity.
    static bool templateReload;
    // The property block of a version-1 "<entity>" record is being read.
    static bool legacyEntityFormat;
    // A clone is being written and read.
    static bool cloning;
    // A saved game's entities are being read: each goes on with what it was doing when it was saved.
    static bool savedGame;

    // Sets a flag for its own lifetime and gives it back its previous value after.
    class Scoped {
    public:
        Scoped(bool& flag, bool value) : flag_(flag), previous_(flag) { flag_ = value; }
        ~Scoped() { flag_ = previous_; }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        bool& flag_;
        bool previous_;
    };
};

} // namespace kyv
