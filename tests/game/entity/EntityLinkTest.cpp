// Links between entities in blocks: references, embedded owned entities,
// template re-reads and the world editor's entity-file link.
#include <gtest/gtest.h>

#include "tests/game/entity/EntityRecordFixture.h"

namespace {
} // namespace
