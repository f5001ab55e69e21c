#pragma once
// The wrist computer (panel mode 11): an 800 x 472 picture with page buttons
// down its left side and four pages: the briefings (the mission's objectives,
// or the campaign's missions with their briefings), the topics collected
// during the mission, the mission map with its markers, and the campaign's
// movies to replay. The world is paused while it is open; the page and entry
// shown last come back at the next opening. At the start of a new mission it
// opens on the briefing with a start button while the briefing voice plays.
#include <cstdint>
#include <vector>

#include "game/gui/ingame/PanelPause.h"
#include "halcyx/gui/WPicture.h"
#include "halcyx/gui/WStdItem.h"
#include "halcyx/memory/RefCount.h"

namespace halcyx {
class ButtonPressEvent;
class Image;
class WButton;
class WListBox;
class WTextList;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class MinimapObjective;
class World;
class WGameMain;

// A list row of a completed campaign mission: its name and, at the right, a completion note.
class WCompleteItem : public halcyx::WStdItem {
public:
    WCompleteItem(const halcyx::WideString& text, const halcyx::WideString& note);
    ~WCompleteItem() override;
    // The name and the right-aligned note in light grey.
    void draw(halcyx::DrawContext& context) override;
    const halcyx::WideString& note() const { return note_; }

private:
    halcyx::WideString note_;
};

class WKadlet : public halcyx::WPicture {
public:
    // The pages, as kept in the main window's wrist-computer state.
    enum Page : int32_t { Briefings = 1, Topics = 2, Map = 3, Archives = 4 };
    // The mission map's area on the panel.
    static constexpr int32_t kMapLeft = 250;
    static constexpr int32_t kMapTop = 60;
    static constexpr int32_t kMapWidth = 510;
    static constexpr int32_t kMapHeight = 330;

    // The pictures, the page buttons, the list, the text, the bottom button and the marker text; pauses the world;
    // the first numbered marker is selected and the last page shown again.
    explicit WKadlet(WGameMain* main);
    // As onClose when the window goes without being closed.
    ~WKadlet() override;
    // Once: a mission-start opening turns into a list opening, the pause is released, the voice stopped.
    void onClose() override;

    // The briefing voice once, the background, and on the map page the map and its markers.
    void draw(halcyx::DrawContext& context) override;
    // A press on the map selects the first marker under it; always handled.
    uint8_t onMousePress(const halcyx::Point& point, uint8_t button, halcyx::KeyModifiers modifiers) override;

    // The pages (also the buttons' callbacks).
    void showBriefings();
    void showTopics();
    void showMap();
    void showArchives();
    // The chosen row: a movie replayed on the archives page, else the entry's text.
    void showEntry();
    // Start the mission at its start, else back to the list.
    void onBottomButton(const halcyx::ButtonPressEvent& event);
    // The text of the selected marker.
    void showMarkerText();

    // The marker whose circle holds the point (first in order wins); -1 when none or outside the map area.
    static int32_t markerAt(const std::vector<MinimapObjective>& markers, const halcyx::Point& point);
    // The marker pictures: small, medium and large, each plain and then selected.
    static constexpr const char* MarkerNames[6] = {"gui/misc/pmap/small",  "gui/misc/pmap/smalls",
                                                   "gui/misc/pmap/medium", "gui/misc/pmap/mediums",
                                                   "gui/misc/pmap/large",  "gui/misc/pmap/larges"};
    // A marker's radius by its size class.
    static int32_t markerRadius(int32_t size);
    // The left edge of a title of the width centred on x, kept inside the map area.
    static int32_t titleLeft(int32_t centreX, int32_t width);
    // The briefings page's text of the objectives: done ones grey, open ones green, each after an empty line.
    static halcyx::WideString objectivesText(const World& world);

    int32_t selectedMarker() const { return selectedMarker_; }
    halcyx::WListBox* entryList() const { return entryList_; }
    halcyx::WTextList* entryText() const { return entryText_; }
    halcyx::WButton* bottomButton() const { return bottomButton_; }
    halcyx::WTextList* markerText() const { return markerText_; }

private:
    // Stops the voice-over, hides the page's parts, marks the list shown.
    void resetPage();
    // Shows the list with rows of the texts, each selecting into showEntry.
    void showRows(const std::vector<halcyx::WListItem*>& rows);
    halcyx::WStdItem* row(const halcyx::WideString& text);
    // Plays the briefing voice of a campaign mission.
    void playBriefingVoice(const halcyx::WideString& mission);
    void onPageButton(const halcyx::ButtonPressEvent& event);
    void onRow(const halcyx::WindowEvent& event);

    WGameMain* main_ = nullptr;
    halcyx::WListBox* entryList_ = nullptr;
    halcyx::WTextList* entryText_ = nullptr;
    halcyx::WButton* bottomButton_ = nullptr;
    halcyx::RefPtr<halcyx::Image> markerImages_[6];
    halcyx::RefPtr<halcyx::Image> northImage_;
    halcyx::WTextList* markerText_ = nullptr;
    int32_t selectedMarker_ = -1;
    std::vector<halcyx::WWindow*> pageButtons_;
    PanelPause pause_;
    uint8_t released_ = 0;
};

} // namespace kyv
