#pragma once
// The key bindings the game ships: each key string ("<alt>", "<ctrl>" and
// "<shift>" in front as held) with its action name and what the key help says
// of it. The built-in content writes them as "keys.cfg"; the in-game window
// takes them when the binding files it reads bind no key.
#include <span>
#include <string>

namespace kyv {

struct ShippedKeyBinding {
    const char* key;
    const char* action;
    const char* help; // empty: not listed again in the help
};

// Every shipped binding, in the order of the file and the help.
std::span<const ShippedKeyBinding> shippedKeyBindings();
// The text of the shipped binding file: a comment line, then one "{key} = {action}" line per binding.
std::string shippedKeyBindingsText();

} // namespace kyv
