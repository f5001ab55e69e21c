#pragma once
// What the house tests read: the include lines of the source tree, the
// build's library targets, and small graphs of names with a cycle search.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace house {

namespace fs = std::filesystem;

// One include line of a source file.
struct Include {
    std::string file;    // the including file, relative to the root ("halcyx/file/File.cpp")
    int line = 0;        // its line number
    std::string target;  // what it names ("halcyx/memory/RefCount.h", "SDL.h")
    bool quoted = false; // "..." rather than <...>
};

// The include lines of every .h and .cpp file under the folders (relative to the root).
std::vector<Include> scanIncludes(const fs::path& root, const std::vector<std::string>& folders);

// A library target of the build: its name, its folder and what it links.
struct Target {
    std::string name;
    std::string folder;             // relative to the root ("halcyx/file")
    std::vector<std::string> links; // target and library names, as given to the build
};

// The targets of the file the build writes (one a line: name|folder|links).
std::vector<Target> readTargets(const fs::path& file);

// The folder of the list that holds the path (the longest that is a prefix
// of it, a folder per element); empty when none does.
std::string folderOf(const std::string& path, const std::vector<std::string>& folders);

// A directed graph of names; each edge keeps an example of why it is there.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

// One cycle of the graph as its nodes in order, the first repeated at the end; empty when there is none.
std::vector<std::string> findCycle(const Graph& graph);
// The cycle written out edge by edge with each edge's example.
std::string describeCycle(const Graph& graph, const std::vector<std::string>& cycle);

// The top folders of the product's layers, top-down; the folders of one
// layer share an element ("editor", "sprite" and "tile" are the editors).
const std::vector<std::vector<std::string>>& layers();
// The layer of a path by its top folder, counted from the bottom (the
// platform is 0); -1 for a path outside every layer.
int layerOf(const std::string& path);

// True for a header of SDL, FFmpeg, ENet or the POSIX system interfaces.
bool isPlatformSystemHeader(const std::string& name);

} // namespace house
