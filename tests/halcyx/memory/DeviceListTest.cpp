// The managers' device list: order, removal of absent devices, and removal
// while the list is walked or from a device's own destructor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "halcyx/memory/DeviceList.h"

using namespace halcyx;

namespace {

// A device that writes its name into a log when it goes and, if asked,
// looks at (or changes) the list that held it from its destructor.
class LoggedDevice : public Object {
public:
    LoggedDevice(char name, std::string* log) : name_(name), log_(log) {}

    char name() const { return name_; }
    DeviceList<LoggedDevice>* watched = nullptr;
    LoggedDevice* removeOnDestroy = nullptr;

protected:
    ~LoggedDevice() override
    {
        *log_ += name_;
        if (watched) {
            EXPECT_FALSE(watched->contains(this));
            for (const auto& entry : *watched) // every entry is a live device
                EXPECT_NE(entry.get(), nullptr);
            if (removeOnDestroy)
                watched->remove(removeOnDestroy);
        }
    }

private:
    char name_;
    std::string* log_;
};

std::string names(const DeviceList<LoggedDevice>& list)
{
    std::string text;
    for (const auto& entry : list)
        text += entry->name();
    return text;
}

// Adds devices named by the letters; the list holds the only reference.
void fill(DeviceList<LoggedDevice>& list, const char* letters, std::string* log)
{
    for (const char* c = letters; *c; ++c)
        list.add(makeRef<LoggedDevice>(*c, log).get());
}

} // namespace

TEST(DeviceList, RemovalKeepsTheOrderAndIgnoresAbsentDevices)
{
    std::string log;
    DeviceList<LoggedDevice> list;
    fill(list, "abc", &log);
    RefPtr<LoggedDevice> outside = makeRef<LoggedDevice>('x', &log);
    list.add(nullptr);
    list.add(list.at(1)); // b twice
    EXPECT_EQ(names(list), "abcb");

    EXPECT_EQ(list.remove(outside.get()), 0u);
    EXPECT_EQ(list.remove(nullptr), 0u);
    EXPECT_EQ(names(list), "abcb");
    EXPECT_EQ(log, "");

    EXPECT_EQ(list.remove(list.at(1)), 2u); // both entries, and b goes with them
    EXPECT_EQ(names(list), "ac");
    EXPECT_EQ(log, "b");

    std::vector<LoggedDevice*> got;
    list.get(got);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1]->name(), 'c');
    EXPECT_EQ(list.findIf([](LoggedDevice* d) { return d->name() == 'c'; }), got[1]);
    EXPECT_EQ(list.findIf([](LoggedDevice* d) { return d->name() == 'z'; }), nullptr);

    list.clear(); // the newest first
    EXPECT_EQ(log, "bca");
    EXPECT_TRUE(list.empty());
}

TEST(DeviceList, ADeviceGoesOnlyAfterTheListIsWhole)
{
    // b's destructor checks the list and removes c: from remove, from clear
    // and from the list's own end alike.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        std::string log;
        {
            DeviceList<LoggedDevice> list;
            fill(list, "abcd", &log);
            auto* b = list.at(1);
            b->watched = &list;
            b->removeOnDestroy = list.at(2);
            if (way == 0) {
                list.remove(b);
                EXPECT_EQ(names(list), "ad");
                EXPECT_EQ(log, "bc");
            } else if (way == 1) {
                list.clear();
                EXPECT_EQ(log, "dcba"); // c already gone when b removes it
            }
        }
        if (way == 2) {
            EXPECT_EQ(log, "dcba");
        }
    }
}

TEST(DeviceList, RemovalDuringAWalkOverASnapshot)
{
    std::string log;
    DeviceList<LoggedDevice> list;
    fill(list, "abcde", &log);
    std::string visited;
    {
        // Each device visited removes itself and the one after it.
        const auto walk = list.snapshot();
        for (std::size_t i = 0; i < walk.size(); ++i) {
            visited += walk[i]->name();
            list.remove(walk[i].get());
            if (i + 1 < walk.size())
                list.remove(walk[i + 1].get());
        }
        EXPECT_EQ(visited, "abcde"); // the snapshot keeps every device alive
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(log, "");
    }
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, "abcde"); // the snapshot releases them at its end
}
