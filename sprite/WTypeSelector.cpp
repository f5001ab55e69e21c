/*
 * Fills a list with entity classes from the global registry and leaves the chosen name to be read
 * through selectedClass. The registry is walked once, in the constructor, so classes registered
 * later don't appear. Ok and a double-click both close with kExitOk, while Cancel goes through
 * requestClose with kExitCancel. The selection stays readable after a cancel, so a caller must
 * check the exit code first.
 */
#include "sprite/WTypeSelector.h"

#include <vector>

#include "game/entity/EntityClassRegistry.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using namespace halcyx;

WTypeSelector::WTypeSelector(WWindow* parent) : WDialog(parent, Rect{100, 100, 280, 500}, WideString("Select Type"))
{
    const int32_t w = width();
    const int32_t h = height();
    list_ = new WListBox(this, Rect{8, 24, w - 8, h - 36});
    std::vector<WListItem*> rows;
    EntityClassRegistry& registry = EntityClassRegistry::global();
    for (int32_t id = 0; id < registry.size(); ++id) {
        const Entity::ClassType* type = registry.classAt(id);
        // Tests only the lowest bit, so kinds 1 and 3 are listed and 2 is not; ids without a class
        // are skipped.
        if (type == nullptr || (type->kind() & 1) == 0)
            continue;
        rows.push_back(new WStdItem(Point{0, 18}, nullptr, type->name(), EventCallback(),
                                    EventCallback(this, &WTypeSelector::onActivate)));
    }
    list_->setItems(rows);
    // An empty registry leaves nothing selected, and Ok then yields an empty name.
    if (!rows.empty())
        list_->selectIndex(0, false);
    new WButton(this, Rect{8, h - 28, w / 2 - 4, h - 8}, EventCallback(this, &WTypeSelector::onOk), WideString("Ok"));
    new WButton(this, Rect{w / 2 + 4, h - 28, w - 8, h - 8}, EventCallback(this, &WTypeSelector::onCancel),
                WideString("Cancel"));
}

void WTypeSelector::draw(DrawContext& context)
{
    WDialog::draw(context);
    const Rect& r = list_->rect();
    context.rect(Rect{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2}, Color32::rgb(0, 0, 0), false);
}

WideString WTypeSelector::selectedClass() const
{
    WListItem* item = list_->getSelectedItem();
    return item ? item->text() : WideString();
}

void WTypeSelector::onOk(const ButtonPressEvent&)
{
    close(kExitOk);
}

void WTypeSelector::onCancel(const ButtonPressEvent&)
{
    requestClose(kExitCancel);
}

void WTypeSelector::onActivate(const WindowEvent&)
{
    close(kExitOk);
}

} // namespace kyv
