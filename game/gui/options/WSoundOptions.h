#pragma once
// The sound page of the options screen: the 3D provider list, the master,
// effects, music and speech needles, the own-music box and Default. Every
// control acts on the sound manager at once and stores what it then holds.
#include "halcyx/gui/WPicture.h"

namespace halcyx {
class WListBox;
} // namespace halcyx

namespace kyv {

class WKYVCheckBox;
class WVolumeSlider;

class WSoundOptions : public halcyx::WPicture {
public:
    // The page at (0, 57) of the options window; the needles start from the sound manager's volumes.
    explicit WSoundOptions(halcyx::WWindow* parent);
    ~WSoundOptions() override;

    // Opens the provider of the selected row ("No 3D Sound" when it will not) and stores its name.
    void onProviderSelected(const halcyx::Event& event);
    // Each needle: the value to the sound manager, the manager's volume into the settings.
    void onMasterVolume(const halcyx::Event& event);
    void onMusicVolume(const halcyx::Event& event);
    void onSfxVolume(const halcyx::Event& event);
    void onSpeechVolume(const halcyx::Event& event);
    // Own music on or off: the music stops; the playlist starts again unless a game runs without it.
    void onUserMp3(const halcyx::Event& event);
    // The sound settings' defaults, applied and shown.
    void onDefault(const halcyx::Event& event);
    // Selects the row of the sound manager's open provider.
    void selectCurrentProvider();

    halcyx::WListBox* providerList() const { return providers_; }
    WVolumeSlider* musicSlider() const { return music_; }
    WVolumeSlider* sfxSlider() const { return sfx_; }
    WVolumeSlider* speechSlider() const { return speech_; }
    WVolumeSlider* masterSlider() const { return master_; }
    WKYVCheckBox* ownMusicBox() const { return ownMusic_; }

private:
    // Steps after the flag is stored: random music, the music stopped, the playlist maybe restarted.
    static void applyOwnMusic(bool on);

    halcyx::WListBox* providers_ = nullptr;
    WVolumeSlider* music_ = nullptr;
    WVolumeSlider* sfx_ = nullptr;
    WVolumeSlider* speech_ = nullptr;
    WVolumeSlider* master_ = nullptr;
    WKYVCheckBox* ownMusic_ = nullptr;
};

} // namespace kyv
