// The process entry of the game executable.
#include "common/LogList.h"
#include "halcyx/app/ProcessEntry.h"
#include "main/GameMain.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv)
{
    return halcyx::processMain(argc, argv, &kyv::gameMain, &kyv::addLogLine, &platform::showErrorBox);
}
