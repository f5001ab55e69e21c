/*
 * Runs an undo stack against a document that is just a list of applied operation names, so the
 * effect of each undo and redo shows up as a list comparison. Editor hands operations to the
 * stack, which performs them through redo() and owns them from then on. Changes of the modified
 * state travel as events that wait in the event manager until changes() runs the deferred pass,
 * while isModified() can be read at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "halcyx/event/EventHandler.h"
#include "halcyx/event/EventManager.h"
#include "halcyx/undo/DirtyChangedEvent.h"
#include "halcyx/undo/UndoStack.h"

using namespace halcyx;

namespace {

// The document: the names of the operations applied to it, oldest first.
struct Document {
    std::vector<std::string> applied;
    // Raised by each operation's destructor, which shows when the stack lets go of what it owns.
    int destroyed = 0;
};

// Reports whatever size and change flag the test chose, so byte limits can be tried without
// allocating that much memory.
class TestOp : public UndoOperation {
public:
    TestOp(Document& doc, std::string name, int32_t size, bool changes)
        : doc_(doc), name_(std::move(name)), size_(size), changes_(changes)
    {
    }
    ~TestOp() override { ++doc_.destroyed; }
    WideString description() const override { return WideString(name_.c_str()); }
    int32_t sizeInBytes() const override { return size_; }
    bool changesDocument() const override { return changes_; }
    // Also serves as the first execution: run() doesn't touch the document, so the name gets there
    // through this call.
    void redo() override { doc_.applied.push_back(name_); }
    void undo() override
    {
        // The assertion returns from undo() on failure, which keeps back() and pop_back() off an
        // empty vector.
        ASSERT_FALSE(doc_.applied.empty());
        EXPECT_EQ(doc_.applied.back(), name_); // undone in reverse order
        doc_.applied.pop_back();
    }

private:
    Document& doc_;
    std::string name_;
    int32_t size_;
    bool changes_;
};

// An editor window: owns the document's stack and hears its dirty changes.
class Editor : public EventHandler {
public:
    // A limit of -1 sets no bound, so by default just the byte limit of 1000000 applies.
    explicit Editor(int32_t sizeLimit = 1000000, int32_t levelLimit = -1)
        : stack(EventCallback(this, &Editor::onDirty), sizeLimit, levelLimit)
    {
    }

    void onDirty(const DirtyChangedEvent& e)
    {
        sources.push_back(e.stack());
        dirty.push_back(e.isModified());
    }
    void run(const char* name, int32_t size = 10, bool changes = true)
    {
        stack.execute(std::make_unique<TestOp>(doc, name, size, changes));
    }
    // The dirty changes delivered since the last call.
    std::vector<bool> changes()
    {
        eventManager.processDeferred();
        // std::exchange hands over the collected flags and leaves dirty empty for the next call;
        // sources is not cleared and keeps growing.
        return std::exchange(dirty, {});
    }
    std::vector<std::string> applied() const { return doc.applied; }

    // Declared before stack and so destroyed after it: operations still in the stack write to this
    // document from their destructors.
    Document doc;
    UndoStack stack;
    std::vector<bool> dirty;
    std::vector<UndoStack*> sources; // the stack named by each event
};

using Names = std::vector<std::string>;
using Flags = std::vector<bool>;

class UndoStackTest : public ::testing::Test {
protected:
    void TearDown() override { eventManager.destroy(); }
};

TEST_F(UndoStackTest, SavedMarkFollowsUndoAndRedo)
{
    Editor e;
    e.run("A");
    e.run("B");
    e.run("C");
    EXPECT_TRUE(e.stack.isModified());
    e.stack.markSaved();
    // Three operations give a single true, since an event is sent when the modified state changes
    // and not for each operation.
    EXPECT_EQ(e.changes(), Flags({true, false}));
    EXPECT_EQ(e.sources, std::vector<UndoStack*>({&e.stack, &e.stack}));

    e.stack.undo();
    EXPECT_TRUE(e.stack.isModified());
    EXPECT_EQ(e.changes(), Flags({true}));
    EXPECT_EQ(e.stack.undoDescription(), WideString("B"));
    EXPECT_EQ(e.stack.redoDescription(), WideString("C"));
    e.stack.redo();
    EXPECT_FALSE(e.stack.isModified());
    EXPECT_EQ(e.changes(), Flags({false}));
    EXPECT_EQ(e.applied(), Names({"A", "B", "C"}));
}

TEST_F(UndoStackTest, OperationsThatLeaveTheDocumentAloneKeepItClean)
{
    Editor e;
    e.run("A");
    e.stack.markSaved();
    e.changes();
    // Moves the stack past the saved position without touching the document, so the state stays
    // clean and no event is sent.
    e.run("Select", 10, false);
    EXPECT_FALSE(e.stack.isModified());
    e.stack.undo();
    EXPECT_FALSE(e.stack.isModified());
    EXPECT_TRUE(e.changes().empty());
    e.stack.undo(); // A
    EXPECT_TRUE(e.stack.isModified());
    e.stack.redo();
    e.stack.redo(); // Select, after the saved position
    EXPECT_FALSE(e.stack.isModified());
}

TEST_F(UndoStackTest, ExecuteAfterUndoDropsTheRedoPart)
{
    Editor e;
    e.run("A", 10);
    e.run("B", 20);
    e.stack.undo();
    e.run("C", 40);
    EXPECT_EQ(e.doc.destroyed, 1); // B
    EXPECT_EQ(e.stack.count(), 2);
    // 10 for A and 40 for C; the 20 of the dropped B has been taken off again.
    EXPECT_EQ(e.stack.byteTotal(), 50);
    EXPECT_EQ(e.stack.redoDescription(), WideString(""));
    e.stack.undo();
    e.stack.undo();
    e.stack.undo(); // past the start: nothing
    EXPECT_EQ(e.applied(), Names({}));
    EXPECT_EQ(e.stack.undoDescription(), WideString(""));
    e.stack.redo();
    e.stack.redo();
    e.stack.redo(); // past the end: nothing
    EXPECT_EQ(e.applied(), Names({"A", "C"}));
    // A null operation is ignored: it neither adds an entry nor cuts anything off.
    e.stack.execute(nullptr);
    EXPECT_EQ(e.stack.count(), 2);
}

TEST_F(UndoStackTest, LevelLimitDropsTheOldest)
{
    Editor e(-1, 2);
    e.run("A");
    e.stack.markSaved();
    e.run("B");
    e.run("C");
    EXPECT_EQ(e.stack.count(), 2);
    EXPECT_EQ(e.doc.destroyed, 1);
    // A was at position 0 when saved. Dropping it shifts the positions down by one, so the mark
    // becomes -1, the state before the oldest remaining operation.
    EXPECT_EQ(e.stack.savedPosition(), -1);
    e.stack.undo();
    e.stack.undo();
    e.stack.undo();
    EXPECT_EQ(e.applied(), Names({"A"})); // A itself can no longer be undone
    EXPECT_FALSE(e.stack.isModified());   // and that is the saved state
}

// An operation bigger than the whole byte limit is performed, then dropped with
// everything older: nothing is left to undo, and the document reads modified.
TEST_F(UndoStackTest, OperationOverTheByteLimitIsDroppedOnceDone)
{
    // The earlier operations total 900000 bytes and fit the limit of 1000000, so it is the 1500000
    // of "Huge" that forces the drop.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> before;
        bool savedBefore;
    } cases[] = {
        {"on a fresh document", {}, false},
        {"older unsaved operations go with it", {{"A", 600000}, {"B", 300000}}, false},
        {"saved just before", {{"A", 600000}, {"B", 300000}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        for (const auto& [name, size] : c.before)
            e.run(name, size);
        if (c.savedBefore)
            e.stack.markSaved();
        e.run("Huge", 1500000);
        Names done;
        for (const auto& [name, size] : c.before)
            done.push_back(name);
        done.push_back("Huge");
        EXPECT_EQ(e.applied(), done);
        EXPECT_EQ(e.stack.count(), 0);
        EXPECT_EQ(e.stack.byteTotal(), 0);
        EXPECT_EQ(e.stack.currentPosition(), -1);
        // One for "Huge" and one for each earlier operation: all are destroyed although their
        // effects stay in the document.
        EXPECT_EQ(e.doc.destroyed, static_cast<int32_t>(done.size()));
        EXPECT_EQ(e.stack.undoDescription(), WideString());
        // An empty stack alone doesn't mean clean: "Huge" changed the document after the last
        // save, or after the start if there was none.
        EXPECT_TRUE(e.stack.isModified());
        e.stack.undo();
        e.stack.undoGroup();
        EXPECT_EQ(e.applied(), done) << "nothing is left to undo";
        EXPECT_TRUE(e.stack.isModified());
        // Saving works with no operations left and makes the present state the clean one.
        e.stack.markSaved();
        EXPECT_FALSE(e.stack.isModified());
    }
}

TEST_F(UndoStackTest, ResetModified)
{
    Editor e;
    e.run("A");
    e.stack.markSaved();
    e.changes();
    // Drops the operations and declares the document modified, leaving what was applied in place.
    e.stack.resetModified();
    EXPECT_EQ(e.stack.count(), 0);
    EXPECT_EQ(e.stack.byteTotal(), 0);
    EXPECT_EQ(e.doc.destroyed, 1);
    EXPECT_TRUE(e.stack.isModified());
    e.stack.markSaved();
    EXPECT_FALSE(e.stack.isModified());
    EXPECT_EQ(e.changes(), Flags({true, false}));

    // Modified after a reset, the state before the first new operation stays so.
    e.stack.resetModified();
    e.run("B");
    // Returns to the state right after the reset, which was never saved, so reaching the bottom of
    // the stack doesn't make it clean.
    e.stack.undo();
    EXPECT_TRUE(e.stack.isModified());
    e.stack.reset(false);
    EXPECT_FALSE(e.stack.isModified());
}

// The operations differ here by name alone, which is also their description, so the groups are
// Move Move, Rotate, and Move Move. Each group call stops where the name changes.
TEST_F(UndoStackTest, BlockUndoAndRedoTakeRunsOfLikeOperations)
{
    Editor e;
    for (const char* name : {"Move", "Move", "Rotate", "Move", "Move"})
        e.run(name);
    e.stack.markSaved();
    e.changes();

    e.stack.undoGroup();
    EXPECT_EQ(e.applied(), Names({"Move", "Move", "Rotate"}));
    EXPECT_EQ(e.changes(), Flags({true})); // one notification for the block
    e.stack.undoGroup();
    e.stack.undoGroup();
    EXPECT_EQ(e.applied(), Names({}));
    e.stack.undoGroup(); // nothing left
    e.stack.redoGroup();
    EXPECT_EQ(e.applied(), Names({"Move", "Move"}));
    e.stack.redoGroup();
    e.stack.redoGroup();
    EXPECT_EQ(e.applied(), Names({"Move", "Move", "Rotate", "Move", "Move"}));
    // Three groups were redone, but just the last reaches the saved position, so one event says
    // the document is clean again.
    EXPECT_EQ(e.changes(), Flags({false}));
}

TEST_F(UndoStackTest, SavedStateCutOffByANewBranchKeepsTheDocumentModified)
{
    {
        SCOPED_TRACE("the cut operations changed the document");
        Editor e;
        e.run("A");
        e.run("B");
        e.stack.markSaved();
        e.stack.undo();
        e.stack.undo();
        // Cuts off A and B together with the saved position behind B, so no undo or redo can lead
        // back to the saved state.
        e.run("C");
        e.stack.undo();
        EXPECT_EQ(e.applied(), Names({}));
        EXPECT_TRUE(e.stack.isModified()); // the saved file holds A and B
    }
    {
        SCOPED_TRACE("the cut operation left the document alone");
        Editor e;
        e.run("A");
        e.run("Select", 10, false);
        e.stack.markSaved();
        e.stack.undo();
        // Cuts off "Select", where the save was made. The document after A is the same as the
        // saved one, so that state still counts as clean.
        e.run("View", 10, false);
        EXPECT_FALSE(e.stack.isModified());
        e.stack.undo();
        e.stack.undo();
        EXPECT_TRUE(e.stack.isModified());
    }
}

TEST_F(UndoStackTest, NewLimitsTrimAtOnceWithoutBreakingRedo)
{
    {
        SCOPED_TRACE("everything undone: the redo part goes");
        Editor e;
        e.run("A");
        e.run("B");
        e.run("C");
        e.stack.undo();
        e.stack.undo();
        e.stack.undo();
        // Three undone operations exceed the limit of two. Dropping just A would leave B to be
        // redone on a document that lacks A, so the whole redo part goes.
        e.stack.setLevelLimit(2);
        EXPECT_EQ(e.stack.count(), 0);
        EXPECT_EQ(e.stack.byteTotal(), 0);
        e.stack.redo();
        EXPECT_EQ(e.applied(), Names({}));
        EXPECT_FALSE(e.stack.isModified());
    }
    {
        SCOPED_TRACE("part undone: the remaining redo follows its predecessor");
        Editor e;
        e.run("A", 100);
        e.run("B", 100);
        e.run("C", 100);
        e.stack.undo();
        // The total of 300 must come down to 150, so A and B are dropped, oldest first. C remains
        // with 100 bytes and can still be redone, because A and B are still applied.
        e.stack.setSizeLimit(150);
        EXPECT_EQ(e.stack.count(), 1);
        EXPECT_EQ(e.stack.byteTotal(), 100);
        EXPECT_TRUE(e.stack.isModified());
        e.stack.redo();
        EXPECT_EQ(e.applied(), Names({"A", "B", "C"}));
        EXPECT_TRUE(e.changes() == Flags({true})); // trimming told nothing new
    }
}

TEST_F(UndoStackTest, DestroyingTheStackDestroysItsOperationsSilently)
{
    Editor owner; // lends its handler and document to a second stack
    auto stack = std::make_unique<UndoStack>(EventCallback(&owner, &Editor::onDirty), -1, -1);
    stack->execute(std::make_unique<TestOp>(owner.doc, "X", 10, true));
    stack->execute(std::make_unique<TestOp>(owner.doc, "Y", 10, true));
    // Leaves X done and Y undone, so the destruction below has to cover both sides of the current
    // position.
    stack->undo();
    eventManager.processDeferred();
    // Forgets the events from the steps above, so anything found at the end would come from
    // destroying the stack.
    owner.dirty.clear();
    const int32_t connections = owner.connectionCount();
    stack.reset();
    EXPECT_EQ(owner.doc.destroyed, 2);
    EXPECT_EQ(owner.connectionCount(), connections - 1);
    EXPECT_TRUE(owner.changes().empty()); // no event about a stack that is gone
}

} // namespace
