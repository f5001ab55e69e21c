// The main window's timers: the end of the game, the campaign's exit and
// checks, the movies, the observer's clock; and the minimap's jam and ping.
#include "game/gui/ingame/WGameMain.h"

#include "game/campaign/CampaignData.h"
#include "common/Language.h"
#include "common/WMovieWindow.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/WGameBar.h"
#include "game/gui/ingame/WMinimap.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WText.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/math/Rect.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

// ---- Timers

void WGameMain::onEndGameTimer(const halcyx::Event& /*event*/)
{
    // An observer leaves the decided game for the lobby; a player stays until he quits.
    if (localPlayer() != nullptr)
        return;
    if (client_ != nullptr)
        client_->setReturnToLobby(true);
    requestClose(halcyx::kExitCancel);
}

void WGameMain::armCampaignExit()
{
    campaignExitTimer_.start(halcyx::EventCallback(this, &WGameMain::onCampaignExitTimer), 1, false);
}

void WGameMain::onCampaignExitTimer(const halcyx::Event& /*event*/)
{
    campaignExitTimer_.stop();
    campaignCheckTimer_.stop();
    if (campaignData)
        campaignData->exitToWorldMap();
}

void WGameMain::onCampaignCheckTimer(const halcyx::Event& /*event*/)
{
    Player* local = localPlayer();
    World* world = World::current.get();
    if (local == nullptr || world == nullptr || isNetworkGame() || world->players.size() < 2)
        return;
    Player& human = world->players[1];
    if (!human.isHuman() || !human.getActorMember(0).get()->isAlive())
        return;
    // Only an active exit strip counts: while the mission's triggers keep it shut, nothing happens.
    if (!world->areExitGridsOn())
        return;
    for (EntityHandle member : local->members) {
        Entity* unit = member.get();
        if (!member.isValid() || !unit->isActor() || !unit->isAlive())
            continue;
        const EntityHandle standing = unit->vehicle().isValid() ? unit->vehicle() : member;
        if (!world->isOnExitGrid(standing))
            return;
    }
    campaignCheckTimer_.stop();
    campaignExitTimer_.stop();
    if (campaignData)
        campaignData->exitToWorldMap();
}

void WGameMain::jamMinimap(bool jammed)
{
    if (gameBar_ != nullptr && gameBar_->minimap() != nullptr)
        gameBar_->minimap()->setJammed(jammed);
}

void WGameMain::pingMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour)
{
    if (gameBar_ != nullptr && gameBar_->minimap() != nullptr)
        gameBar_->markMinimap(point, colour);
}

void WGameMain::scheduleMovies(bool hideWindow)
{
    if (!movieTimer_.isRunning())
        movieTimer_.start(halcyx::EventCallback(this, &WGameMain::onMovieTimer), 1, false);
    if (hideWindow)
        hide();
}

void WGameMain::onMovieTimer(const halcyx::Event& /*event*/)
{
    movieTimer_.stop();
    World* world = ownWorld();
    const std::vector<halcyx::WideString> movies =
        world != nullptr ? world->takeMovieQueue() : std::vector<halcyx::WideString>();
    if (!movies.empty()) {
        // The movies play modally over the window, the world paused; the window tree deletes the player.
        world->setPaused(true);
        auto* player = new WMovieWindow(this, halcyx::Rect{0, 0, width(), height()});
        player->playMovies(movies);
        player->runModal();
        world->setPaused(false);
    }
    show();
    if (world != nullptr && world == ownWorld()) {
        world->setMovieDone(true);
        // A single player's triggers waiting for the movies go on before the world resumes. A network game's
        // triggers walk only in the ticks, alike on every peer: its movie actions do not wait.
        if (!world->isMultiplayerSession())
            world->triggers.update();
    }
}

void WGameMain::onObserverClock(const halcyx::Event& /*event*/)
{
    refreshStatusLine();
}

void WGameMain::refreshStatusLine()
{
    World* world = World::current.get();
    if (statusLine_ == nullptr || world == nullptr)
        return;
    halcyx::WideString text;
    bool shown = false;
    if (!isNetworkGame()) {
        const TimerTable& timers = world->timers;
        for (size_t i = 0; i < timers.shown.size() && i < timers.names.size(); ++i) {
            if (timers.shown[i] == 0)
                continue;
            // A countdown past its deadline reads negative: it shows 0:00.
            const int64_t ms = timers.getValue(timers.names[i]);
            const int32_t s = ms > 0 ? static_cast<int32_t>(ms / 1000) : 0;
            text.format("%d:%02d", s / 60, s % 60);
            shown = true;
            break;
        }
    } else {
        const Player* local = localPlayer();
        const bool observer = local != nullptr && local->info.observer != 0;
        const auto r = static_cast<int32_t>(world->timeLeft());
        const halcyx::WideString mark = language.text(halcyx::WideString("misc_observer"));
        if (r < 0) {
            shown = observer;
            text = mark;
        } else if (observer) {
            text.formatInto(u"%s - %d:%02d", mark.c_str(), r / 60, r % 60);
            shown = true;
        } else {
            text.format("%d:%02d", r / 60, r % 60);
            shown = true;
        }
    }
    if (!shown) {
        statusLine_->hide();
        return;
    }
    if (!(statusLine_->text() == text))
        statusLine_->setText(text);
    statusLine_->show();
}

} // namespace kyv
