// The advertising settings of the build: the first network's three unit identifiers and the
// second network's SDK key (CMake cache values NERILUNE_AD_*; placeholders by default). They go
// to the networks and nowhere else: never to the log, the screen or the store.
#pragma once

#include <string_view>

namespace nl::ad_settings {

std::string_view banner_unit();
std::string_view interstitial_unit();
std::string_view rewarded_unit();
std::string_view sdk_key();

}  // namespace nl::ad_settings
