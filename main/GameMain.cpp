/*
 * Registers the game's windows and editor starters, turns the command line into global start-up
 * flags, and drives one GameApplication from init to uninit. The options are parsed before init
 * because init reads what they set, such as the mod path and the fullscreen and sound flags.
 * Whole-word options are looked up in a table; a word the table doesn't know goes to the
 * one-letter parser, which calls the same small setters. An engine exception leaves this path and
 * is reported instead.
 */
#include "main/GameMain.h"

#include "campaign/editor/WCampaignMain.h"
#include "campaign/map/WCampaignWindow.h"
#include "common/StartupFlags.h"
#include "common/UserFolders.h"
#include "editor/WEditorMain.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/gui/ingame/WGameMain.h"
#include "game/gui/lobby/WGameSetup.h"
#include "halcyx/display/DisplayOptions.h"
#include "halcyx/memory/ErrorReport.h"
#include "halcyx/string/Exception.h"
#include "halcyx/sound/SoundOptions.h"
#include "main/GameApplication.h"
#include "main_menu/FrontEnd.h"
#include "main_menu/WMainMenu.h"
#include "main_menu/WMenuManager.h"
#include "sprite/WEntityEditor.h"
#include "sprite/WSpriteEditor.h"
#include "tile/WTileMain.h"

// The shell's reports name the source "main"; the name is part of the report
// format, not __FILE__.
#define KYV_MAIN_WARNING(...) ::halcyx::reportErrorAt(::halcyx::warningChannel, "main", __LINE__, __VA_ARGS__)
#define KYV_MAIN_FATAL(...) ::halcyx::reportErrorAt(::halcyx::fatalChannel, "main", __LINE__, __VA_ARGS__)

namespace kyv {

using halcyx::WideString;

const char* const usageText = "\n\nCindermarch Skirmark: Ironwake Order\n"
                              "Command Line Options\n\n"
                              "-3 -dx3\t\t: Use DirectX 3\n"
                              "-7 -dx7\t\t: Use DirectX 7\n"
                              "-f -fullscreen\t: Fullscreen mode\n"
                              "-g -gdi\t\t: Use Windows GDI\n"
                              "-m -nomusic\t: Music off\n"
                              "-s -nosound\t: Sound off\n"
                              "-w -window\t: Windowed mode\n"
                              "-path [path]\t: Path to game/mod files\n";

namespace {

void useDirectX3()
{
    halcyx::forceDirectX3 = true;
}

// Also clears the DirectX 3 and GDI flags, so it cancels either option given earlier. The setters
// for those two clear nothing, so their flags can add up.
void useDirectX7()
{
    halcyx::allowDirectX7 = true;
    halcyx::forceDirectX3 = false;
    halcyx::forceGdi = false;
}

void useGdi()
{
    halcyx::forceGdi = true;
}
void noMusic()
{
    halcyx::musicEnabled = false;
}
void noSound()
{
    soundEnabled = false;
}
void windowed()
{
    halcyx::fullscreenOption = false;
}
void fullscreen()
{
    halcyx::fullscreenOption = true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The 8-bit form of an argument; a character that has none becomes '?'.
halcyx::String narrowArgument(const WideString& argument)
{
    halcyx::String text;
    // Works on single 16-bit units, so a character stored as a surrogate pair gives two '?'.
    for (char16_t c : argument)
        text += c <= 0xFF ? static_cast<char>(c) : '?';
    return text;
}

} // namespace

void parseOptions(const std::vector<WideString>& arguments)
{
    struct LongOption {
        const char* name;
        void (*apply)();
    };
    // The switch in parseShortOptions isn't tied to this table: an option added here needs its own
    // case there to get a one-letter form.
    static constexpr LongOption longOptions[] = {
        {"-dx3", useDirectX3},       {"-dx7", useDirectX7}, {"-gdi", useGdi},
        {"-nomusic", noMusic},       {"-nosound", noSound}, {"-window", windowed},
        {"-fullscreen", fullscreen},
    };
    // Whole words, compared with case whatever the engine's case flag says.
    auto is = [](const WideString& word, const char* name) {
        // Finding the name at position 0 would also accept a longer word that begins with it; the
        // equal length rules that out, so "-windowed" isn't taken for "-window".
        return word.length() == WideString(name).length() && word.find(WideString(name)) == 0;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const WideString& word = arguments[i];
        // Handled ahead of the table because it consumes the following word, whatever that is:
        // "-path -w" makes "-w" the folder and leaves the window flag alone.
        if (is(word, "-path")) {
            // The next word is the folder, even the empty one that ends the vector.
            const WideString folder = i + 1 < arguments.size() ? arguments[++i] : WideString();
            // Several -path options join in the order given: "a" and then "b" leave "a;b".
            if (modPath.isEmpty())
                modPath = folder;
            else
                modPath += u";" + folder;
            continue;
        }
        bool matched = false;
        for (const LongOption& option : longOptions) {
            if (is(word, option.name)) {
                option.apply();
                matched = true;
                break;
            }
        }
        // A word without a leading dash passes through the short parser without effect.
        // "-windowed" ends up there too: its w sets windowed mode, then its i brings up the usage
        // text.
        if (!matched)
            parseShortOptions(narrowArgument(word));
    }
}

void parseShortOptions(const halcyx::String& argument)
{
    const char* p = argument.c_str();
    const char* end = p + argument.length();
    // One argument can hold several groups, each with its own dash: "-fs -m" sets fullscreen,
    // sound off and music off. A group that doesn't start with a dash ends the parse. In "--" the
    // second dash counts as an unknown letter.
    while (p < end && *p == '-') {
        for (++p; p < end && !isBlank(*p); ++p) {
            switch (*p) {
            case '3':
                useDirectX3();
                break;
            case '7':
                useDirectX7();
                break;
            case 'f':
                fullscreen();
                break;
            case 'g':
                useGdi();
                break;
            case 'm':
                noMusic();
                break;
            case 's':
                noSound();
                break;
            case 'w':
                windowed();
                break;
            default:
                // The letters before the unknown one have already taken effect by now.
                KYV_MAIN_FATAL("%s", usageText);
                return;
            }
        }
        while (p < end && isBlank(*p))
            ++p;
    }
}

void gameMain(std::vector<WideString>& arguments)
{
    // Entity classes are known before any other work.
    registerEntityClasses();
    WGameMain::registerWithClient();
    WGameSetup::registerWithClient();
    // The world editor's granted close puts the title screen in the menu manager, which replaces the client's
    // window (and so ends the editor's run) with it.
    WEditorMain::registerWithClient(
        [](halcyx::WWindow* root) { new WMainMenu(menuManager ? static_cast<halcyx::WWindow*>(menuManager) : root); });
    WCampaignWindow::registerWithClient();
    WCampaignMain::registerWithTitleScreen();
    WMainMenu::spriteEditorStarter = [](halcyx::WWindow* parent, const halcyx::Rect& area, std::function<void()> closer) {
        new WSpriteEditor(parent, area, std::move(closer));
    };
    WMainMenu::tileEditorStarter = [](halcyx::WWindow* parent, const halcyx::Rect& area, std::function<void()> closer) {
        new WTileMain(parent, area, std::move(closer));
    };
    WMainMenu::entityEditorStarter = [](halcyx::WWindow* parent, const halcyx::Rect& area, std::function<void()> closer) {
        new WEntityEditor(parent, area, std::move(closer));
    };
    try {
        // Declared inside the try, so an exception destroys the application before the handler
        // below starts reporting.
        GameApplication application;
        parseOptions(arguments);
        if (application.init()) {
            createUserFolders();
            application.run();
        }
        // Also reached when init returned false, so uninit has to cope with an application that is
        // only partly started.
        application.uninit();
    } catch (const halcyx::Exception& e) {
        // The message is plain text: a '%' in it stays as it is. uninit is
        // not called on this path.
        const std::string text = e.message().toUtf8();
        KYV_MAIN_WARNING("%s", text.c_str());
        // Done ahead of the fatal report, so the folder is emptied even if that report doesn't
        // come back.
        cleanCurrentFolder();
        KYV_MAIN_FATAL("%s", text.c_str());
        return;
    }
    cleanCurrentFolder();
}

} // namespace kyv
