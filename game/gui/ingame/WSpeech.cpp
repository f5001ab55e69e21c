/*
 * Keeps a conversation from leaving traces in the game: the constructor pauses the world, holds
 * the camera and records the view origin, current actor and selection, and onClose puts them back.
 * In between, setSpeaker fills in the text, portrait and service buttons and stores the two
 * handles that the button handlers read, so it has to run before a service is chosen. The handlers
 * hand over to other panels through WGameMain, which may close this window on the way. released_
 * makes the restoring happen once, whether the window is closed or just destroyed.
 */
#include "game/gui/ingame/WSpeech.h"

#include "common/Language.h"
#include "common/WKYVButton.h"
#include "game/entity/Entity.h"
#include "game/gui/character/WPortrait.h"
#include "game/gui/ingame/SquadSelection.h"
#include "game/gui/ingame/WBarter.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/ingame/WGameWorld.h"
#include "game/widgets/BarterState.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"

namespace kyv {

using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

WKYVButton* serviceButton(WSpeech* window, const char* key, const Point& at, const halcyx::EventCallback& click)
{
    return new WKYVButton(window, at, click, language.guiText().get(WideString(key)), WKYVButton::Small);
}

// The local player of the main window; null without one.
Player* localPlayer()
{
    return WGameMain::current != nullptr ? WGameMain::current->localPlayer() : nullptr;
}

} // namespace

WSpeech::WSpeech(halcyx::WWindow* parent) : WPicture(parent, Point{0, 0}, WideString("gui/back/speech"))
{
    // Without the picture there is no art to size the window, so the fixed size is used; the
    // button, text and portrait positions below are laid out for it.
    if (image() == nullptr)
        setSize(Point{kWidth, kHeight});
    setExclusive();
    serviceButton(this, "genericGui_done", Point{779, 80}, halcyx::EventCallback(this, &WSpeech::onDone));
    gambleButton_ =
        serviceButton(this, "barterGUI_gamble", Point{779, 25}, halcyx::EventCallback(this, &WSpeech::onGamble));
    barterButton_ =
        serviceButton(this, "equipMenu_barter", Point{779, 53}, halcyx::EventCallback(this, &WSpeech::onBarter));
    recruitButton_ =
        serviceButton(this, "speechGUI_recruit", Point{779, 53}, halcyx::EventCallback(this, &WSpeech::onRecruit));
    // Until the speaker is known, no service is offered.
    gambleButton_->hide();
    barterButton_->hide();
    recruitButton_->hide();
    halcyx::Style* s = style();
    textList_ = new halcyx::WTextList(this, Rect{281, 21, 745, 117}, s != nullptr ? s->consoleFont() : nullptr);
    if (s != nullptr)
        textList_->setTextColor(s->consoleGreenColor(), false);
    portrait_ = WPortrait::WPortraitWithRect(this, Point{145, 12});
    pause_.take();
    // The origin is kept because onClose glides back to it after releasing the hold taken here.
    if (WGameMain* main = WGameMain::current; main != nullptr && main->view() != nullptr) {
        savedViewOrigin_ = main->view()->viewOrigin();
        main->holdCameraPosition();
    }
    // With no local player the saved handle stays empty, and onClose then lets the current actor
    // follow the selection.
    if (Player* local = localPlayer()) {
        savedCurrentActor_ = local->currentActor;
        savedSelection_.capture(*local);
    }
}

WSpeech::~WSpeech()
{
    // After an ordinary close released_ is already 1 and this call returns at once.
    WSpeech::onClose();
}

void WSpeech::onClose()
{
    if (released_ != 0)
        return;
    // Set before any of the work, so a second call made while the steps below run does nothing.
    released_ = 1;
    stopVoiceOver();
    // Without a main window there is nothing to put back, but the pause must still be released at
    // the end.
    if (WGameMain* main = WGameMain::current) {
        main->releaseCameraPosition();
        // The marked speaker is unmarked once and forgotten.
        EntityHandle marked = main->takeDialogueMarkedSpeaker();
        if (marked.isValid())
            marked.get()->setSelected(false, Player::selectionStamp());
        if (main->view() != nullptr)
            main->view()->glideTo(savedViewOrigin_);
        if (Player* local = main->localPlayer()) {
            // The order matters: the selection is restored before the current actor is chosen, so
            // the fallback to the first selected member works on the player's own selection.
            SquadSelection::clearDialoguePartner(*local);
            savedSelection_.restore(*local);
            if (savedCurrentActor_.isValid())
                SquadSelection::setCurrentActor(*local, savedCurrentActor_);
            else
                SquadSelection::followFirstSelected(*local);
        }
    }
    pause_.release();
}

void WSpeech::setSpeaker(const WideString& text, EntityHandle unit, EntityHandle speaker)
{
    textList_->appendText(text, 0);
    Entity* entity = speaker.get();
    const World* world = World::current.get();
    // A missing world counts as a single-player one. When offers is false the short circuits below
    // keep entity from being read.
    const bool offers = (world == nullptr || world->multiplayer == 0) && unit.isValid();
    gambleButton_->setVisible(offers && entity->canGambleNow());
    barterButton_->setVisible(offers && entity->canBarterNow());
    recruitButton_->setVisible(offers && entity->isRecruitMaster());
    unit_ = unit;
    speaker_ = speaker;
    portrait_->loadCharacterPortrait(speaker);
}

void WSpeech::onUpdate()
{
    WPicture::onUpdate();
}

void WSpeech::onDone(const halcyx::ButtonPressEvent&)
{
    WGameMain* main = WGameMain::current;
    // The mode is reset only if the main window still regards this as its dialogue panel, so a
    // panel that has been replaced does not end the mode of another.
    if (main != nullptr && main->dialoguePanel() == this)
        main->setMode(WGameMain::ModeNone);
    // Tested after the mode change, which may already have started the closing.
    if (!isClosing())
        requestClose(halcyx::kExitCancel);
}

void WSpeech::onBarter(const halcyx::ButtonPressEvent&)
{
    // Set before the barter opens, because the equipment screen takes its actor from
    // BarterState::customer in barter and gamble mode.
    BarterState::customer = unit_;
    BarterState::trader = speaker_;
    if (WGameMain* main = WGameMain::current)
        main->openBarter(unit_, speaker_);
}

void WSpeech::onGamble(const halcyx::ButtonPressEvent&)
{
    BarterState::customer = unit_;
    BarterState::trader = speaker_;
    // Copied because the mode change below may destroy this panel; after it only locals are used.
    const EntityHandle speaker = speaker_;
    WGameMain* main = WGameMain::current;
    if (main == nullptr)
        return;
    main->setMode(WGameMain::ModeGamble);
    if (WBarter* window = main->barterWindow())
        window->setTrader(speaker);
}

void WSpeech::onRecruit(const halcyx::ButtonPressEvent&)
{
    WGameMain* main = WGameMain::current;
    if (main == nullptr)
        return;
    // Handed over before the mode changes, while this panel and its speaker_ still exist.
    main->setRecruiter(speaker_);
    // The player's own selection comes back before the recruiting panel captures it, and only once.
    if (Player* local = main->localPlayer())
        savedSelection_.restore(*local);
    savedSelection_.units.clear();
    main->setMode(WGameMain::ModeRecruit);
}

} // namespace kyv
