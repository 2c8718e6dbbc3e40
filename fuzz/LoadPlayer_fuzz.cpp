// Any stored text must load without a crash: as what can be read of the profile it holds,
// with the text kept under the second key unless it was read whole. A profile that loads must save to a
// text that loads back to the same save.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/PrefsStore.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace {

game::SkinStorage Catalogue() {
    game::SkinStorage s;
    for (int h = 1; h <= game::HeroTypeMax; ++h) {
        game::Hero hero;
        hero.heroType = static_cast<game::HeroType>(h);
        for (int k = 1; k <= 3; ++k) {
            game::Skin skin;
            skin.skinType = static_cast<game::SkinType>(k);
            hero.heroSkins.push_back(skin);
        }
        s.heroes.push_back(hero);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static game::SkinStorage skins = Catalogue();
    static game::GameStorage balance = [] {
        game::GameStorage g;
        g.gameBaseParameters.moneyForMin = 10;
        g.gameBaseParameters.maxTimeCount = 60;
        return g;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    engine::MemoryPrefsStore prefs;
    game::PlayerStorage storage;
    storage.log = nullptr;
    storage.prefs = &prefs;
    storage.gameStorageSO = &balance;
    storage.skinStorageSO = &skins;
    storage.utcNow = [] { return std::int64_t{134116992000000000}; };
    prefs.SetString(storage.saveKeyString, text);

    storage.LoadingPlayer();
    const bool readable = game::PlayerSave::Read(text).Complete();
    if (!text.empty() && readable == prefs.HasKey(storage.UnreadableKey())) __builtin_trap();

    // Exercise the rules that read the loaded numbers.
    (void)storage.IsReadyTask();
    (void)storage.PlayerCanRate();
    (void)storage.GetPriceOfflineMoney();
    (void)storage.ConcretePlayer().GetPriceSpeedFury();
    (void)storage.ConcretePlayer().GetPriceTimeFury();
    (void)storage.ConcretePlayer().IsBonusLVL();
    (void)storage.PlayerCanEarnReward();
    (void)storage.GetSkinToBox();

    storage.SavePlayer();
    const std::string saved = prefs.GetString(storage.saveKeyString);
    const auto again = game::PlayerSave::Read(saved);
    if (!again.Complete() || game::PlayerSave::Write(*again.player) != saved) __builtin_trap();
    return 0;
}
