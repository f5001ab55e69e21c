#pragma once
// The least of the map that start-up needs: the render it draws through.
// The map subsystem replaces this with the full map.
#include "halcyx/memory/RefCount.h"
#include "halcyx/render/Render.h"

namespace halcyx {

class MapManager {
public:
    MapManager() = default;
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;
    // Tells the render it draws no map any more.
    ~MapManager();

    // Keeps the render (retained), releases the one held before and tells the
    // new render it draws this map (its caches are emptied). Null: none.
    void setRender(Render* render);
    // The render held, or null.
    Render* render() const { return render_.get(); }

private:
    RefPtr<Render> render_;
};

} // namespace halcyx
