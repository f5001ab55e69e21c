#pragma once
// Small parts the plain dialogs of the trigger editor and the running game's live views share: the Ok
// button at the bottom right and the sunken frame drawn around a list.

namespace halcyx {
class DrawContext;
class WDialog;
class WWindow;
} // namespace halcyx

namespace kyv {

// Adds the "Ok" button at the dialog's bottom right, closing it with 16.
void addDialogOk(halcyx::WDialog* dialog);
// Draws a sunken frame 2 pixels outside the window (a child of the dialog); nothing without a style.
void drawFrameAround(halcyx::WDialog& dialog, halcyx::DrawContext& context, const halcyx::WWindow* window);

} // namespace kyv
