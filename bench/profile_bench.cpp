// Save and load of a full profile (every hero and every skin owned, all tasks): the text
// written at every pause, and the load at start-up with its accrual and task top-up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/PrefsStore.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace {

// The storage is handed the addresses of the three members declared above it, so they must outlive
// it; members are destroyed in reverse order, which ensures that. A copy of this struct would
// still point into the original.
struct FullProfile {
    engine::MemoryPrefsStore prefs;
    game::GameStorage balance;
    game::SkinStorage skins = game::SkinStorage::Load(std::filesystem::path(SMASHWAY_ASSETS_DIR) / "heroes.json");
    game::PlayerStorage storage;

    FullProfile() {
        storage.prefs = &prefs;
        storage.gameStorageSO = &balance;
        storage.skinStorageSO = &skins;
        // A constant clock: no time passes between the save and the later loads, so what a load
        // derives from the time does not depend on how fast the benchmark runs.
        storage.utcNow = [] { return std::int64_t{134116992000000000}; };
        // Loads from the still empty store first, so that there is a player to fill below; the
        // pointers and the clock have to be set by then.
        storage.LoadingPlayer();
        game::Player& p = storage.ConcretePlayer();
        for (const game::Hero& h : skins.heroes)
            for (const game::Skin& s : h.heroSkins)
                p.AddHeroOrSkin(h.heroType, game::UnlockType::specific_currency, s.skinType);
        for (int k = 0; k < 20; ++k) p.PickUpKey(k);
        p.playerRefusedHeroes = {game::HeroType::Thor, game::HeroType::Vinom};
        // Puts the filled profile into the store; without this the load benchmark would not read
        // back the heroes, skins and keys added above.
        storage.SavePlayer();
    }
};

void BM_ProfileSave(benchmark::State& state) {
    FullProfile f;
    for (auto _ : state) {
        f.storage.SavePlayer();
        benchmark::DoNotOptimize(f.prefs.values());
    }
    // Size of the save text, read back once the timing is over.
    state.counters["bytes"] = static_cast<double>(f.prefs.GetString("_playerSave").size());
}
BENCHMARK(BM_ProfileSave);

void BM_ProfileLoad(benchmark::State& state) {
    FullProfile f;
    for (auto _ : state) {
        f.storage.LoadingPlayer();
        benchmark::DoNotOptimize(f.storage.ConcretePlayer().playerAvailableHeroes.data());
    }
    state.counters["heroes"] = static_cast<double>(f.storage.ConcretePlayer().playerAvailableHeroes.size());
}
BENCHMARK(BM_ProfileLoad);

}  // namespace
