/*
 * Completes inside the call: the outcome is stored before onInit runs.
 */
#include "sdk/LocalSocialSdk.h"

namespace sdk {

void LocalSocialSdk::Init(InitCallback onInit, GameShownCallback onGameShown) {
    onGameShown_ = std::move(onGameShown);
    initialized_ = !failInit;
    if (onInit) onInit();
}

}  // namespace sdk
