// The folders are layers: a file includes its own folder's files and those of
// the layers below it, never a layer beside or above it. The edges that break
// this today are listed below; the list may only shrink.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Folder -> layer. Folders of one layer do not include one another:
// protocol/ (bytes) and res/ (templates and ids) sit side by side, and so
// do the features.
const std::map<std::string, int> kLayer = {
    {"platform", 0},
    {"protocol", 1}, {"res", 1},
    {"link", 2},
    {"display", 3},
    {"scenes", 4}, {"sound", 4}, {"movinghead", 4}, {"aircon", 4}, {"central", 4}, {"transfer", 4},
    {"app", 5},
};

using Edge = std::pair<std::string, std::string>;  // including file -> included file

// Edges let through against the layering; none today, and a new one needs a
// reason written beside it.
const std::set<Edge> kKnownExceptions = {};

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

struct Include {
    std::string file;      // relative to the source tree
    int line;
    std::string included;  // as written, relative to the source tree
};

// Every #include "..." of the program's own sources.
std::vector<Include> ScanIncludes(const fs::path& root, int* files) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> found;
    *files = 0;
    for (const auto& [folder, layer] : kLayer) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++*files;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                std::smatch m;
                if (std::regex_search(text, m, kInclude)) found.push_back({file, line, m[1].str()});
            }
        }
    }
    return found;
}

std::string Below(int layer) {
    std::string names;
    for (const auto& [folder, l] : kLayer)
        if (l < layer) names += (names.empty() ? "" : ", ") + folder;
    return names.empty() ? "nothing" : names;
}

const fs::path kRoot = VANTOR_SOURCE_DIR;

TEST(Layers, SourceTreeIsFound) {
    for (const auto& [folder, layer] : kLayer) EXPECT_TRUE(fs::is_directory(kRoot / folder)) << kRoot / folder;
    int files = 0;
    ScanIncludes(kRoot, &files);
    EXPECT_GT(files, 50) << "too few sources under " << kRoot;
}

TEST(Layers, EveryIncludePointsDownOrWithinItsFolder) {
    int files = 0;
    for (const Include& inc : ScanIncludes(kRoot, &files)) {
        const std::string from = FolderOf(inc.file);
        if (inc.included.find('/') == std::string::npos) continue;  // beside the file itself
        const std::string to = FolderOf(inc.included);
        if (to == from) continue;
        const auto target = kLayer.find(to);
        if (target == kLayer.end()) {
            ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.included
                          << ", which lies in no layer of the program";
            continue;
        }
        const int layer = kLayer.at(from);
        if (target->second < layer) continue;
        if (kKnownExceptions.count({inc.file, inc.included})) continue;
        ADD_FAILURE() << inc.file << ":" << inc.line << " includes " << inc.included << ": " << from
                      << "/ may include only its own folder and " << Below(layer)
                      << "; move what both need down a layer or reach it through an interface";
    }
}

TEST(Layers, EveryKnownExceptionStillOccurs) {
    int files = 0;
    std::set<Edge> seen;
    for (const Include& inc : ScanIncludes(kRoot, &files)) seen.insert({inc.file, inc.included});
    for (const Edge& e : kKnownExceptions)
        EXPECT_TRUE(seen.count(e)) << "the known exception " << e.first << " -> " << e.second
                                   << " no longer occurs: remove it from the table";
}

}  // namespace
