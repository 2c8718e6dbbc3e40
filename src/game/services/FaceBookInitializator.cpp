/*
 * Starts the social SDK, or just activates the app when the SDK is already running, and stops or
 * resumes game time as the overlay comes and goes.
 */
#include "game/services/FaceBookInitializator.h"

#include <iostream>

#include "engine/Ref.h"
#include "engine/Scene.h"

namespace game {

void FaceBookInitializator::Awake() {
    if (!socialSdk) return;
    if (socialSdk->IsInitialized()) {
        socialSdk->ActivateApp();
        return;
    }
    // The SDK may answer after this component is gone; the handle makes that harmless.
    engine::Ref<FaceBookInitializator> self(this);
    socialSdk->Init(
        [self] {
            if (FaceBookInitializator* me = self.Get()) me->InitCallback();
        },
        [self](bool shown) {
            if (FaceBookInitializator* me = self.Get()) me->OnHideUnity(shown);
        });
}

void FaceBookInitializator::InitCallback() {
    // The callback carries no result, so success is read back from the SDK.
    if (socialSdk && socialSdk->IsInitialized())
        socialSdk->ActivateApp();
    else
        std::clog << "Failed to Initialize the Facebook SDK\n";
}

// A scale of 0 stops scaled game time; showing the game sets it to 1.
void FaceBookInitializator::OnHideUnity(bool isGameShown) { scene().time().timeScale = isGameShown ? 1.f : 0.f; }

}  // namespace game
