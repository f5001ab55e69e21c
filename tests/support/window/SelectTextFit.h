#pragma once
// The themed select labels of the character screens against their columns:
// a label with a value column must end its name before the value starts.
#include <string>
#include <vector>

#include "common/WKYVSelectText.h"
#include "tests/support/window/TextFit.h"

namespace windowtest {

// The overflow line of a select label whose name runs into its value column; empty when it ends before.
inline std::string nameIntoValue(const kyv::WKYVSelectText& line)
{
    if (line.secondColumn <= 0 || line.secondText().isEmpty() || line.text().isEmpty())
        return std::string();
    Font* font = line.labelFont();
    if (font == nullptr && line.style() != nullptr)
        font = line.style()->normalFont();
    const auto drawn = drawnColumns(font, line.text(), Rect{0, 0, line.width(), line.height()}, line.alignment());
    if (drawn.second <= line.secondColumn)
        return std::string();
    return overflowLine("name", line.text(), drawn.second - drawn.first, line.secondColumn) + " before \"" +
           line.secondText().toUtf8() + "\"";
}

// The overflow lines of every shown select label under the window whose name runs into its value.
inline std::vector<std::string> namesIntoTheirValues(WWindow& root)
{
    std::vector<std::string> wide;
    forEachShownWindow(root, [&wide](WWindow& window) {
        if (auto* line = dynamic_cast<kyv::WKYVSelectText*>(&window))
            if (std::string found = nameIntoValue(*line); !found.empty())
                wide.push_back(found);
    });
    return wide;
}

} // namespace windowtest
