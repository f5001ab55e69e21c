/*
 * Keeps one process-wide pointer to the installed links; it is not owned, and install returns the
 * previous one for restoring.
 */
#include "game/entity/stream/EntityLinks.h"

namespace kyv {

namespace {
EntityLinks* installedLinks = nullptr;
} // namespace

EntityLinks::~EntityLinks() = default;

EntityLinks* EntityLinks::current()
{
    return installedLinks;
}

EntityLinks* EntityLinks::install(EntityLinks* links)
{
    EntityLinks* previous = installedLinks;
    installedLinks = links;
    return previous;
}

} // namespace kyv
