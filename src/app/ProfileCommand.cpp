// `smashway profile show|reset|restore`: looks at, clears or brings back the stored profile
// without starting the game.
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Modes.h"
#include "engine/FilePrefsStore.h"
#include "engine/Json.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// UTC date and time for the key of a kept copy, e.g. 20261222T231500Z.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Enough of a text that is no profile to recognise it; all of it can be megabytes.
std::string Excerpt(const std::string& text) {
    constexpr std::size_t kShown = 400;
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

// What the game's load would make of text, without loading it.
void Describe(const std::string& text, const std::string& key) {
    const game::PlayerSave::Reading read = game::PlayerSave::Read(text);
    if (!read.player) {
        std::cout << "the stored text is unreadable (" << read.problem << "): the next start plays a fresh "
                  << "profile and keeps the text under " << key << ".unreadable; as stored:\n"
                  << Excerpt(text) << "\n";
        return;
    }
    std::cout << game::PlayerSave::ToJson(*read.player).dump(2) << "\n";
    const std::string kept = "the next start keeps the whole text under " + key + ".unreadable";
    if (!read.damage.empty())
        std::cout << "the stored text is " << read.damage << ": the fields after that keep their first-run values ("
                  << kept << ")\n";
    if (!read.unread.empty()) {
        std::cout << "not read (each keeps its first-run value; " << kept << "):\n";
        for (const std::string& field : read.unread) std::cout << "  " << field << "\n";
    }
    if (!read.mended.empty()) {
        std::cout << "mended to what the game can play (" << kept << "):\n";
        for (const std::string& field : read.mended) std::cout << "  " << field << "\n";
    }
}

// The store's values as the file holds them, touching nothing: a read-only look must not
// set a broken file aside as the game's start does.
bool ReadStore(const fs::path& path, std::map<std::string, std::string>& values, std::string& problem) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (!(in && ss << in.rdbuf()) && fs::file_size(path, ec) != 0) {
        problem = "cannot be read";
        return false;
    }
    try {
        values = engine::FilePrefsStore::ParseStoreText(ss.str());
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
}

int Show(const fs::path& path, const std::string& key) {
    std::cout << "profile: " << path.string() << " key " << key << "\n";
    std::map<std::string, std::string> values;
    std::string problem;
    if (!ReadStore(path, values, problem)) {
        std::cout << "the preference store is unreadable (" << problem << "): the next start sets it aside and "
                  << "plays a fresh profile\n";
        return 0;
    }
    auto it = values.find(key);
    if (it == values.end()) {
        std::cout << "no stored profile (the next start makes a fresh one)\n";
        return 0;
    }
    Describe(it->second, key);
    return 0;
}

int Reset(engine::PrefsStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) {
        std::cout << "no stored profile under " << key << "; nothing to reset\n";
        return 0;
    }
    const std::string text = prefs.GetString(key);
    const std::string backup = prefs.FreeKey(key + ".reset-" + UtcStamp(), text);
    prefs.SetString(backup, text);
    prefs.DeleteKey(key);
    std::cout << "profile reset; the old text is kept under " << backup << "\n";
    return 0;
}

// A text kept aside: a key of the store next to the profile's, or a whole store file the
// game could not read at start.
struct Kept {
    std::string name;
    std::optional<std::string> text;  // empty: the file is no readable store
    std::string problem;
};

std::vector<Kept> KeptAside(const std::map<std::string, std::string>& values, const fs::path& path,
                            const std::string& key) {
    std::vector<Kept> kept;
    for (const auto& [k, v] : values)
        if (k.starts_with(key + ".")) kept.push_back({k, v, {}});
    for (const fs::path& file : engine::FilePrefsStore::AsideFiles(path)) {
        Kept k{file.filename().string(), std::nullopt, {}};
        std::map<std::string, std::string> fileValues;
        if (!ReadStore(file, fileValues, k.problem)) {
            k.problem = "not a readable store: " + k.problem;
        } else if (auto it = fileValues.find(key); it == fileValues.end()) {
            k.problem = "holds no profile";
        } else {
            k.text = it->second;
        }
        kept.push_back(std::move(k));
    }
    return kept;
}

std::string Summary(const Kept& k) {
    if (!k.text) return k.problem;
    const game::PlayerSave::Reading read = game::PlayerSave::Read(*k.text);
    if (!read.player) return "unreadable: " + read.problem;
    const game::Player& p = *read.player;
    std::string s =
        "world " + std::to_string(static_cast<int>(p.worldType)) + " level " + std::to_string(p.playerCurrentLevel);
    if (!read.unread.empty()) s += ", " + std::to_string(read.unread.size()) + " value(s) not read";
    return s;
}

int Restore(const Options& opts, const fs::path& path, const std::string& key) {
    engine::FilePrefsStore prefs(path);
    const std::vector<Kept> kept = KeptAside(prefs.values(), path, key);
    auto list = [&](std::ostream& out) {
        if (kept.empty()) out << "nothing is kept aside in " << path.parent_path().string() << "\n";
        for (const Kept& k : kept) out << "  " << k.name << "  (" << Summary(k) << ")\n";
    };
    if (opts.subcommand.size() < 2) {
        if (!kept.empty()) std::cout << "kept aside (bring one back with `smashway profile restore NAME`):\n";
        list(std::cout);
        return 0;
    }
    const std::string& name = opts.subcommand[1];
    const Kept* chosen = nullptr;
    for (const Kept& k : kept)
        if (k.name == name || (path.parent_path() / k.name).string() == name) chosen = &k;
    if (!chosen) {
        std::cerr << "smashway: nothing is kept aside as '" << name << "'; kept aside:\n";
        list(std::cerr);
        return 2;
    }
    if (!chosen->text) {
        std::cerr << "smashway: cannot restore " << chosen->name << ": " << chosen->problem << "\n";
        return 2;
    }
    std::string before;
    if (prefs.HasKey(key) && prefs.GetString(key) != *chosen->text) {
        const std::string text = prefs.GetString(key);
        before = prefs.FreeKey(key + ".replaced-" + UtcStamp(), text);
        prefs.SetString(before, text);
    }
    prefs.SetString(key, *chosen->text);
    if (const std::string why = prefs.lastWriteError(); !why.empty()) {
        std::cerr << "smashway: the profile was not restored: " << why << "\n";
        return kStoreFailureExit;
    }
    std::cout << "restored " << chosen->name << " as the profile (" << Summary(*chosen) << ")";
    if (!before.empty()) std::cout << "; the profile it replaces is kept under " << before;
    std::cout << "\n";
    return 0;
}

}  // namespace

int RunProfileCommand(const Options& opts) {
    const fs::path dataDir = opts.profileDir ? fs::path(*opts.profileDir) : engine::FilePrefsStore::DefaultFolder();
    const fs::path path = dataDir / "prefs.json";
    const std::string key = game::PlayerStorage().saveKeyString;
    const std::string command = opts.subcommand.empty() ? std::string() : opts.subcommand.front();
    // A look works while the game runs: it takes no lock and writes nothing.
    if (command == "show") return Show(path, key);
    if (command == "restore") {
        const auto lock = LockDataFolder(dataDir);
        return Restore(opts, path, key);
    }
    if (command == "reset") {
        const auto lock = LockDataFolder(dataDir);
        engine::FilePrefsStore prefs(path);
        const int rc = Reset(prefs, key);
        if (const std::string why = prefs.lastWriteError(); !why.empty()) {
            std::cerr << "smashway: the profile was not reset: " << why << "\n";
            return kStoreFailureExit;
        }
        return rc;
    }
    std::cerr << "smashway: unknown profile command\n" << Usage();
    return 2;
}

}  // namespace app
