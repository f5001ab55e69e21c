// Feeds arbitrary text to the grapher's rectangle reader: the read ends, and
// it never takes more records than the text could hold (each at least
// "Rect(0,0,0,0)").
#include <cstddef>
#include <cstdint>

#include "halcyx/file/RamFile.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/text/TIStream.h"
#include "main_menu/WGrapher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        halcyx::setReportSink([](const char*) {});
        return true;
    }();
    (void)quiet;
    auto file = halcyx::makeRef<halcyx::RamFile>();
    file->open(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    halcyx::TIStream in(file.get(), true);
    const std::vector<halcyx::Rect> rects = kyv::WGrapher::readRects(in);
    if (rects.size() * 13 > size)
        __builtin_trap();
    return 0;
}
