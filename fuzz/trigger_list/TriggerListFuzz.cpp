// Feeds arbitrary bytes to the trigger-list reader with the stock actions and
// a condition of several field kinds registered, then writes what was read,
// reads the written block back (which must succeed) and writes it again,
// which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz/FuzzStreams.h"
#include "game/entity/stream/EntityStream.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/memory/RefCount.h"
#include "game/script/TriggerCondition.h"
#include "game/script/TriggerFieldKind.h"
#include "game/script/TriggerManager.h"

using namespace kyv;
using halcyx::WideString;

namespace {

// An event condition (so the event mask is derived) with fields of several kinds.
class FuzzCondition : public TriggerCondition {
public:
    void describeProperties(EntityStream& s) override
    {
        s.boolProperty("flag", flag, false, TriggerFieldKind::Boolean, TriggerFieldKind::Shown);
        s.intProperty("count", count, 3, TriggerFieldKind::Integer, TriggerFieldKind::Shown);
        s.qualifiedNumberProperty("is", number, QualifiedNumber(), TriggerFieldKind::QualifiedNumber,
                                  TriggerFieldKind::Shown);
        s.stringProperty("Unit", unit, "", TriggerFieldKind::UnitName, {}, 0, TriggerFieldKind::Shown);
    }
    WideString getName() const override { return WideString("Speech Occured"); }
    std::unique_ptr<TriggerProperty> newInstance() const override { return std::make_unique<FuzzCondition>(); }

    bool flag = false;
    int32_t count = 3;
    QualifiedNumber number;
    WideString unit;
};

halcyx::String bytesOf(const TriggerManager& manager, bool& written)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        written = manager.write(out);
    }
    return file->text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        TriggerProperty::registerPrototype(std::make_unique<FuzzCondition>());
        return true;
    }();
    (void)registered;

    fuzzing::ByteInput input(data, size);
    TriggerManager manager;
    manager.read(input.stream());

    bool written = false;
    const halcyx::String first = bytesOf(manager, written);
    if (!written)
        return 0; // a text too long to store
    auto file = halcyx::makeRef<halcyx::StringFile>(first);
    halcyx::BIStream back(file.get(), true);
    back.seek(0);
    TriggerManager again;
    if (!again.read(back))
        std::abort();
    const halcyx::String second = bytesOf(again, written);
    if (!written || second.length() != first.length() ||
        std::memcmp(second.chars(), first.chars(), first.length()) != 0)
        std::abort();
    return 0;
}
