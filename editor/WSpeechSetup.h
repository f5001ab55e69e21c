#pragma once
// The world editor's "Speech Editor": the current World's speech entries
// edited in place (name, floating or windowed, default event and six random
// lines, each a key of the mission's speech text and an event), saved to and
// loaded from speech files (".spe", the world's speech-list block).
#include <array>
#include <cstdint>

#include "game/world/SpeechNode.h"
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class CheckBoxChangeEvent;
class TextChangedEvent;
class WButton;
class WCheckBox;
class WEditBox;
class WGroupBox;
class WListBox;
class WPullDownList;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class WSpeechSetup : public halcyx::WDialog {
public:
    // Where the Save and Load dialogs start.
    static const char* const StartPath;

    // Centred over the parent, showing the world's first entry.
    explicit WSpeechSetup(halcyx::WWindow* parent);
    ~WSpeechSetup() override;

    // Draws a frame around the list.
    void draw(halcyx::DrawContext& context) override;
    // Rebuilds the list, keeps its selection (the first row when out of range) and shows its entry.
    void refresh();
    // The entry shown, or null.
    SpeechNode* currentEntry() const;

    // Appends a "New Node"; the selection stays.
    void addEntry();
    // Removes the entry shown.
    void removeEntry();
    // Writes the world's speech list to a content path; the error text, or empty.
    static halcyx::WideString saveTo(const halcyx::WideString& path);
    // Replaces the world's speech list by a file's only when all of it reads; the error text, or empty.
    static halcyx::WideString loadFrom(const halcyx::WideString& path);

    // ---- Handlers
    void onAdd(const halcyx::ButtonPressEvent& event);
    void onRemove(const halcyx::ButtonPressEvent& event);
    void onSave(const halcyx::ButtonPressEvent& event);
    void onLoad(const halcyx::ButtonPressEvent& event);
    void onName(const halcyx::TextChangedEvent& event);
    void onKind(const halcyx::CheckBoxChangeEvent& event);
    void onDefaultEvent(const halcyx::TextChangedEvent& event);
    void onLineKey(const halcyx::WindowEvent& event);
    void onLineEvent(const halcyx::TextChangedEvent& event);
    void onRowSelected(const halcyx::WindowEvent& event);

    halcyx::WListBox* listBox() const { return list_; }
    halcyx::WButton* removeButton() const { return remove_; }
    halcyx::WEditBox* nameBox() const { return name_; }
    halcyx::WCheckBox* floatingBox() const { return floating_; }
    halcyx::WCheckBox* windowedBox() const { return windowed_; }
    halcyx::WEditBox* defaultEventBox() const { return defaultEvent_; }
    halcyx::WPullDownList* lineKeyList(int32_t line) const { return keys_[static_cast<size_t>(line)]; }
    halcyx::WEditBox* lineEventBox(int32_t line) const { return events_[static_cast<size_t>(line)]; }

private:
    // The entry controls shown or hidden together.
    std::vector<halcyx::WWindow*> entryControls_;
    int32_t current_ = -1; // index of the entry shown; -1 none
    halcyx::WListBox* list_ = nullptr;
    halcyx::WButton* remove_ = nullptr;
    halcyx::WEditBox* name_ = nullptr;
    halcyx::WGroupBox* kindGroup_ = nullptr;
    halcyx::WCheckBox* floating_ = nullptr;
    halcyx::WCheckBox* windowed_ = nullptr;
    halcyx::WEditBox* defaultEvent_ = nullptr;
    std::array<halcyx::WPullDownList*, SpeechNode::LineCount> keys_{};
    std::array<halcyx::WEditBox*, SpeechNode::LineCount> events_{};
};

} // namespace kyv
