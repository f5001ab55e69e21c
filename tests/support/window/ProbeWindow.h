#pragma once
// A window that writes down what happens to it: its hooks append lines such
// as "press ok 5,6" or "focus+ dialog" to a shared journal, and each paint
// appends the window's name with its clip on the screen. It paints itself as
// a filled rectangle of its fill colour. What its mouse and key hooks answer,
// whether it agrees to close, and code to run inside its press hook are set
// by the test.
#include <functional>
#include <string>
#include <vector>

#include "halcyx/math/Color32.h"
#include "halcyx/window/WWindow.h"

namespace windowtest {

using namespace halcyx;

struct Journal {
    struct Paint {
        std::string name;
        std::vector<Rect> clip; // on the screen
    };
    std::vector<std::string> lines;
    std::vector<Paint> paints;

    // Index of the first line equal to the text, or -1.
    int32_t indexOf(const std::string& line) const;
    // Whether a line equals the text.
    bool has(const std::string& line) const { return indexOf(line) >= 0; }
    // The lines that start with the prefix, in order.
    std::vector<std::string> startingWith(const std::string& prefix) const;
    // The names of the windows painted, in order.
    std::vector<std::string> paintOrder() const;
    // The clip of the first paint of the window (empty when it was not painted).
    std::vector<Rect> clipOf(const std::string& name) const;
    void clear()
    {
        lines.clear();
        paints.clear();
    }
};

class ProbeWindow : public WWindow {
public:
    ProbeWindow(WWindow* parent, const Rect& rect, std::string name, Journal* journal);
    ~ProbeWindow() override;

    void draw(DrawContext& context) override;
    bool canClose() override { return closable; }
    uint8_t onMouseMove(const Point& p, KeyModifiers m) override;
    uint8_t onMousePress(const Point& p, uint8_t button, KeyModifiers m) override;
    uint8_t onMouseRelease(const Point& p, uint8_t button, KeyModifiers m) override;
    uint8_t onMouseDouble(const Point& p, uint8_t button, KeyModifiers m) override;
    uint8_t onMouseWheel(const Point& p, float delta, KeyModifiers m) override;
    bool onKeyPress(uint8_t keyCode, uint8_t character, KeyModifiers m) override;
    bool onKeyRelease(uint8_t keyCode, uint8_t character, KeyModifiers m) override;
    void onMouseEnter(const Point& p) override;
    void onMouseLeave() override;
    void onCaptureGained() override;
    void onCaptureLost() override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onTextChanged() override;
    void onClose() override;
    void onModalStart() override;
    void onShow() override;
    void onHide() override;
    void onResize(const Point& size) override;
    void onMove(const Point& delta) override;

    const std::string name;
    // The fill colour of draw; alpha 0 draws nothing.
    Color32 fill = Color32::grey;
    // Answers of the hooks.
    uint8_t consumeMouse = 0;
    bool consumeKeys = false;
    bool closable = true;
    // Whether mouse moves are written down (off: they are many).
    bool journalMoves = false;
    // Run inside onMousePress after it is written down (a button opening a dialog).
    std::function<void()> onPress;

private:
    void note(const std::string& line);
    Journal* journal_;
};

} // namespace windowtest
