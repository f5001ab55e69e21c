#pragma once
// The items a character reads. A book raises one skill of its reader by up to
// fifteen points (half as much again with "comprehension") and is used up when
// it teaches something. A tapecard names a text of the mission's text table:
// reading it files the text as a wrist-computer page of its own and opens the
// wrist computer on it for the reader's player; the card stays.
#include <cstdint>

#include "game/entity/collectable/Collectable.h"
#include "halcyx/string/WideString.h"

namespace kyv {

class Book : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;
    // The most a reading teaches before "comprehension".
    static constexpr int32_t MaxGain = 15;

    // The factory: "Book", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeBook;

    Book();

    // The points a reading adds to a skill at a value: (100 - value) / 3 within 0..15, times 1.5 with comprehension.
    static int32_t gainFor(int32_t skillValue, bool comprehension);

    // Collectable's init, then the skill "smallGuns".
    void init() override;
    // The section and group "Book" with "Skill Effected", then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, the skill name.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "read".
    halcyx::WideString getName() override { return halcyx::WideString("read"); }
    bool isUsable() override { return true; }
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    // The reader's use takes the book out of its hands or pack before reading.
    bool isSpentOnUse() override { return true; }
    halcyx::WideString getItemCategory() override { return halcyx::WideString("books"); }
    // Reads the book: the skill rises and the book goes ("learntSomething"), or nothing is learnt
    // ("noBenefit") and the book goes back to the reader.
    UseResult use(EntityHandle user, EntityHandle target) override;

    const halcyx::WideString& skillEffected() const { return skillEffected_; }
    void setSkillEffected(const halcyx::WideString& skill) { skillEffected_ = skill; }

private:
    halcyx::WideString skillEffected_;
};

class Tapecard : public Collectable {
public:
    // The version of the binary record.
    static constexpr int32_t RecordVersion = 1;

    // The factory: "Tapecard", kind 1.
    class ClassType : public Entity::ClassType {
    public:
        Entity* create(bool inWorld) const override;
        halcyx::WideString name() const override;
        int32_t kind() const override;
    };
    static const ClassType ClassTypeTapecard;

    Tapecard();

    // Collectable's init, then no text label.
    void init() override;
    // The section and group "Tapecard" with "Text Label", then Collectable's list.
    void describeProperties(EntityStream& stream) override;
    // Reads or writes the record: version 1, Collectable's record, the text label.
    void stream(StreamContext& context) override;
    const Entity::ClassType& getClassType() override;

    // The mode word "read".
    halcyx::WideString getName() override { return halcyx::WideString("read"); }
    bool isUsable() override { return true; }
    bool isUsableBy(EntityHandle user, bool /*quiet*/) override { return requirementsMetBy(user); }
    halcyx::WideString getItemCategory() override { return halcyx::WideString("other"); }
    // Files the card's text as a wrist-computer page ("InfoUploaded"); "NoInfo" without a text,
    // "AlreadyUploaded" when a page has the title.
    UseResult use(EntityHandle user, EntityHandle target) override;

    const halcyx::WideString& textLabel() const { return textLabel_; }
    void setTextLabel(const halcyx::WideString& label) { textLabel_ = label; }

private:
    halcyx::WideString textLabel_;
};

} // namespace kyv
