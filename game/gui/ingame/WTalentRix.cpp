/*
 * Builds one row per usable skill and keeps the numbers in step with the current selection. The
 * constructor fills buttons_ and spinners_ by the same index, which is also the index given to
 * Skills::usableSkillName() and to the view's selectSkill(), so the order of the rows must match
 * everywhere. Each update writes new values to the spinners, and a press is traced back to its
 * index by comparing the event's source with the stored buttons. Closing goes through the game
 * window's mode rather than through this window.
 */
#include "game/gui/ingame/WTalentRix.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVLargeText.h"
#include "common/WKYVSpinnerLarge.h"
#include "game/core/Attributes.h"
#include "game/core/Skills.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/world/Player.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WImageButton.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/string/WideFormat.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::WideString;

WTalentRix::WTalentRix(halcyx::WWindow* parent, WGameWorld* view)
    : WWindow(parent, halcyx::Rect{0, 0, 0, 0}), view_(view)
{
    auto* background = new halcyx::WPicture(this, halcyx::Point{0, 0}, WideString("gui/back/talentrix"));
    setSize(halcyx::Point{background->width(), background->height()});
    const int32_t h = height();
    new WKYVLargeText(this, halcyx::Rect{46, 34, 153, 58}, language.text(WideString("talentrix")),
                      halcyx::Style::AlignCenter);

    // The help table's form is checked once: it must take the caption and the number.
    WideString form = language.help().get(WideString("useskill"));
    // The text comes from a table and is used as a format, so its conversions must match a string
    // and an integer; otherwise formatInto() would read its arguments wrongly.
    if (!halcyx::formatTakes(form.c_str(), "sd"))
        form = WideString(DefaultSkillTip);
    halcyx::Style* s = style();
    for (int32_t i = 0; i < SkillCount; ++i) {
        // Rows lie 38 apart: row 0 starts at y 87 and row 7 at 87 + 266 = 353.
        const int32_t y = 87 + 38 * i;
        const WideString caption = language.rules().get(WideString("name_") + Skills::usableSkillName(i));
        auto* button = new halcyx::WImageButton(this, halcyx::Point{17, y},
                                                halcyx::EventCallback(this, &WTalentRix::onSkillButton),
                                                WideString("gui/btn/skill_up"), WideString("gui/btn/skill_dn"), true);
        button->setText(caption);
        if (s != nullptr) {
            button->setFont(s->font(halcyx::Style::LargeFont));
            button->setTextColor(s->kyvTextColor());
        }
        button->setPressSound(WideString("sound/game/BUTN_Skill.wav"));
        // The tip counts from 1, so index 0 shows 1 and index 7 shows 8.
        button->setToolTip(skillTip(form, caption, i + 1));
        buttons_[static_cast<size_t>(i)] = button;
        spinners_[static_cast<size_t>(i)] = new WKYVSpinnerLarge(this, halcyx::Point{112, y + 5}, 3);
    }
    new WKYVButton(this, halcyx::Point{17, h - 38}, halcyx::EventCallback(this, &WTalentRix::onClose),
                   language.text(WideString("genericGui_close")), WKYVButton::Medium);
}

WTalentRix::~WTalentRix() = default;

WideString WTalentRix::skillTip(const WideString& form, const WideString& caption, int32_t number)
{
    // The choice yields a temporary copy, which the reference keeps alive to the end of the
    // function.
    const WideString& checked = halcyx::formatTakes(form.c_str(), "sd") ? form : WideString(DefaultSkillTip);
    WideString tip;
    tip.formatInto(checked.c_str(), caption.c_str(), static_cast<int>(number));
    return tip;
}

void WTalentRix::onUpdate()
{
    for (int32_t i = 0; i < SkillCount; ++i)
        spinners_[static_cast<size_t>(i)]->setValue(bestSkillValue(Skills::usableSkillName(i)));
    WWindow::onUpdate();
}

int32_t WTalentRix::bestSkillValue(const WideString& skillName) const
{
    const Player* player = view_ != nullptr ? view_->localPlayer() : nullptr;
    if (player == nullptr)
        return 0;
    int32_t best = 0;
    bool any = false;
    for (EntityHandle member : player->members) {
        if (!member.isValid())
            continue;
        Entity* unit = member.get();
        if (!unit->isSelected())
            continue;
        const Attributes* attributes = unit->getAttributes();
        // A selected member without attributes takes part with 0 instead of being passed over, so
        // beside a member with -5 the result is 0.
        const int32_t value = attributes != nullptr ? attributes->skills.valueByName(skillName) : 0;
        // The first selected member sets the value even when it is negative: -5 and -3 give -3,
        // where a plain comparison with the starting 0 would give 0.
        if (!any || value > best)
            best = value;
        any = true;
    }
    return best;
}

void WTalentRix::onSkillButton(const halcyx::ButtonPressEvent& event)
{
    for (int32_t i = 0; i < SkillCount; ++i) {
        if (static_cast<halcyx::WWindow*>(buttons_[static_cast<size_t>(i)]) != event.source)
            continue;
        if (view_ != nullptr)
            view_->selectSkill(i);
        onClose(event);
        return;
    }
}

void WTalentRix::onClose(const halcyx::Event& /*event*/)
{
    if (WGameMain::current != nullptr)
        WGameMain::current->setMode(WGameMain::ModeNone);
}

} // namespace kyv
