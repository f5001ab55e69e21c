#pragma once
// The HUD bar along the bottom of the in-game main window: in one band 800
// pixels wide, centred, the panel buttons, the stance, sentry and overwatch
// boxes, the selected actor's hand slots, the minimap or the message log with
// their toggle, the action points, the selected actor's portrait with its hit
// points and armour class, the small portraits of a multiple selection and
// the six squad windows. Everything it shows is read afresh from the world in
// every update; clicks become panel switches or game commands.
#include <array>
#include <cstdint>
#include <span>

#include "game/entity/handle/EntityHandle.h"
#include "game/gui/ingame/WMMGroup.h"
#include "game/gui/ingame/WSpecialCheckBox.h"
#include "halcyx/image/Image.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/math/Integer3.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"

namespace halcyx {
class Event;
class WCheckBox;
class WGroupBox;
class WImageButton;
class WImageCheckBox;
class WPicture;
class WTextList;
} // namespace halcyx

namespace kyv {

class Client;
class IIDragDropEvent;
class IIMouseEvent;
class Player;
class WActionPoints;
class WGameBarButton;
class WGameWorld;
class WIIHand;
class WKYVLiteText;
class WMinimap;
class WPortrait;
class WSquadMember;

class WGameBar : public halcyx::WWindow {
public:
    // Width of the band the controls are laid out in, and the bar's height.
    static constexpr int32_t kBandWidth = 800;
    static constexpr int32_t kHeight = 128;
    // Period of the minimap's refresh.
    static constexpr int32_t kRefreshMs = 300;
    // What the common sentry mode and posture of the selected members depend on.
    struct MemberState {
        uint8_t selected = 0;
        int32_t sentryMode = 0;
        int32_t posture = 0; // 0 standing, 1 crouching, 2 prone
    };
    // The mode and posture all selected members share, each -1 when they differ or none is selected.
    static void commonModes(std::span<const MemberState> members, int32_t& sentryMode, int32_t& posture);
    // The posture number of an entity: 0 standing, 1 crouching, 2 prone, -1 for none of these.
    static int32_t postureOf(EntityHandle unit);

    // Builds every control, starts the refresh timer and lays the controls out for the parent's size.
    WGameBar(halcyx::WWindow* parent, Client* client, const halcyx::Rect& rect, WGameWorld* worldView);
    // Stops the timer.
    ~WGameBar() override;

    // The background, centred.
    void draw(halcyx::DrawContext& context) override;
    // Follows the selection: portraits, readouts, hands, squad windows, boxes.
    void onUpdate() override;
    // Places every control in the band centred in the parent's width.
    void onParentResized(const halcyx::Point& size) override;

    // Appends a line to the message log; with popUp also shows it in a message box.
    void addMessage(const halcyx::WideString& text, bool popUp);
    // addMessage, only for a non-empty text about a unit of the local player.
    void addUnitMessage(const halcyx::WideString& text, EntityHandle unit, bool popUp);
    // Switches between minimap and log without changing the setting.
    void toggleMinimapLog();
    // Shows the minimap and hides the log; the setting remembers the minimap.
    void showMinimap();
    // Shows the log and hides the minimap; the setting remembers the log.
    void showLog();
    // Marks a point (map units) on the minimap.
    void markMinimap(const halcyx::Integer3& point, const halcyx::ColorVector& colour);
    // Opens the accuracy pop-up beside the first sentry box.
    void showAccuracy();
    // Every 300 ms: the visible minimap rebuilds its picture.
    void onRefreshTimer(const halcyx::Event& event);

    // ---- Hand slots
    // A click released on a hand slot: left makes the hand active (and uses or reloads), right steps the firing mode.
    void onHandMouse(const halcyx::Event& event);
    // An item dragged from a hand slot and dropped: onto the other hand, the map, an open panel or a squad window.
    void onHandDrop(const halcyx::Event& event);
    // Makes the hand active; a second click uses or reloads what it holds.
    void activateHand(int32_t hand);
    // Steps the firing mode of the weapon in the hand (backwards with Shift or Ctrl held).
    void cycleWeaponMode(int32_t hand);

    // ---- Parts
    WMinimap* minimap() const { return minimap_; }
    halcyx::WTextList* messageLog() const { return messageLog_; }
    halcyx::WGroupBox* toggleGroup() const { return toggleGroup_; }
    halcyx::WImageCheckBox* mapToggle() const { return mapToggle_; }
    halcyx::WImageCheckBox* logToggle() const { return logToggle_; }
    WGameBarButton* button(size_t index) const { return buttons_[index]; }
    halcyx::WImageCheckBox* stanceBox(size_t posture) const { return stanceBoxes_[posture]; }
    halcyx::WImageCheckBox* sentryBox(size_t mode) const { return sentryBoxes_[mode]; }
    halcyx::WImageCheckBox* overwatchBox() const { return overwatchBox_; }
    WSpecialCheckBox* specialSentryBox(size_t mode) const { return sentryBoxes_[mode]; }
    WSpecialCheckBox* specialOverwatchBox() const { return overwatchBox_; }
    WActionPoints* actionPoints() const { return actionPoints_; }
    WPortrait* portrait() const { return portrait_; }
    WPortrait* smallPortrait(size_t i) const { return smallPortraits_[i]; }
    WSquadMember* squadWindow(size_t i) const { return squadWindows_[i]; }
    WIIHand* hand(size_t i) const { return hands_[i]; }
    const halcyx::WideString& shownPortraitName() const { return shownPortraitName_; }
    WKYVLiteText* hitPointsText() const { return hitPointsText_; }
    WKYVLiteText* armorClassText() const { return armorClassText_; }
    halcyx::WPicture* squadPanel() const { return squadPanel_; }
    EntityHandle selectedActor() const { return selectedActor_; }
    const halcyx::Timer& refreshTimer() const { return refreshTimer_; }
    // The horizontal offset of the band in the last layout.
    int32_t bandOffset() const { return bandOffset_; }

private:
    // The local player through the world view; null without one.
    Player* localPlayer() const;
    void onTalentrix(const halcyx::Event& event);
    void onInventory(const halcyx::Event& event);
    void onCharacter(const halcyx::Event& event);
    void onKadlet(const halcyx::Event& event);
    void onMenu(const halcyx::Event& event);
    void onStand(const halcyx::Event& event);
    void onCrouch(const halcyx::Event& event);
    void onProne(const halcyx::Event& event);
    void onSentry(const halcyx::Event& event);
    void onOverwatch(const halcyx::Event& event);
    void onMapToggle(const halcyx::Event& event);
    void onLogToggle(const halcyx::Event& event);
    // A right click on a sentry or the overwatch box.
    void onAccuracyClick(const halcyx::Event& event);
    // A click on a bar portrait acts as a click on that member in the squad bar.
    void onPortraitClick(const halcyx::Event& event);
    void onPortraitRightClick(const halcyx::Event& event);
    void portraitClick(const halcyx::Event& event, uint8_t button);
    // Checks the box without notification when it differs.
    static void setBox(halcyx::WCheckBox* box, bool checked);

    Client* client_ = nullptr;
    WGameWorld* worldView_ = nullptr;
    halcyx::Timer refreshTimer_;
    halcyx::RefPtr<halcyx::Image> background_;
    std::array<WSquadMember*, 6> squadWindows_{};
    WActionPoints* actionPoints_ = nullptr;
    WPortrait* portrait_ = nullptr;
    std::array<WPortrait*, 6> smallPortraits_{};
    halcyx::WideString shownPortraitName_;
    std::array<WGameBarButton*, 5> buttons_{};
    std::array<halcyx::WImageCheckBox*, 3> stanceBoxes_{};
    std::array<WSpecialCheckBox*, 3> sentryBoxes_{};
    WSpecialCheckBox* overwatchBox_ = nullptr;
    std::array<WIIHand*, 2> hands_{};
    WKYVLiteText* hitPointsText_ = nullptr;
    WKYVLiteText* armorClassText_ = nullptr;
    WMMGroup* toggleGroup_ = nullptr;
    halcyx::WImageCheckBox* mapToggle_ = nullptr;
    halcyx::WImageCheckBox* logToggle_ = nullptr;
    halcyx::WTextList* messageLog_ = nullptr;
    WMinimap* minimap_ = nullptr;
    halcyx::WPicture* squadPanel_ = nullptr;
    EntityHandle selectedActor_;
    int32_t bandOffset_ = 0;
};

} // namespace kyv
