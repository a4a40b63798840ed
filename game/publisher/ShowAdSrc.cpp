/*
 * Both hooks share one helper, so enabling either object makes a single interstitial request if
 * the SDK entry is set.
 */
#include "game/publisher/ShowAdSrc.h"

#include "game/sdk/GameEntry.h"

NL_REGISTER(ShowAdSrc) {}
NL_REGISTER(ShowWhiteAd) {}

namespace {
void showInterstitial() {
    if (GameEntry::Ad) GameEntry::Ad->ShowInterstitialAd();  // no SDK: nothing to show
}
}  // namespace

void ShowAdSrc::onEnable() { showInterstitial(); }
void ShowWhiteAd::onEnable() { showInterstitial(); }
