/*
 * Reads the source tree and the build's target list as text and answers the questions the house
 * rules ask about them. scanIncludes turns files into include records with paths relative to the
 * root, and folderOf or layerOf places such a path in a library or a layer. The tests build a
 * graph from those pairs, which findCycle searches and describeCycle puts into words. Paths are
 * compared as strings with forward slashes throughout, so callers have to pass them in that form.
 * No state is shared apart from constant tables.
 */
#include "SourceTree.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace house {

namespace {

// The name of an include directive on the line, if it is one.
bool parseInclude(const std::string& line, std::string& name, bool& quoted)
{
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return false;
    // Blanks are allowed before and after the hash sign, so "#  include" is recognised too.
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return false;
    // The next character must open a name. This also turns away longer words such as include_next,
    // where an underscore follows, and includes that name a macro.
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<'))
        return false;
    quoted = line[i] == '"';
    const std::size_t end = line.find(quoted ? '"' : '>', i + 1);
    if (end == std::string::npos)
        return false;
    name = line.substr(i + 1, end - i - 1);
    return true;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Lists the includes folder by folder in the order given. A folder that does not exist is skipped
// silently, so callers that rely on a result check how much was found.
std::vector<Include> scanIncludes(const fs::path& root, const std::vector<std::string>& folders)
{
    std::vector<Include> includes;
    for (const std::string& folder : folders) {
        if (!fs::is_directory(root / folder))
            continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
                files.push_back(entry.path());
        }
        // Directory iteration has no fixed order. Sorting makes the records, and with them the
        // first example kept for an edge, the same on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            std::ifstream in(path);
            std::string line;
            // The generic form has forward slashes on every platform, which folderOf and layerOf
            // depend on.
            const std::string relative = path.lexically_relative(root).generic_string();
            for (int number = 1; std::getline(in, line); ++number) {
                Include include;
                if (parseInclude(line, include.target, include.quoted)) {
                    include.file = relative;
                    include.line = number;
                    includes.push_back(std::move(include));
                }
            }
        }
    }
    return includes;
}

// Each line reads name|folder|links, with the links parted by blanks: "a|x/y|b c" gives the target
// a in x/y with the links b and c. Lines with fewer than two bars are skipped, and a file that
// cannot be opened gives an empty list.
std::vector<Target> readTargets(const fs::path& file)
{
    std::vector<Target> targets;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t a = line.find('|');
        const std::size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos)
            continue;
        Target target;
        target.name = line.substr(0, a);
        target.folder = line.substr(a + 1, b - a - 1);
        std::istringstream links(line.substr(b + 1));
        for (std::string link; links >> link;)
            target.links.push_back(link);
        targets.push_back(std::move(target));
    }
    return targets;
}

// The longest matching folder wins, whatever the order of the list: with "a" and "a/b", the file
// "a/b/c.h" belongs to "a/b". The result is empty if none holds the path.
std::string folderOf(const std::string& path, const std::vector<std::string>& folders)
{
    std::string best;
    for (const std::string& folder : folders) {
        if (folder.size() > best.size() && startsWith(path, folder + "/"))
            best = folder;
    }
    return best;
}

std::vector<std::string> findCycle(const Graph& graph)
{
    // Depth-first search; a node met again while still on the path closes a cycle.
    enum class State { fresh, onPath, done };
    std::map<std::string, State> state;
    std::vector<std::string> path;
    std::vector<std::string> cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = State::onPath;
        path.push_back(node);
        const auto edges = graph.find(node);
        if (edges != graph.end()) {
            for (const auto& [next, example] : edges->second) {
                const State s = state.count(next) ? state[next] : State::fresh;
                if (s == State::onPath) {
                    // The cycle is the part of the path from the earlier visit on, without the way
                    // that led there. With the path a, b, c, d and an edge back to b it becomes b,
                    // c, d, b.
                    cycle.assign(std::find(path.begin(), path.end(), next), path.end());
                    cycle.push_back(next);
                    return true;
                }
                if (s == State::fresh && visit(next))
                    return true;
            }
        }
        // All that can be reached from this node has been searched without a cycle. Marking it
        // done keeps later visits from going through it again, and taking it off the path keeps a
        // second way to it from looking like a cycle.
        path.pop_back();
        state[node] = State::done;
        return false;
    };
    // Every node not yet seen starts a search of its own, as parts of the graph may not be
    // connected.
    for (const auto& [node, edges] : graph) {
        if (!state.count(node) && visit(node))
            return cycle;
    }
    return {};
}

std::string describeCycle(const Graph& graph, const std::vector<std::string>& cycle)
{
    std::string text;
    // Walks the pairs of neighbours, so a cycle of n nodes gives n lines. The test adds to i
    // instead of subtracting from the size, which would wrap around for an empty cycle.
    for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
        text += "  " + cycle[i] + " -> " + cycle[i + 1];
        const auto edges = graph.find(cycle[i]);
        if (edges != graph.end()) {
            const auto edge = edges->second.find(cycle[i + 1]);
            if (edge != edges->second.end() && !edge->second.empty())
                text += " (" + edge->second + ")";
        }
        text += "\n";
    }
    return text;
}

// The rows run from the top layer down, and layerOf derives its numbers from the position, so a
// row put in between raises the number of every layer above it.
const std::vector<std::vector<std::string>>& layers()
{
    static const std::vector<std::vector<std::string>> topDown = {
        {"tools"}, {"content"}, {"main"}, {"editor", "sprite", "tile"}, {"script"}, {"campaign"},
        {"main_menu"}, {"game"}, {"common"}, {"halcyx"}, {"platform"}};
    return topDown;
}

int layerOf(const std::string& path)
{
    const std::string top = path.substr(0, path.find('/'));
    if (top == path)
        return -1;
    const auto& all = layers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Turns the position from the top into a height from the bottom: of the 11 rows, tools at
        // index 0 gets 10 and platform at index 10 gets 0.
        if (std::find(all[i].begin(), all[i].end(), top) != all[i].end())
            return static_cast<int>(all.size() - 1 - i);
    }
    return -1;
}

// Library headers are known by how their names begin, so "SDL" covers both SDL.h and
// SDL2/SDL_video.h. The POSIX headers in the set have to match in full.
bool isPlatformSystemHeader(const std::string& name)
{
    static const std::set<std::string> posix = {
        "aio.h",    "arpa/inet.h", "dirent.h",  "dlfcn.h",  "fcntl.h",     "fnmatch.h", "ftw.h",
        "glob.h",   "grp.h",       "ifaddrs.h", "libgen.h", "link.h",      "mqueue.h",  "netdb.h",
        "poll.h",   "pthread.h",   "pwd.h",     "sched.h",  "semaphore.h", "spawn.h",   "strings.h",
        "syslog.h", "termios.h",   "unistd.h",  "utime.h",  "wordexp.h"};
    for (const char* prefix : {"SDL", "libav", "libsw", "libpostproc", "enet/", "sodium", "sys/", "netinet/", "arpa/", "net/"}) {
        if (startsWith(name, prefix))
            return true;
    }
    return posix.count(name) != 0;
}

} // namespace house
