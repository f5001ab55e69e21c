#pragma once
// Reads or writes the fields of an entity's binary record in one pass, so a
// class lists its fields once for both directions: the exchange reads when
// the context has an input and writes when it has an output. A record of
// another version is reported and fails the input before anything else of
// it is read.
#include <cstdint>

#include "game/entity/Entity.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/math/Vector3.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class RecordExchange {
public:
    explicit RecordExchange(Entity::StreamContext& context) : context_(context) {}

    // True when reading.
    bool reading() const { return context_.input != nullptr; }
    // Reads or writes the version; false (reported, the input failed) when a read one differs or there is no stream.
    bool version(int32_t expected)
    {
        if (context_.input != nullptr) {
            if (context_.input->readInt() == expected)
                return true;
            // Every entity record reports its version where the entity streams do.
            halcyx::reportErrorAt(halcyx::warningChannel, "game/entity/estream", 328, "incorrect version");
            context_.input->addState(halcyx::Stream::Fail);
            return false;
        }
        if (context_.output == nullptr)
            return false;
        context_.output->writeInt(expected);
        return true;
    }
    // One field of each kind, read or written.
    void field(bool& value)
    {
        if (context_.input != nullptr)
            value = context_.input->readByte() != 0;
        else
            context_.output->writeByte(value ? 1 : 0);
    }
    void field(int32_t& value)
    {
        if (context_.input != nullptr)
            value = context_.input->readInt();
        else
            context_.output->writeInt(value);
    }
    void field(int64_t& value)
    {
        if (context_.input != nullptr)
            value = context_.input->readInt64();
        else
            context_.output->writeInt64(value);
    }
    void field(float& value)
    {
        if (context_.input != nullptr)
            value = context_.input->readFloat();
        else
            context_.output->writeFloat(value);
    }
    void field(halcyx::WideString& value)
    {
        if (context_.input != nullptr)
            context_.input->readWideString(value);
        else
            context_.output->writeWideString(value);
    }
    // True unless a read failed.
    bool good() const { return context_.input == nullptr || !context_.input->failed(); }

private:
    Entity::StreamContext& context_;
};

} // namespace kyv
