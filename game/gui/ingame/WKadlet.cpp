/*
 * Runs the wrist computer's pages over one set of shared widgets: a page method hides them through
 * resetPage, records itself in the main window's state and shows the parts it needs. A chosen row
 * goes through onRow to showEntry, which swaps the list for a text or queues a movie. The state
 * lives in the main window, so page and entry outlast the panel; the constructor reads it back and
 * onClose settles it. List rows are matched to world and campaign data by index alone, so both
 * must keep the same order.
 */
#include "game/gui/ingame/WKadlet.h"

#include <algorithm>

#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignMission.h"
#include "common/Language.h"
#include "common/Options.h"
#include "common/WKYVButton.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/world/MinimapObjective.h"
#include "game/world/World.h"
#include "halcyx/event/EventCallback.h"
#include "halcyx/file/FilePath.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/WButton.h"
#include "halcyx/gui/WListBox.h"
#include "halcyx/gui/WTextList.h"
#include "halcyx/gui/WidgetEvents.h"
#include "halcyx/image/Image.h"
#include "halcyx/image/ImageZAR.h"
#include "halcyx/image/Palette.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/render/DrawContext.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/style/Style.h"

namespace kyv {

using halcyx::ColorVector;
using halcyx::Point;
using halcyx::Rect;
using halcyx::WideString;

namespace {

constexpr int32_t kRowHeight = 18;
// The page buttons: caption key and page (0: off).
struct PageButton {
    const char* key;
    int32_t page;
};
// The order is shared with pageButtons_: onPageButton finds the pressed button's index there and
// looks up the page here. The constructor loop runs to 5, so a new entry needs that bound changed
// as well.
constexpr PageButton kPageButtons[5] = {
    {"kadlet_briefings", WKadlet::Briefings}, {"kadlet_dialogue", WKadlet::Topics}, {"kadlet_map", WKadlet::Map},
    {"kadlet_archives", WKadlet::Archives},   {"kadlet_off", 0}};

WideString guiText(const char* key)
{
    return language.guiText().get(WideString(key));
}

// The current world's mission text of a key; empty without a world or the key.
WideString missionText(const WideString& key)
{
    const World* world = World::current.get();
    return world != nullptr ? world->speechText.get(key) : WideString();
}

} // namespace

// ---- Completed mission row

WCompleteItem::WCompleteItem(const WideString& text, const WideString& note)
    : WStdItem(Point{0, kRowHeight}, nullptr, text, halcyx::EventCallback(), halcyx::EventCallback()), note_(note)
{
}

WCompleteItem::~WCompleteItem() = default;

// Name and note are drawn into the same rectangle and kept apart by alignment alone, the note at
// the right edge.
void WCompleteItem::draw(halcyx::DrawContext& context)
{
    halcyx::Style* s = style();
    if (s == nullptr)
        return;
    const ColorVector grey{0.8f, 0.8f, 0.8f};
    const Rect area{2, 1, width(), height() - 1};
    s->drawText(context, s->normalFont(), grey, area, text(), alignment(), false);
    s->drawText(context, s->normalFont(), grey, area, note_, halcyx::Style::AlignRight, false);
}

// ---- The wrist computer

WKadlet::WKadlet(WGameMain* main)
    : WPicture(main, Rect{0, 0, 800, 472}, WideString("gui/back/kadlet")), main_(main)
{
    for (int32_t i = 0; i < 6; ++i)
        markerImages_[i] = halcyx::imageProxyCache.getProxy(WideString(MarkerNames[i]), 0);
    northImage_ = halcyx::imageProxyCache.getProxy(WideString("gui/misc/pmap/north"), 0);
    // Paired with the release in onClose, which the destructor also reaches, so the world can't
    // stay paused after the panel is gone.
    pause_.take();
    for (int32_t i = 0; i < 5; ++i) {
        auto* button = new WKYVButton(this, Point{20, 322 + 30 * i}, halcyx::EventCallback(this, &WKadlet::onPageButton),
                                      guiText(kPageButtons[i].key), WKYVButton::Small);
        pageButtons_.push_back(button);
    }
    halcyx::Style* s = style();
    halcyx::Font* console = s != nullptr ? s->consoleFont() : nullptr;
    const ColorVector green = s != nullptr ? s->consoleGreenColor() : ColorVector{0.0f, 1.0f, 0.0f};
    entryList_ = new halcyx::WListBox(this, Rect{280, 70, 700, 380});
    entryList_->setOpaque(false);
    entryText_ = new halcyx::WTextList(this, Rect{280, 70, 700, 380}, console);
    entryText_->setTextColor(green, false);
    entryText_->setOption(false);
    const WGameMain::KadletState& state = main_->kadletState();
    // Both rectangles are centred on x = 500, 100 wide for the start caption and 40 for the back
    // caption. Size and caption are settled here for the life of the panel.
    const Rect bottom = state.missionStart != 0 ? Rect{450, 415, 550, 435} : Rect{480, 415, 520, 435};
    bottomButton_ = new halcyx::WButton(this, bottom, halcyx::EventCallback(this, &WKadlet::onBottomButton),
                                        s != nullptr ? s->normalFont() : nullptr,
                                        guiText(state.missionStart != 0 ? "kadlet_startMission" : "kadlet_back"), true,
                                        green, halcyx::Style::AlignCenter, false);
    markerText_ = new halcyx::WTextList(this, Rect{250, 390, 750, 438}, console);
    markerText_->setTextColor(green, false);

    // Selects the first objective of kind 1 with order 1. This has to follow the creation of
    // markerText_, which showMarkerText writes to.
    if (const World* world = World::current.get())
        for (size_t i = 0; i < world->objectives.size(); ++i)
            if (world->objectives[i].kind == 1 && world->objectives[i].order == 1) {
                selectedMarker_ = static_cast<int32_t>(i);
                showMarkerText();
                break;
            }

    switch (state.page) {
    case Map:
        showMap();
        break;
    case Archives:
        showArchives();
        break;
    default: {
        // Copied before a page is shown, because resetPage sets showList to 1 in the main window's
        // state. Testing the state afterwards would find the list flag set and the entry open last
        // time would not come back.
        const int32_t page = state.page;
        const uint8_t showList = state.showList;
        const int32_t entry = state.entryIndex;
        if (page == Topics)
            showTopics();
        else
            showBriefings();
        // A showList of 0 means an entry's text was open. The row is selected first because
        // showEntry takes its index from the list.
        if (showList == 0) {
            entryList_->selectIndex(entry, false);
            showEntry();
        }
        break;
    }
    }
}

WKadlet::~WKadlet()
{
    // The qualified call names this class's own version, as virtual dispatch no longer reaches a
    // deriving class during destruction. After a normal close released_ turns it into a no-op.
    WKadlet::onClose();
}

void WKadlet::onClose()
{
    if (released_ != 0)
        return;
    released_ = 1;
    // main_ is used only while it is still the current main window; the pause and the voice are
    // let go in either case.
    if (WGameMain* main = WGameMain::current; main == main_ && main != nullptr) {
        WGameMain::KadletState& state = main->kadlet();
        // The start is used up by this closing. With showList back at 1 the next opening begins at
        // the list and its bottom button reads as the way back.
        if (state.missionStart != 0) {
            state.missionStart = 0;
            state.showList = 1;
        }
    }
    pause_.release();
    stopVoiceOver();
}

// The event carries just the pressed widget, so the page comes from its position: the third button
// has index 2 and opens the map. Page 0 takes the default branch and leaves the panel mode.
void WKadlet::onPageButton(const halcyx::ButtonPressEvent& event)
{
    for (size_t i = 0; i < pageButtons_.size(); ++i) {
        if (pageButtons_[i] != event.source)
            continue;
        switch (kPageButtons[i].page) {
        case Briefings:
            showBriefings();
            return;
        case Topics:
            showTopics();
            return;
        case Map:
            showMap();
            return;
        case Archives:
            showArchives();
            return;
        default:
            main_->setMode(WGameMain::ModeNone);
            return;
        }
    }
}

// The first step of each page method, which then shows its own parts again. showEntry doesn't go
// through here, since it has to leave showList at 0.
void WKadlet::resetPage()
{
    stopVoiceOver();
    entryText_->hide();
    entryList_->hide();
    bottomButton_->hide();
    markerText_->hide();
    main_->kadlet().showList = 1;
    invalidate();
}

// Rows built here lead to showEntry through onRow. A WCompleteItem is given empty callbacks
// instead, so choosing a completed mission opens nothing.
halcyx::WStdItem* WKadlet::row(const WideString& text)
{
    return new halcyx::WStdItem(Point{0, kRowHeight}, nullptr, text, halcyx::EventCallback(this, &WKadlet::onRow),
                                halcyx::EventCallback());
}

void WKadlet::showRows(const std::vector<halcyx::WListItem*>& rows)
{
    entryList_->clearItems(true);
    entryList_->setItems(rows);
    entryList_->show();
}

void WKadlet::onRow(const halcyx::WindowEvent&)
{
    showEntry();
}

// Each objective brings its own leading blank line and colour tag, so the caller can append the
// result to a briefing without a separator. A dimmed key gets grey 128,128,128 and another gets
// green 0,255,0; as each entry sets its colour anew, the grey doesn't carry over to the next.
WideString WKadlet::objectivesText(const World& world)
{
    WideString text;
    for (const WideString& key : world.missionStringsA)
        text = text + WideString(world.isKeyDimmed(key) ? "\n\n<rgb:128,128,128>" : "\n\n<rgb:0,255,0>") +
            world.speechText.get(key);
    return text;
}

// Has two forms: a list of campaign missions, or the current mission's briefing and objectives as
// one text. The first returns early and leaves the text and the bottom button hidden.
void WKadlet::showBriefings()
{
    World* world = World::current.get();
    if (world != nullptr)
        world->missionFlagA = 0;
    resetPage();
    main_->kadlet().page = Briefings;
    const bool campaignList = (world != nullptr && world->missionFlagC != 0) ||
        (campaignData && (campaignData->pendingKind == MissionEncounter || campaignData->pendingKind == MissionVehicle));
    // campaignData is tested again because missionFlagC alone can ask for the list. Without a
    // campaign the page falls through to the objectives text.
    if (campaignList && campaignData) {
        std::vector<halcyx::WListItem*> rows;
        for (const WideString& name : campaignData->briefingMissions) {
            const WideString title = genericMissionText(name);
            // Completed missions keep their place among the rows, so a row's index still fits
            // briefingMissions and briefingTexts in showEntry.
            if (campaignData->isMissionComplete(name))
                rows.push_back(new WCompleteItem(title, missionText(WideString("mission_complete"))));
            else
                rows.push_back(row(title));
        }
        showRows(rows);
        return;
    }
    // The mission's briefing, filed at its opening as the topic of this page's own name, leads the objectives:
    // the page a player comes back to keeps the text the mission opened on.
    WideString text;
    if (world != nullptr) {
        // Topics are recognised by their displayed title, so the filed name must equal this text
        // in the current language. The loop stops at the shorter of the two vectors, and entries
        // from several topics of that name are joined with blank lines between them.
        const WideString page = language.text(WideString("kadlet_briefings"));
        for (size_t i = 0; i < world->kadletPageNames.size() && i < world->kadletPageKeys.size(); ++i)
            if (world->kadletPageNames[i].compare(page) == 0)
                for (const WideString& entry : world->kadletPageKeys[i])
                    text = text.isEmpty() ? entry : text + WideString("\n\n") + entry;
        text = text + objectivesText(*world);
    }
    entryText_->setText(text);
    entryText_->show();
    // While the mission waits for its start, the way to start it stays on the page.
    if (main_->kadletState().missionStart != 0)
        bottomButton_->show();
}

// Titles come from kadletPageNames while showEntry reads kadletPageKeys at the same index, so the
// two vectors must stay parallel. Without a world the list is empty.
void WKadlet::showTopics()
{
    resetPage();
    main_->kadlet().page = Topics;
    std::vector<halcyx::WListItem*> rows;
    if (const World* world = World::current.get())
        for (const WideString& title : world->kadletPageNames)
            rows.push_back(row(title));
    showRows(rows);
}

void WKadlet::showMap()
{
    resetPage();
    main_->kadlet().page = Map;
    markerText_->show();
}

void WKadlet::showArchives()
{
    resetPage();
    main_->kadlet().page = Archives;
    std::vector<halcyx::WListItem*> rows;
    // The titles are looked up in the current world's texts, so without a world the rows are still
    // made but are blank. Their order must match archiveBinkFiles, from which showEntry takes the
    // movie.
    if (campaignData)
        for (const WideString& key : campaignData->archiveTitleKeys)
            rows.push_back(row(missionText(key)));
    showRows(rows);
}

void WKadlet::showEntry()
{
    WGameMain::KadletState& state = main_->kadlet();
    // Read before the archives branch clears the selection, which would otherwise lose the index.
    // A negative index is carried on and simply finds no text.
    const int32_t index = entryList_->getSelectedIndex();
    World* world = World::current.get();
    // The archives stay on their list: showList keeps its 1, no text is opened, and the movie is
    // handed to the world's queue, so nothing is played without a world.
    if (state.page == Archives) {
        entryList_->clearSelection(false);
        if (campaignData && world != nullptr && index >= 0 &&
            static_cast<size_t>(index) < campaignData->archiveBinkFiles.size())
            world->queueMovie(campaignData->archiveBinkFiles[static_cast<size_t>(index)]);
        return;
    }
    // Recorded so that the constructor can reopen this entry. The page itself is left alone, which
    // lets onBottomButton tell which list to return to.
    state.showList = 0;
    state.entryIndex = index;
    entryList_->hide();
    bottomButton_->show();
    entryText_->show();
    WideString text;
    if (state.page == Topics) {
        if (world != nullptr && index >= 0 && static_cast<size_t>(index) < world->kadletPageKeys.size())
            for (const WideString& entry : world->kadletPageKeys[static_cast<size_t>(index)])
                text = text + entry + WideString("\n\n");
    } else if (campaignData && index >= 0 && static_cast<size_t>(index) < campaignData->briefingTexts.size()) {
        text = campaignData->briefingTexts[static_cast<size_t>(index)];
        if (static_cast<size_t>(index) < campaignData->briefingMissions.size())
            playBriefingVoice(campaignData->briefingMissions[static_cast<size_t>(index)]);
    }
    entryText_->setText(text);
}

// Goes from the mission name to its core mission, from there to the mission file's header, and
// from the header's speech file to the voice. A speech file named M1 leads to M1_BRIEF in the same
// folder.
void WKadlet::playBriefingVoice(const WideString& mission)
{
    const CoreMission* core = campaignData ? campaignData->findCoreMission(mission) : nullptr;
    MissionHeader header;
    // The order of the tests matters: the header is read only once the core mission is known, and
    // speechFile is looked at only after a successful read.
    if (core == nullptr || !World::readMissionHeader(core->missionFile, header) || header.speechFile.isEmpty())
        return;
    WideString folder;
    WideString name;
    halcyx::splitPath(header.speechFile, &folder, &name, nullptr);
    // Built from mission data: only a plain name inside the content roots is played.
    const WideString voice = World::voiceFile(folder, name + WideString("_BRIEF"));
    if (voice.isEmpty())
        return;
    // Comes after the last early return, so a mission without a briefing voice leaves the music
    // running.
    halcyx::soundManager.setMusicPaused(true);
    halcyx::soundManager.playSound(World::SpeechVoiceId, voice, false, World::SpeechChannel);
}

// At a mission start, leaving the panel mode is all that is needed, and onClose then clears
// missionStart. Otherwise the list page is built afresh, which also stops the voice and sets
// showList to 1.
void WKadlet::onBottomButton(const halcyx::ButtonPressEvent&)
{
    if (main_->kadletState().missionStart != 0) {
        main_->setMode(WGameMain::ModeNone);
        return;
    }
    if (main_->kadletState().page == Topics)
        showTopics();
    else
        showBriefings();
}

void WKadlet::showMarkerText()
{
    // Emptied first, so that a selection of -1 or an index beyond the objectives leaves no old
    // text standing.
    markerText_->setText(WideString());
    const World* world = World::current.get();
    if (world != nullptr && selectedMarker_ >= 0 && static_cast<size_t>(selectedMarker_) < world->objectives.size())
        markerText_->setText(world->speechText.get(world->objectives[static_cast<size_t>(selectedMarker_)].key));
}

int32_t WKadlet::markerRadius(int32_t size)
{
    return size == 2 ? 30 : size == 0 ? 10 : 20;
}

// Marker positions are relative to the map's top left corner, the point to the panel. A size 0
// marker at 100,50 has its centre at 350,110 and radius 10: a press at 356,117 gives 36 + 49 = 85,
// below 100, and hits; 356,118 gives exactly 100 and misses. The 64-bit arithmetic keeps the
// squares from overflowing.
int32_t WKadlet::markerAt(const std::vector<MinimapObjective>& markers, const Point& point)
{
    if (point.x < kMapLeft || point.x >= kMapLeft + kMapWidth || point.y < kMapTop || point.y >= kMapTop + kMapHeight)
        return -1;
    for (size_t i = 0; i < markers.size(); ++i) {
        const int64_t dx = int64_t{kMapLeft} + markers[i].x - point.x;
        const int64_t dy = int64_t{kMapTop} + markers[i].y - point.y;
        const int64_t r = markerRadius(markers[i].size);
        if (dx * dx + dy * dy < r * r)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The map spans x 250 to 760. A title 100 wide centred on 740 would start at 690 and end at 790,
// so it moves to 660; centred on 260 it would start at 210 and moves to 250. The left limit is
// applied last, so a title wider than the map starts at 250 and runs over on the right.
int32_t WKadlet::titleLeft(int32_t centreX, int32_t width)
{
    int32_t left = centreX - width / 2;
    if (left + width > kMapLeft + kMapWidth)
        left = kMapLeft + kMapWidth - width;
    return std::max(left, kMapLeft);
}

uint8_t WKadlet::onMousePress(const Point& point, uint8_t, halcyx::KeyModifiers)
{
    const World* world = World::current.get();
    // markerAt tests the same area, but its -1 doesn't tell a press outside the map from one on
    // empty map. Outside, the selection stays; on empty map it is cleared along with its text.
    if (world == nullptr || point.x < kMapLeft || point.x >= kMapLeft + kMapWidth || point.y < kMapTop ||
        point.y >= kMapTop + kMapHeight)
        return 1;
    selectedMarker_ = markerAt(world->objectives, point);
    showMarkerText();
    invalidate();
    return 1;
}

void WKadlet::draw(halcyx::DrawContext& context)
{
    if (!World::briefingSoundPath.isEmpty()) {
        // The path is copied and emptied before playing, as draw runs again and again and would
        // otherwise restart the voice each time.
        const WideString voice = World::briefingSoundPath;
        World::briefingSoundPath = WideString();
        halcyx::soundManager.playSound(World::SpeechVoiceId, voice, false, World::SpeechChannel);
    }
    WPicture::draw(context);
    const World* world = World::current.get();
    if (main_->kadletState().page != Map || world == nullptr)
        return;
    if (world->header.picture)
        context.drawImage(*world->header.picture, Point{kMapLeft, kMapTop});
    halcyx::Style* s = style();
    const ColorVector green = s != nullptr ? s->consoleGreenColor() : ColorVector{0.0f, 1.0f, 0.0f};
    if (northImage_) {
        if (halcyx::Palette* p = northImage_->palette())
            p->setModulation(green * 0.5f);
        context.drawImage(*northImage_, Point{255, 65});
    }
    halcyx::Font* font = s != nullptr ? s->normalFont() : nullptr;
    for (size_t i = 0; i < world->objectives.size(); ++i) {
        const MinimapObjective& marker = world->objectives[i];
        const bool selected = static_cast<int32_t>(i) == selectedMarker_;
        const int32_t r = markerRadius(marker.size);
        // A square of twice the radius around the marker's centre, 20 by 20 for size 0. Only its
        // top left corner places the picture, which is not scaled to it.
        const Rect area{kMapLeft + marker.x - r, kMapTop + marker.y - r, kMapLeft + marker.x + r,
                        kMapTop + marker.y + r};
        ColorVector colour = marker.kind == 1 ? ColorVector{1.0f, 0.0f, 0.0f}
            : marker.kind == 2                ? ColorVector{0.0f, 1.0f, 0.0f}
                                              : ColorVector{0.5f, 0.5f, 0.6f};
        if (selected)
            colour = ColorVector{1.0f, 1.0f, 1.0f};
        // Keeps the picture index within 0 to 5 for any size. A selected marker of size 1 gives 1
        // * 2 + 1 = 3, the selected medium picture.
        const int32_t sizeClass = std::clamp(marker.size, 0, 2);
        halcyx::Image* image = markerImages_[sizeClass * 2 + (selected ? 1 : 0)].get();
        if (image != nullptr) {
            // Markers of one size and state share a picture and therefore its palette, so the tint
            // has to be set again before each drawing.
            if (halcyx::Palette* p = image->palette())
                p->setModulation(colour);
            context.drawImage(*image, Point{area.left, area.top});
        }
        if (s != nullptr && marker.kind == 1 && marker.order > 0) {
            // Measured on the plain picture even when the selected one is drawn, so the number
            // keeps its place when the selection changes.
            const halcyx::Image* plain = markerImages_[sizeClass * 2].get();
            const Rect numberArea = plain != nullptr
                ? Rect{area.left, area.top, area.left + plain->width(), area.top + plain->height()}
                : area;
            WideString number;
            number.format("%d", marker.order);
            s->drawText(context, font, colour, numberArea, number, halcyx::Style::AlignCenter, false);
        }
        if (selected && s != nullptr && font != nullptr) {
            const WideString title = world->speechText.get(WideString("title_") + marker.key);
            if (!title.isEmpty()) {
                const int32_t w = font->measureString(title).width;
                const int32_t h = font->getHeight();
                // The title sits directly on top of the marker's square, and titleLeft shifts it
                // sideways where it would leave the map.
                const int32_t left = titleLeft(kMapLeft + marker.x, w);
                s->drawText(context, font, colour, Rect{left, area.top - h, left + w, area.top}, title,
                            halcyx::Style::AlignLeft, false);
            }
        }
    }
}

} // namespace kyv
