#include "game/net/Client.h"

#include <utility>

#include "game/gui/NotAvailable.h"
#include "halcyx/math/Rect.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

namespace {

Client::GameStandIn& gameStandIn()
{
    static Client::GameStandIn standIn;
    return standIn;
}

} // namespace

Client::Client(halcyx::WWindow* parent)
{
    if (parent)
        // Owned by the tree: the next screen under the menu manager closes it.
        window_ = new halcyx::WWindow(parent, halcyx::Rect{0, 0, parent->width(), parent->height()});
}

Client::~Client() = default;

void Client::setGameStandIn(GameStandIn standIn)
{
    gameStandIn() = std::move(standIn);
}

void Client::playStandIn(Mode mode, const halcyx::WideString& path)
{
    if (gameStandIn()) {
        gameStandIn()(*this, mode, path);
        return;
    }
    showNotAvailable(window_);
}

void Client::runMode(Mode mode)
{
    // The host set-up, the multiplayer screens, the world editor and the
    // campaign loop run here.
    playStandIn(mode, halcyx::WideString());
}

void Client::startLocalGame(const halcyx::WideString& path)
{
    // The local server, its start-up window and the game of the file run here.
    playStandIn(kLocalGame, path);
}

void Client::queueCommand(EntityHandle actor, GameCommand command)
{
    // The protocol sends the list with the next command frame once play has
    // begun; until the server runs here the commands only collect.
    command.actorIndex = actor.index();
    outgoing_.push_back(command);
}

void Client::commandUse(EntityHandle actor, EntityHandle item, EntityHandle target, bool run)
{
    GameCommand command;
    command.code = kCommandUse;
    command.handleA = target;
    command.handleB = item;
    command.parameter = run ? GameCommand::kFlagRun : 0u;
    queueCommand(actor, command);
}

void Client::queueItemValue(uint8_t code, EntityHandle item, EntityHandle actor, int32_t value)
{
    GameCommand command;
    command.code = code;
    command.handleB = item;
    command.parameter = static_cast<uint32_t>(value) << GameCommand::kValueShift;
    queueCommand(actor, command);
}

void Client::commandSetTimer(EntityHandle item, EntityHandle actor, int32_t seconds)
{
    queueItemValue(kCommandSetTimer, item, actor, seconds);
}

void Client::commandSetFrequency(EntityHandle item, EntityHandle actor, int32_t frequency)
{
    queueItemValue(kCommandSetFrequency, item, actor, frequency);
}

void Client::runLobbyGame(halcyx::Network*)
{
    // The lobby's multiplayer game and its end screens run here.
    playStandIn(kLobbyGame, halcyx::WideString());
}

} // namespace kyv
