#pragma once
// The squad selection of a network game: the game client runs it modally
// before the mission. It offers the session's stock characters and, when
// the session allows them, the player's own; the player fills up to six
// squad slots, each character within the per-character points limit, before
// the clock runs out, and may chat meanwhile. On Ok the chosen characters
// are the client's squad records; on every ending the screen destroys every
// character it holds. The clock stops on Ok, Exit and time-out, and every
// path checks the finished flag after a nested box returns.
#include <array>
#include <cstdint>
#include <vector>

#include "game/gui/character/WRecruit.h"
#include "halcyx/time/Timer.h"

namespace halcyx {
class WText;
} // namespace halcyx

namespace kyv {

class WKYVCheckBox;
class WKYVEditBox;

class WMultiRecruit : public WRecruit {
public:
    // Builds the screen on the client's window over the offered characters; the list starts on the stock filter.
    WMultiRecruit(Client& client, std::vector<EntityHandle> offered);
    // Stops the clock.
    ~WMultiRecruit() override;

    // ---- WRecruit operations
    // Arrows by whether the character holds a slot, then showCharacter.
    void selectCharacter(EntityHandle character) override;
    // The base form, then the cost when the points limit is at least 1.
    void showCharacter(EntityHandle character) override;
    // The index of the first empty slot.
    int32_t memberCount() override;
    EntityHandle memberAt(int32_t index) override;
    int32_t memberSlots() override { return kSlots; }
    // Takes the selected list character into the slot, or out of the squad when it holds one.
    void addMember(int32_t index) override;
    void removeMember(int32_t index) override;
    int32_t maxMembers() override;
    // Done: the points check, then the squad records and Ok.
    void finish() override;

    // ---- Screen
    // The remaining time on the clock text.
    void onUpdate() override;
    // An incoming chat line: the chat sound and the line appended.
    void chatMessage(int32_t sender, const halcyx::WideString& message, const halcyx::WideString& line,
                     uint8_t team) override;
    // Compacts the slots, writes the limit, sets the arrows and done, rebuilds the list.
    void squadChanged();
    // Saves the shown filter's position, rebuilds, restores the other's, selects its character.
    void onCustomToggled();
    // The chat entry's text goes to all players.
    void onChatEntered(const halcyx::WideString& text, int32_t reason);
    // The quit question: Yes destroys every character and closes with Cancel.
    void onExitPressed();
    // The clock ran out: the error box, then every character destroyed and Cancel.
    void onTimeOut();
    // The slot the character holds (its squad order number, which the screen keeps itself), or -1.
    int32_t slotOf(EntityHandle character);
    // The candidate at the list's selected index under the current filter.
    EntityHandle selectedListCharacter() const;
    // The text of "squad_pointsMessage" with every "<num>" replaced by the limit.
    static halcyx::WideString pointsMessage(int32_t limit);
    // The remaining time "m:ss" at the clock's time in milliseconds (never below zero).
    static halcyx::WideString clockText(uint64_t deadline, uint64_t now);

    // ---- State
    static constexpr int32_t kSlots = 6;
    int32_t pointsLimit() const { return pointsLimit_; }
    // Whether the custom filter is on.
    bool customShown() const;
    bool finished() const { return finished_ != 0; }
    const halcyx::Timer& clock() const { return clock_; }
    uint64_t deadline() const { return deadline_; }
    halcyx::WText* clockLabel() const { return clockText_; }
    WKYVText* costText() const { return costText_; }
    WKYVText* limitText() const { return limitText_; }
    WKYVCheckBox* customBox() const { return customBox_; }
    WKYVEditBox* chatEntry() const { return chatEntry_; }
    halcyx::WTextList* chatList() const { return chatList_; }
    WKYVButton* exitButton() const { return exitButton_; }

protected:
    bool listed(Entity& candidate) override;
    void markRow(WPortrait& portrait, Entity& candidate) override;

private:
    void onCustomBox(const halcyx::Event& event);
    void onExitButton(const halcyx::Event& event);
    void onChatEvent(const halcyx::Event& event);
    void onClockEvent(const halcyx::Event& event);
    // Destroys the slot characters, then every candidate; stops the clock.
    void destroyCharacters();
    // Ends the screen with the code (once).
    void end(int32_t code);

    Client& client_;
    std::array<EntityHandle, kSlots> slots_{};
    int32_t pointsLimit_ = 0;
    int32_t maxMembers_ = 6;
    halcyx::WText* clockText_ = nullptr;
    halcyx::Timer clock_;
    uint64_t deadline_ = 0;
    WKYVText* costText_ = nullptr;
    WKYVText* limitText_ = nullptr;
    WKYVCheckBox* customBox_ = nullptr;
    WKYVButton* exitButton_ = nullptr;
    // First visible row and selected row of the stock, then the custom list.
    std::array<int32_t, 4> savedPositions_{};
    WKYVEditBox* chatEntry_ = nullptr;
    halcyx::WTextList* chatList_ = nullptr;
    uint8_t finished_ = 0;
};

} // namespace kyv
