/*
 * Copies pairs of texts and moves them through binary streams, narrowing to 8-bit strings on
 * writing and widening on reading. Reader and writer must keep the same order, since nothing
 * written here marks which text is which.
 */
#include "game/entity/stream/WideStringPair.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace kyv {

void WideStringPair::assign(const WideStringPair& other)
{
    first = other.first;
    second = other.second;
}

void WideStringPair::initAlive()
{
    first = "Alive";
    second = halcyx::WideString();
}

void readWideStringPair(halcyx::BIStream& in, WideStringPair& pair)
{
    halcyx::String a;
    halcyx::String b;
    in.readString(a);
    in.readString(b);
    pair.first = halcyx::WideString(a.c_str(), a.length());
    pair.second = halcyx::WideString(b.c_str(), b.length());
}

void writeWideStringPair(halcyx::BOStream& out, const WideStringPair& pair)
{
    out.writeString(pair.first.toNarrow());
    out.writeString(pair.second.toNarrow());
}

} // namespace kyv
