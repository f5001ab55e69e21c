/*
 * Tracks which world the triggers run in now and holds queued movie files until they are taken.
 */
#include "game/script/TriggerWorld.h"

namespace kyv {

TriggerWorld* TriggerWorld::current_ = nullptr;

TriggerWorld::~TriggerWorld()
{
    // Another world may have made itself current already, and destroying this one must not unset
    // it.
    if (current_ == this)
        current_ = nullptr;
}

TriggerWorld* TriggerWorld::current()
{
    return current_;
}

void TriggerWorld::makeCurrentTriggerWorld()
{
    current_ = this;
}

float TriggerWorld::currentGameSeconds()
{
    return current_ != nullptr ? current_->triggerGameSeconds() : 0.0f;
}

void TriggerWorld::queueMovie(const halcyx::WideString& file)
{
    movieDone_ = false;
    scheduleMovies();
    movieQueue_.push_back(file);
}

std::vector<halcyx::WideString> TriggerWorld::takeMovieQueue()
{
    std::vector<halcyx::WideString> queue;
    queue.swap(movieQueue_);
    return queue;
}

} // namespace kyv
