#pragma once
// The campaign editor's brush values and its three undoable changes: the
// party position, a core mission's position, and a brush stroke over the
// weights of one special mission, random force or landscape in the cells
// around a map point. They change the global campaign and redraw the editor.
#include <cstdint>
#include <vector>

#include "halcyx/undo/UndoOperation.h"

namespace halcyx {
class WWindow;
} // namespace halcyx

namespace kyv {

// The brush of the weight modes, shared by every editor window of the process.
struct CampaignBrush {
    // Largest width and height (cells) a stroke covers: its saved weights grow with the square of the edge.
    static constexpr int32_t MaxEdge = 1024;
    static int32_t width;    // 5
    static int32_t height;   // 5
    static int32_t strength; // 5
    // The values as the boxes give them.
    static void setWidth(int32_t value);
    static void setHeight(int32_t value);
    static void setStrength(int32_t value);
};

// The party moves to a map point.
class OperationChangePlayerPos : public halcyx::UndoOperation {
public:
    OperationChangePlayerPos(float newX, float newY, float oldX, float oldY, halcyx::WWindow* editor);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override { return 24; }
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    float newX_, newY_, oldX_, oldY_;
    halcyx::WWindow* editor_;
};

// A core mission moves to a map point.
class OperationChangeCorePos : public halcyx::UndoOperation {
public:
    OperationChangeCorePos(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY, int32_t missionIndex,
                           halcyx::WWindow* editor);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override { return 28; }
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

private:
    void place(int32_t x, int32_t y);
    int32_t newX_, newY_, oldX_, oldY_, missionIndex_;
    halcyx::WWindow* editor_;
};

// One brush stroke: the item's weight raised or lowered by the brush strength (read at each redo)
// in the cells of the brush area around a cell, held to 0..100; undo writes the saved weights back.
class OperationChangeCampaignGrid : public halcyx::UndoOperation {
public:
    // The kinds of weight list.
    enum Kind : int32_t { Specials = 0, Forces = 1, Landscapes = 2 };
    // The brush's width and height are taken now (each held to 0..CampaignBrush::MaxEdge).
    OperationChangeCampaignGrid(int32_t column, int32_t row, int32_t kind, int32_t itemIndex, bool raise,
                                halcyx::WWindow* editor);
    halcyx::WideString description() const override;
    int32_t sizeInBytes() const override;
    bool changesDocument() const override { return true; }
    void redo() override;
    void undo() override;

    // The first column and row (inclusive) and the last (exclusive) of a brush of the size around the cell.
    static void area(int32_t centre, int32_t size, int32_t& first, int32_t& end);

private:
    // Calls the visit with (cell weight, saved entry) for every used cell whose list holds the item.
    template <class Visit> void forEachCell(Visit visit);
    int32_t column_, row_, width_, height_, kind_, itemIndex_;
    bool raise_;
    std::vector<std::vector<int32_t>> saved_;
    halcyx::WWindow* editor_;
};

} // namespace kyv
