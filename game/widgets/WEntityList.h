#pragma once
// The world editor's entity list: a dialog listing the entities of the
// current world (All, Bound, Tagged or only those with logged errors),
// sorted by their row text, with an information sheet for the highlighted
// entity. A double click or a right click on a row centres the map view on
// the entity, or on the bound entity that carries it (through the centring
// call its opener gives, so that the list needs no map view of its own). It refreshes itself
// every 30 seconds until its "X" closes it.
#include <cstdint>
#include <functional>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WDialog.h"
#include "halcyx/math/Vector3.h"

namespace halcyx {
class CheckBoxChangeEvent;
class WCheckBox;
class WGroupBox;
class WListBox;
class WTextList;
} // namespace halcyx

namespace kyv {

class Entity;

class WEntityList : public halcyx::WDialog {
public:
    // The filters of filterMode.
    enum FilterMode : int32_t { FilterAll = 0, FilterBound = 1, FilterTagged = 2, FilterError = 3 };
    // Milliseconds between the automatic refreshes.
    static constexpr uint64_t kRefreshMs = 30000;

    // Centres the map view on a world position.
    using CentreOn = std::function<void(const halcyx::Vector3&)>;

    // Builds the 400 x 600 dialog under the parent for the map view's centring (empty: none), listing the entities with errors.
    WEntityList(halcyx::WWindow* parent, CentreOn centreOn);
    ~WEntityList() override;

    // The dialog, then sunken frames around the list and the sheet.
    void draw(halcyx::DrawContext& context) override;
    // Refreshes every 30 seconds while visible.
    void onUpdate() override;

    // Rebuilds the rows for the filter; the scroll position stays, the selection goes.
    void refresh();
    // Fills the information sheet for the entity.
    void showInfo(Entity& entity);
    // The marked-up text of an entity's information sheet.
    static halcyx::WideString infoText(Entity& entity);
    // Centres the map view on the entity, or on the first bound entity that holds it.
    void goTo(Entity& entity);

    // Sets the filter (as its check box does) and refreshes.
    void setFilterMode(int32_t mode);
    int32_t filterMode() const { return filterMode_; }
    halcyx::WListBox* entityList() const { return entityList_; }
    halcyx::WTextList* infoList() const { return infoList_; }
    // The text the sheet shows (empty before the first showInfo).
    const halcyx::WideString& shownInfo() const { return shownInfo_; }
    halcyx::WGroupBox* filterGroup() const { return filterGroup_; }
    // The check box of a filter mode.
    halcyx::WCheckBox* filterBox(int32_t mode) const;

    // The row text of an entity: "[player]. [#]class displayName ["tag"] [waypoint]".
    static halcyx::WideString rowText(Entity& entity);
    // Whether any of the entity's four map-binding values is not zero.
    static bool isBound(Entity& entity);

private:
    // The four check boxes.
    void onAll(const halcyx::CheckBoxChangeEvent& event);
    void onBound(const halcyx::CheckBoxChangeEvent& event);
    void onTagged(const halcyx::CheckBoxChangeEvent& event);
    void onError(const halcyx::CheckBoxChangeEvent& event);

    halcyx::WListBox* entityList_ = nullptr;
    CentreOn centreOn_;
    halcyx::WTextList* infoList_ = nullptr;
    halcyx::WGroupBox* filterGroup_ = nullptr;
    halcyx::WCheckBox* filterBoxes_[4] = {};
    halcyx::WideString shownInfo_;
    int32_t filterMode_ = FilterError;
    uint64_t nextRefresh_ = 0;
};

} // namespace kyv
