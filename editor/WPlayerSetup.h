#pragma once
// The world editor's "Player Setup": the current World's players listed,
// each one's name, control type and team edited, players added and removed
// (later players and the owners of their entities move down one place),
// and a computer player's controller opened in "Controller Setup".
#include <cstdint>

#include "game/entity/handle/EntityHandle.h"
#include "halcyx/gui/WDialog.h"

namespace halcyx {
class ButtonPressEvent;
class TextChangedEvent;
class WButton;
class WEditBox;
class WIntBox;
class WListBox;
class WPullDownList;
class WText;
class WindowEvent;
} // namespace halcyx

namespace kyv {

class ToolBarParamChangedEvent;
class WToolBar;

// The property bar of one computer player's controller entity.
class WControllerSetup : public halcyx::WDialog {
public:
    // A handle that names no live entity shows an empty bar, and edits go nowhere.
    WControllerSetup(halcyx::WWindow* parent, const halcyx::Rect& rect, EntityHandle controller);
    ~WControllerSetup() override;

    // Applies an edited row to the controller while it is still live.
    void onParamChanged(const ToolBarParamChangedEvent& event);
    WToolBar* bar() const { return bar_; }

private:
    EntityHandle controller_;
    WToolBar* bar_ = nullptr;
};

class WPlayerSetup : public halcyx::WDialog {
public:
    WPlayerSetup(halcyx::WWindow* parent, const halcyx::Rect& rect);
    ~WPlayerSetup() override;

    // Draws a frame around the list.
    void draw(halcyx::DrawContext& context) override;
    // Rebuilds the list and shows the current player (the first when out of range).
    void refresh();
    // Appends "Player %d" (its index); the current player stays.
    void addPlayer();
    // Removes the current player (not 0 or 1), moving later owners down one and its own entities' to 0.
    void removePlayer();
    int32_t currentPlayer() const { return current_; }

    // ---- Handlers
    void onRowSelected(const halcyx::WindowEvent& event);
    void onName(const halcyx::TextChangedEvent& event);
    void onType(const halcyx::WindowEvent& event);
    void onTeam(const halcyx::TextChangedEvent& event);
    void onSetupAI(const halcyx::ButtonPressEvent& event);
    void onAdd(const halcyx::ButtonPressEvent& event);
    void onRemove(const halcyx::ButtonPressEvent& event);

    halcyx::WListBox* listBox() const { return list_; }
    halcyx::WEditBox* nameBox() const { return name_; }
    halcyx::WPullDownList* typeList() const { return type_; }
    halcyx::WIntBox* teamBox() const { return team_; }
    halcyx::WText* teamNameText() const { return teamName_; }
    halcyx::WButton* setupAIButton() const { return setupAI_; }

private:
    int32_t current_ = 0;
    halcyx::WListBox* list_ = nullptr;
    halcyx::WEditBox* name_ = nullptr;
    halcyx::WPullDownList* type_ = nullptr;
    halcyx::WIntBox* team_ = nullptr;
    halcyx::WText* teamName_ = nullptr;
    halcyx::WButton* setupAI_ = nullptr;
};

} // namespace kyv
