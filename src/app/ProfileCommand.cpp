// `smashway profile show|reset|restore`: looks at, clears or brings back the stored profile
// without starting the game.
#include <chrono>
#include <ctime>
#include <iostream>
#include <optional>

#include "app/Modes.h"
#include "engine/FilePrefsStore.h"
#include "engine/Json.h"
#include "engine/StoreError.h"
#include "engine/StoreText.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// UTC date and time for the key of a kept copy, e.g. 20261222T231500Z.
std::string UtcStamp() {
    // One-second resolution, 16 characters at a fixed width. With the year first and always in
    // UTC, stamps sorted as text are also sorted by time, whatever the local zone does.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Enough of a text that is no profile to recognise it; all of it can be megabytes.
std::string Excerpt(const std::string& text) {
    // The limit counts bytes: a text of exactly 400 is shown whole, one of 1000 shows its first
    // 400 followed by "... (1000 bytes in all)".
    constexpr std::size_t kShown = 400;
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

// What the game's load would make of text, without loading it.
void Describe(const std::string& text, const std::string& key) {
    const game::PlayerSave::Reading read = game::PlayerSave::Read(text);
    // Without a player there is nothing to print as a profile, so this returns before read.player
    // is dereferenced below.
    if (!read.player) {
        std::cout << "the stored text is unreadable (" << read.problem << "): the next start plays a fresh "
                  << "profile and keeps the text under " << key << ".unreadable; as stored:\n"
                  << Excerpt(text) << "\n";
        return;
    }
    // Printed from the parsed player, not from the stored bytes; the notes after it tell where the
    // two differ. Damage, unread fields and mended fields are checked independently, so one text
    // can bring up all three notes.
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

// The store file as the game's start reads it, touching nothing: a read-only look must not
// set a damaged file aside as the game's start does. False when the file cannot be read.
bool ReadStore(const fs::path& path, engine::StoreReading& reading, std::string& problem) {
    try {
        // An empty optional still counts as success and leaves reading as the caller made it; Show
        // then finds no key in it and reports that there is no stored profile.
        if (const std::optional<std::string> text = engine::FilePrefsStore::ReadStoreFile(path))
            reading = engine::ReadStoreText(*text);
        return true;
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
}

// Every outcome here is a finding to report, even a store that cannot be read, so the result is 0
// on each path.
int Show(const fs::path& path, const std::string& key) {
    std::cout << "profile: " << path.string() << " key " << key << "\n";
    engine::StoreReading reading;
    std::string problem;
    if (!ReadStore(path, reading, problem)) {
        std::cout << "the preference store cannot be read (" << problem
                  << "): the game does not start on it until it can be\n";
        return 0;
    }
    const std::map<std::string, std::string>& values = reading.values;
    if (!reading.Whole())
        std::cout << "the preference store is damaged (" << reading.problem << "): the next start sets the whole "
                  << "file aside and keeps the " << values.size() << " key(s) read before the damage\n";
    // A damaged store does not end the look: the keys read before the damage are searched like
    // those of a whole one, so the profile may still be found and described.
    auto it = values.find(key);
    if (it == values.end()) {
        std::cout << "no stored profile (the next start makes a fresh one)\n";
        return 0;
    }
    Describe(it->second, key);
    return 0;
}

// What `profile restore` says of the bound on what is kept aside.
std::string KeptBound() {
    // Shifting right by 20 turns bytes into whole megabytes, rounding down: 5242880 bytes give 5.
    // The numbers come from the stores' own constants, so the message follows when a limit
    // changes.
    return "the store keeps the newest " + std::to_string(engine::PrefsStore::kKeptCopies) + " texts within " +
           std::to_string(engine::PrefsStore::kKeptBytes >> 20) + " MB and the folder the newest " +
           std::to_string(engine::FilePrefsStore::kKeptFiles) + " files within " +
           std::to_string(engine::FilePrefsStore::kKeptFileBytes >> 20) + " MB; the oldest go first";
}

void SayDropped(const std::vector<std::string>& dropped) {
    for (const std::string& gone : dropped)
        std::cout << "let go of the oldest text kept aside, " << gone << " (" << KeptBound() << ")\n";
}

// Keeps a copy of the profile text, then deletes its key; with no such key it returns before
// writing anything. Write errors are not looked at here: RunProfileCommand asks the store for them
// afterwards.
int Reset(engine::PrefsStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) {
        std::cout << "no stored profile under " << key << "; nothing to reset\n";
        return 0;
    }
    // Must come before DeleteKey, while the text can still be fetched. The copy's name starts with
    // the key and a dot, which is the prefix KeptAside searches for, so `restore` can find it
    // again.
    const engine::PrefsStore::Kept backup =
        prefs.KeepCopy(key + ".", "", key + ".reset-" + UtcStamp(), prefs.GetString(key));
    prefs.DeleteKey(key);
    std::cout << "profile reset; the old text is kept under " << backup.key << "\n";
    SayDropped(backup.dropped);
    return 0;
}

// A text kept aside: a key of the store next to the profile's, or a whole store file the
// game set aside at start.
struct Kept {
    // The full store key, or a file name without its folder; Restore compares its NAME argument
    // with this.
    std::string name;
    std::optional<std::string> text;  // empty: nothing to bring back, problem says why
    std::string problem;
    std::string unread;  // what of a kept file could not be read
};

// A file refused with a StoreError still becomes an entry, with its problem set and no text, so
// the list can show why it is of no use. Other exceptions pass through to the caller.
Kept KeptFile(const fs::path& file, const std::string& key) {
    Kept k{file.filename().string(), std::nullopt, {}, {}};
    engine::StoreReading reading;
    try {
        reading = engine::ReadStoreText(engine::FilePrefsStore::ReadKeptFile(file));
    } catch (const engine::StoreError& e) {
        k.problem = std::string("refused: ") + e.what();
        return k;
    }
    // Set even when the profile is found: a file damaged after the profile's key yields both a
    // text to restore and this remark, and Summary shows the two together.
    if (!reading.Whole()) k.unread = "of the file, not read: " + reading.problem;
    if (auto it = reading.values.find(key); it != reading.values.end())
        k.text = it->second;
    else
        k.problem = reading.Whole() ? "holds no profile" : "no profile before the damage (" + reading.problem + ")";
    return k;
}

std::vector<Kept> KeptAside(const std::map<std::string, std::string>& values, const fs::path& path,
                            const std::string& key) {
    std::vector<Kept> kept;
    // The dot keeps the live profile itself out: for a key "p", "p.reset-20261222T231500Z" is
    // taken, "p" and "p2" are not. The map is sorted, so copies of the same kind are listed oldest
    // first.
    for (const auto& [k, v] : values)
        if (k.starts_with(key + ".")) kept.push_back({k, v, {}, {}});
    for (const fs::path& file : engine::FilePrefsStore::AsideFiles(path)) kept.push_back(KeptFile(file, key));
    return kept;
}

// One line for the list, such as "world 2 level 14, 3 value(s) not read". An entry without text
// gives just its problem; a partly read file adds its remark after a semicolon.
std::string Summary(const Kept& k) {
    if (!k.text) return k.problem;
    const game::PlayerSave::Reading read = game::PlayerSave::Read(*k.text);
    std::string s;
    if (!read.player) {
        s = "unreadable: " + read.problem;
    } else {
        const game::Player& p = *read.player;
        s = "world " + std::to_string(static_cast<int>(p.worldType)) + " level " + std::to_string(p.playerCurrentLevel);
        if (!read.unread.empty()) s += ", " + std::to_string(read.unread.size()) + " value(s) not read";
    }
    if (!k.unread.empty()) s += "; " + k.unread;
    return s;
}

int Restore(const Options& opts, const fs::path& path, const std::string& key) {
    engine::FilePrefsStore prefs(path);
    // The entries own copies of the texts, and the vector is not changed afterwards. So chosen
    // stays valid, and its text survives even if KeepCopy below drops that very entry from the
    // store to make room.
    const std::vector<Kept> kept = KeptAside(prefs.values(), path, key);
    auto list = [&](std::ostream& out) {
        if (kept.empty()) out << "nothing is kept aside in " << path.parent_path().string() << "\n";
        for (const Kept& k : kept) out << "  " << k.name << "  (" << Summary(k) << ")\n";
    };
    // The first element is "restore" itself, so fewer than two means no NAME was given: that is a
    // request for the list, answered on stdout with 0. An unknown NAME gets the same list on
    // stderr with 2.
    if (opts.subcommand.size() < 2) {
        if (!kept.empty())
            std::cout << "kept aside (" << KeptBound() << "; bring one back with `smashway profile restore NAME`):\n";
        list(std::cout);
        return 0;
    }
    const std::string& name = opts.subcommand[1];
    const Kept* chosen = nullptr;
    // NAME may be given as listed or with the store's folder in front. The comparison is of plain
    // text, so a path must be spelled as the data folder is.
    for (const Kept& k : kept)
        if (k.name == name || (path.parent_path() / k.name).string() == name) chosen = &k;
    if (!chosen) {
        std::cerr << "smashway: nothing is kept aside as '" << name << "'; kept aside:\n";
        list(std::cerr);
        return 2;
    }
    // The entry exists but holds no profile; stopping here leaves the current one untouched.
    if (!chosen->text) {
        std::cerr << "smashway: cannot restore " << chosen->name << ": " << chosen->problem << "\n";
        return 2;
    }
    engine::PrefsStore::Kept before;
    // The current profile is copied before SetString overwrites it, and only if its text differs.
    // Restoring the same text again makes no copy, so before.key stays empty and the message below
    // leaves that part out.
    if (prefs.HasKey(key) && prefs.GetString(key) != *chosen->text)
        before = prefs.KeepCopy(key + ".", "", key + ".replaced-" + UtcStamp(), prefs.GetString(key));
    prefs.SetString(key, *chosen->text);
    if (const std::string why = prefs.lastWriteError(); !why.empty()) {
        std::cerr << "smashway: the profile was not restored: " << why << "\n";
        return kStoreFailureExit;
    }
    std::cout << "restored " << chosen->name << " as the profile (" << Summary(*chosen) << ")";
    if (!before.key.empty()) std::cout << "; the profile it replaces is kept under " << before.key;
    std::cout << "\n";
    SayDropped(before.dropped);
    return 0;
}

}  // namespace

// Picks the action from the first word after `profile` and returns the exit status. With no word
// at all, command is empty, matches nothing and ends at the usage text with 2.
int RunProfileCommand(const Options& opts) {
    const fs::path dataDir = DataFolder(opts);
    const fs::path path = dataDir / "prefs.json";
    // Taken from the game's own storage class, so this command and the game agree on the key.
    const std::string key = game::PlayerStorage().saveKeyString;
    const std::string command = opts.subcommand.empty() ? std::string() : opts.subcommand.front();
    // A look works while the game runs: it takes no lock and writes nothing.
    if (command == "show") return Show(path, key);
    if (command == "restore") {
        const auto lock = LockDataFolder(dataDir);
        return Restore(opts, path, key);
    }
    if (command == "reset") {
        // Declared before the store, so the lock is held before the file is opened and released
        // only after prefs is gone.
        const auto lock = LockDataFolder(dataDir);
        engine::FilePrefsStore prefs(path);
        const int rc = Reset(prefs, key);
        // A write error overrides the result of Reset, so a store that could not be written gives
        // kStoreFailureExit instead of 0.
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
