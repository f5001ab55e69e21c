// The squad member's payload: a stock character travels as its "chr" path
// and opens only from the receiver's own list; an inline record travels
// whole and opens only when the session allows custom characters; a payload
// whose length disagrees with its bytes opens nothing. Take-all is built
// only for a container that holds items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/entity/CharacterRecords.h"
#include "game/net/Client.h"
#include "halcyx/format/BIStream.h"
#include "tests/game/entity/EntityFilesFixture.h"

namespace {

using filetest::TestActor;
using halcyx::WideString;
using kyv::Client;
using Bytes = std::vector<uint8_t>;

class CharacterPayloadTest : public filetest::EntityFilesTest {
protected:
    CharacterPayloadTest()
    {
        client.setAllLoaded(true);
        client.setRecruitFiles({WideString("chars/stock/Ann.txt"), WideString("chars/stock/Bo.chr")});
    }
    static Bytes payload(uint8_t kind, const std::string& data, uint32_t length)
    {
        Bytes b = {kind};
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(length >> (8 * i)));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
    static std::string contents(halcyx::File* file)
    {
        std::string text(static_cast<size_t>(file->length()), '\0');
        file->read(text.data(), static_cast<int32_t>(text.size()));
        return text;
    }
    halcyx::RefPtr<halcyx::File> open(const Bytes& bytes)
    {
        return client.openCharacterPayload(bytes.data(), bytes.size());
    }

    Client client{nullptr};
};

TEST_F(CharacterPayloadTest, AStockCharacterTravelsAsItsChrPathAndOpensOnlyFromTheList)
{
    files->files["chars/stock/Ann.chr"] = halcyx::String("ann's record");
    TestActor* ann = make<TestActor>();
    ann->setEntPath(WideString("chars/stock/Ann.txt"));
    ann->markStockCharacter();
    Bytes bytes;
    ASSERT_TRUE(client.makeCharacterPayload(ann->handle(), bytes));
    EXPECT_EQ(bytes, payload(1, "chars/stock/Ann.chr", 19));
    halcyx::RefPtr<halcyx::File> file = open(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(contents(file.get()), "ann's record");

    // Paths the receiver does not offer open nothing, whatever lies on its disk.
    files->files["chars/stock/Cy.chr"] = halcyx::String("cy");
    for (const char* path : {"chars/stock/Cy.chr", "chars/stock/Ann.txt", "chars/stock/ann.chr", "user/char/Bo.chr"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(open(payload(1, path, static_cast<uint32_t>(std::string(path).size()))));
    }
}

TEST_F(CharacterPayloadTest, AnInlineCharacterOpensOnlyWhenTheSessionAllowsCustomCharacters)
{
    TestActor* own = make<TestActor>();
    own->changes = kyv::AttributeChanges(4321);
    Bytes bytes;
    ASSERT_TRUE(client.makeCharacterPayload(own->handle(), bytes));
    ASSERT_GT(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(static_cast<size_t>(bytes[1] | bytes[2] << 8 | bytes[3] << 16 | bytes[4] << 24), bytes.size() - 5);

    EXPECT_FALSE(open(bytes)) << "custom characters are off";
    client.gameOptions().customChars = true;
    halcyx::RefPtr<halcyx::File> file = open(bytes);
    ASSERT_TRUE(file);
    halcyx::BIStream in(file.get(), true);
    auto* read = as<TestActor>(kyv::readCharacter(in, 0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->changes, own->changes);

    // A stale handle is the null entity, which no character writer takes.
    const kyv::EntityHandle stale = own->handle();
    own->destroy();
    world->table.purgeDestroyedEntities();
    EXPECT_FALSE(client.makeCharacterPayload(stale, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(CharacterPayloadTest, APeersInlineCharacterIsRebuiltFromItsChangeListOnly)
{
    client.gameOptions().customChars = true;
    // A whole entity record could carry any value: refused, as is a record of another tag.
    const std::string header = std::string("<character>") + '\0' + "1" + '\0';
    const std::string entityForm = header + '\0' + "any entity record";
    const std::string otherTag = std::string("<other>") + '\0' + "1" + '\0' + '\1';
    for (const std::string& record : {entityForm, otherTag}) {
        SCOPED_TRACE(record.size());
        EXPECT_FALSE(open(payload(0, record, static_cast<uint32_t>(record.size()))));
    }
    // A change list that does not read back opens nothing either.
    const std::string brokenList = header + '\1' + "<cdelta>";
    EXPECT_FALSE(open(payload(0, brokenList, static_cast<uint32_t>(brokenList.size()))));
}

TEST_F(CharacterPayloadTest, APayloadWhoseLengthDisagreesWithItsBytesOpensNothing)
{
    client.gameOptions().customChars = true;
    const std::string path = "chars/stock/Bo.chr";
    files->files[path] = halcyx::String("bo");
    ASSERT_TRUE(open(payload(1, path, 18)));
    const Bytes cases[] = {
        {},
        {1, 18, 0, 0},                 // cut inside the length
        payload(1, path, 19),          // longer than the data
        payload(1, path, 17),          // shorter: a byte left over
        payload(1, path, 0xFFFFFFFF),  // far beyond
        payload(0, "abc", 0x80000003), // inline, far beyond
        payload(2, "abc", 3),          // no such kind
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(open(bytes));
    }
}

TEST_F(CharacterPayloadTest, TakeAllIsBuiltOnlyForAContainerThatHoldsItems)
{
    TestActor* unit = make<TestActor>();
    TestActor* chest = make<TestActor>();
    client.commandTakeAll(unit->handle(), chest->handle());
    EXPECT_TRUE(client.outgoingCommands().empty());
    chest->items.push_back(item(filetest::allowedAmmo, 3)->handle());
    client.commandTakeAll(unit->handle(), chest->handle());
    ASSERT_EQ(client.outgoingCommands().size(), 1u);
    const kyv::GameCommand& command = client.outgoingCommands()[0];
    EXPECT_EQ(command.code, 21);
    EXPECT_EQ(command.actorIndex, unit->handle().index());
    EXPECT_EQ(command.handleA, chest->handle());
    EXPECT_TRUE(command.handleB.isNull());
    EXPECT_EQ(command.parameter, 0u);
}

} // namespace
