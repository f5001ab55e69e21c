// Feeds arbitrary names and texts to the world view's texts. The input is a
// run of records: one operation byte, a few argument bytes, then texts, each
// a length byte and that many 16-bit characters. Chat lines carry a
// player's name and words, unit messages a player's words, floating texts
// and hover readouts a unit's name; names and words from players are
// escaped for the markup as the client and the view escape them. Nothing may
// crash or read out of bounds, and no markup may load an image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/FuzzWorlds.h"
#include "game/entity/Entity.h"
#include "game/gui/ingame/WPopupLine.h"
#include "game/gui/ingame/WorldViewTexts.h"
#include "game/world/Player.h"
#include "game/world/World.h"
#include "halcyx/font/Font.h"
#include "halcyx/gui/FormattedText.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/memory/RefCount.h"
#include "halcyx/proxy/ProxyMapCache.h"
#include "halcyx/style/Style.h"
#include "halcyx/window/WWindow.h"
#include "tests/support/window/TestFont.h"

namespace {

using namespace halcyx;

// A style whose outlined console font sets every character 6 pixels wide, lines 12 high, and draws nothing.
class FuzzStyle : public Style {
public:
    FuzzStyle() { fonts_[ConsoleOutlineFont] = makeRef<windowtest::TestFont>("fuzz", 12); }
    WideString name() const override { return WideString("fuzzStyle"); }

protected:
    ~FuzzStyle() override = default;
};

void quietReport(const char*)
{
}

// Reads the input front to back; past the end every read gives 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    WideString text()
    {
        const uint32_t length = byte();
        WideString out;
        for (uint32_t i = 0; i < length && more(); ++i) {
            const char16_t low = byte();
            out += static_cast<char16_t>(low | static_cast<char16_t>(byte()) << 8);
        }
        return out;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Stops the run when markup asked for an image: the image cache holds no more names than before.
void checkNoImage(size_t before)
{
    if (imageProxyCache.proxyCount() != before)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setReportSink(quietReport);
    // One world for every run (making one is slow); each run starts from an empty entity table.
    if (!kyv::World::current) {
        kyv::World::current = std::make_unique<kyv::World>();
        kyv::World::current->reset();
        fuzzing::releaseWorldAtExit();
    }
    kyv::World& world = *kyv::World::current;
    world.entities().reset();
    std::vector<kyv::EntityHandle> units;
    for (int32_t i = 0; i < 3; ++i) {
        kyv::Entity* unit = world.entities().addEntity(std::make_unique<kyv::Entity>());
        unit->position = Vector3(static_cast<float>(i * 30), 0.0f, static_cast<float>(i * 20));
        units.push_back(unit->handle());
    }
    kyv::Player sender;

    RefPtr<FuzzStyle> style = makeRef<FuzzStyle>();
    {
        WWindow view(nullptr, Rect{0, 0, 800, 600});
        view.setStyle(style.get());
        auto* readout = new kyv::WPopupLine(&view);
        kyv::WorldViewTexts texts(&view, [](const Vector3& p) {
            return Point{static_cast<int32_t>(p.x * 10.0f), static_cast<int32_t>(p.z * 10.0f - p.y * 10.0f)};
        });
        int64_t frameTime = 0;
        Input in(data, size);
        while (in.more()) {
            // Only the texts are checked: a unit that is destroyed may ask for pictures of its own.
            const size_t images = imageProxyCache.proxyCount();
            const uint8_t op = in.byte();
            const uint8_t argument = in.byte();
            const kyv::EntityHandle unit = units[argument % units.size()];
            switch (op % 6) {
            case 0: {
                // A chat line as the client formats it: the sender's name and the words, both escaped.
                sender.info.playerId = argument;
                const WideString name = FormattedText::escape(in.text());
                const WideString words = FormattedText::escape(in.text());
                WideString line;
                line.format("\n<col:%d>", static_cast<int32_t>(argument) * 0x10101);
                line += name + WideString(":<col:-1> <p+>") + words + WideString("<p->");
                texts.showChatLine(argument & 1 ? &sender : nullptr, words, line, argument & 2, frameTime);
                break;
            }
            case 1:
                sender.info.playerId = argument;
                texts.showUnitMessage(&sender, unit, FormattedText::escape(in.text()), frameTime);
                break;
            case 2:
                texts.showFloatText(unit, FormattedText::escape(in.text()), Color32::fromValue(argument * 0x1010101u),
                                    frameTime);
                break;
            case 3: {
                // The name readout: the unit's name, its player's in brackets, its health below.
                WideString text = FormattedText::escape(in.text());
                text += WideString("(") + FormattedText::escape(in.text()) + WideString(")\n");
                text += FormattedText::escape(in.text());
                readout->setText(text, Point{argument * 3 - 100, argument * 2 - 50}, Color32::rgb(130, 190, 70),
                                 (argument & 1) != 0);
                break;
            }
            case 4:
                if (argument & 1)
                    readout->hideAfter(argument);
                else
                    readout->moveTo(Point{argument, argument});
                break;
            default:
                frameTime += argument * 40;
                // A unit walks; one may be gone (its handle goes stale, the stack stays).
                if ((argument & 0x80) && unit.isValid())
                    kyv::EntityHandle(unit).get()->position.x += static_cast<float>(argument & 0x3F);
                if (argument == 0xFF)
                    world.entities().destroyEntity(unit);
                texts.update(frameTime);
                break;
            }
            if (op % 6 != 5)
                checkNoImage(images);
        }
    }
    imageProxyCache.clear();
    world.entities().reset();
    setReportSink(nullptr);
    return 0;
}
