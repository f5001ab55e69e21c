#include "tools/kyvtool/ToolEnvironment.h"

#include <cstdio>

#include "halcyx/file/FileManager.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "halcyx/memory/ErrorReport.h"

namespace kyvtool {

namespace {

int32_t warningToStandardError(const char* line)
{
    std::fputs(line, stderr);
    return 0;
}

} // namespace

void startEngine()
{
    halcyx::warningChannel.setHandler(&warningToStandardError);
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::imageFormatManager.create();
}

void searchFolder(const std::string& folder)
{
    halcyx::fileManager.setSearchPath(nativePath(folder.empty() ? std::string(".") : folder));
}

halcyx::WideString nativePath(const std::string& path)
{
    return halcyx::WideString::fromUtf8(path.c_str());
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "kyvtool: %s\n", message.c_str());
    return 1;
}

} // namespace kyvtool
