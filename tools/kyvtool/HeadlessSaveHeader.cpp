#include "tools/kyvtool/HeadlessSaveHeader.h"

#include <algorithm>

#include "campaign/map/WWorldWindow.h"
#include "game/entity/Entity.h"
#include "game/gui/SaveHeader.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/renders/software/SoftwareRender.h"
#include "halcyx/style/StyleManager.h"

namespace kyvtool {

namespace {

// Where the game's view stands after "centre on squad": on the first selected member, else on the first living
// member, else where the squad came in; kept inside the mission's camera bounds as the view keeps it.
halcyx::Vector3 squadViewOrigin(kyv::Player* local, const halcyx::Vector3& fallback, const float* bounds)
{
    halcyx::Vector3 target = fallback;
    if (local != nullptr) {
        bool found = false;
        for (int pass = 0; pass < 2 && !found; ++pass)
            for (kyv::EntityHandle member : local->members) {
                if (!member.isValid())
                    continue;
                kyv::Entity* unit = member.get();
                if (pass == 0 ? unit->isSelected() : unit->isAlive()) {
                    target = unit->getPosition();
                    found = true;
                    break;
                }
            }
        if (!found)
            target = local->viewPosition;
    }
    target.x = std::clamp(target.x, bounds[0], std::max(bounds[0], bounds[2]));
    target.z = std::clamp(target.z, bounds[1], std::max(bounds[1], bounds[3]));
    return target;
}

} // namespace

void HeadlessSaveHeader::fillFromWorld(kyv::SaveHeader& header, kyv::World& world, kyv::Player* local)
{
    halcyx::MapManager& map = world.map();
    if (map.render() != nullptr) {
        // A run with a display takes the picture through the render it draws with, as the game does.
        header.fillFromWorld(world, local);
        return;
    }
    // No display: the engine's software render draws the view into memory, through the same picture path.
    halcyx::IsoProjection& projection = map.projection();
    const halcyx::Vector3 camera = projection.origin();
    halcyx::RefPtr<halcyx::SoftwareRender> render = halcyx::makeRef<halcyx::SoftwareRender>(nullptr, nullptr);
    map.setRender(render.get());
    render->setViewportCentered(halcyx::Rect{0, 0, ViewWidth, ViewHeight});
    projection.setOrigin(squadViewOrigin(local, camera, map.lighting.cameraBounds));
    map.setViewMoved(true);
    header.fillFromWorld(world, local);
    map.setRender(nullptr);
    projection.setOrigin(camera);
    map.setViewMoved(true);
}

void HeadlessSaveHeader::fillFromCampaign(kyv::SaveHeader& header)
{
    // The travel view the game shows on the way back to the map, drawn into memory: its clock is fixed, as the
    // picture does not depend on it.
    halcyx::Style* style = halcyx::styleManager.find(halcyx::WideString());
    if (style == nullptr && halcyx::styleManager.createDefaultStyle())
        style = halcyx::styleManager.find(halcyx::WideString());
    kyv::WWorldWindow view(nullptr, kyv::WWorldWindow::CampaignRect, false, nullptr, nullptr, [] { return 0; });
    view.setStyle(style);
    header.fillFromCampaign(&view);
}

} // namespace kyvtool
