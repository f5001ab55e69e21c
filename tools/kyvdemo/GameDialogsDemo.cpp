#include "GameDialogsDemo.h"

#include <vector>

#include "common/Language.h"
#include "common/WKYVListBox.h"
#include "game/entity/handle/EntityHandle.h"
#include "game/widgets/WMoveStackInput.h"
#include "game/widgets/WPickList.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WListItem.h"
#include "halcyx/window/WWindow.h"

namespace demo {

using namespace halcyx;

void placeGameDialogs(WWindow* parent, const Point& numberCentre, const Rect& pickArea)
{
    // The pick list centres itself in its parent: a see-through window over the area.
    auto* area = new WWindow(parent, pickArea);
    area->setPaintTransparent(true);
    auto* pick = new kyv::WPickList(area, kyv::language.text(WideString("char_pickPerk")));
    std::vector<WideString> keys;
    for (const char* key : {"toughness", "awareness", "nightVision", "bonusMove", "strongBack", "healer", "educated",
                            "sharpshooter", "fasterHealing", "silentRunning"})
        keys.emplace_back(key);
    pick->fill(keys, true);
    if (WListItem* row = pick->keyList()->itemAt(3))
        row->select();

    // A stack of 24 with "12" typed over the whole stack.
    auto* count = new kyv::WMoveStackInput(parent, numberCentre, kyv::EntityHandle(), 24, 24);
    count->onKeyPress('1', '1', 0);
    count->onKeyPress('2', '2', 0);
}

} // namespace demo
