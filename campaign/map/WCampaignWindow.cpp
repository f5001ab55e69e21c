/*
 * Runs the campaign's world-map screen by tying the travel view, the calendar, the mission list
 * and the save functions to the shared campaignData. The travel view moves the party and reports
 * travelled time, which a repeating timer turns into calendar steps. When the travel view picks a
 * mission it calls enterMission, which stores the mission in campaignData and closes the window;
 * loading stores a path in pendingSaveGame and closes with the other code. During a quick save
 * busy_ blocks key presses and closing, and paused halts the party.
 */
#include "campaign/map/WCampaignWindow.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "game/campaign/GameTime.h"
#include "campaign/map/WWorldMenu.h"
#include "common/Language.h"
#include "common/WKYVButton.h"
#include "common/WKYVMessageBox.h"
#include "common/WKYVSpinnerSmall.h"
#include "common/WKYVStatus.h"
#include "game/gui/SaveHeader.h"
#include "game/net/SessionLink.h"
#include "halcyx/display/Display.h"
#include "halcyx/event/KeyCodes.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/math/ColorVector.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/string/Exception.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/ExitCode.h"
#include "halcyx/window/WWindowManager.h"
#include "main_menu/FrontEnd.h"
#include "game/gui/saveload/QuickSaveFile.h"
#include "game/gui/saveload/WSaveLoad.h"

namespace kyv {

using halcyx::WideString;

namespace {

// WWorldWindow.cpp lists the same arrow codes in kArrowKeys and WWorldMenu.cpp the same Escape
// code, so a change has to be made in each place.
constexpr uint8_t kEscapeKey = 11;
constexpr uint8_t kLeftKey = 24;
constexpr uint8_t kRightKey = 25;
constexpr uint8_t kUpKey = 26;
constexpr uint8_t kDownKey = 27;
// The modifier bit of an automatic key repeat.
constexpr halcyx::KeyModifiers kKeyRepeat = 0x2000;

WideString guiText(const char* key)
{
    return language.text(WideString(key));
}

halcyx::RefPtr<halcyx::Image> fetchImage(const char* name)
{
    return halcyx::imageProxyCache.getProxy(WideString(name), 0);
}

} // namespace

// ---- WMissionItem

WMissionItem::WMissionItem(const WideString& text, bool isCompleted, const halcyx::Vector3& rowColour,
                           const halcyx::EventCallback& selectCallback)
    : WStdItem(halcyx::Point{0, 18}, nullptr, text, selectCallback, halcyx::EventCallback()),
      completed(isCompleted), colour(rowColour)
{
}

WMissionItem::~WMissionItem() = default;

void WMissionItem::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    const halcyx::ColorVector shade = completed ? halcyx::ColorVector{0.8f, 0.8f, 0.8f}
                                                : halcyx::ColorVector{colour.x, colour.y, colour.z};
    s->drawText(context, s->normalFont(), shade, halcyx::Rect{2, 1, width(), height() - 1}, text(), 0, false);
}

// ---- WCampaignWindow

void WCampaignWindow::registerWithClient()
{
    Client::setCampaignScreenFactory([](Client& client) -> Client::ClientWindow* {
        return new WCampaignWindow(&client, client.server());
    });
}

WCampaignWindow::WCampaignWindow(Client* client, Server* server)
    : ClientWindow(client, halcyx::Rect{0, 0, 800, 600}), client_(client), server_(server)
{
    centerInParent();

    CampaignData* data = campaignData.get();
    // A loaded saved game holds the campaign without its cell pictures: they come from the campaign file.
    if (data != nullptr && !data->grid.empty() && !data->grid[0].empty() && !data->grid[0][0].image &&
        !data->campaignFileName.isEmpty()) {
        // The check looks at the first cell only, taking it as a sign for the whole grid. A failed
        // read is not reported here; the map then skips the tiles that have no picture.
        halcyx::Status quiet;
        data->readFromFile(data->campaignFileName, &quiet, true, false, false);
    }

    daySpinner_ = new WKYVSpinnerSmall(this, halcyx::Point{649, 19}, 2);
    yearSpinner_ = new WKYVSpinnerSmall(this, halcyx::Point{708, 19}, 4);
    clockSpinner_ = new WKYVSpinnerSmall(this, halcyx::Point{753, 19}, 4);

    char name[32];
    // The pictures are numbered from 00, so month 1 has picture 00 and hour 23 has picture 23.
    for (int32_t i = 0; i < 12; ++i) {
        std::snprintf(name, sizeof name, "gui/misc/months/%02d", static_cast<int>(i));
        monthImages_[static_cast<size_t>(i)] = fetchImage(name);
    }
    for (int32_t i = 0; i < 24; ++i) {
        std::snprintf(name, sizeof name, "gui/misc/hourdial/%02d", static_cast<int>(i));
        hourImages_[static_cast<size_t>(i)] = fetchImage(name);
    }
    background_ = fetchImage("gui/back/WorldMap");

    travelView_ = new WWorldWindow(this, WWorldWindow::CampaignRect, false, this);
    missionList_ = new halcyx::WListBox(this, halcyx::Rect{653, 125, 783, 367});
    if (data != nullptr) {
        const halcyx::EventCallback select(this, &WCampaignWindow::onMissionSelected);
        std::vector<halcyx::WListItem*> rows;
        rows.reserve(data->visitedMissions.size());
        // Each visited mission gets a row, even when no core mission is found for it (then green
        // and without text), because onMissionSelected uses the row's index as an index into
        // visitedMissions.
        for (const WideString& visited : data->visitedMissions) {
            WideString text;
            halcyx::Vector3 colour{0.0f, 1.0f, 0.0f};
            if (CoreMission* core = data->findCoreMission(visited)) {
                colour = core->colour;
                text = core->displayName();
            }
            rows.push_back(new WMissionItem(text, data->isMissionComplete(visited), colour, select));
        }
        missionList_->setItems(rows);
    }

    new WKYVButton(this, halcyx::Point{661, 400}, halcyx::EventCallback(this, &WCampaignWindow::onMenuButton),
                   guiText("worldMap_menu"), WKYVButton::Small);

    // The keys come here, not to the list built above.
    setFocus();
    busy_ = false;
    // The cooldown has no callback: only its running state counts, and it keeps quick save and
    // quick load off for the first 100 ms.
    cooldown_.start(halcyx::EventCallback(), CooldownMs, false);
    // The readout needs the three spinners created above, and this call also spends the opening
    // step of 400000 ms.
    updateCalendar();
    calendarTimer_.start(halcyx::EventCallback(this, &WCampaignWindow::onCalendarTimer), 1, true);
}

WCampaignWindow::~WCampaignWindow()
{
    // The calendar timer calls back into this window, so it is stopped before the members go.
    cooldown_.stop();
    calendarTimer_.stop();
}

// ---- Leaving

void WCampaignWindow::enterMission(const WideString& name, int32_t kind)
{
    if (name.isEmpty())
        return;
    const std::string line = "campaign/wcampaign_window: entering mission '" + name.toUtf8() + "'\n";
    halcyx::writeReportText(line.c_str());
    // The pending mission is stored before the close is requested, so that whoever sees the exit
    // code finds the mission already set. Without a campaign the window closes all the same.
    if (CampaignData* data = campaignData.get()) {
        data->pendingMission = name;
        data->pendingKind = kind;
        data->missionEntered = 1;
    }
    requestClose(halcyx::kExitOk);
}

void WCampaignWindow::gameStarting()
{
    requestClose(halcyx::kExitOk);
}

bool WCampaignWindow::canClose()
{
    return !busy_;
}

bool WCampaignWindow::canSave()
{
    // The sequence's state is kept in the travel view and not in campaignData, which is what gets
    // saved.
    return !travelView_->encounterTimer().isRunning();
}

// ---- Actions

void WCampaignWindow::onMenuButton(const halcyx::Event&)
{
    openWorldMenu();
}

void WCampaignWindow::openWorldMenu()
{
    // paused stops travel but not the encounter timer; the menu holds and restarts that timer
    // itself.
    travelView_->paused = true;
    auto* menu = new WWorldMenu(this, travelView_, client_);
    menu->runModal();
    travelView_->paused = false;
}

SaveStateLink* WCampaignWindow::saveLink()
{
    // Each call replaces the link, which frees the one before it, so a pointer from an earlier
    // call must no longer be in use.
    link_ = std::make_unique<SessionLink>(server_);
    return link_.get();
}

void WCampaignWindow::quickSave()
{
    if (busy_ || !canSave())
        return;
    CampaignData* data = campaignData.get();
    if (data == nullptr)
        return;
    if (data->isToughGuy()) {
        WKYVMessageBox::showError(this, guiText("toughguyError"));
        return;
    }
    if (cooldown_.isRunning())
        return;
    travelView_->paused = true;
    busy_ = true;
    bool saved = false;
    WideString error;
    // Looked up before saving, since afterwards the file's presence would not tell an old save
    // from a new one.
    const bool older = halcyx::fileManager.exists(quickSavePath());
    // Exceptions end here so that the lines below the handlers still run; left set, busy_ would
    // make the screen ignore keys and refuse to close.
    try {
        SaveHeader header;
        header.fillFromCampaign(travelView_);
        WKYVStatus wait(this);
        saved = data->saveGame(quickSavePath(), &wait, header, saveLink(), true);
    } catch (const halcyx::Exception& failure) {
        error = failure.message();
    } catch (const std::exception& failure) {
        error = WideString::fromUtf8(failure.what());
    }
    travelView_->paused = false;
    // The keys come here, not to the list built above.
    setFocus();
    busy_ = false;
    cooldown_.start(halcyx::EventCallback(), CooldownMs, false);
    // A failed save says so, and that the old quick save is kept when there is
    // one (the saver writes under a temporary name).
    if (!saved)
        WKYVMessageBox::showError(this, error.isEmpty() ? guiText(older ? "saveFile_failKept" : "saveFile_fail") : error);
}

void WCampaignWindow::quickLoad()
{
    if (cooldown_.isRunning())
        return;
    const WideString path = quickSavePath();
    if (halcyx::fileManager.exists(path)) {
        // The path is set before closing, because kExitCancel also means a plain exit and only a
        // set pendingSaveGame makes it a load.
        pendingSaveGame = path;
        requestClose(halcyx::kExitCancel);
        return;
    }
    WKYVMessageBox::showError(this, language.rules().value(WideString("mission_noQuickSave")));
}

void WCampaignWindow::openSaveScreen()
{
    if (campaignData && campaignData->isToughGuy()) {
        WKYVMessageBox::showError(this, guiText("toughguyError"));
        return;
    }
    auto* screen = new WSaveLoad(parent() != nullptr ? parent() : this, true, travelView_, saveLink());
    screen->runModal();
}

void WCampaignWindow::openLoadScreen()
{
    auto* screen = new WSaveLoad(parent() != nullptr ? parent() : this, false);
    if (screen->runModal() != halcyx::kExitOk)
        return;
    pendingSaveGame = screen->chosenPath;
    requestClose(halcyx::kExitCancel);
}

void WCampaignWindow::updateCalendar(int64_t steps)
{
    CampaignData* data = campaignData.get();
    if (data == nullptr)
        return;
    // A step is 400000 ms: three steps add 1200000 ms to the campaign's time, from which the whole
    // readout is worked out again. Passing 0 steps only refreshes the readout.
    data->gameTime += steps * CalendarStepMs;
    GameTime time;
    time.setFromMilliseconds(data->gameTime, true);
    time.toCalendar();
    daySpinner_->setValue(static_cast<int32_t>(time.days));
    yearSpinner_->setValue(time.year);
    // Hours and minutes share one number: 14:20 becomes 1420.
    clockSpinner_->rollToValue(time.hours * 100 + time.minutes);
    // Months count from 1 and pictures from 0, so month 12 shows picture 11; a month outside 1 to
    // 12 gives -1, which draws none. The hour is held within 0 to 23 so that it stays a valid
    // index.
    shownMonth_ = (time.month >= 1 && time.month <= 12) ? time.month - 1 : -1;
    shownHour_ = time.hours < 0 ? 0 : (time.hours > 23 ? 23 : time.hours);
    invalidateRect(halcyx::Rect{640, 10, 800, 120});
}

void WCampaignWindow::onCalendarTimer(const halcyx::Event&)
{
    // Steps follow the time the party walked, not the frames drawn: a trip costs the same date on every machine.
    calendarCarry_ += travelView_->takeTravelledMs() * CalendarStepsPerSecond;
    // Travel of 16 ms adds 480, so the third such call reaches 1440: one step is taken and 440 is
    // carried. Dropping the remainder would make the clock run slow at high frame rates.
    const int64_t steps = calendarCarry_ / 1000;
    calendarCarry_ %= 1000;
    if (steps > 0)
        updateCalendar(steps);
}

void WCampaignWindow::onMissionSelected(const halcyx::Event&)
{
    CampaignData* data = campaignData.get();
    const int32_t index = missionList_->getSelectedIndex();
    if (data == nullptr || index < 0 || static_cast<size_t>(index) >= data->visitedMissions.size())
        return;
    const WideString& name = data->visitedMissions[static_cast<size_t>(index)];
    // visitedMissions holds names only, so the place comes from the core mission with that name; a
    // name without one leaves the party's destination as it was.
    for (const CoreMission& core : data->coreMissions) {
        if (core.name.compare(name) == 0) {
            travelView_->setDestination(static_cast<float>(core.x), static_cast<float>(core.y));
            break;
        }
    }
    missionList_->clearSelection(false);
}

// ---- Window

void WCampaignWindow::draw(halcyx::DrawContext& context)
{
    if (background_) {
        context.drawImage(*background_, halcyx::Point{0, 0});
    } else if (halcyx::Style* s = style()) {
        context.rect(halcyx::Rect{0, 0, width(), height()}, s->panelFaceColor().toColor32(), true);
    }
    if (shownMonth_ >= 0)
        if (halcyx::Image* month = monthImages_[static_cast<size_t>(shownMonth_)].get())
            context.drawImage(*month, halcyx::Point{672, 17});
    if (shownHour_ >= 0)
        if (halcyx::Image* hour = hourImages_[static_cast<size_t>(shownHour_)].get())
            context.drawImage(*hour, halcyx::Point{697, 55});
}

void WCampaignWindow::edgeScroll(const halcyx::Point& point)
{
    halcyx::WWindowManager* windows = manager();
    halcyx::Display* display = windows != nullptr ? windows->display() : nullptr;
    if (display == nullptr || !display->isFullscreen())
        return;
    // At 800 x 600 the edges are x 0 and 799 and y 0 and 599, a strip one pixel wide. The flags
    // are set or cleared on each pass, so moving off the edge stops the scrolling.
    travelView_->setEdgeScrollLeft(point.x < 1);
    travelView_->setEdgeScrollUp(point.y < 1);
    travelView_->setEdgeScrollRight(point.x >= width() - 1);
    travelView_->setEdgeScrollDown(point.y >= height() - 1);
}

void WCampaignWindow::onUpdate()
{
    ClientWindow::onUpdate();
    edgeScroll(mousePos());
}

uint8_t WCampaignWindow::onMouseMove(const halcyx::Point& point, halcyx::KeyModifiers modifiers)
{
    ClientWindow::onMouseMove(point, modifiers);
    edgeScroll(point);
    return 1;
}

bool WCampaignWindow::onKeyPress(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers modifiers)
{
    // Repeats are dropped so that a held Escape or Ctrl+S acts once; scrolling needs no repeats,
    // since a held arrow stays set until its release.
    if (busy_ || (modifiers & kKeyRepeat) != 0)
        return true;
    const bool ctrl = (modifiers & halcyx::kModCtrl) != 0;
    const bool alt = (modifiers & halcyx::kModAlt) != 0;
    switch (keyCode) {
    case kEscapeKey:
        openWorldMenu();
        break;
    case kLeftKey:
    case kRightKey:
    case kUpKey:
    case kDownKey:
        setScrollKey(keyCode, true);
        break;
    case 'L':
        if (ctrl)
            openLoadScreen();
        else if (alt)
            quickLoad();
        break;
    case 'S':
        if (ctrl)
            openSaveScreen();
        else if (alt)
            quickSave();
        break;
    default:
        break;
    }
    return true;
}

bool WCampaignWindow::onKeyRelease(uint8_t keyCode, uint8_t /*character*/, halcyx::KeyModifiers /*modifiers*/)
{
    // Releases are not held back by busy_, so an arrow let go during a quick save still stops
    // scrolling.
    setScrollKey(keyCode, false);
    return true;
}

void WCampaignWindow::setScrollKey(uint8_t keyCode, bool held)
{
    switch (keyCode) {
    case kLeftKey:
        travelView_->setScrollKeyLeft(held);
        break;
    case kRightKey:
        travelView_->setScrollKeyRight(held);
        break;
    case kUpKey:
        travelView_->setScrollKeyUp(held);
        break;
    case kDownKey:
        travelView_->setScrollKeyDown(held);
        break;
    default:
        break;
    }
}

} // namespace kyv
