/*
 * Hands out the advertising identifiers as views of the build's macros, so nothing is loaded at
 * run time.
 */
#include "timers_ads/ad_settings.h"

namespace nl::ad_settings {

std::string_view banner_unit() { return NERILUNE_AD_BANNER_UNIT; }
std::string_view interstitial_unit() { return NERILUNE_AD_INTERSTITIAL_UNIT; }
std::string_view rewarded_unit() { return NERILUNE_AD_REWARDED_UNIT; }
std::string_view sdk_key() { return NERILUNE_AD_SDK_KEY; }

}  // namespace nl::ad_settings
