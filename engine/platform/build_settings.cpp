/*
 * Turns the JSON settings text into a BuildSettings and keeps it as an engine module. Of returns
 * the installed settings or has Install load the resource and pass it through Parse, and the
 * module is added only on success. Parse fills a local value section by section and gives it up at
 * the first entry of the wrong type, so no half-read settings get out.
 */
#include "engine/platform/build_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace cf {

namespace {

using nlohmann::json;

// The text at key of object, or empty; false when the entry is there but is not a text.
bool ReadText(const json& object, const char* key, std::string& out, std::string* error) {
  // A section that is not an object counts as empty: "links": 5 leaves both pages blank without an
  // error.
  if (!object.is_object() || !object.contains(key)) return true;
  const json& value = object.at(key);
  if (!value.is_string()) {
    if (error) *error = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

bool ReadAdUnits(const json& object, AdUnitIds& out, std::string* error) {
  return ReadText(object, "appId", out.appId, error) && ReadText(object, "banner", out.banner, error) &&
         ReadText(object, "interstitial", out.interstitial, error) &&
         ReadText(object, "rewardedVideo", out.rewardedVideo, error);
}

const json& Section(const json& root, const char* key) {
  // Static because a reference to it is returned; an ordinary local would be gone by then.
  static const json empty = json::object();
  return root.contains(key) ? root.at(key) : empty;
}

}  // namespace

std::optional<BuildSettings> BuildSettings::Parse(const std::string& text, std::string* error) {
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, broken JSON comes back as a discarded value.
  if (root.is_discarded() || !root.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  BuildSettings s;
  const json& cipher = Section(root, "cipher");
  const json& ads = Section(root, "ads");
  const json& links = Section(root, "links");
  // The chain stops at the first failure, so the error names the first bad entry in this order.
  if (!ReadText(cipher, "privateKey", s.privateKey, error) ||
      !ReadText(cipher, "privateKey1", s.privateKey1, error) || !ReadAdUnits(ads, s.adUnits, error) ||
      !ReadAdUnits(Section(ads, "test"), s.testAdUnits, error) ||
      !ReadText(links, "storePage", s.storePage, error) ||
      !ReadText(links, "supportPage", s.supportPage, error))
    return std::nullopt;
  if (s.privateKey.empty() || s.privateKey1.empty()) {
    if (error) *error = "the cipher key strings \"privateKey\" and \"privateKey1\" are missing";
    return std::nullopt;
  }
  return s;
}

BuildSettingsModule* BuildSettingsModule::Install(Engine& engine) {
  std::optional<std::string> text = engine.resources().LoadText("Settings/build");
  if (!text) {
    engine.log().Error("Build settings \"Settings/build.json\" are missing");
    return nullptr;
  }
  std::string why;
  std::optional<BuildSettings> settings = BuildSettings::Parse(*text, &why);
  if (!settings) {
    engine.log().Error("Build settings \"Settings/build.json\" are unusable: " + why);
    return nullptr;
  }
  return &engine.AddModule<BuildSettingsModule>(std::move(*settings));
}

const BuildSettings* BuildSettingsModule::Of(Engine& engine) {
  BuildSettingsModule* module = engine.GetModule<BuildSettingsModule>();
  // A failed install adds no module, so the next call reads the resource and logs again.
  if (!module) module = Install(engine);
  return module ? &module->settings : nullptr;
}

}  // namespace cf
