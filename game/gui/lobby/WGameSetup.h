#pragma once
// The game setup lobby: where the players of a network game gather before it
// starts. Everyone sees the mission and a summary of the rules, the players
// with their mission player slot, team and colour, and a chat, and changes
// his own slot, team and colour; a joining player marks himself ready; the
// host chooses the mission, sets the rules and the session, kicks players and
// starts the game. The lobby never changes the lobby state itself: a choice
// goes to the server as the client's entry (which the server checks), the
// host's controls act on the server, and the lobby redraws from the state the
// server broadcasts. Runs modally: 4 when the game starts, 16 when the player
// leaves.
#include <cstdint>

#include "game/net/Client.h"
#include "game/world/MissionHeader.h"
#include "halcyx/string/WideString.h"

namespace halcyx {
class Event;
class WButton;
class WImageCheckBox;
class WListBox;
class WTextList;
} // namespace halcyx

namespace kyv {

class Server;
class WKYVEditBox;
class WKYVPullDownList;
class WPullDownColorList;

class WGameSetup : public Client::ClientWindow {
public:
    // The mission the host's lobby starts with when the settings name none that exists.
    static constexpr const char* DefaultMission = "missions/assault/uphill battle.mis";

    // Registers the multiplayer front screen and the lobby with the game client.
    static void registerWithClient();

    // The 800 x 600 lobby over the client's window, centred; the server is set for the host only.
    WGameSetup(Client* client, Server* server);
    ~WGameSetup() override;

    // ---- The client's events
    // Rebuilds the rows, the mission, the lists and the summary from the client's state.
    void playersChanged(uint8_t readyReset) override;
    // Closes with Ok.
    void gameStarting() override;
    // Reads the mission's texts again when the world lost them (the lists and the summary follow).
    void onUpdate() override;
    // The chat sound and the line at the end of the chat list.
    void chatMessage(int32_t sender, const halcyx::WideString& message, const halcyx::WideString& line,
                     uint8_t team) override;

    // ---- Steps
    // Reads the mission's header when the name changed; a refused or unreadable one shows "mission_connect".
    void setMission(const halcyx::WideString& name);
    void rebuildPlayerSlotList();
    void rebuildTeamList();
    void rebuildColorList();
    void updateSummary();

    // ---- Control callbacks
    void onRowSelected(const halcyx::Event& event);
    void onSlotChosen(const halcyx::Event& event);
    void onTeamChosen(const halcyx::Event& event);
    void onColourChosen(const halcyx::Event& event);
    void onReadyChanged(const halcyx::Event& event);
    void onChat(const halcyx::Event& event);
    void onLeave(const halcyx::Event& event);
    void onStart(const halcyx::Event& event);
    void onKick(const halcyx::Event& event);
    void onChooseMission(const halcyx::Event& event);
    void onServerOptions(const halcyx::Event& event);
    void onSessionSettings(const halcyx::Event& event);
    // What the host's buttons do.
    void startGame();
    void kickSelected();

    bool isHost() const { return server_ != nullptr; }
    const MissionHeader& header() const { return header_; }
    const halcyx::WideString& missionName() const { return missionName_; }
    int32_t ownRow() const { return ownRow_; }
    halcyx::WListBox* playerList() const { return playerList_; }
    halcyx::WButton* kickButton() const { return kickButton_; }
    halcyx::WTextList* summaryList() const { return summaryList_; }
    WKYVPullDownList* slotList() const { return slotList_; }
    WKYVPullDownList* teamList() const { return teamList_; }
    WPullDownColorList* colourList() const { return colourList_; }
    halcyx::WImageCheckBox* readyBox() const { return readyBox_; }
    WKYVEditBox* chatEntry() const { return chatEntry_; }
    halcyx::WTextList* chatList() const { return chatList_; }
    // The colours the colour list offers, in its order.
    const std::vector<int32_t>& offeredColours() const { return offeredColours_; }

private:
    // Shows the error text of the key in a themed box.
    void showError(const halcyx::WideString& key);
    // Reads the mission's texts into the current world when it does not hold them; true when read.
    bool restoreMissionText();

    halcyx::WListBox* playerList_ = nullptr;
    halcyx::WButton* kickButton_ = nullptr;
    halcyx::WTextList* summaryList_ = nullptr;
    Client* client_ = nullptr;
    Server* server_ = nullptr;
    int32_t ownRow_ = -1;
    MissionHeader header_;
    halcyx::WideString missionName_;
    WKYVPullDownList* slotList_ = nullptr;
    WKYVPullDownList* teamList_ = nullptr;
    WPullDownColorList* colourList_ = nullptr;
    halcyx::WImageCheckBox* readyBox_ = nullptr;
    WKYVEditBox* chatEntry_ = nullptr;
    halcyx::WTextList* chatList_ = nullptr;
    std::vector<int32_t> offeredColours_;
};

} // namespace kyv
