/*
 * Saves and restores a group's name and two index lists, each list stored as a count followed by
 * its values. The state, stamp and expiry are not stored; reading resets them.
 */
#include "halcyx/map/MapGroup.h"

#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"

namespace halcyx {

namespace {

void writeIndexList(const std::vector<int32_t>& list, BOStream& out)
{
    out.writeInt(static_cast<int32_t>(list.size()));
    for (int32_t v : list)
        out.writeInt(v);
}

void readIndexList(std::vector<int32_t>& list, BIStream& in)
{
    list.clear();
    const int32_t count = in.readInt();
    if (in.failed())
        return;
    // Checked before the resize, so a corrupt count cannot force a huge allocation; a count of 3
    // needs 12 bytes left.
    if (count < 0 || !in.fits(uint64_t(count) * 4)) {
        in.addState(Stream::Fail);
        return;
    }
    list.resize(static_cast<size_t>(count));
    for (int32_t& v : list)
        v = in.readInt();
}

} // namespace

void MapGroup::write(BOStream& out) const
{
    out.writeWideString(name);
    writeIndexList(children, out);
    writeIndexList(secondList, out);
}

void MapGroup::read(BIStream& in, int32_t version)
{
    state = 0;
    previousState = 1;
    stamp = 0;
    expiry = 0;
    in.readWideString(name);
    // Versions below 8 store no lists, so old entries would otherwise survive the read.
    children.clear();
    secondList.clear();
    if (version >= 8) {
        readIndexList(children, in);
        readIndexList(secondList, in);
    }
}

void MapGroup::clear()
{
    state = 0;
    name = WideString();
}

} // namespace halcyx
