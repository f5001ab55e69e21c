// Feeds arbitrary bytes to the campaign file's reader, in the form its form
// byte names (the full form with the map taken as it stands); a campaign that
// reads is written back in that form and must read again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "game/campaign/CampaignData.h"
#include "fuzz/FuzzStreams.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/RefCount.h"

using namespace kyv;

namespace {

// The bytes the campaign writes in the form; empty when the write fails.
halcyx::String written(CampaignData& campaign, bool referenceForm)
{
    auto file = halcyx::makeRef<halcyx::StringFile>(halcyx::String());
    {
        halcyx::BOStream out(file.get(), true);
        if (!campaign.write(out, nullptr, referenceForm))
            return halcyx::String();
        out.clearLookahead();
    }
    return file->text();
}

void startEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!halcyx::fileManager.isCreated()) {
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
    }
    if (!halcyx::imageFormatManager.isCreated()) {
        halcyx::imageFormatManager.setCreated(true);
        halcyx::imageFormatManager.create();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::ByteInput input(data, size);
    startEngine();
    // Versions above 3 carry the form byte right after the header.
    bool referenceForm = false;
    for (size_t i = 0, zeros = 0; i < size; ++i)
        if (data[i] == 0 && ++zeros == 2) {
            referenceForm = i + 1 < size && data[i + 1] != 0;
            break;
        }
    CampaignData campaign;
    if (!campaign.read(input.stream(), nullptr, false, !referenceForm, false))
        return 0;
    const halcyx::String first = written(campaign, referenceForm);
    if (first.length() == 0)
        return 0; // a record the writer refuses (a stored file it cannot hold)
    auto again = halcyx::makeRef<halcyx::StringFile>(first);
    halcyx::BIStream in(again.get(), true);
    CampaignData back;
    if (!back.read(in, nullptr, false, !referenceForm, false))
        __builtin_trap();
    const halcyx::String second = written(back, referenceForm);
    if (second.length() != first.length() || !(second == first))
        __builtin_trap();
    return 0;
}
