/*
 * Builds the sound settings page and carries values between its widgets, the sound manager and the
 * shared options. A volume handler pushes the needle's value into the manager, then stores the
 * volume the manager reports. Default runs the other way: the settings are reset and applied to
 * the manager, and the widgets are refilled afterwards. The handlers use the widget pointers
 * without null checks, so they rely on the constructor having filled them.
 */
#include "game/gui/options/WSoundOptions.h"

#include <vector>

#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "common/WKYVCheckBox.h"
#include "game/gui/WOptionTitle.h"
#include "game/world/World.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/sound/SoundManager.h"
#include "game/gui/options/WVolumeSlider.h"

namespace kyv {

using namespace halcyx;

namespace {
WideString soundText(const char* key)
{
    return language.text(WideString(key));
}

// 345 pixels wide and 109 high, which is room for six rows of 18 pixels with one pixel over.
constexpr Rect kProviderListRect{55, 68, 400, 177};
constexpr int32_t kProviderRowHeight = 18;
} // namespace

// Positions below count from the page's own corner at (0, 57), so the master title at 204 appears
// at 261 in the options window.
WSoundOptions::WSoundOptions(WWindow* parent) : WPicture(parent, Point{0, 57}, WideString("gui/back/options_sound"))
{
    const WideString providerHelp = soundText("optionsSoundHelp_provider");
    new WOptionTitle(this, Rect{60, 10, 445, 30}, soundText("optionsSound_provider"), providerHelp);
    providers_ = new WListBox(this, kProviderListRect);
    providers_->setOpaque(false);
    providers_->setToolTip(providerHelp);
    std::vector<WListItem*> rows;
    // Rows keep the order of the manager's names, because selectCurrentProvider uses the manager's
    // provider position directly as a row index.
    for (const WideString& name : soundManager.getProviderNames()) {
        // Selecting a row is enough to switch the provider; the second callback is left empty.
        auto* row = new WStdItem(Point{kProviderListRect.width(), kProviderRowHeight}, nullptr, name,
                                 EventCallback(this, &WSoundOptions::onProviderSelected), EventCallback());
        row->setToolTip(providerHelp);
        rows.push_back(row);
    }
    providers_->setItems(rows);
    // The rows have to be in the list before one of them can be selected.
    selectCurrentProvider();

    // One line of the needle table. The field is the address of the member pointer, so the loop
    // can store each new slider in its own member.
    struct Needle {
        int32_t top;
        const char* title;
        const char* help;
        int32_t value;
        void (WSoundOptions::*callback)(const Event&);
        WVolumeSlider** field;
    };
    // Each top is where a title starts; the title takes 20 pixels and the slider 32. For master
    // that is 204 to 224 and 224 to 256, which ends just above the next title at 261.
    const Needle needles[] = {
        {204, "optionsSound_master", "optionsSoundHelp_master", soundManager.getMasterVolume(),
         &WSoundOptions::onMasterVolume, &master_},
        {261, "optionsSound_sfx", "optionsSoundHelp_sfx", soundManager.getSfxVolume(), &WSoundOptions::onSfxVolume,
         &sfx_},
        {319, "optionsSound_music", "optionsSoundHelp_music", soundManager.getMusicVolume(),
         &WSoundOptions::onMusicVolume, &music_},
        {376, "optionsSound_speech", "optionsSoundHelp_speech", soundManager.getSpeechVolume(),
         &WSoundOptions::onSpeechVolume, &speech_},
    };
    // A slider takes its start value without firing its callback, so building the page writes
    // nothing back to the settings.
    for (const Needle& n : needles) {
        const WideString help = soundText(n.help);
        new WOptionTitle(this, Rect{40, n.top, 445, n.top + 20}, soundText(n.title), help);
        *n.field = new WVolumeSlider(this, Point{30, n.top + 20}, n.value, EventCallback(this, n.callback));
        (*n.field)->setToolTip(help);
    }

    auto* button = new WKYVButton(this, Point{30, 448}, EventCallback(this, &WSoundOptions::onDefault),
                                  soundText("optionsMenu_default"), WKYVButton::Medium);
    button->setToolTip(soundText("optionsSoundHelp_default"));
    // The box starts from the stored setting, while the needles start from the sound manager.
    ownMusic_ = new WKYVCheckBox(this, Point{275, 448}, EventCallback(this, &WSoundOptions::onUserMp3),
                                 soundText("optionsSound_userMp3"), options.sound.randomMp3);
    ownMusic_->setToolTip(soundText("optionsSoundHelp_userMp3"));
}

WSoundOptions::~WSoundOptions() = default;

void WSoundOptions::selectCurrentProvider()
{
    providers_->selectIndex(soundManager.getSelectedProviderPosition(), true);
}

void WSoundOptions::onProviderSelected(const Event&)
{
    const int32_t row = providers_->getSelectedIndex();
    // Without a selected row the 3D provider is closed, and the stored provider name is left as it
    // was.
    if (row < 0) {
        soundManager.close3DProvider();
        return;
    }
    // "No 3D Sound" and a provider that does not open both end on the first row.
    if (!soundManager.select3DProvider(soundManager.findProvider(providers_->itemAt(row)->text())))
        providers_->selectIndex(0, false);
    // The selection is read again because the fallback may have moved it. If row 3 was picked and
    // its provider did not open, the name of row 0 is stored.
    if (WListItem* selected = providers_->itemAt(providers_->getSelectedIndex()))
        options.sound.provider = selected->text();
}

// The pattern of all four volume handlers: the setting is read back from the manager instead of
// the needle, so a volume the manager adjusts is stored as adjusted. The needle itself is not
// moved to match.
void WSoundOptions::onMasterVolume(const Event&)
{
    soundManager.setMasterVolume(master_->getValue());
    options.sound.masterVolume = soundManager.getMasterVolume();
}

void WSoundOptions::onMusicVolume(const Event&)
{
    soundManager.setMusicVolume(music_->getValue());
    options.sound.musicVolume = soundManager.getMusicVolume();
}

void WSoundOptions::onSfxVolume(const Event&)
{
    soundManager.setSfxVolume(sfx_->getValue());
    options.sound.sfxVolume = soundManager.getSfxVolume();
}

void WSoundOptions::onSpeechVolume(const Event&)
{
    soundManager.setSpeechVolume(speech_->getValue());
    options.sound.speechVolume = soundManager.getSpeechVolume();
}

// Called for each click on the box and for Default, and the music is stopped even when the flag
// has not changed.
void WSoundOptions::applyOwnMusic(bool on)
{
    soundManager.setRandomMusic(on);
    soundManager.stopMusic(true);
    // In a running game without own music the game's own music picks up when it is due.
    World* world = World::current.get();
    // With own music on, the playlist starts in every case. With it off, it starts without a world
    // or with sessionFlag 0; a world with another sessionFlag is left with the music stopped.
    if (on || world == nullptr || world->sessionFlag == 0)
        soundManager.setPlaylistMode(true);
}

void WSoundOptions::onUserMp3(const Event&)
{
    options.sound.randomMp3 = ownMusic_->isChecked();
    applyOwnMusic(options.sound.randomMp3);
}

// The order matters: the defaults go into options, applySound passes them to the manager, and only
// then are the widgets read from it.
void WSoundOptions::onDefault(const Event&)
{
    options.setSoundDefaults();
    options.applySound();
    selectCurrentProvider();
    // setValue fires no callback, so refilling the needles does not run the volume handlers.
    master_->setValue(soundManager.getMasterVolume());
    music_->setValue(soundManager.getMusicVolume());
    sfx_->setValue(soundManager.getSfxVolume());
    speech_->setValue(soundManager.getSpeechVolume());
    ownMusic_->setChecked(options.sound.randomMp3, true);
    // Called directly so that the music follows the default without relying on the box to report a
    // change.
    applyOwnMusic(options.sound.randomMp3);
}

} // namespace kyv
