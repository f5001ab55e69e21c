/*
 * Lays out the grid, status line and category pull-down, and keeps the category key that
 * subclasses filter by. An update rebuilds only when needsRebuild asks for it, while a category
 * change rebuilds directly. The pull-down's entries and the key list share their indexes, which is
 * how a selection becomes a key.
 */
#include "game/widgets/WInventory.h"

#include "common/Language.h"
#include "common/WKYVPullDownList.h"
#include "common/WKYVText.h"
#include "game/widgets/WInventoryListBox.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::Rect;
using halcyx::WideString;

WInventory::WInventory(halcyx::WWindow* parent, const Rect& rect, const char* const* categoryTable,
                       const halcyx::EventCallback& rowMouseCallback, const halcyx::EventCallback& rowDropCallback)
    : WWindow(parent, rect), rowMouseCallback_(rowMouseCallback), rowDropCallback_(rowDropCallback)
{
    // A null table is accepted and leaves the key list and the current category empty.
    for (const char* const* key = categoryTable; key != nullptr && *key != nullptr; ++key)
        categories_.push_back(WideString(*key));
    if (!categories_.empty())
        currentCategory_ = categories_.front();
    list_ = new WInventoryListBox(this, Rect{17, 31, 165, 402});
    statusText_ = new WKYVText(this, Rect{18, 424, 151, 442}, WideString(), halcyx::Style::AlignLeft);
    categoryList_ = new WKYVPullDownList(this, Rect{19, 0, 149, 18},
                                         halcyx::EventCallback(this, &WInventory::onCategoryChanged), false);
    fillCategories();
}

WInventory::~WInventory() = default;

void WInventory::rebuild() {}

bool WInventory::needsRebuild()
{
    return false;
}

void WInventory::onUpdate()
{
    if (needsRebuild())
        rebuild();
    WWindow::onUpdate();
}

bool WInventory::isTransparent() const
{
    return true;
}

// Entries must keep the order of categories_, since both category methods use the pull-down's
// index on that list.
void WInventory::fillCategories()
{
    std::vector<WideString> entries;
    entries.reserve(categories_.size());
    for (const WideString& key : categories_)
        entries.push_back(language.rules().get(WideString("cat_") + key));
    categoryList_->setEntries(entries);
    categoryList_->setSelectedIndex(0);
}

void WInventory::onCategoryChanged(const halcyx::Event&)
{
    const int32_t index = categoryList_->getSelectedIndex();
    // With no valid selection the old category stays, but the rebuild still runs.
    if (index >= 0 && index < static_cast<int32_t>(categories_.size()))
        currentCategory_ = categories_[static_cast<size_t>(index)];
    rebuild();
}

void WInventory::chooseCategory(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(categories_.size()))
        return;
    categoryList_->setSelectedIndex(index);
    // Set here as well, so the result does not depend on whether setSelectedIndex fires the
    // callback.
    currentCategory_ = categories_[static_cast<size_t>(index)];
    rebuild();
}

bool WInventory::categoryMatches(const WideString& key, const WideString& category)
{
    if (key.compare(WideString("all")) == 0)
        return true;
    // "weapons" is a group, and the match goes one way: an "ammo" item passes the filter
    // "weapons", but a "weapons" item does not pass "ammo".
    if (key.compare(WideString("weapons")) == 0) {
        static const char* const weaponKinds[] = {"weapons", "smallGuns", "bigGuns",      "energyWeapons", "unarmed",
                                                  "throwing", "meleeWeapons", "traps", "ammo"};
        for (const char* kind : weaponKinds)
            if (category.compare(WideString(kind)) == 0)
                return true;
        return false;
    }
    return key.compare(category) == 0;
}

} // namespace kyv
