// The desktop's advertising networks. There are no ad networks on a desktop, so these stand in
// for both: they fill (or fail) after a short load, draw their ads with the UI toolkit over
// everything (a banner strip at the bottom; full-screen cards with a countdown and a close
// button "ad_close"), and report through the same events a phone's SDKs would.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads.h"
#include "platform/ads/ad_views.h"

namespace nl {
class Engine;
}

namespace nl::ads {

// simulated: every load fills; off: no network at all, nothing ever loads or shows;
// failing: every load fails.
enum class SimulatedMode { simulated, off, failing };
std::optional<SimulatedMode> parse_simulated_mode(std::string_view word);
std::string_view simulated_mode_name(SimulatedMode mode);

struct SimulatedSettings {
    SimulatedMode mode = SimulatedMode::simulated;
    double load_seconds = 0.5;          // until a load fills or fails
    double video_seconds = 30.0;        // a rewarded video's countdown to its reward
    double interstitial_seconds = 5.0;  // an interstitial closes itself after this
    IconFinder icons;                   // the app's icons; none: ads without icons
};

// The first network's unit identifiers start with this publisher prefix, then 16 digits, a
// slash and a 10-digit unit number; the second network's key is 86 letters, digits and hyphens.
// A load with an identifier or key of another form fails, as a real network's would.
inline constexpr std::string_view kUnitPrefix = "nl-ads-pub-";
bool unit_id_well_formed(std::string_view id);
bool sdk_key_well_formed(std::string_view key);

// Draws in `engine`, in objects that survive scene changes. Destroy the networks before the
// engine, and after the objects whose components hold ads (or with those objects still alive).
std::unique_ptr<Networks> make_simulated_networks(Engine& engine,
                                                  const SimulatedSettings& settings);

}  // namespace nl::ads
