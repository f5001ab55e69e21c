#pragma once
// The base of every record that lists its fields once for editing, the text
// print, the checksum and storage: the property list, and a free-form binary
// record written after the properties and read back.
namespace halcyx {
class BIStream;
class BOStream;
} // namespace halcyx

namespace kyv {

class EntityStream;

class EntityStreamStruct {
public:
    EntityStreamStruct() = default;
    EntityStreamStruct(const EntityStreamStruct&) = default;
    EntityStreamStruct& operator=(const EntityStreamStruct&) = default;
    virtual ~EntityStreamStruct();

    // Lists the record's properties to the stream; none here.
    virtual void describeProperties(EntityStream& stream);
    // Writes the free-form binary record; nothing here.
    virtual void writeExtra(halcyx::BOStream& out);
    // Reads the free-form binary record; nothing here.
    virtual void readExtra(halcyx::BIStream& in);
};

} // namespace kyv
