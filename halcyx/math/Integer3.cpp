/*
 * Formats an integer triple as labelled text, piece by piece, and returns the same stream for
 * chaining.
 */
#include "halcyx/math/Integer3.h"

#include "halcyx/text/TOStream.h"

namespace halcyx {

TOStream& writeInteger3(TOStream& out, const Integer3& v)
{
    out.writeText("Integer3( ");
    out.writeInt(v.x);
    out.writeText(", ");
    out.writeInt(v.y);
    out.writeText(", ");
    out.writeInt(v.z);
    out.writeText(" )");
    return out;
}

} // namespace halcyx
