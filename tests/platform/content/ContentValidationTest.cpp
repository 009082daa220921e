/*
 * Feeds faulty JSON to the content loader and checks that each fault is logged with its file and
 * the place inside it, and that nothing half read is used. The fixture owns a temporary package,
 * and a test rewrites one of its files, loads it and compares log and result. Scenes, templates
 * and bundles go through the harness, which is started on first use. Project settings and the
 * scene index are read when an AssetDatabase is constructed, so those tests build a new database
 * per case, with a LogCapture placed before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/AssetDatabase.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/content/ContentTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// Replaces the file if it exists. The stream is a temporary that closes at the end of the
// statement, so the text is on disk before a loader opens it. Binary mode keeps the bytes as they
// are on each platform.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// One faulty text and the error it must cause; `what` names the case in a failure's trace.
struct Case {
    const char* what;
    std::string text;
    std::string message;  // the whole error, after the file name
};

// A content package of its own per test, whose files the cases rewrite.
class ContentValidation : public testing::Test {
protected:
    // Writes the smallest package that loads: project settings, and an index that lists the scene
    // "S", whose file the tests supply. This happens before an engine exists, so the files are
    // there when it reads them.
    ContentValidation() {
        WriteFile(dir() / "project.json", R"({"tags": ["None", "Main"], "layers": ["Default"]})");
        WriteFile(dir() / "scenes/index.json", R"({"scenes": ["S"]})");
    }
    std::filesystem::path dir() const { return folder_.path(); }

    // Builds the engine on first use, so a test can change the package files before it starts, and
    // tests that need just an AssetDatabase do without one. Later calls return the same engine.
    kelmo::test::EngineHarness& Harness() {
        if (!harness_) {
            platform::EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
            config.appPackageDir = folder_.path();
            harness_ = std::make_unique<kelmo::test::EngineHarness>(config);
        }
        return *harness_;
    }

private:
    // Declared before the harness so that it is destroyed after it, and the engine does not lose
    // its package folder while still running.
    kelmo::test::TempFolder folder_{"kelmo-content-"};
    std::unique_ptr<kelmo::test::EngineHarness> harness_;
};

TEST_F(ContentValidation, EveryWrongValueInASceneIsAnErrorNamingFileAndPlace) {
    // The messages give the path through the JSON, with list positions counted from 0. 1e39, -4e38
    // and 1e300 are valid JSON numbers that fit a double but exceed a float's largest value of
    // about 3.4e38, so they are refused instead of becoming infinite. A repeated key is refused
    // too, since keeping either value would hide the other.
    const Case cases[] = {
        {"null tag", R"({"objects": [{"name": "A", "tag": null}]})",
         "objects[0].tag: expected a string, found null"},
        {"null layer", R"({"objects": [{"name": "A", "layer": null}]})",
         "objects[0].layer: expected an integer, found null"},
        {"null name", R"({"objects": [{"name": null}]})", "objects[0].name: expected a string, found null"},
        {"null active", R"({"objects": [{"active": null}]})",
         "objects[0].active: expected a boolean, found null"},
        {"null transform", R"({"objects": [{"transform": null}]})",
         "objects[0].transform: expected an object, found null"},
        {"null scale", R"({"objects": [{"transform": {"scale": null}}]})",
         "objects[0].transform.scale: expected an object of components, found null"},
        {"null child list", R"({"objects": [{"children": null}]})",
         "objects[0].children: expected an array, found null"},
        {"null child", R"({"objects": [{"children": [null]}]})",
         "objects[0].children[0]: expected an object, found null"},
        {"null component field of the object",
         R"({"objects": [{"components": [{"type": "Tests.Label", "enabled": null}]}]})",
         "objects[0].components[0].enabled: expected a boolean, found null"},
        {"null fields", R"({"objects": [{"components": [{"type": "Tests.Label", "fields": null}]}]})",
         "objects[0].components[0].fields: expected an object, found null"},
        {"text layer", R"({"objects": [{"layer": "Water"}]})",
         "objects[0].layer: expected an integer, found a string"},
        {"scale beyond a float", R"({"objects": [{"transform": {"scale": {"x": 1e39}}}]})",
         "objects[0].transform.scale.x: number out of range for a float"},
        {"position beyond a float", R"({"objects": [{"transform": {"position": {"y": -4e38}}}]})",
         "objects[0].transform.position.y: number out of range for a float"},
        {"float field beyond a float",
         R"({"objects": [{"components": [{"type": "Tests.Mover", "fields": {"_speed": 1e300}}]}]})",
         "objects[0].components[0].fields._speed: number out of range for a float"},
        {"null reference id",
         R"({"objects": [{"components": [{"type": "Tests.Mover", "fields": {"_buddy": {"ref": null}}}]}]})",
         "objects[0].components[0].fields._buddy.ref: expected an integer, found null"},
        {"null component of an asset reference",
         R"({"objects": [{"components": [{"type": "Tests.Mover", "fields": {"_prefab": {"asset": "t/X", "component": null}}}]}]})",
         "objects[0].components[0].fields._prefab.component: expected a type name, found null"},
        {"duplicate key", R"({"objects": [{"name": "A", "tag": "Main", "name": "B"}]})",
         "malformed JSON: Duplicate key 'name' in objects[0]"},
        {"duplicate list", R"({"objects": [], "objects": [{"name": "A"}]})",
         "malformed JSON: Duplicate key 'objects' in the root object"},
        {"null at the top", "null", "expected an object at the top"},
        {"list at the top", "[]", "expected an object at the top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The package is the same throughout; only the file of scene "S" changes, and it is read
        // anew with each load.
        WriteFile(dir() / "scenes/S.json", c.text);
        Harness().log().Clear();
        Scenes::LoadScene("S", SceneLoadMode::Additive);
        // The load is carried out by the step, so errors and the scene are checked after it.
        Harness().Step();
        EXPECT_TRUE(Harness().log().Contains(LogType::Error, "assets/scenes/S.json: " + c.message))
            << Harness().log().Dump();
        EXPECT_EQ(Harness().log().Count(LogType::Error), 1u)
            << Harness().log().Dump();  // no second, misleading one
        // One wrong value refuses the whole scene, so no scene with parts left out remains.
        EXPECT_EQ(Scenes::GetSceneByName("S"), nullptr);
    }
    // The same package loads once the scene is sound.
    WriteFile(dir() / "scenes/S.json", R"({"objects": [{"name": "A", "tag": "Main", "layer": 0}]})");
    // Cleared so that the zero errors below refer to the sound scene alone. That it loads at all
    // shows that the earlier failures left nothing behind that blocks the name.
    Harness().log().Clear();
    Scenes::LoadScene("S", SceneLoadMode::Additive);
    Harness().Step();
    EXPECT_NE(Scenes::GetSceneByName("S"), nullptr) << Harness().log().Dump();
    EXPECT_EQ(Harness().log().Count(LogType::Error), 0u) << Harness().log().Dump();
}

TEST_F(ContentValidation, WrongValuesInTemplatesAndDataAssetsAreErrorsAndNothingLoads) {
    // These messages are just the part after the file name, and some stop before the end of the
    // error, so the loop checks the file name and the message separately.
    const Case cases[] = {
        {"null fields", R"({"type": "Tests.TestSettings", "fields": null})", "fields: expected an object"},
        {"null field", R"({"type": "Tests.TestSettings", "fields": {"_lives": null}})",
         "fields._lives: expected an integer, found null"},
        {"null list element", R"({"type": "Tests.TestSettings", "fields": {"_weights": [1, null]}})",
         "fields._weights[1]: expected a number, found null"},
        {"duplicate field", R"({"type": "Tests.TestSettings", "fields": {"_lives": 1, "_lives": 2}})",
         "Duplicate key '_lives' in fields"},
        {"null template root", R"({"root": null})", "root: expected an object"},
        {"null in a template", R"({"root": {"name": "T", "components": null}})",
         "root.components: expected an array, found null"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A path of its own for each case, Bad0, Bad1 and so on, so that no result can come from
        // an asset asked for earlier.
        const std::string path = "data/Bad" + std::to_string(n++);
        WriteFile(dir() / (path + ".json"), c.text);
        Harness().log().Clear();
        EXPECT_EQ(AssetDatabase::Current().Load(path), nullptr);
        EXPECT_TRUE(Harness().log().Contains(LogType::Error, "assets/" + path + ".json: "))
            << Harness().log().Dump();
        EXPECT_TRUE(Harness().log().Contains(LogType::Error, c.message)) << Harness().log().Dump();
        // A refused asset must not stay among the loaded ones either, or a later lookup would find
        // it half filled.
        EXPECT_EQ(AssetDatabase::Current().FindLoaded(path), nullptr);
    }
}

TEST_F(ContentValidation, ProjectSettingsOfTheWrongKindAreErrorsAndKeepTheDefaults) {
    // Builds a JSON list of 33 names, one more than the 32 layers allowed. The lambda is called on
    // the spot, and it puts the comma before each name but the first.
    const std::string many = "[" + [] {
        std::string names;
        for (int i = 0; i < 33; ++i)
            names += (i ? ", " : "") + std::string("\"L\"");
        return names;
    }() + "]";
    // Covers wrong kinds, empty names, repeated keys and the limit on layers. One bad entry is
    // enough to have the whole file's settings refused.
    const Case cases[] = {
        {"null tag", R"({"tags": ["None", null]})", "tags[1]: expected a string, found null"},
        {"null layer", R"({"layers": ["Default", null]})", "layers[1]: expected a string, found null"},
        {"number tag", R"({"tags": ["None", 7]})", "tags[1]: expected a string, found an integer"},
        {"empty tag", R"({"tags": ["None", ""]})", "tags[1]: expected a name, found an empty string"},
        {"null tag list", R"({"tags": null})", "tags: expected an array, found null"},
        {"object layer list", R"({"layers": {}})", "layers: expected an array, found an object"},
        {"too many layers", R"({"layers": )" + many + "}", "layers: more than 32 entries"},
        {"duplicate key", R"({"tags": ["None"], "tags": ["None", "Main"]})",
         "Duplicate key 'tags' in the root object"},
        {"not an object", "[]", "expected an object at the top"},
        // A bad layer list leaves the tags read before it unused too.
        {"good tags, bad layers", R"({"tags": ["X"], "layers": [false]})",
         "layers[0]: expected a string, found a boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir() / "project.json", c.text);
        // Has to exist before the database, whose constructor reads project.json and logs the
        // errors.
        kelmo::test::LogCapture log;
        AssetDatabase assets(dir().string());
        EXPECT_TRUE(log.Contains(LogType::Error, "project.json: " + c.message)) << log.Dump();
        // These are the built-in tags. "Player" appears in none of the files written here, so its
        // presence shows that the defaults are in use and not the fixture's first project.json.
        EXPECT_EQ(assets.settings().tags(), (std::vector<std::string>{"None", "Player", "Main"}));
        EXPECT_EQ(assets.settings().LayerName(0), "Default");
    }
}

TEST_F(ContentValidation, InputAxesOfTheWrongKindAreErrorsAndKeepTheDefaults) {
    // A setting with an unknown name is an error that lists the valid ones. Otherwise the misspelt
    // "postive" would just leave the axis without its keys.
    const Case cases[] = {
        {"not a list", R"({"axes": {}})", "axes: expected an array, found an object"},
        {"entry not an object", R"({"axes": ["Horizontal"]})", "axes[0]: expected an object, found a string"},
        {"no name", R"({"axes": [{"positive": ["Up"]}]})", "axes[0].name: expected a string, found nothing"},
        {"empty name", R"({"axes": [{"name": ""}]})", "axes[0].name: expected a name, found an empty string"},
        {"twice", R"({"axes": [{"name": "Turn"}, {"name": "Turn"}]})",
         "axes[1].name: the axis \"Turn\" is defined twice"},
        {"keys not a list", R"({"axes": [{"name": "Turn", "positive": "Right"}]})",
         "axes[0].positive: expected an array, found a string"},
        {"key not a name", R"({"axes": [{"name": "Turn", "negative": ["Left", 3]}]})",
         "axes[0].negative[1]: expected a key name, found an integer"},
        {"misspelt setting", R"({"axes": [{"name": "Turn", "postive": ["Right"]}]})",
         "axes[0].postive: not an axis setting (name, negative, positive)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir() / "project.json", c.text);
        kelmo::test::LogCapture log;
        AssetDatabase assets(dir().string());
        EXPECT_TRUE(log.Contains(LogType::Error, "project.json: " + c.message)) << log.Dump();
        // The two default axes remain, even in the cases where a valid axis came before the faulty
        // one. The assertion guards the two index reads below.
        ASSERT_EQ(assets.settings().axes().size(), 2u);
        EXPECT_EQ(assets.settings().axes()[0].name, "Horizontal");
        EXPECT_EQ(assets.settings().axes()[1].positive, (std::vector<std::string>{"Up", "W"}));
    }
}

TEST_F(ContentValidation, InputAxesAreReadInFileOrder) {
    // One axis gives only its positive keys and the other only its negative ones, since both lists
    // may be left out.
    WriteFile(
        dir() / "project.json",
        R"({"axes": [{"name": "Throttle", "positive": ["Up"]}, {"name": "Turn", "negative": ["Left"]}]})");
    kelmo::test::LogCapture log;
    AssetDatabase assets(dir().string());
    EXPECT_FALSE(assets.settingsRefused()) << log.Dump();
    // Refers into the database's settings, so it is valid only as long as `assets` lives.
    const auto& axes = assets.settings().axes();
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].name, "Throttle");
    EXPECT_EQ(axes[0].positive, std::vector<std::string>{"Up"});
    // A list that is left out reads as empty and is not filled from the default axes.
    EXPECT_TRUE(axes[0].negative.empty());
    EXPECT_EQ(axes[1].name, "Turn");
    EXPECT_EQ(axes[1].negative, std::vector<std::string>{"Left"});
}

TEST_F(ContentValidation, QualityLevelsAreReadWithTheirDefaultAndBadOnesKeepNone) {
    WriteFile(dir() / "project.json",
              R"({"quality": {"levels": ["Low", "Medium", "High"], "default": "Medium"}})");
    {
        // The block ends this database before the file is rewritten for the next one.
        AssetDatabase assets(dir().string());
        EXPECT_EQ(assets.settings().qualityLevels(), (std::vector<std::string>{"Low", "Medium", "High"}));
        // The default is given by name and kept as an index into the levels: "Medium" is at 1.
        EXPECT_EQ(assets.settings().defaultQualityLevel(), 1);
    }
    WriteFile(dir() / "project.json", R"({"quality": {"levels": ["Low", "High"]}})");
    {
        AssetDatabase assets(dir().string());
        EXPECT_EQ(assets.settings().defaultQualityLevel(), 0);  // the first without a default
    }
    // Here too an unknown key is an error, and a default has to be one of the listed levels.
    const Case cases[] = {
        {"not an object", R"({"quality": ["Low"]})", "quality: expected an object, found an array"},
        {"levels not a list", R"({"quality": {"levels": "Low"}})",
         "quality.levels: expected an array, found a string"},
        {"empty name", R"({"quality": {"levels": ["Low", ""]}})",
         "quality.levels[1]: expected a name, found an empty string"},
        {"unknown default", R"({"quality": {"levels": ["Low"], "default": "Ultra"}})",
         "quality.default: \"Ultra\" is not one of the levels"},
        {"misspelt setting", R"({"quality": {"level": ["Low"]}})",
         "quality.level: not a quality setting (levels, default)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir() / "project.json", c.text);
        kelmo::test::LogCapture log;
        AssetDatabase assets(dir().string());
        EXPECT_TRUE(log.Contains(LogType::Error, "project.json: " + c.message)) << log.Dump();
        EXPECT_TRUE(assets.settings().qualityLevels().empty());
        // Without levels there is no index to give, so the default is -1. That differs from 0,
        // which stands for the first level when levels exist but none is named as default.
        EXPECT_EQ(assets.settings().defaultQualityLevel(), -1);
    }
}

TEST_F(ContentValidation, TheSceneListTakesOnlySceneNames) {
    // Two of the bad entries come after a good "S" and one before it, so the refusal does not
    // depend on where the fault stands.
    const Case cases[] = {
        {"null entry", R"({"scenes": ["S", null]})", "scenes[1]: expected a scene name, found null"},
        {"number entry", R"({"scenes": [1, "S"]})", "scenes[0]: expected a scene name, found an integer"},
        {"empty entry", R"({"scenes": ["S", ""]})",
         "scenes[1]: expected a scene name, found an empty string"},
        {"duplicate key", R"({"scenes": ["S"], "scenes": ["T"]})",
         "Duplicate key 'scenes' in the root object"},
        {"not a list", R"({"scenes": "S"})", "\"scenes\" must be an array of scene names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(dir() / "scenes/index.json", c.text);
        kelmo::test::LogCapture log;
        AssetDatabase assets(dir().string());
        // The file name and the message are looked for separately, because some of these messages
        // are only a part of the logged text.
        EXPECT_TRUE(log.Contains(LogType::Error, "assets/scenes/index.json: ")) << log.Dump();
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << log.Dump();
        // A list with a bad entry is refused whole, so no build index points at another scene.
        EXPECT_TRUE(assets.buildScenes().empty());
    }
}

TEST_F(ContentValidation, BundleDataOfTheWrongKindIsRefused) {
    // The place starts at the bundle's own root, as in "scenes.Sea", because the data comes from
    // memory and has no file name to put in front.
    const Case cases[] = {
        {"null scene", R"({"scenes": {"Sea": null}})", "scenes.Sea: expected an object, found null"},
        {"list scene", R"({"scenes": {"Sea": []}})", "scenes.Sea: expected an object, found an array"},
        {"number name", R"({"bundle": 3, "scenes": {}})", "bundle: expected a string, found an integer"},
        {"duplicate scene", R"({"scenes": {"Sea": {"objects": []}, "Sea": {"objects": []}}})",
         "Duplicate key 'Sea' in scenes"},
    };
    Harness();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness().log().Clear();
        // The returned reference is unset when the data is refused, which is what makes the
        // condition false.
        EXPECT_FALSE(AssetBundle::FromBytes(c.text));
        EXPECT_TRUE(Harness().log().Contains(LogType::Error, "Bundle data is not a bundle: " + c.message))
            << Harness().log().Dump();
    }
}

TEST_F(ContentValidation, AHugeBadTokenGivesAShortMessage) {
    // Four MiB of unquoted letters where a value belongs, so the text is not JSON and the parser
    // has to report a token of that size.
    WriteFile(dir() / "scenes/S.json", R"({"objects": [{"name": )" + std::string(4 << 20, 'q') + "}]}");
    // A one MiB key is valid JSON, so this fault is found later, when the key matches no field of
    // the type.
    const std::string key(1 << 20, 'k');
    WriteFile(dir() / "data/Long.json", R"({"type": "Tests.TestSettings", "fields": {")" + key + R"(": 1}})");
    Harness().log().Clear();
    Scenes::LoadScene("S", SceneLoadMode::Additive);
    Harness().Step();
    EXPECT_EQ(AssetDatabase::Current().Load("data/Long"), nullptr);
    // One error for each of the two files. The dump is cut to 2000 characters, so a failure does
    // not print megabytes.
    ASSERT_EQ(Harness().log().Count(LogType::Error), 2u) << Harness().log().Dump().substr(0, 2000);
    for (const LogEntry& e : Harness().log().entries())
        EXPECT_LT(e.message.size(), 500u) << e.message.substr(0, 500);
    EXPECT_TRUE(
        Harness().log().Contains(LogType::Error, "assets/scenes/S.json: malformed JSON: Invalid JSON text"));
    // The key is shortened but not dropped: its beginning is still there to tell which field was
    // meant.
    EXPECT_TRUE(Harness().log().Contains(LogType::Error, "fields.kkkk"));
}

}  // namespace
