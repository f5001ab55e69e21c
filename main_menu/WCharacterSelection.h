#pragma once
// Character selection at the start of a new campaign: the campaign's
// ready-made characters one at a time (portrait, story, statistics, tagged
// skills and traits), New and Modify through the character screen, and
// Select, which gives the shown character its starting kit, stores it as
// the squad leader and runs the campaign. Created with the menu manager as
// parent it replaces the current front-end screen.
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/Skills.h"
#include "game/entity/handle/EntityHandle.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class Image;
class WImageButton;
class WPicture;
class WTextList;
} // namespace halcyx

namespace kyv {

class Entity;
class WKYVButton;
class WKYVText;

class WCharacterSelection : public halcyx::WWindow {
public:
    // One item of the starting kit: its entity file, how many, and the equipment
    // place it goes to (0 first hand, 1 second hand, 2 armour; -1 the inventory).
    struct KitItem {
        const char* file;
        int32_t count;
        int32_t slot;
    };
    // The kit of a character with the given skill tags: what everyone gets, then
    // each tagged skill's items in skill order.
    static std::vector<KitItem> startingKit(const uint8_t (&tags)[Skills::Count]);
    // Loads the item file, sets its quantity to count, adds it to the character's
    // inventory and, for slot 0 or more, moves it into that place. An item file
    // that does not load gives nothing; false then.
    static bool giveItem(Entity& character, const char* file, int32_t count, int32_t slot);
    // Starts the campaign's squad with the character: the new campaign's archive, the starting kit of its
    // tagged skills, the leader's place and record, and the character stored as the squad's first member.
    static void enlistLeader(Entity& character);

    // The 800 x 600 screen under the parent (the menu manager): a fresh world with
    // the campaign's prefab characters loaded into it; the first one shown.
    explicit WCharacterSelection(halcyx::WWindow* parent);
    ~WCharacterSelection() override;

    // The background; the style's panel fill when it is missing.
    void draw(halcyx::DrawContext& context) override;
    // A new title screen under the menu manager; the code is not used.
    void requestClose(int32_t code) override;

    // Shows the current candidate.
    void refresh();
    // Step through the candidates, wrapping at both ends.
    void showNext();
    void showPrevious();
    // A new character made in the character screen; Done starts the campaign with it.
    void createNew();
    // The shown character changed in the character screen; Done starts the campaign.
    void modify();
    // Equips the shown character, stores it as the squad leader, runs the campaign
    // and returns to the front end. This screen is replaced on the way.
    void start();

    // ---- What tests and the window run look at
    const std::vector<EntityHandle>& candidates() const { return candidates_; }
    int32_t index() const { return index_; }
    EntityHandle current() const { return current_; }
    WKYVButton* selectButton() const { return select_; }
    WKYVButton* newButton() const { return new_; }
    WKYVButton* modifyButton() const { return modify_; }
    WKYVButton* backButton() const { return back_; }
    halcyx::WPicture* portrait() const { return portrait_; }
    halcyx::WTextList* storyText() const { return storyText_; }
    WKYVText* nameText() const { return nameText_; }
    WKYVText* statValue(int32_t k) const { return statValues_[static_cast<size_t>(k)]; }
    WKYVText* statWord(int32_t k) const { return statWords_[static_cast<size_t>(k)]; }
    WKYVText* rowLabel(int32_t k) const { return rowLabels_[static_cast<size_t>(k)]; }
    WKYVText* rowValue(int32_t k) const { return rowValues_[static_cast<size_t>(k)]; }

    static constexpr int32_t StatRows = 7;
    static constexpr int32_t LowerRows = 10;

private:
    void onSelect(const halcyx::Event& event);
    void onNew(const halcyx::Event& event);
    void onModify(const halcyx::Event& event);
    void onBack(const halcyx::Event& event);
    void onPrevious(const halcyx::Event& event);
    void onNext(const halcyx::Event& event);
    // The shown character: the current handle's entity, or the null entity.
    Entity& shown();
    // Runs the character screen (flags 17) on the current handle; its exit code.
    int32_t runCharacterScreen();

    halcyx::RefPtr<halcyx::Image> background_;
    EntityHandle current_;
    std::vector<EntityHandle> candidates_;
    int32_t index_ = 0;
    WKYVButton* select_ = nullptr;
    WKYVButton* new_ = nullptr;
    WKYVButton* modify_ = nullptr;
    WKYVButton* back_ = nullptr;
    halcyx::WTextList* storyText_ = nullptr;
    halcyx::WPicture* portrait_ = nullptr;
    WKYVText* nameText_ = nullptr;
    std::array<WKYVText*, StatRows> statValues_{};
    std::array<WKYVText*, StatRows> statWords_{};
    std::array<WKYVText*, LowerRows> rowLabels_{};
    std::array<WKYVText*, LowerRows> rowValues_{};
};

} // namespace kyv
