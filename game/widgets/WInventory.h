#pragma once
// An inventory window: a grid of item cells under a category pull-down, with
// a one-line status under the grid. The window filters by the category key in
// force; what it lists and when it rebuilds is up to the class that fills it
// (WInvActor), which this window asks every frame.
#include <cstdint>
#include <vector>

#include "halcyx/event/EventCallback.h"
#include "halcyx/string/WideString.h"
#include "halcyx/window/WWindow.h"

namespace kyv {

class WInventoryListBox;
class WKYVPullDownList;
class WKYVText;

class WInventory : public halcyx::WWindow {
public:
    // The grid, the status line and the pull-down over the category table (null-terminated keys);
    // the callbacks go to every cell.
    WInventory(halcyx::WWindow* parent, const halcyx::Rect& rect, const char* const* categoryTable,
               const halcyx::EventCallback& rowMouseCallback, const halcyx::EventCallback& rowDropCallback);
    ~WInventory() override;

    // Fills the grid again (nothing here).
    virtual void rebuild();
    // Whether the grid must be filled again (false here).
    virtual bool needsRebuild();

    // Rebuilds when needsRebuild says so.
    void onUpdate() override;
    // True: the embedding screen's art shows through.
    bool isTransparent() const override;
    // The pull-down's entries: the rules-table text of "cat_" + key for every key; entry 0 selected.
    void fillCategories();
    // The key at the pull-down's selection becomes the category in force; rebuilds at once.
    void onCategoryChanged(const halcyx::Event& event);
    // Chooses the category at the index as the pull-down does (other indexes are ignored).
    void chooseCategory(int32_t index);
    // Whether an item of the category passes the filter key.
    static bool categoryMatches(const halcyx::WideString& key, const halcyx::WideString& category);

    WInventoryListBox* list() const { return list_; }
    WKYVText* statusText() const { return statusText_; }
    WKYVPullDownList* categoryList() const { return categoryList_; }
    const halcyx::WideString& currentCategory() const { return currentCategory_; }
    const std::vector<halcyx::WideString>& categories() const { return categories_; }

protected:
    WInventoryListBox* list_ = nullptr;
    halcyx::EventCallback rowMouseCallback_;
    halcyx::EventCallback rowDropCallback_;
    WKYVText* statusText_ = nullptr;
    WKYVPullDownList* categoryList_ = nullptr;
    halcyx::WideString currentCategory_;
    std::vector<halcyx::WideString> categories_;
};

} // namespace kyv
