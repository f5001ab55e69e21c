#pragma once
// The recruiting screens' common window: the candidates as a list of
// portraits, the squad as the six-portrait panel, and the character under
// consideration with a large portrait, its name and its description. The
// single-player panel and the network game's squad selection derive it and
// answer the squad operations; candidates are entities made for the screen,
// named by handles that are checked on every use.
#include <cstdint>
#include <vector>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/character/WPortraitWindow.h"
#include "game/net/Client.h"
#include "halcyx/gui/WListItem.h"

namespace halcyx {
class Event;
class WImageButton;
class WListBox;
class WTextList;
} // namespace halcyx

namespace kyv {

class Entity;
class WKYVButton;
class WKYVText;
class WPortrait;
class World;

// One candidate row: a 75 x 100 portrait of the character.
class WRecruitItem : public halcyx::WListItem {
public:
    WRecruitItem(EntityHandle member, const halcyx::EventCallback& select, const halcyx::EventCallback& activate);
    ~WRecruitItem() override;
    // The portrait follows the row's selection and style.
    void onUpdate() override;
    // A right press selects, then activates the row; other buttons as any row.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    EntityHandle member() const { return member_; }
    WPortrait* portrait() const { return portrait_; }

private:
    EntityHandle member_;
    WPortrait* portrait_ = nullptr;
};

class WRecruit : public Client::ClientWindow, public WPortraitWindow::Owner {
public:
    // The size of the screen.
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    // 800 x 600 centred in the parent; pauses the world while it exists.
    WRecruit(halcyx::WWindow* parent, bool showPoints, const halcyx::WideString& background, int32_t usableSlots);
    // Lifts the pause it took; the candidates are not destroyed here.
    ~WRecruit() override;

    // ---- The operations each kind answers
    // Arrows for a candidate (add while the squad has room), then showCharacter.
    virtual void selectCharacter(EntityHandle character);
    // Big portrait, name, description; the selected flag moves to the character.
    virtual void showCharacter(EntityHandle character);
    // The number of squad members.
    virtual int32_t memberCount() { return 0; }
    // The squad member at the position (null when none).
    EntityHandle memberAt(int32_t /*index*/) override { return EntityHandle(); }
    // The number of squad positions walked by the remove arrow.
    virtual int32_t memberSlots() { return 0; }
    // Takes the selected candidate into the squad at the position.
    virtual void addMember(int32_t /*index*/) {}
    // Takes the member at the position out of the squad.
    void removeMember(int32_t /*index*/) override {}
    // The most members the squad may have.
    virtual int32_t maxMembers() { return 6; }
    // Done.
    virtual void finish() {}
    // True when the first member cannot be removed.
    virtual bool leaderFixed() const { return false; }

    // ---- Events
    // A squad portrait: shows the member (arrows for removing), or adds the selected candidate.
    void onSquadSlotClicked(int32_t index) override;
    // The list's selected row is shown.
    void onRowSelected(const halcyx::Event& event);
    // Adds when the add arrow is enabled, else removes when the remove arrow is.
    void onRowActivated(const halcyx::Event& event);
    void onAddPressed();
    void onRemovePressed();
    // The read-only character screen on the shown character, run modally.
    void onViewCharacter();
    // Sorts the candidates and rebuilds the rows, keeping the scroll position and selection.
    void refreshList();

    // Living before dead, then higher cost (compareByCost) or higher rank (compareByRank) first.
    static bool compareByCost(EntityHandle a, EntityHandle b);
    static bool compareByRank(EntityHandle a, EntityHandle b);

    // ---- State
    const std::vector<EntityHandle>& candidates() const { return candidates_; }
    EntityHandle shownCharacter() const { return shown_; }
    halcyx::WListBox* listBox() const { return listBox_; }
    halcyx::WImageButton* addArrow() const { return addArrow_; }
    halcyx::WImageButton* removeArrow() const { return removeArrow_; }
    WKYVButton* doneButton() const { return doneButton_; }
    WKYVButton* viewButton() const { return viewButton_; }
    WPortrait* bigPortrait() const { return bigPortrait_; }
    WPortraitWindow* squadPanel() const { return squadPanel_; }
    WKYVText* nameText() const { return nameText_; }
    halcyx::WTextList* description() const { return description_; }
    bool showPoints() const { return showPoints_ != 0; }
    // The character of the list's selected row (null when none is selected).
    EntityHandle selectedRowCharacter() const;

protected:
    // True when the candidate has a row under the current filter.
    virtual bool listed(Entity& /*candidate*/) { return true; }
    // Marks a row's portrait (taken, unaffordable).
    virtual void markRow(WPortrait& /*portrait*/, Entity& /*candidate*/) {}
    // Selects the row of the character, or row 0 when it has none; no callback.
    void selectRowOf(EntityHandle character);
    // Drops the stale candidates.
    void dropStaleCandidates();

    std::vector<EntityHandle> candidates_;
    EntityHandle shown_;
    halcyx::WListBox* listBox_ = nullptr;
    WKYVText* nameText_ = nullptr;
    halcyx::WTextList* description_ = nullptr;
    halcyx::WImageButton* addArrow_ = nullptr;
    halcyx::WImageButton* removeArrow_ = nullptr;
    WKYVButton* doneButton_ = nullptr;
    WKYVButton* viewButton_ = nullptr;
    WPortrait* bigPortrait_ = nullptr;
    WPortraitWindow* squadPanel_ = nullptr;
    uint8_t showPoints_ = 0;

private:
    void onAddArrow(const halcyx::Event& event);
    void onRemoveArrow(const halcyx::Event& event);
    void onDone(const halcyx::Event& event);
    void onView(const halcyx::Event& event);

    // The world the screen paused (released only on that world).
    World* pausedWorld_ = nullptr;
};

} // namespace kyv
