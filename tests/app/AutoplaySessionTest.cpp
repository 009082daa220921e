// The played session as a user meets it: `kelmo --autoplay --seed N` plays the default content
// over a fresh data folder of its own and quits; what it stored is read back, and a second run
// without the bot over the same folder goes on from it. One seed repeats its narration exactly.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kelmo::test::ChildProcess;
using kelmo::test::TempFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// A run of the program, started at once; its output (stdout and stderr) once it has ended.
class Kelmo {
public:
    explicit Kelmo(std::vector<std::string> args) : file_((fs::path(dir_.path()) / "output.txt").string()) {
        args.insert(args.begin(), KELMO_EXECUTABLE);
        ChildProcess::Options options;
        options.outputFile = file_;
        child_ = std::make_unique<ChildProcess>(args, options);
    }
    /// Waits for the end; the exit code.
    int Wait() {
        const int code = child_->Wait(110);
        std::ifstream in(file_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        output_ = text.str();
        return code;
    }
    const std::string& output() const { return output_; }

    /// The lines that narrate the session (the game's events and the bot's steps), as logged.
    std::vector<std::string> Narration() const {
        std::vector<std::string> lines;
        std::istringstream in(output_);
        for (std::string line; std::getline(in, line);) {
            for (const char* prefix : {"session [", "autoplay ["}) {
                if (const auto at = line.find(prefix); at != std::string::npos) {
                    lines.push_back(line.substr(at));
                    break;
                }
            }
        }
        return lines;
    }
    /// The game's events as narrated: (game time, what), in order.
    std::vector<std::pair<double, std::string>> Events() const {
        std::vector<std::pair<double, std::string>> events;
        for (const std::string& line : Narration()) {
            const std::string prefix = "session [";
            if (line.rfind(prefix, 0) != 0)
                continue;
            const auto close = line.find(" s]: ");
            events.emplace_back(std::stod(line.substr(prefix.size(), close - prefix.size())),
                                line.substr(close + 5));
        }
        return events;
    }
    /// The game time of the first event that starts with `text`; -1 when none does.
    double TimeOf(const std::string& text) const {
        for (const auto& [time, what] : Events()) {
            if (what.rfind(text, 0) == 0)
                return time;
        }
        return -1;
    }
    /// The text after `prefix` on the first line that holds it; empty when none does.
    std::string LineAfter(const std::string& prefix) const {
        const auto at = output_.find(prefix);
        if (at == std::string::npos)
            return {};
        const auto start = at + prefix.size();
        return output_.substr(start, output_.find('\n', start) - start);
    }

private:
    TempFolder dir_{"kelmo-session-"};
    std::string file_;
    std::unique_ptr<ChildProcess> child_;
    std::string output_;
};

// No warning, error or exception reached the log, nor a pool used before its start-up.
void ExpectCleanLog(const Kelmo& run) {
    EXPECT_FALSE(Contains(run.output(), "[Warning]")) << run.output();
    EXPECT_FALSE(Contains(run.output(), "[Error]")) << run.output();
    EXPECT_FALSE(Contains(run.output(), "[Exception]")) << run.output();
    EXPECT_FALSE(Contains(run.output(), "Not initialized")) << run.output();
    EXPECT_TRUE(Contains(run.output(), "log: ") &&
                Contains(run.output(), " 0 warnings, 0 errors, 0 exceptions"))
        << run.output();
}

// Designer data the session's arithmetic rests on, read from the shipped content.
struct Content {
    double startCoins = 0;
    double rodCoins = -1;
    double hullPrice = 0;
    std::map<std::string, double> fishPrices;  // by fish type name ("CLOWNFISH")

    Content() {
        auto read = [](const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
        const fs::path assets = KELMO_SOURCE_ASSETS;
        startCoins = read(assets / "data/GameData.json")["fields"]["_startCoins"].get<double>();
        hullPrice =
            read(assets / "data/levels/Level1.json")["fields"]["_hullCapacity"][1]["_cost"].get<double>();
        for (const auto& entry : fs::directory_iterator(assets / "data/fish")) {
            const auto fields = read(entry.path())["fields"];
            fishPrices[fields["_type"].get<std::string>()] = fields["_sellPrice"].get<double>();
        }
        // The first rod's coin price, wherever the content places the upgrade.
        for (const auto& entry : fs::recursive_directory_iterator(assets)) {
            if (entry.path().extension() != ".json")
                continue;
            FindRod(read(entry.path()));
        }
    }
    void FindRod(const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("_id", nlohmann::json()) == "BT_1_ROD_1" && node.contains("_coinRequirements"))
                rodCoins = node["_coinRequirements"].get<double>();
            for (const auto& [key, value] : node.items())
                FindRod(value);
        } else if (node.is_array()) {
            for (const auto& value : node)
                FindRod(value);
        }
    }
};

// "WOOD 2, PLASTIC 1" as amounts by type.
std::map<std::string, int> Amounts(const std::string& text) {
    std::map<std::string, int> out;
    std::istringstream in(text);
    for (std::string type, amount; in >> type >> amount;) {
        if (!amount.empty() && amount.back() == ',')
            amount.pop_back();
        out[type] = std::stoi(amount);
    }
    return out;
}

// A data folder that an autoplay run made for itself, removed with the test.
struct MadeFolder {
    ~MadeFolder() {
        std::error_code ec;
        if (!path.empty())
            fs::remove_all(path, ec);
    }
    std::string path;
};

TEST(AutoplaySession, PlaysTheTutorialAndARunWithoutTheBotGoesOnFromWhatItStored) {
    Kelmo played({"--autoplay", "--seed", "1"});
    ASSERT_EQ(played.Wait(), 0) << played.output();
    MadeFolder folder{played.LineAfter("kelmo: autoplay over a fresh data folder: ")};
    ASSERT_FALSE(folder.path.empty()) << played.output();
    EXPECT_EQ(played.LineAfter("data folder: "), folder.path);
    ExpectCleanLog(played);
    ASSERT_EQ(played.LineAfter("autoplay: "), "finished: 12 of 12 steps") << played.output();
    const auto events = played.Events();
    const auto at = [&](const std::string& text) { return played.TimeOf(text); };

    // Gathering: the dial fills in about a second, the dive, the swim with the world stopped; the
    // stack stays within the carry capacity and every carried unit lands as its icon arrives.
    const std::string dial = played.LineAfter("the player dives (the dial filled in ");
    EXPECT_NEAR(std::stod(dial), 1.0, 0.1) << dial;
    EXPECT_LT(at("the player dives"), at("the player swims"));
    EXPECT_LT(at("the player swims"), at("the world stops"));
    EXPECT_LT(at("the world stops"), at("the player carries 1 of "));
    int carried = 0;
    int banked = 0;
    for (const auto& [time, what] : events) {
        int n = 0, capacity = 0;
        if (std::sscanf(what.c_str(), "the player carries %d of %d pieces", &n, &capacity) == 2) {
            EXPECT_LE(n, capacity) << what;
            carried = std::max(carried, n);
        }
        if (what.rfind("banked 1 ", 0) == 0) {
            ++banked;
            EXPECT_GT(time, at("the player boards the boat")) << "a unit lands when its icon arrives";
        }
    }
    EXPECT_GT(carried, 0);
    EXPECT_EQ(banked, carried);

    // The rod costs what the player holds then; its unlock moves the tutorial on.
    std::map<std::string, int> holds;
    std::string rodPrice;
    for (const auto& [time, what] : events) {
        char type[16];
        int amount = 0;
        if (std::sscanf(what.c_str(), "banked 1 %15s inventory %*s %d", type, &amount) == 2) {
            std::string name = type;
            name.pop_back();  // the comma
            holds[name] = amount;
        }
        if (time >= at("tutorial stage UNLOCK_ROD") &&
            what.rfind("upgrade BT_1_ROD_1 still to pay: ", 0) == 0) {
            rodPrice = what.substr(std::string("upgrade BT_1_ROD_1 still to pay: ").size());
            break;
        }
    }
    EXPECT_EQ(Amounts(rodPrice), holds) << rodPrice;
    EXPECT_GE(at("upgrade BT_1_ROD_1 unlocks"), 0);
    EXPECT_GE(at("upgrade BT_1_ROD_1 punches"), 0);
    EXPECT_GE(at("tutorial stage FISH"), at("upgrade BT_1_ROD_1 unlocks"));

    // The first fish moves the tutorial to selling; the merchant arrives within about 35 s.
    EXPECT_NEAR(at("tutorial stage SELL_FISH"), at("caught 1 "), 0.05);
    EXPECT_GE(at("encounter reached: MERCHANT"), 0);
    EXPECT_LE(at("encounter reached: MERCHANT") - at("tutorial stage SELL_FISH"), 36.0);

    // Every fish sold is paid with its price as its coin lands; the hull level takes its price at once.
    const Content content;
    std::vector<double> sold;
    std::vector<double> credited;
    for (const auto& [time, what] : events) {
        char fish[16];
        double coins = 0;
        if (what.find(" leaves the hull") != std::string::npos &&
            std::sscanf(what.c_str(), "1 %15s", fish) == 1)
            sold.push_back(content.fishPrices.at(fish));
        if (time > at("encounter reached: MERCHANT") &&
            std::sscanf(what.c_str(), "credited %lf coins", &coins) == 1)
            credited.push_back(coins);
    }
    EXPECT_FALSE(sold.empty());
    EXPECT_EQ(credited, sold);
    EXPECT_DOUBLE_EQ(at("spent " + std::to_string(static_cast<int>(content.hullPrice)) + " coins"),
                     at("hull capacity level 1 bought"));
    EXPECT_GE(at("tutorial stage COMPLETE"), 0);

    // What the session stored.
    double soldCoins = 0;
    for (const double price : sold)
        soldCoins += price;
    ASSERT_GE(content.rodCoins, 0) << "the first rod's coin price in the content";
    {
        platform::SqlitePrefsStore store(folder.path);
        EXPECT_EQ(store.GetInt("fc_s", -1), 4);
        const std::string inventory = store.GetString("ic_", "");
        EXPECT_FALSE(inventory.empty());
        EXPECT_EQ(store.GetString("ic_h", ""), Sha256Hex(inventory));
        const std::string coins = store.GetString("cc_c", "");
        EXPECT_EQ(store.GetString("cc_ch", ""), Sha256Hex(coins));
        EXPECT_DOUBLE_EQ(std::stod(coins),
                         content.startCoins - content.rodCoins + soldCoins - content.hullPrice);
        const auto rod = nlohmann::json::parse(store.GetString("sk_bu_BT_1_ROD_1", "{}"));
        ASSERT_TRUE(rod.contains("_resources")) << rod.dump();
        for (const auto& entry : rod["_resources"])
            EXPECT_LE(entry["_amount"].get<int>(), 0) << rod.dump();
        EXPECT_LE(std::stod(store.GetString("sk_bu_BT_1_ROD_1c", "1")), 0);
        EXPECT_EQ(store.GetInt("GmSkLi", -1), 0);
        EXPECT_EQ(store.GetInt("GmSkHc", -1), 1);
        EXPECT_EQ(store.GetInt("GmSkCc", -1), 0);
        EXPECT_EQ(store.GetInt("GmSkNc", -1), 0);
        EXPECT_TRUE(Contains(played.output(), "stored \"cc_c\": " + coins + "\n")) << played.output();
        EXPECT_TRUE(Contains(played.output(), "stored \"ic_\": " + inventory + "\n")) << played.output();
    }

    // A second run without the bot restores it all, and the tutorial stays done.
    // Both at once, the bot's over a copy of the folder (one run at a time per folder).
    TempFolder copy("kelmo-session-copy-");
    fs::copy(folder.path, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Kelmo restarted({"--data-dir", folder.path, "--frames", "900"});
    Kelmo replayed({"--autoplay", "--seed", "1", "--data-dir", copy.path()});
    ASSERT_EQ(restarted.Wait(), 0) << restarted.output();
    ExpectCleanLog(restarted);
    EXPECT_FALSE(Contains(restarted.output(), "autoplay [")) << "no bot without --autoplay";
    const std::string coins = played.LineAfter("stored \"cc_c\": ");
    EXPECT_GE(restarted.TimeOf("loaded: coins " + coins + ","), 0) << restarted.output();
    EXPECT_EQ(restarted.LineAfter("stored \"ic_\": "), played.LineAfter("stored \"ic_\": "));
    EXPECT_GE(restarted.TimeOf("tutorial stage COMPLETE"), 0) << restarted.output();
    EXPECT_GE(restarted.TimeOf("hull capacity level 1 (capacity "), 0) << restarted.output();
    EXPECT_GE(restarted.TimeOf("upgrade BT_1_ROD_1 unlocked"), 0) << restarted.output();
    EXPECT_LT(restarted.TimeOf("upgrade BT_1_ROD_1 unlocks"), 0) << "no unlock event for a rod paid before";
    EXPECT_LT(restarted.TimeOf("upgrade BT_1_ROD_1 punches"), 0);
    EXPECT_LT(restarted.TimeOf("the tutorial's arrow shows"), 0);
    EXPECT_LT(restarted.TimeOf("the tutorial's pointer shows"), 0);
    EXPECT_GE(restarted.TimeOf("encounter spawned: "), 0) << "random encounters come at once";

    // The bot over the restored game plays on: no dive, it fishes, sells and goes to the cabin.
    ASSERT_EQ(replayed.Wait(), 0) << replayed.output();
    ExpectCleanLog(replayed);
    EXPECT_EQ(replayed.LineAfter("autoplay: "), "finished: 12 of 12 steps") << replayed.output();
    EXPECT_LT(replayed.TimeOf("the player dives"), 0);
    EXPECT_GE(replayed.TimeOf("caught 1 "), 0);
    EXPECT_GE(replayed.TimeOf("credited "), replayed.TimeOf("encounter reached: MERCHANT"));
}

TEST(AutoplaySession, OneSeedRepeatsItsNarrationAndAnotherStillCompletesTheTutorial) {
    TempFolder first("kelmo-seed-");
    TempFolder second("kelmo-seed-");
    TempFolder third("kelmo-seed-");
    // All at once: the machine's load must not change what a replay does.
    Kelmo a({"--autoplay", "--seed", "1", "--data-dir", first.path()});
    Kelmo b({"--autoplay", "--seed", "1", "--data-dir", second.path()});
    Kelmo c({"--autoplay", "--seed", "2", "--data-dir", third.path()});
    ASSERT_EQ(a.Wait(), 0) << a.output();
    ASSERT_EQ(b.Wait(), 0) << b.output();
    ASSERT_EQ(c.Wait(), 0) << c.output();
    EXPECT_GT(a.Narration().size(), 5u) << a.output();
    EXPECT_EQ(a.Narration(), b.Narration());
    EXPECT_NE(a.Narration(), c.Narration());
    EXPECT_GE(c.TimeOf("tutorial stage COMPLETE"), 0) << c.output();
    ExpectCleanLog(c);
}

}  // namespace
