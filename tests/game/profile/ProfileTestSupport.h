#pragma once
#include <sstream>
// Shared fixtures of the profile tests: a small catalogue, a storage wired to a memory
// store and a settable clock.
#include <cstdint>
#include <memory>

#include "engine/PrefsStore.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace profile_test {

inline constexpr std::int64_t kSecond = game::JsonDateTime::TicksPerSecond;
inline constexpr std::int64_t kMinute = 60 * kSecond;
// 2026-01-01 00:00:00 UTC as a file time.
inline constexpr std::int64_t kStart = 134116992000000000;

/// A catalogue of heroes in the given order, each with `skins` skins from Alpha.
inline game::SkinStorage Catalogue(std::initializer_list<game::HeroType> heroes, int skins = 3) {
    game::SkinStorage storage;
    for (game::HeroType h : heroes) {
        game::Hero hero;
        hero.heroType = h;
        hero.heroName = "hero";
        hero.heroPrefab = "model";
        for (int s = 1; s <= skins; ++s) {
            game::Skin skin;
            skin.skinType = static_cast<game::SkinType>(s);
            skin.skinName = "skin";
            hero.heroSkins.push_back(skin);
        }
        storage.heroes.push_back(hero);
    }
    return storage;
}

struct Rig {
    engine::MemoryPrefsStore prefs;
    game::GameStorage gameStorage;
    game::SkinStorage skins = Catalogue({game::HeroType::Puppet, game::HeroType::Nulk, game::HeroType::Thor});
    std::int64_t now = kStart;
    game::PlayerStorage storage;
    std::ostringstream log;  // what a load says it could not read

    Rig() {
        storage.log = &log;
        storage.prefs = &prefs;
        storage.gameStorageSO = &gameStorage;
        storage.skinStorageSO = &skins;
        storage.utcNow = [this] { return now; };
        storage.random.Seed(7);
    }
    game::GameBaseParameters& params() { return gameStorage.gameBaseParameters; }
    game::Player& player() { return storage.ConcretePlayer(); }
};

}  // namespace profile_test
