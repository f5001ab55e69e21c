// The main window's status icons: the words of the selected member's
// state, their layout and what a click on one opens.
#include "game/gui/ingame/WGameMain.h"

#include <utility>

#include "common/Language.h"
#include "game/core/Skills.h"
#include "game/gui/character/StatusWords.h"
#include "game/gui/ingame/WEffectButton.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/math/Rect.h"
#include "halcyx/style/Style.h"

namespace kyv {

// ---- Status icons

void WGameMain::createStatusIcons()
{
    halcyx::Style* s = style();
    halcyx::Font* font = s != nullptr ? s->font(halcyx::Style::LargeConsoleFont) : nullptr;
    // The 22 icons split by index: 0 to 19 are red and go to conditionIcons_, 20 and 21 are yellow
    // and go to noticeIcons_. The sizes of the two lists cap how many words layoutStatusIcons can
    // show.
    for (int32_t i = 0; i < 22; ++i) {
        const bool notice = i >= 20;
        const halcyx::ColorVector colour = notice ? halcyx::ColorVector{1.0f, 1.0f, 0.0f} : halcyx::ColorVector{1.0f, 0.0f, 0.0f};
        // The rectangle is only a parking place off the window. The icon stays hidden until
        // layoutStatusIcons has moved it to a corner.
        auto* icon = new WEffectButton(this, halcyx::Rect{-100, -100, -100, -100},
                                       halcyx::EventCallback(this, &WGameMain::onStatusIconClick), font, colour,
                                       halcyx::Style::AlignCenter);
        icon->setPicture(halcyx::WideString("gui/back/warningbox"));
        icon->setPressSound(halcyx::WideString("sound/game/BUTN_Text.wav"));
        icon->hide();
        (notice ? noticeIcons_ : conditionIcons_).push_back(icon);
    }
}

void WGameMain::updateStatusWords()
{
    StatusWords::Words conditions;
    StatusWords::Words notices;
    World* world = World::current.get();
    EntityHandle actor = view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
    // Without a world or a single selected actor both lists stay empty, so the comparison below
    // sees a change and the icons of the previous member are hidden.
    if (world != nullptr && actor.isValid()) {
        const StatusWords::Flags flags = StatusWords::ask(*actor.get(), *world);
        conditions = StatusWords::conditions(flags);
        notices = StatusWords::notices(flags);
    }
    // The layout looks up texts and moves every icon, so it runs only when one of the two word
    // lists differs from the stored one.
    if (StatusWords::same(conditions, conditionWords_) && StatusWords::same(notices, noticeWords_))
        return;
    conditionWords_ = std::move(conditions);
    noticeWords_ = std::move(notices);
    layoutStatusIcons();
}

void WGameMain::layoutStatusIcons()
{
    if (conditionIcons_.empty())
        return;
    ++statusLayouts_;
    const halcyx::Point size{conditionIcons_.front()->width(), conditionIcons_.front()->height()};
    const int32_t barTop = hudBar_ != nullptr ? hudBar_->rect().top : height() - BarHeight;
    const auto showRow = [&](const std::vector<WEffectButton*>& icons, const std::vector<halcyx::WideString>& words,
                             const halcyx::Point& start, int32_t rowStep, bool named) {
        // Words beyond the number of icons are dropped, and icons beyond the number of words are
        // hidden. With 3 conditions and 20 icons, icons 0 to 2 are shown and 3 to 19 hidden.
        const size_t shown = words.size() < icons.size() ? words.size() : icons.size();
        const std::vector<halcyx::Point> corners = StatusWords::place(shown, start, size, width(), rowStep);
        for (size_t i = 0; i < icons.size(); ++i) {
            WEffectButton* icon = icons[i];
            if (i >= shown) {
                icon->hide();
                continue;
            }
            const halcyx::WideString& word = words[i];
            icon->setText(language.rules().get(halcyx::WideString("name_") + word));
            icon->setToolTip(language.rules().get(halcyx::WideString("desc_") + word));
            // onStatusIconClick tells the icons apart by this text. Only notices carry their word;
            // a condition carries an empty one, also to overwrite what an earlier layout left, and
            // so its click toggles the character screen.
            icon->setExtraText(named ? word : halcyx::WideString());
            icon->moveTo(corners[i]);
            icon->show();
        }
    };
    showRow(conditionIcons_, conditionWords_, halcyx::Point{1, 1}, size.y, false);
    // The notices start one pixel clear of the bar and pass a negative row step. With the bar at
    // 500 and icons 20 high, the first one spans 479 to 499.
    showRow(noticeIcons_, noticeWords_, halcyx::Point{1, barTop - size.y - 1}, -size.y, true);
}

void WGameMain::onStatusIconClick(const halcyx::ButtonPressEvent& event)
{
    if (event.source == nullptr)
        return;
    const halcyx::WideString& name = event.source->extraText();
    // The page, list and entry are set before the mode changes, so they are already in place when
    // setMode runs.
    if (name == halcyx::WideString("objectiveComplete")) {
        kadlet_.page = 1;
        kadlet_.showList = 1;
        kadlet_.entryIndex = 0;
        setMode(ModeKadlet);
    } else if (name == halcyx::WideString("sneak")) {
        const EntityHandle actor = view_ != nullptr ? view_->singleSelectedActor() : EntityHandle();
        if (client_ != nullptr && actor.isValid())
            client_->commandSkill(actor, EntityHandle(), Skills::indexOf(halcyx::WideString("sneak")), false);
    } else {
        toggleMode(ModeCharacter);
    }
}

} // namespace kyv
