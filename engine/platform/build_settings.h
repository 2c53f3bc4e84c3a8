#pragma once
// The settings of the build, shipped as resources/Settings/build.json and read at start: the two
// cipher key strings of the save file and the gain log, the ad-unit identifiers (production and
// the ad network's published test units), the ad account's application identifier, the store
// page and the support page. None of these is written in the code.
#include <optional>
#include <string>

#include "engine/core/module.h"

namespace cf {

class Engine;

struct AdUnitIds {
  std::string appId;
  std::string banner;
  std::string interstitial;
  std::string rewardedVideo;
};

struct BuildSettings {
  // The cipher key strings: the first for the save file and two decoy files, the second for the
  // gain log and the third decoy file.
  std::string privateKey;
  std::string privateKey1;
  AdUnitIds adUnits;      // production
  AdUnitIds testAdUnits;  // a development build uses these
  std::string storePage;
  std::string supportPage;

  // Reads the settings text. Both key strings must be present and non-empty; the other entries
  // may be missing (empty). Nothing, with the reason in *error, when the text is not usable.
  static std::optional<BuildSettings> Parse(const std::string& text, std::string* error = nullptr);
};

// The build settings as an engine service, read once from the resource "Settings/build".
class BuildSettingsModule : public Module {
 public:
  explicit BuildSettingsModule(BuildSettings settings) : settings(std::move(settings)) {}
  BuildSettings settings;

  // Reads "Settings/build" from the engine's resources and installs it; nullptr (and one log
  // error) when the file is missing or unusable.
  static BuildSettingsModule* Install(Engine& engine);
  // The installed settings, read on first use when none were installed yet; nullptr when they
  // cannot be read.
  static const BuildSettings* Of(Engine& engine);
};

}  // namespace cf
