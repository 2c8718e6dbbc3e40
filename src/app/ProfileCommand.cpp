// `smashway profile show|reset`: looks at or clears the stored profile without starting the game.
#include <chrono>
#include <ctime>
#include <iostream>

#include "app/Modes.h"
#include "engine/FilePrefsStore.h"
#include "engine/Json.h"
#include "game/profile/PlayerStorage.h"

namespace app {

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

int Show(engine::PrefsStore& prefs, const std::string& key, const std::string& where) {
    std::cout << "profile: " << where << " key " << key << "\n";
    if (!prefs.HasKey(key)) {
        std::cout << "no stored profile (the next start makes a fresh one)\n";
        return 0;
    }
    const std::string text = prefs.GetString(key);
    const engine::json j = engine::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        std::cout << "stored text is not JSON; as stored:\n" << text << "\n";
        return 0;
    }
    std::cout << j.dump(2) << "\n";
    return 0;
}

int Reset(engine::PrefsStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) {
        std::cout << "no stored profile under " << key << "; nothing to reset\n";
        return 0;
    }
    const std::string backup = key + ".reset-" + UtcStamp();
    prefs.SetString(backup, prefs.GetString(key));
    prefs.DeleteKey(key);
    std::cout << "profile reset; the old text is kept under " << backup << "\n";
    return 0;
}

}  // namespace

int RunProfileCommand(const Options& opts) {
    const std::filesystem::path dataDir =
        opts.profileDir ? std::filesystem::path(*opts.profileDir) : engine::FilePrefsStore::DefaultFolder();
    const std::string key = game::PlayerStorage().saveKeyString;
    const std::string command = opts.subcommand.empty() ? std::string() : opts.subcommand.front();
    // A look works while the game runs: it takes no lock and writes nothing.
    if (command == "show") {
        engine::FilePrefsStore prefs(dataDir / "prefs.json", engine::FilePrefsStore::Access::ReadOnly);
        return Show(prefs, key, prefs.path().string());
    }
    if (command == "reset") {
        const auto lock = LockDataFolder(dataDir);
        engine::FilePrefsStore prefs(dataDir / "prefs.json");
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
