/*
 * A dialog that lists the world's live entities through one of four filters and shows a text sheet
 * for the selected one. The filter boxes and a timer in onUpdate both lead to refresh, which
 * collects the handles again, filters and sorts them, and replaces every row. The rows call back
 * into showInfo and goTo, the latter moving the view through the centreOn_ callback given at
 * construction. Entities are held between calls only as handles, because they can disappear
 * between two refreshes.
 */
#include "game/widgets/WEntityList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/entity/Entity.h"
#include "game/widgets/WEntityItem.h"
#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WCheckBox.h"
#include "halcyx/gui/WGroupBox.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/style/Style.h"
#include "halcyx/time/Clock.h"

namespace kyv {

using namespace halcyx;

namespace {

// Must equal the height WEntityItem gives its rows, since refresh divides the scroll offset by it.
constexpr int32_t kEntityRowHeight = 18;

WideString numberText(int32_t value)
{
    return WideString(std::to_string(value).c_str());
}

// The live entities of the current world in table order (none without a world).
std::vector<EntityHandle> liveEntities()
{
    std::vector<EntityHandle> handles;
    if (World::current)
        World::current->collectEntityHandles(handles);
    return handles;
}

} // namespace

WEntityList::WEntityList(WWindow* parent, CentreOn centreOn)
    : WDialog(parent, Rect{0, 0, 400, 600}, WideString("Entity List")),
      centreOn_(std::move(centreOn)),
      nextRefresh_(currentTimeMs())
{
    const int32_t w = width();
    const int32_t h = height();
    new WButton(this, Rect{w - 19, 1, w - 1, 19}, EventCallback(this, &WWindow::closeCancel), WideString("X"));

    filterGroup_ = new WGroupBox(this, Rect{10, 23, w - 10, 45});
    // The boxes are stored under their filter mode, so the same constant serves as array index and
    // as the mode set by the callback.
    filterBoxes_[FilterAll] = new WCheckBox(filterGroup_, Rect{0, 0, 50, 20}, EventCallback(this, &WEntityList::onAll),
                                            WideString("All"), false);
    filterBoxes_[FilterBound] = new WCheckBox(filterGroup_, Rect{50, 0, 100, 20},
                                              EventCallback(this, &WEntityList::onBound), WideString("Bound"), false);
    filterBoxes_[FilterTagged] = new WCheckBox(
        filterGroup_, Rect{100, 0, 150, 20}, EventCallback(this, &WEntityList::onTagged), WideString("Tagged"), false);
    filterBoxes_[FilterError] = new WCheckBox(filterGroup_, Rect{150, 0, 200, 20},
                                              EventCallback(this, &WEntityList::onError), WideString("Error"), false);
    // Four boxes of 50 pixels have no room right of the tick for "Tagged": each is as wide as its caption
    // needs and the group's rest is shared.
    WCheckBox::layOutRow(filterBoxes_, 0, filterGroup_->width(), 0, 20);
    filterGroup_->selectCheckBox(filterBoxes_[FilterError]);

    entityList_ = new WListBox(this, Rect{10, 52, w - 10, 402});
    Style* s = style();
    infoList_ = new WTextList(this, Rect{10, 412, w - 10, h - 10}, s ? s->consoleFont() : nullptr);
    infoList_->setOption(false);
    infoList_->setTextColor(ColorVector(1.0f, 1.0f, 1.0f), false);

    // The mode is set by hand to agree with the box ticked above. refresh writes into entityList_,
    // so it can run only after that list has been created.
    filterMode_ = FilterError;
    refresh();
}

WEntityList::~WEntityList() = default;

WCheckBox* WEntityList::filterBox(int32_t mode) const
{
    // A mode outside 0..3 gives null instead of reading past the array.
    return mode >= 0 && mode < 4 ? filterBoxes_[mode] : nullptr;
}

void WEntityList::setFilterMode(int32_t mode)
{
    filterMode_ = mode;
    refresh();
}

// The event is not read in these four handlers: each box has its own, and that alone decides the
// mode.
void WEntityList::onAll(const CheckBoxChangeEvent&)
{
    setFilterMode(FilterAll);
}

void WEntityList::onBound(const CheckBoxChangeEvent&)
{
    setFilterMode(FilterBound);
}

void WEntityList::onTagged(const CheckBoxChangeEvent&)
{
    setFilterMode(FilterTagged);
}

void WEntityList::onError(const CheckBoxChangeEvent&)
{
    setFilterMode(FilterError);
}

void WEntityList::onUpdate()
{
    // A hidden list does no work. Its due time stays as it was, so once that has passed, the first
    // update after the list is shown again refreshes it.
    if (!isVisible())
        return;
    const uint64_t now = currentTimeMs();
    if (now > nextRefresh_) {
        // Counted from now and not from the missed due time, so a long pause causes one refresh
        // and not a series of them.
        nextRefresh_ = now + kRefreshMs;
        refresh();
    }
}

bool WEntityList::isBound(Entity& entity)
{
    // The map-binding values are where the map lists the entity: all 0 off the map.
    return !entity.footprint.isZero();
}

// Builds the text that is both displayed and used as the sort key. A bound entity of class Guard
// named Bob, tagged boss and owned by player 3, reads: 3. #Guard Bob "boss". The mark is put on
// before the player number, so the number leads both the row and the order.
WideString WEntityList::rowText(Entity& entity)
{
    WideString text = entity.className() + WideString(" ") + entity.getDisplayName();
    if (isBound(entity))
        text = WideString("#") + text;
    const WideString tag = entity.tagName();
    if (!tag.isEmpty())
        text = text + WideString(" \"") + tag + WideString("\"");
    text = numberText(entity.playerIndex()) + WideString(". ") + text;
    if (entity.isWayPoint())
        text = text + WideString(" ") + numberText(entity.waypointIndex());
    return text;
}

void WEntityList::refresh()
{
    struct Row {
        EntityHandle handle;
        WideString text;
    };
    // Plain rows are filtered and sorted first, so widgets are created only for entities that are
    // listed, already in their final order.
    std::vector<Row> rows;
    for (EntityHandle handle : liveEntities()) {
        // get() can reset the handle it is called on, so it works on a copy and the row receives
        // the handle as collected.
        EntityHandle resolved = handle;
        Entity& entity = *resolved.get();
        bool listed = false;
        switch (filterMode_) {
        case FilterAll:
            listed = true;
            break;
        case FilterBound:
            listed = isBound(entity);
            break;
        case FilterTagged:
            listed = !entity.tagName().isEmpty();
            break;
        case FilterError:
            listed = !entity.errorLog().isEmpty();
            break;
        // An unknown mode lists nothing.
        default:
            break;
        }
        if (listed)
            rows.push_back(Row{handle, rowText(entity)});
    }
    // Equal texts keep table order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.text.compare(b.text) < 0; });

    std::vector<WListItem*> items;
    items.reserve(rows.size());
    for (const Row& row : rows)
        items.push_back(new WEntityItem(row.handle, row.text, this));
    // Read before setItems replaces the rows, to keep the player's place. An offset of 95 gives
    // row 95 / 18 = 5; if only 3 rows remain, the index is held to 2, and an empty list passes -1.
    const int32_t topIndex = entityList_->getScrollOffset() / kEntityRowHeight;
    entityList_->setItems(items);
    entityList_->scrollToIndex(std::min(topIndex, static_cast<int32_t>(items.size()) - 1));
}

void WEntityList::showInfo(Entity& entity)
{
    // The sheet is a snapshot taken at this moment; refresh does not rebuild it when the entity
    // changes later.
    shownInfo_ = infoText(entity);
    infoList_->setText(shownInfo_);
}

// Assembles the sheet piece by piece, leaving out the lines that do not apply, such as the tag of
// an untagged entity. The error log can be long and therefore comes last, with a notice at the
// very top pointing down to it.
WideString WEntityList::infoText(Entity& entity)
{
    const WideString errorLog = entity.errorLog();
    const WideString displayName = entity.getDisplayName();
    WideString text;
    if (!errorLog.isEmpty())
        text = WideString("<Cr>** Errors logged **  See further below...<C->");
    text = text + WideString("\n<Cy>className:<C-> ") + entity.className() + WideString("\n<Cy>displayName:<C-> ") +
        displayName;
    const WideString locale = getEntityName(entity);
    if (locale.isEmpty())
        text = text + WideString("\n<Cr>Locale not found<C->");
    else
        text = text + WideString("\n<Cy>Locale:<C-> ") + locale;
    if (isBound(entity))
        text = text + WideString("\n#Bound");
    const WideString tag = entity.tagName();
    if (!tag.isEmpty())
        text = text + WideString("\n<Cy>Tag:<C-> \"") + tag + WideString("\"");
    // Without a world or a matching player the index is still printed, followed by an empty name.
    const Player* player = World::current ? World::current->findPlayer(entity.playerIndex()) : nullptr;
    text = text + WideString("\n<Cy>Player:<C-> ") + numberText(entity.playerIndex()) + WideString(". ") +
        (player ? player->name : WideString());
    if (entity.isWayPoint())
        text = text + WideString("\n<Cy>WaypointIdx:<C-> ") + numberText(entity.waypointIndex());
    // The picture path is made from the display name: Bob asks for gui/char/Bob.
    text = text + WideString("\n<Cy><Jc>Portrait:<C->\n<img:gui/char/") + displayName + WideString("><Jl>");
    if (!errorLog.isEmpty())
        text = text + WideString("\n\n<Cr>Error Log:<Cw>\n\n") + errorLog;
    return text;
}

void WEntityList::goTo(Entity& entity)
{
    if (!centreOn_)
        return;
    // An entity on the map is centred on directly. One that is off the map, such as a carried
    // item, is found through whatever contains it.
    if (isBound(entity)) {
        centreOn_(entity.getPosition());
        return;
    }
    const EntityHandle wanted = entity.handle();
    for (EntityHandle handle : liveEntities()) {
        EntityHandle resolved = handle;
        Entity& holder = *resolved.get();
        // Only a holder that is itself on the map will do, because its position becomes the
        // target. The first match in table order ends the search; without one the view stays where
        // it is.
        if (isBound(holder) && holder.containsItem(wanted)) {
            centreOn_(holder.getPosition());
            return;
        }
    }
}

void WEntityList::draw(DrawContext& context)
{
    // The base draws first, so that the panels lie over the dialog's own background.
    WDialog::draw(context);
    Style* s = style();
    if (!s)
        return;
    for (const WWindow* framed : {static_cast<const WWindow*>(entityList_), static_cast<const WWindow*>(infoList_)}) {
        const Rect& r = framed->rect();
        // The frame reaches 2 pixels past the child on each side, leaving its rim visible around
        // it: a list from (10, 52) to (390, 402) gets a panel from (8, 50) to (392, 404).
        s->drawSunkenPanel(context, Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, false);
    }
}

} // namespace kyv
