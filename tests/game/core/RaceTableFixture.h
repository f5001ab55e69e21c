#pragma once
// The game data loaded from small table files served from memory: every
// race's statistic rows are minimum 1, starting 5 and maximum 10 (12 for the
// "Hulker" rows). The game data is emptied again afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/GameData.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"

namespace kyv {

// Serves the files it holds (by exact name) from memory.
class RuleTableDevice : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const auto found = files.find(std::string(path.c_str()));
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(halcyx::String(found->second.c_str())));
    }
    std::map<std::string, std::string> files;
};

class RaceTableFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        device_ = halcyx::RefPtr<RuleTableDevice>::adopt(new RuleTableDevice);
        halcyx::fileManager.addDevice(device_.get());
        std::string races;
        for (const char* trait : {"Human", "Sallowkin", "Hornmaw", "RobotHumanoid", "Dog", "Critter", "Object"})
            races +=
                std::string("statbase_") + trait + " = {{1,1,1,1,1,1,1} {5,5,5,5,5,5,5} {10,10,10,10,10,10,10}}\r\n";
        races += "statbase_Hulker = {{1,1,1,1,1,1,1} {5,5,5,5,5,5,5} {12,12,12,12,12,12,12}}\r\n"
                 "usable_races = {KYV}\r\npunch_entities = {Punch}\r\npunch_table = {{0 0 0 0 0 0}}\r\n"
                 "kick_entities = {Kick}\r\nkick_table = {{0 0 0 0 0 0}}\r\n";
        device_->files[GameData::RacesFile] = races;
        device_->files[GameData::AiTableFile] = "natures = {Calm}\r\ndemeanours = {Idle}\r\nevents = {hearCombat}\r\n"
                                                "starting_demeanours = {0}\r\ndemeanours_versus_events = {{1}}\r\n"
                                                "demeanours_versus_natures = {{1}}\r\n";
        ASSERT_TRUE(gameData.load());
    }
    void TearDown() override
    {
        gameData.release();
        halcyx::fileManager.removeDevice(device_.get());
    }

private:
    halcyx::RefPtr<RuleTableDevice> device_;
};

} // namespace kyv
