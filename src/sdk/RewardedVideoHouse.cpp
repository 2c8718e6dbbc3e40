/*
 * Plays a simulated rewarded video as an overlay built in the scene, with scene timers standing in
 * for the delays of initialising and loading. A finished load marks its ad unit ready; showing
 * uses that up, builds the overlay and attaches a HouseVideoPlayer that counts down. The player
 * and the two buttons report back through the Overlay methods, which raise the provider's events.
 * Timers, listeners and the player can outlive the provider, so each checks the shared alive flag
 * before touching it.
 */
#include "sdk/RewardedVideoHouse.h"

#include <cmath>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

namespace {

// Counts the video down on unscaled time and reports the end once.
class HouseVideoPlayer : public engine::Component {
public:
    HouseRewardedVideo* provider = nullptr;
    // A shared copy keeps the flag readable after the provider is destroyed; provider may be used
    // only while it is true.
    std::shared_ptr<bool> providerAlive;
    engine::Text* countdown = nullptr;
    float remaining = 5.f;
    bool finished = false;

    void Update() override {
        if (finished) return;
        remaining -= time().unscaledDeltaTime;
        // Rounding up means the text never shows 0 while time is left: 4.2 s reads "Reward in 5"
        // and 0.3 s reads "Reward in 1".
        if (remaining > 0.f) {
            if (countdown) countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)));
            return;
        }
        // Set before the provider is told, so the reward is reported once although the overlay
        // stays up until it is closed.
        finished = true;
        if (countdown) countdown->text = "Reward earned!";
        if (providerAlive && *providerAlive) provider->OverlayFinished();
    }
};

engine::GameObject* Child(engine::GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                          glm::vec2 size) {
    auto* go = parent->scene().CreateGameObject(name, &parent->transform());
    go->AddComponent<engine::RectTransform>()->Place(anchor, pos, size);
    return go;
}

engine::Text* AddText(engine::GameObject* go, const std::string& text, float size) {
    auto* t = go->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    return t;
}

}  // namespace

HouseRewardedVideo::HouseRewardedVideo(engine::Scene& scene, HouseVideoSettings s)
    : settings(s), scene_(scene), alive_(std::make_shared<bool>(true)) {}

// Timers and listeners hold only weak references, but an open overlay's player holds a strong one.
// Writing false covers that case, where the flag itself lives on.
HouseRewardedVideo::~HouseRewardedVideo() { *alive_ = false; }

// Calls made while initialisation is pending or already done are ignored, so OnSdkInitialized is
// raised at most once.
void HouseRewardedVideo::InitializeSdk() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    std::weak_ptr<bool> alive = alive_;
    scene_.AddTimer(settings.initializeDelay, [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        initializing_ = false;
        initialized_ = true;
        OnSdkInitialized.Raise();
    });
}

void HouseRewardedVideo::LoadRewardedAd(const std::string& adUnitId) {
    // A second request for a unit already loading is dropped; both callers are answered by the one
    // event. Other units load independently.
    if (loading_[adUnitId]) return;
    loading_[adUnitId] = true;
    std::weak_ptr<bool> alive = alive_;
    scene_.AddTimer(settings.loadDelay, [this, alive, adUnitId] {
        if (auto a = alive.lock(); !a || !*a) return;
        // Cleared before either event is raised, so a listener can ask for the next load straight
        // away without being turned down as a duplicate.
        loading_[adUnitId] = false;
        // Read when the timer fires, not when the load was requested, so changing the setting
        // during the delay still decides the outcome.
        if (settings.failLoads) {
            OnRewardedAdLoadFailed.Raise(adUnitId, kNoFill);
            return;
        }
        // One video per unit is enough: a house video never runs out.
        ready_[adUnitId] = 1;
        OnRewardedAdLoaded.Raise(adUnitId);
    });
}

// Nothing is ready while an overlay is up, even a unit that has loaded meanwhile. ShowRewardedAd
// relies on this to keep to one overlay at a time.
bool HouseRewardedVideo::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = ready_.find(adUnitId);
    return it != ready_.end() && it->second > 0 && !overlay_;
}

void HouseRewardedVideo::ShowRewardedAd(const std::string& adUnitId) {
    if (!IsRewardedAdReady(adUnitId)) {
        OnRewardedAdDisplayFailed.Raise(adUnitId, kNotLoaded);
        return;
    }
    // The video is used up here, before it has played, so closing it early still requires a new
    // load.
    ready_[adUnitId] = 0;
    showingUnit_ = adUnitId;
    finished_ = false;

    auto* root = scene_.CreateGameObject("HouseVideo");
    // Kept inactive while it is assembled; it is switched on only after the player's fields and
    // the button listeners are set.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = settings.sortingOrder;
    root->AddComponent<engine::RectTransform>();

    auto* screen = Child(root, "HouseVideoScreen", {0.5f, 0.5f}, {0, 0}, {0, 0});
    screen->GetComponent<engine::RectTransform>()->Stretch();
    auto* bg = screen->AddComponent<engine::Image>();
    bg->color = glm::vec4(0.05f, 0.06f, 0.12f, 1.f);

    // Tapping the advert itself counts as a click, as on a real video.
    auto* body = Child(screen, "HouseVideoBody", {0.5f, 0.5f}, {0, 80}, {900, 1100});
    auto* bodyImage = body->AddComponent<engine::Image>();
    bodyImage->sprite = "panel";
    bodyImage->color = glm::vec4(0.2f, 0.3f, 0.55f, 1.f);
    bodyImage->cornerRadius = 40.f;
    auto* bodyButton = body->AddComponent<engine::Button>();
    auto* logo = Child(body, "HouseVideoLogo", {0.5f, 0.5f}, {0, 200}, {600, 400});
    auto* logoImage = logo->AddComponent<engine::Image>();
    logoImage->sprite = "logo";
    // The logo covers part of the body, so it must not take the taps meant for the body's button.
    logoImage->raycastTarget = false;
    auto* title = Child(body, "HouseVideoTitle", {0.5f, 0.5f}, {0, -120}, {860, 120});
    AddText(title, "SMASHWAY", 96.f);
    auto* pitch = Child(body, "HouseVideoPitch", {0.5f, 0.5f}, {0, -260}, {860, 100});
    AddText(pitch, "Smash walls. Jump traps. Go fury!", 48.f);

    // The countdown and the close button keep out of notches and home bars.
    auto* safe = Child(screen, "HouseVideoSafeArea", {0.5f, 0.5f}, {0, 0}, {0, 0});
    safe->GetComponent<engine::RectTransform>()->Stretch();
    safe->GetComponent<engine::RectTransform>()->fitSafeArea = true;
    auto* countdownGo = Child(safe, "HouseVideoCountdown", {0.5f, 0.f}, {0, 220}, {900, 100});
    auto* countdown = AddText(countdownGo, "", 64.f);

    auto* close = Child(safe, "HouseVideoClose", {1.f, 1.f}, {-40, -40}, {140, 140});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->sprite = "close";
    auto* closeButton = close->AddComponent<engine::Button>();

    auto* player = root->AddComponent<HouseVideoPlayer>();
    player->provider = this;
    player->providerAlive = alive_;
    player->countdown = countdown;
    player->remaining = settings.videoSeconds;
    // Fills in the first text now, so the label is not blank before the player's first Update.
    countdown->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(settings.videoSeconds)));

    std::weak_ptr<bool> alive = alive_;
    bodyButton->onClick.AddListener([this, alive] {
        if (auto a = alive.lock(); a && *a) OverlayClicked();
    });
    closeButton->onClick.AddListener([this, alive] {
        if (auto a = alive.lock(); a && *a) OverlayClosed();
    });

    // Stored before the displayed event, so its listeners already find showing() true and no ad
    // ready.
    overlay_ = root;
    root->SetActive(true);
    OnRewardedAdDisplayed.Raise(adUnitId);
}

void HouseRewardedVideo::OverlayClicked() {
    if (overlay_) OnRewardedAdClicked.Raise(showingUnit_);
}

// Reports the reward but leaves the overlay open; the player still has to close it, which raises
// the hidden event afterwards. finished_ is set first so that reward listeners can read it.
void HouseRewardedVideo::OverlayFinished() {
    if (!overlay_) return;
    finished_ = true;
    OnRewardedAdReceivedReward.Raise(showingUnit_, "house", 1);
}

void HouseRewardedVideo::OverlayClosed() {
    engine::GameObject* go = overlay_.Get();
    if (!go) return;
    // The reference is dropped before the hidden event, so a repeated close does nothing and a
    // listener sees showing() as false. showingUnit_ keeps its value, as the event still needs it.
    overlay_.Reset();
    go->SetActive(false);
    scene_.Destroy(go);
    OnRewardedAdHidden.Raise(showingUnit_);
}

}  // namespace sdk
