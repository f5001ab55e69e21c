#include "main/GameMain.h"

#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/Exception.h"
#include "main/StandardApplication.h"

namespace kyv {

void main(std::vector<halcyx::WideString>& arguments)
{
    (void)arguments;
    try {
        StandardApplication application;
        if (application.init())
            application.run();
        application.uninit();
    } catch (const halcyx::Exception& e) {
        const std::string text = e.message().toUtf8();
        HX_WARNING("%s", text.c_str());
        HX_FATAL("%s", text.c_str());
    }
}

} // namespace kyv
