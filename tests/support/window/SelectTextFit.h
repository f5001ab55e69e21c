#pragma once
// The themed select labels of the character screens against their columns:
// a label with a value column must end its name before the value starts, and
// the value must end inside the label.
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

// The overflow line of a select label whose value runs out of the label; empty when it ends inside.
inline std::string valueOutOfLine(const kyv::WKYVSelectText& line)
{
    if (line.secondColumn <= 0 || line.secondText().isEmpty())
        return std::string();
    Font* font = line.labelFont();
    if (font == nullptr && line.style() != nullptr)
        font = line.style()->normalFont();
    const Rect column{line.secondColumn, 0, line.width(), line.height()};
    const auto drawn = drawnColumns(font, line.secondText(), column, line.alignment());
    if (drawn.first >= column.left && drawn.second <= column.right)
        return std::string();
    return overflowLine("value", line.secondText(), drawn.second - drawn.first, column.width()) + " after \"" +
           line.text().toUtf8() + "\"";
}

// The overflow lines of every shown select label under the window whose name runs into its value or whose value
// runs out of the label.
inline std::vector<std::string> selectTextsOutOfTheirColumns(WWindow& root)
{
    std::vector<std::string> wide;
    forEachShownWindow(root, [&wide](WWindow& window) {
        if (auto* line = dynamic_cast<kyv::WKYVSelectText*>(&window))
            for (std::string found : {nameIntoValue(*line), valueOutOfLine(*line)})
                if (!found.empty())
                    wide.push_back(found);
    });
    return wide;
}

} // namespace windowtest
