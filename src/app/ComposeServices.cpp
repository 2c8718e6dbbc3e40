#include "app/Composers.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/FaceBookInitializator.h"
#include "game/services/Metrica.h"
#include "game/services/VibrationController.h"
#include "sdk/FileAnalyticsSink.h"
#include "sdk/IVibrator.h"
#include "sdk/LocalSocialSdk.h"
#include "sdk/RecordingAnalyticsSink.h"
#if defined(__EMSCRIPTEN__)
#include "sdk/WebVibrator.h"
#endif

namespace app {

namespace {
// Nothing ever cleans the data folder, so the analytics files keep only their newest lines,
// each file at most the cap and the two at least its worth: in the browser, whose storage is
// small, 256 KB (about 300 levels); on the desktop 1 MB (about 1,200 levels).
#if defined(__EMSCRIPTEN__)
constexpr std::size_t kAnalyticsFileCap = 256 * 1024;
#else
constexpr std::size_t kAnalyticsFileCap = 1024 * 1024;
#endif
}  // namespace

void ComposeServices(GameContext& ctx) {
    // Every form keeps its analytics locally, as JSON lines next to the profile.
    // A context without a data folder (a test's) keeps them in memory instead.
    if (!ctx.analytics) {
        if (ctx.dataDir.empty())
            ctx.analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
        else
            ctx.analytics =
                std::make_shared<sdk::FileAnalyticsSink>(ctx.dataDir / "analytics.jsonl", 32, kAnalyticsFileCap);
    }
    // Phones' browsers have a vibrator (navigator.vibrate); the desktop and headless forms
    // run without one.
#if defined(__EMSCRIPTEN__)
    if (!ctx.vibrator && !ctx.headless) ctx.vibrator = std::make_shared<sdk::WebVibrator>();
#endif
    if (!ctx.vibrator) ctx.vibrator = std::make_shared<sdk::NullVibrator>();
    if (!ctx.social) ctx.social = std::make_shared<sdk::LocalSocialSdk>();

    auto* go = ctx.scene.CreateGameObject("Services");
    go->SetActive(false);
    go->AddComponent<game::Metrica>()->analyticsSink = ctx.analytics;
    if (ctx.playerStorage) ctx.playerStorage->rateUsAnswered = &game::Metrica::RateUsEvent;
    auto* vibration = go->AddComponent<game::VibrationController>();
    vibration->vibrator = ctx.vibrator;
    vibration->application = &ctx.application;
    go->AddComponent<game::FaceBookInitializator>()->socialSdk = ctx.social;
    go->SetActive(true);
}

}  // namespace app
