#pragma once
// The tile editor: one tile and its pictures in memory, shown in a live
// preview, its properties edited through plain controls, opened and saved as
// ".til" files, a folder of tiles browsed in a list, and new tiles imported
// from rendered frames. One modified flag, no undo. Closing it runs what its
// starter handed it.
#include <cstdint>
#include <functional>
#include <map>

#include "halcyx/image/Image.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/string/WideString.h"
#include "halcyx/time/Timer.h"
#include "halcyx/window/WWindow.h"
#include "tile/TileImport.h"

namespace halcyx {
class ButtonPressEvent;
class Event;
class Status;
class TimerTickEvent;
class WButton;
class WCheckBox;
class WFPSBox;
class WIntBox;
class WListBox;
class WPullDownList;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class TexChangedEvent;
class WTileAnimation;

class WTileMain : public halcyx::WWindow {
public:
    // Milliseconds between two frames of the preview.
    static constexpr int32_t framePeriod = 166;
    // The flag check boxes, top to bottom, with their bits.
    static constexpr int32_t flagBoxCount = 8;

    // The controls, a new tile and the list of the import folder; closer runs on a granted close.
    WTileMain(halcyx::WWindow* parent, const halcyx::Rect& rect, std::function<void()> closer);
    ~WTileMain() override;

    // Fills with the background and frames the file list.
    void draw(halcyx::DrawContext& context) override;
    // True when not modified, else the save question's answer.
    bool canClose() override;
    // When it may close: the frame timer stops and the closer runs.
    void requestClose(int32_t code) override;
    // "up" and "down" move through the file list and open the row; every key is consumed.
    bool onKeyPress(uint8_t keyCode, uint8_t character, halcyx::KeyModifiers modifiers) override;
    void layout() override;

    // File commands.
    // A fresh tile: box 1, 1, 1, foot 20, 20, no pictures; type, material and flags kept.
    void newTile();
    // The Open dialog, then the file; true when read.
    bool open();
    // Reads the file into new objects, taken only when read whole; true then.
    bool readFile(const halcyx::WideString& path);
    // Opens the selected list row, saving a modified tile first (stopping when that fails).
    void openSelected();
    // Writes the tile (controls applied) to the path; true when written.
    bool save(const halcyx::WideString& path);
    // Save (as false) or Save As; true when written or when nothing needed writing.
    bool saveCommand(bool as);
    // "Save Changes?": true when the caller may go on.
    bool promptSaveChanges();
    // The tile into the controls and the preview.
    void refreshControls();
    // The controls into the tile.
    void applyControls();
    // The ".til" files of the list folder into the list.
    void scanFolder();
    // The Open dialog on the list folder; its folder becomes the list folder.
    void changeFolder();
    // The modified flag and its marker.
    void markModified();

    // Import.
    // Builds a tile from a configuration and its frames; true (modified) when built.
    bool importTile(const halcyx::WideString& configPath);
    // Imports and saves every configuration of the path's folder.
    bool importDirectory(const halcyx::WideString& path, halcyx::Status& status);
    void onImportTile();
    void onImportDir();

    // Advances the preview's frame number from the counter all tile editors share.
    void advanceFrame();

    halcyx::Tile* tile() const { return tile_.tile.get(); }
    halcyx::TileData* tileData() const { return tile_.data.get(); }
    WTileAnimation* preview() const { return preview_; }
    bool modified() const { return modified_; }
    bool oneByOne() const { return oneByOne_; }
    const halcyx::WideString& currentFile() const { return currentFile_; }
    void setCurrentFile(const halcyx::WideString& path) { currentFile_ = path; }
    const halcyx::WideString& openPath() const { return openPath_; }
    void setOpenPath(const halcyx::WideString& path) { openPath_ = path; }
    const halcyx::WideString& configPath() const { return configPath_; }
    void setConfigPath(const halcyx::WideString& path) { configPath_ = path; }
    const halcyx::WideString& listFolder() const { return listFolder_; }
    void setListFolder(const halcyx::WideString& folder) { listFolder_ = folder; }
    halcyx::WText* fileNameText() const { return fileName_; }
    halcyx::WText* modifiedMarker() const { return marker_; }
    halcyx::WIntBox* boxField(int32_t i) const { return boxFields_[i]; }
    halcyx::WIntBox* footField(int32_t i) const { return footFields_[i]; }
    halcyx::WPullDownList* typeList() const { return typeList_; }
    halcyx::WPullDownList* materialList() const { return materialList_; }
    halcyx::WCheckBox* flagBox(int32_t i) const { return flagBoxes_[i]; }
    halcyx::WListBox* fileList() const { return fileList_; }
    const halcyx::Timer& frameTimer() const { return frameTimer_; }
    // The flag bit of each check box, top to bottom.
    static uint16_t flagBit(int32_t box);

    // Takes the pair as the edited tile, shown in the controls and the preview.
    void showTile(const TilePair& pair);

private:
    // A file dialog (Save As when save) starting at the path, which receives the chosen content path.
    bool askPath(bool save, halcyx::WideString& path, const halcyx::WideString& caption);
    // The import dialog on the config path (its folders made first).
    bool askConfigPath();
    void onFileButton(const halcyx::ButtonPressEvent& event);
    void onMenuCommand(const halcyx::WindowEvent& event);
    void onImportTileButton(const halcyx::ButtonPressEvent& event);
    void onImportDirButton(const halcyx::ButtonPressEvent& event);
    void onChangeDirButton(const halcyx::ButtonPressEvent& event);
    void onOneByOne(const halcyx::Event& event);
    void onBoxChanged(const halcyx::Event& event);
    void onFootChanged(const halcyx::Event& event);
    void onListChanged(const halcyx::Event& event);
    void onFlagChanged(const halcyx::Event& event);
    void onTexChanged(const TexChangedEvent& event);
    void onRowSelected(const halcyx::WindowEvent& event);
    void onFrameTimer(const halcyx::TimerTickEvent& event);

    halcyx::WideString openPath_;
    halcyx::WideString currentFile_;
    halcyx::WideString configPath_;
    bool modified_ = false;
    bool refreshing_ = false;
    bool saveReported_ = false; // the last failed save showed its own message
    halcyx::WButton* fileButton_ = nullptr;
    halcyx::WText* fileName_ = nullptr;
    halcyx::WText* marker_ = nullptr;
    WTileAnimation* preview_ = nullptr;
    halcyx::WPullDownList* typeList_ = nullptr;
    halcyx::WPullDownList* materialList_ = nullptr;
    halcyx::WIntBox* boxFields_[3] = {};
    halcyx::WIntBox* footFields_[2] = {};
    bool oneByOne_ = false;
    TilePair tile_;
    halcyx::Timer frameTimer_;
    halcyx::WFPSBox* fpsBox_ = nullptr;
    halcyx::RefPtr<halcyx::Image> listIcon_;
    halcyx::WListBox* fileList_ = nullptr;
    halcyx::WButton* changeDirButton_ = nullptr;
    halcyx::WideString listFolder_;
    halcyx::WCheckBox* flagBoxes_[flagBoxCount] = {};
    std::map<halcyx::WWindow*, int32_t> menuCommands_;
    std::function<void()> closer_;
};

} // namespace kyv
