/*
 * Holds the current world and the current game window as static pointers. An object registers
 * itself, and its destructor clears the pointer only while it is still the registered one, so a
 * later registration survives.
 */
#include "game/campaign/CampaignWorld.h"

#include "game/campaign/CampaignGameWindow.h"

#include "halcyx/math/Random.h"

namespace kyv {

CampaignWorld* CampaignWorld::current_ = nullptr;

CampaignWorld::~CampaignWorld()
{
    if (current_ == this)
        current_ = nullptr;
}

CampaignWorld* CampaignWorld::current()
{
    return current_;
}

void CampaignWorld::makeCurrentCampaignWorld()
{
    current_ = this;
}

halcyx::Random& CampaignWorld::generator()
{
    // Static, so draws made without a world continue one sequence across calls.
    static halcyx::Random own;
    return current_ != nullptr ? current_->campaignRandom() : own;
}

CampaignGameWindow* CampaignGameWindow::current_ = nullptr;

CampaignGameWindow::~CampaignGameWindow()
{
    if (current_ == this)
        current_ = nullptr;
}

CampaignGameWindow* CampaignGameWindow::current()
{
    return current_;
}

void CampaignGameWindow::makeCurrentGameWindow()
{
    current_ = this;
}

} // namespace kyv
