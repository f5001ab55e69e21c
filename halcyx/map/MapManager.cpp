#include "halcyx/map/MapManager.h"

namespace halcyx {

MapManager::~MapManager()
{
    if (render_ && render_->map() == this)
        render_->setMap(nullptr);
}

void MapManager::setRender(Render* render)
{
    RefPtr<Render> old = render_;
    render_.reset(render);
    if (old && old != render_ && old->map() == this)
        old->setMap(nullptr);
    if (render_) {
        render_->setMap(this);
        render_->purge();
    }
}

} // namespace halcyx
