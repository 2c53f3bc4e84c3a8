// Fuzz target: the save file decrypted and read. Each input is tried twice: as the file itself
// (Base64 of a cipher text, which random bytes rarely are) and as the text inside it, encrypted
// the way the game writes it, so that the reading of the record is reached as well. Besides not
// crashing: the cipher gives back any text it was given, a refused record always says why, and a
// record the game would play with is written and read back unchanged.
//
// Built with libFuzzer under clang (CHAINFALL_FUZZ); replayed over its corpus by the normal tests.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/build_settings.h"
#include "persistence/save_data.h"
#include "persistence/save_data_controller.h"

namespace {

using namespace cf;

// What the game can reach: as GameManager has it.
constexpr SaveRules kRules{24, 318264, 1'000'000};

// The save's key string, from the shipped build settings (the seeds are real saves).
const std::string& SaveKey() {
  static const std::string key = [] {
    std::ifstream in(std::string(CHAINFALL_RESOURCES_DIR) + "/Settings/build.json");
    std::stringstream text;
    text << in.rdbuf();
    std::optional<BuildSettings> settings = BuildSettings::Parse(text.str());
    if (!settings) {
      std::fprintf(stderr, "save fuzz: no build settings\n");
      std::abort();
    }
    return settings->privateKey;
  }();
  return key;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "save fuzz: %s\n", what);
  std::abort();
}

void ReadRecord(const std::string& json) {
  std::string why;
  std::optional<SaveData> record = LastRecordFromJson(json, &why);
  if (!record) {
    Require(!why.empty(), "a refused record gives no reason");
    return;
  }
  if (OutOfReach(*record, kRules)) return;
  std::optional<SaveData> again = LastRecordFromJson(ToJson(SaveList{{*record}}));
  Require(again && *again == *record, "a playable record does not read back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (std::optional<std::string> plain = SaveDataController::Decrypt(input, SaveKey())) ReadRecord(*plain);
  const std::string file = SaveDataController::Encrypt(input, SaveKey());
  std::optional<std::string> plain = SaveDataController::Decrypt(file, SaveKey());
  Require(plain && *plain == input, "the cipher does not give back the text it was given");
  ReadRecord(*plain);
  return 0;
}
