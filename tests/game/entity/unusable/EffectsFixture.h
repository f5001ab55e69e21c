#pragma once
// What the effect tests share: the combat fixture's world, sprite files
// served from memory (each sequence a run of frames with one step size),
// an owner that counts what its effects report, and a loop that runs the
// live entities' updates as the world's tick does.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/core/MessageWorld.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityTable.h"
#include "halcyx/file/FileDevice.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/file/StringFile.h"
#include "halcyx/format/BOStream.h"
#include "halcyx/sprite/Sprite.h"
#include "halcyx/sprite/SpriteAnimation.h"
#include "tests/game/core/combat/CombatFixture.h"

namespace kyv::test {

// One sequence of a test sprite: its name, its frame count and the step size of every frame.
struct EffectSequence {
    const char* name;
    int32_t frames;
    float step;
};

// Files served from memory; every opened name is recorded.
class EffectFiles : public halcyx::FileDevice {
public:
    halcyx::RefPtr<halcyx::File> open(const halcyx::String& path, halcyx::OpenMode) override
    {
        const std::string name = path.c_str();
        opened.push_back(name);
        const auto found = files.find(name);
        if (found == files.end())
            return nullptr;
        return halcyx::RefPtr<halcyx::File>::adopt(new halcyx::StringFile(found->second));
    }
    // True when a file of that name was asked for.
    bool wasOpened(const std::string& name) const
    {
        for (const std::string& each : opened)
            if (each == name)
                return true;
        return false;
    }

    std::map<std::string, halcyx::String> files;
    std::vector<std::string> opened;
};

// The bytes of a sprite file with the box (4 x 8 x 4 unless given) and the sequences.
inline halcyx::String effectSpriteBytes(const std::vector<EffectSequence>& sequences,
                                        const std::array<uint8_t, 3>& box = {4, 8, 4})
{
    halcyx::RefPtr<halcyx::Sprite> sprite = halcyx::makeRef<halcyx::Sprite>(halcyx::WideString("effect"));
    sprite->setBoundingBox(box);
    halcyx::RefPtr<halcyx::SpriteAnimation> animation = halcyx::makeRef<halcyx::SpriteAnimation>();
    animation->setName(halcyx::String("all"));
    animation->resize(8, 1);
    sprite->addAnimation(animation.get());
    for (const EffectSequence& sequence : sequences) {
        for (int32_t frame = 0; frame < sequence.frames; ++frame)
            sprite->setSequenceFrame(frame, static_cast<int16_t>(frame % 8), 0, halcyx::WideString(sequence.name));
        const int32_t index = sprite->findSequence(halcyx::WideString(sequence.name));
        for (int32_t frame = 0; frame < sequence.frames; ++frame)
            sprite->setFrameValue(index, frame, sequence.step);
    }
    halcyx::RefPtr<halcyx::StringFile> file =
        halcyx::RefPtr<halcyx::StringFile>::adopt(new halcyx::StringFile(halcyx::String()));
    halcyx::BOStream out(file.get(), true);
    EXPECT_TRUE(sprite->write(out));
    return file->text();
}

// An owner that counts the reports of the effects attached to it.
class EffectOwner : public Entity {
public:
    void onProjectileMoved(const halcyx::Vector3& at) override { moves.push_back(at); }
    void onProjectileArrived(const halcyx::Vector3& at) override { arrivals.push_back(at); }
    void onEffectFinished() override { ++finished; }
    void playSound(int32_t cue) override { cues.push_back(cue); }

    std::vector<halcyx::Vector3> moves;
    std::vector<halcyx::Vector3> arrivals;
    int32_t finished = 0;
    std::vector<int32_t> cues;
};

// Counts the combat lines posted for units.
class EffectMessages : public MessageWorld {
public:
    EffectMessages() { makeCurrentMessageWorld(); }
    bool isValid(EntityHandle entity) override { return entity.isValid(); }
    bool isAlive(EntityHandle entity) override { return entity.get()->isAlive(); }
    void postUnitMessage(EntityHandle, const halcyx::WideString&, int32_t, halcyx::Color32) override { ++posts; }
    int32_t posts = 0;
};

class EffectsFixture : public CombatFixture {
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        files = halcyx::RefPtr<EffectFiles>::adopt(new EffectFiles);
        halcyx::fileManager.addDevice(files.get());
    }
    void TearDown() override
    {
        halcyx::fileManager.removeDevice(files.get());
        CombatFixture::TearDown();
    }

    // Serves a sprite file with the sequences.
    void addSprite(const std::string& name, const std::vector<EffectSequence>& sequences)
    {
        files->files[name] = effectSpriteBytes(sequences);
    }
    // The live entities of a class, in table order.
    std::vector<Entity*> live(const char* className)
    {
        std::vector<Entity*> found;
        EntityTable& table = world().entities();
        for (uint32_t i = 1; i < table.slotCount(); ++i) {
            Entity* entity = table.slot(i).entity;
            if (entity != &table.nullEntity() && !entity->isDestroyed() &&
                entity->className() == halcyx::WideString(className))
                found.push_back(entity);
        }
        return found;
    }
    // Runs ticks of 0.07 s of world time: every live entity's update, in table order.
    void runTicks(int32_t ticks)
    {
        EntityTable& table = world().entities();
        for (int32_t tick = 0; tick < ticks; ++tick) {
            world().worldTime += 0.07f;
            for (uint32_t i = 1; i < table.slotCount(); ++i) {
                Entity* entity = table.slot(i).entity;
                if (entity != &table.nullEntity() && !entity->isDestroyed())
                    entity->update();
            }
        }
    }

    halcyx::RefPtr<EffectFiles> files;
};

} // namespace kyv::test
