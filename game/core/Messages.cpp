/*
 * Gives display an empty list of lines that lives for one post.
 */
#include "game/core/Messages.h"

namespace kyv {

void Messages::post()
{
    std::vector<halcyx::WideString> lines;
    display(lines);
}

} // namespace kyv
