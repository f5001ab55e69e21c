#pragma once
// The process-wide music switch: "-nomusic" clears it, and so does a sound
// system that fails to start. The sound manager's music plays nothing while
// it is off.

namespace halcyx {

// Music may play (true unless switched off).
extern bool musicEnabled;

} // namespace halcyx
