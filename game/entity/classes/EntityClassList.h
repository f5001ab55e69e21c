#pragma once
// The one list of the game's entity classes, registered at start-up in
// registry order. A new entity class adds its factory at its place in the
// list (and its library to this folder's CMakeLists).

namespace kyv {

// Registers every entity class with the process-wide registry, once; later calls do nothing.
void registerEntityClasses();

} // namespace kyv
