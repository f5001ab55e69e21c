#pragma once
// A vector as a record field: three floats, x then y then z.
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Vector3.h"

namespace kyv {

// Writes x, y and z.
inline void writeVector(halcyx::BOStream& out, const halcyx::Vector3& v)
{
    out.writeFloat(v.x);
    out.writeFloat(v.y);
    out.writeFloat(v.z);
}

// Reads x, y and z (zeros once the stream has failed, as its readers give).
inline halcyx::Vector3 readVector(halcyx::BIStream& in)
{
    halcyx::Vector3 v;
    v.x = in.readFloat();
    v.y = in.readFloat();
    v.z = in.readFloat();
    return v;
}

} // namespace kyv
