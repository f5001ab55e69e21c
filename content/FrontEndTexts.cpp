/*
 * Composes four marked-up texts in memory and writes them below the core folder. The credits alone
 * pass through utf16; the quotes and captions go out as the 8-bit bytes they are built from. The
 * texts share one layout: a single "<Jc>" in front, then the blank lead, the content and the lead
 * again.
 */
#include "content/FrontEndTexts.h"

#include <string>
#include <vector>

#include "content/ContentFiles.h"

namespace kyvcontent {
namespace {

namespace fs = std::filesystem;

// Blank lines at the start and end let the roll begin and end on an empty screen.
const char* const kLead = "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";

std::string credits()
{
    // The text must begin as a std::string, because two plain character pointers cannot be added.
    // The literals below have no operator between them and join into one at compile time, so a
    // stray comma or plus would break the chain.
    std::string text = std::string("<Jc>") + kLead +
        "<Co>CINDERMARCH SKIRMARK<C->\r\n"
        "A squad game of the burned march country\r\n\r\n\r\n"
        "<Cy>Design and Rules<C->\r\n"
        "The Ironwake Order Workshop\r\n\r\n"
        "<Cy>Engine<C->\r\n"
        "Halcyx, written for this game\r\n\r\n"
        "<Cy>Pictures<C->\r\n"
        "Painted by the build itself, pixel by pixel\r\n\r\n"
        "<Cy>Sound and Music<C->\r\n"
        "Synthesised at build time from note lists\r\n\r\n"
        "<Cy>Lettering<C->\r\n"
        "The DejaVu fonts\r\n\r\n"
        "<Cy>Testing<C->\r\n"
        "Every squad that fell so this one would not\r\n\r\n\r\n"
        "<Cg>The Squad<C->\r\n"
        "Sergeant Orla Venn\r\n"
        "Corporal Bastian Krell\r\n"
        "Medic Ysolde Marrow\r\n"
        "Sapper Tomas Ashgrove\r\n"
        "Scout Pell Ferrier\r\n"
        "Gunner Idris Hale\r\n\r\n\r\n"
        "<Cy>Special thanks<C->\r\n"
        "To the villagers of Kel Bridge,\r\n"
        "who kept the lamps lit\r\n\r\n\r\n"
        "<Cr>No march country was harmed<C->\r\n"
        "<Cr>that had not already burned.<C->\r\n" +
        kLead;
    return text;
}

std::string quotes()
{
    // Each row is a quote and its speaker, in Latin-1. A \x escape swallows every hex digit that
    // follows it, so where the next letter is a to f the literal has to be split after the escape.
    const char* const lines[][2] = {
        {"A map is a promise the ground never signed.", "Sergeant Orla Venn"},
        {"We were paid to hold the bridge. Nobody said which side of it.", "Corporal Bastian Krell"},
        {"Ash remembers every footprint, but it tells only the wind.", "Old saying of the march"},
        {"Count the bullets twice and the rations three times.", "Quartermaster Hobb"},
        {"The fire took the fields; the fields will take the fire back.", "Farmer Wenna Strake"},
        {"Every ruin was somebody's door once. Knock before you enter.", "Medic Ysolde Marrow"},
        {"A brave soldier is one who has not yet read the contract.", "Gunner Idris Hale"},
        {"Dig deep, sleep shallow.", "Sapper Tomas Ashgrove"},
        {"The road north is short. The road back is the long one.", "Scout Pell Ferrier"},
        {"Silence on the radio is the loudest order of all.",
         "Signaller D\xe9sir\xe9"
         " Lomm"},
        {"Gold buys the rifle. Only the squad buys the reason.", "Captain Ma\xeflis Dunkerk"},
        {"When the last lamp goes out, walk toward the smoke: someone is still cooking.", "Cook Arno Tillet"},
    };
    std::string text = std::string("<Jc>") + kLead;
    // A row becomes the quote in quotation marks, a line such as "<Cy>- Sapper Tomas
    // Ashgrove<C->", and two blank lines before the next.
    for (const auto& line : lines)
        text += std::string("\"") + line[0] + "\"\r\n<Cy>- " + line[1] + "<C->\r\n\r\n\r\n";
    return text + kLead;
}

std::string screenshotCaptions()
{
    // The last caption ends with a single line break, as the closing lead brings its own blank
    // lines.
    return std::string("<Jc>") + kLead +
        "<Co>Kel Bridge Station<C->\r\n"
        "The last train left with the harvest. We stayed.\r\n\r\n\r\n"
        "<Co>The Burning Mile<C->\r\n"
        "Three days of smoke between us and the river.\r\n\r\n\r\n"
        "<Co>North Wire<C->\r\n"
        "The fence still stands. Nothing behind it does.\r\n" +
        kLead;
}

std::string renderCaptions()
{
    // Laid out like the screenshot captions, but with "<Cg>" titles in place of "<Co>".
    return std::string("<Jc>") + kLead +
        "<Cg>Signal Hill<C->\r\n"
        "The mast sends nothing now but the storm.\r\n\r\n\r\n"
        "<Cg>Violet Ridge<C->\r\n"
        "Six walk the crest at dusk. Six come back, this time.\r\n\r\n\r\n"
        "<Cg>Dry River<C->\r\n"
        "Dust in the tracks, and a wreck to show the way.\r\n" +
        kLead;
}

// The Latin-1 text as UTF-16 little-endian bytes after the byte-order mark.
std::string utf16(const std::string& latin1)
{
    std::string bytes = "\xff\xfe";
    // Latin-1 codes equal the first 256 Unicode codes, so the high byte is always zero: "A"
    // becomes 41 00 and the byte e9 becomes e9 00. The result is twice the input's length plus
    // two.
    for (unsigned char c : latin1) {
        bytes += static_cast<char>(c);
        // Has to be a character: appending the string "\0" would add nothing.
        bytes += '\0';
    }
    return bytes;
}

} // namespace

int generateFrontEndTexts(const GeneratorContext& context)
{
    const fs::path core = context.output / "core";
    // All four texts are built before the first file is written.
    const std::pair<fs::path, std::string> files[] = {
        {core / "locale/gui/credits.txt", utf16(credits())},
        {core / "tables/quotes.txt", quotes()},
        {core / "gui/back/screenshot_captions.txt", screenshotCaptions()},
        {core / "gui/back/render_captions.txt", renderCaptions()},
    };
    // The size is passed along because the credits contain zero bytes and cannot be measured as a
    // C string. The first failed write ends the run, and files written before it stay.
    for (const auto& [path, bytes] : files)
        if (!writeFile(path, bytes.data(), bytes.size()))
            return fail("cannot write " + path.string());
    return 0;
}

} // namespace kyvcontent
