// The layers of the source tree, checked on the sources themselves: every include points down
// (or sideways within a folder), never up. The order is written in platform/README.md.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/EngineHarness.h"

namespace {

namespace fs = std::filesystem;

// Library layers, bottom first. The framework's folders form one library.
const std::vector<std::vector<std::string>> kLibraryLayers = {
    {"platform"},
    {"foundation", "runtime", "ui", "content", "diagnostics"},
    {"game"},
    {"app"},
};

// The engine's own folders, bottom first.
const std::vector<std::string> kEngineFolders = {
    "core",   "math",   "text",    "json",       "io",    "crypto", "reflect", "scene",
    "prefs",  "net",    "content", "anim",       "tween", "sound",  "device",  "input",
    "render", "camera", "physics", "navigation", "ui",    "gui",    "engine",
};

// Engine headers that only the engine layer (and its tests) may include.
const std::vector<std::string> kEngineInternalHeaders = {"platform/scene/SceneHost.h"};

// Gives the height of a top folder's layer, 0 being the lowest. Folders of one group share a
// height, so "ui" and "runtime" are both 1 and may include each other. A folder in no group, such
// as "tests" or "bench", gives -1.
int LibraryLayer(const std::string& topFolder) {
    for (std::size_t i = 0; i < kLibraryLayers.size(); ++i) {
        const auto& layer = kLibraryLayers[i];
        if (std::find(layer.begin(), layer.end(), topFolder) != layer.end())
            return static_cast<int>(i);
    }
    return -1;
}

// Gives a folder's place in the engine order, such as 0 for "core" and 7 for "scene", or -1 when
// it is not listed.
int EngineFolder(const std::string& folder) {
    auto it = std::find(kEngineFolders.begin(), kEngineFolders.end(), folder);
    return it == kEngineFolders.end() ? -1 : static_cast<int>(it - kEngineFolders.begin());
}

// Splits a path at its separators: "platform/scene/Scene.h" gives "platform", "scene" and
// "Scene.h". The rule below reads the top folder from the first part and the engine folder from
// the second.
std::vector<std::string> PathParts(const std::string& path) {
    std::vector<std::string> parts;
    for (const auto& p : fs::path(path))
        parts.push_back(p.string());
    return parts;
}

struct Include {
    std::string file;  // relative to the source root
    int line;
    // The text between the quotes as written, not resolved to a file; the layer rule expects it to
    // start at the source root.
    std::string target;
};

// Collects the quoted includes of every .h and .cpp file below the given folders, reading line by
// line. Folders that do not exist are skipped.
std::vector<Include> ProjectIncludes(const fs::path& root, const std::vector<std::string>& folders) {
    // Only quoted includes match, so system headers in angle brackets are left out, and so is a
    // line that starts with a comment sign. The raw string needs its own delimiter because the
    // pattern itself contains a closing parenthesis followed by a quote.
    static const std::regex includeLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> out;
    for (const auto& folder : folders) {
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            while (std::getline(in, text)) {
                ++line;
                std::smatch m;
                if (std::regex_search(text, m, includeLine)) {
                    // The path is made relative to the root, with forward slashes, so that its
                    // first part is the top folder.
                    out.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1].str()});
                }
            }
        }
    }
    return out;
}

// The reason an include breaks the layers, or empty when it is fine.
std::string Violation(const Include& inc) {
    const auto from = PathParts(inc.file);
    const auto to = PathParts(inc.target);
    if (from.empty() || to.empty())
        return {};
    const bool fromTests = from[0] == "tests";
    // A test folder mirrors the sources: tests/<folder>/… stands where <folder> stands.
    const std::vector<std::string> source =
        fromTests ? std::vector<std::string>(from.begin() + 1, from.end()) : from;
    if (source.empty())
        return {};
    // This has to come before the layer lookup: "tests" has no layer, so a source including a test
    // file would otherwise pass as an unknown target.
    if (to[0] == "tests")
        return fromTests ? std::string() : "a source includes a test file";
    const int fromLayer = LibraryLayer(source[0]);
    const int toLayer = LibraryLayer(to[0]);
    // A target outside the known layers, such as a header named without its folder, is not judged.
    if (toLayer < 0)
        return {};
    // A source without a layer, such as "bench", may include any library, since it stands in no
    // place to be above or below.
    if (fromLayer >= 0 && toLayer > fromLayer)
        return "includes from a higher library (" + to[0] + ")";
    // The tests prefix is already removed here, so tests/platform may include these headers as the
    // engine does, while tests of other folders may not.
    if (source[0] != "platform") {
        for (const auto& internal : kEngineInternalHeaders) {
            if (inc.target == internal)
                return "includes an engine-internal header";
        }
    }
    // Tests of an engine folder may use the folders above it to drive it.
    if (!fromTests && fromLayer == 0 && toLayer == 0 && source.size() > 2 && to.size() > 2) {
        // Requiring more than two parts limits the check to files inside an engine folder; for
        // "platform/X.h" the second part would be the file name.
        const int a = EngineFolder(source[1]);
        const int b = EngineFolder(to[1]);
        // An unlisted folder is reported instead of ignored, so a new engine folder must be given
        // its place in the order.
        if (a < 0)
            return "platform/" + source[1] + " is not in the engine's folder order";
        if (b < 0)
            return "platform/" + to[1] + " is not in the engine's folder order";
        // Equal places are the same folder and pass. An include from "net" (9) to "content" (10)
        // points up and is reported.
        if (b > a)
            return "includes from a higher engine folder (platform/" + to[1] + ")";
    }
    return {};
}

}  // namespace

TEST(SourceLayers, EveryIncludePointsDown) {
    const fs::path root = kelmo::test::EngineHarness::SourcePath("");
    const auto includes = ProjectIncludes(root, {"platform", "foundation", "runtime", "ui", "content",
                                                 "diagnostics", "game", "app", "tests", "bench"});
    // Guards against passing because nothing was read.
    ASSERT_GT(includes.size(), 100u) << "the source tree was not found at " << root;
    // Every violation is gathered before the test fails, so one run lists them all.
    std::string report;
    for (const auto& inc : includes) {
        const std::string why = Violation(inc);
        if (!why.empty())
            report += inc.file + ":" + std::to_string(inc.line) + ": \"" + inc.target + "\" " + why + "\n";
    }
    EXPECT_TRUE(report.empty()) << report;
}

// Tries the rule on made-up includes, so it is known to report something even while the real tree
// has no violation. Only the path texts matter; the files need not exist.
TEST(SourceLayers, TheRuleCatchesUpwardIncludes) {
    struct Case {
        Include inc;
        bool breaks;
    };
    // Pairs with the same target show where the limits lie: SceneHost.h is refused to runtime and
    // its tests but allowed to platform/content and tests/platform, and Engine.h is refused to
    // platform/scene but allowed to the tests of platform/core.
    const Case cases[] = {
        {{"platform/core/Object.cpp", 1, "platform/scene/Scene.h"}, true},
        {{"platform/scene/Scene.h", 1, "platform/content/Resources.h"}, true},
        {{"platform/scene/Component.cpp", 1, "platform/engine/Engine.h"}, true},
        {{"platform/net/HttpClient.cpp", 1, "platform/content/Resources.h"}, true},
        {{"platform/math/Vector3.h", 1, "foundation/math/MathHelper.h"}, true},
        {{"runtime/startup/JobManager.cpp", 1, "game/world/GameManager.h"}, true},
        {{"runtime/startup/JobManager.cpp", 1, "platform/scene/SceneHost.h"}, true},
        {{"tests/runtime/startup/JobManagerTest.cpp", 1, "platform/scene/SceneHost.h"}, true},
        {{"tests/runtime/startup/JobManagerTest.cpp", 1, "game/world/GameManager.h"}, true},
        {{"tests/platform/core/RefTest.cpp", 1, "platform/engine/Engine.h"}, false},
        {{"platform/engine/Engine.cpp", 1, "platform/content/Resources.h"}, false},
        {{"platform/content/Resources.cpp", 1, "platform/scene/SceneHost.h"}, false},
        {{"runtime/startup/JobManager.cpp", 1, "platform/engine/Engine.h"}, false},
        {{"tests/platform/scene/RoutineTest.cpp", 1, "platform/scene/SceneHost.h"}, false},
        {{"tests/runtime/startup/JobManagerTest.cpp", 1, "tests/support/EngineHarness.h"}, false},
        {{"app/Main.cpp", 1, "runtime/startup/LoadHooks.h"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!Violation(c.inc).empty(), c.breaks) << c.inc.file << " -> " << c.inc.target;
    }
}
