#pragma once
// SaveDataController: the player's progress in one encrypted file, the gain log and the decoy files.
//
// Files, inside the private data folder (the engine's DataFolder module):
//   "ad/ad_js.json"          the save: Base64 of AES-128-CBC of the compact JSON of SaveList
//   "ad/ad_js.json.bak"      the save as it was before the last save (the previous good one)
//   "other/promo.json"       the gain log: one Base64 chunk per SaveLog, appended with no separator
//   "ad/ad_cash.json", "global/global.json", "other/analytics.json"   the decoy files
// The two cipher key strings come from the build settings (resources/Settings/build.json).
//
// How the game controller hands its state over. This layer sits below the game and knows nothing
// of GameManager; it works on plain records:
//
//   // at start
//   SaveData defaults = <GameManager's fields as they stand, see SaveData's comments>;
//   SaveRules rules{commonBallCount, changeNum, <the highest level the game plays>};
//   LoadResult r = SaveDataController::instance().LoadUserData(defaults, rules);
//   <copy r.data into GameManager, in the order saveDate, level, dia (through the userDia
//    property, which adds changeNum back), ticket, domino, commonBall, uniqueBall,
//    notHaveCommonBall, dailyBonusCounter, gainDates, rewardCounter, ticketEventCounter, sound,
//    music, haptic, currentBallIndex, currentDominoIndex>
//   // at every save and gain
//   SaveDataController::instance().SaveUserData(<GameManager's fields as a SaveData>);
//   SaveDataController::instance().SaveUserLog("dia", 999, 20, "dailybonus", 0, <userDia>);
//
// r.data is always the state to play with: the loaded record, or the first-run values (also
// after a damaged save with no usable backup). Or, once, bind the state and use the calls
// without arguments as the other components do:
//
//   SaveDataController::instance().BindState({gather, apply, storedDia, rules});
//   SaveDataController::instance().SaveUserData();
//
// Every operation returns normally: failures (a full disk, a read-only folder, a damaged file)
// are turned into one log line and a false/"not saved" result, with the game state unchanged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "persistence/save_data.h"

namespace cf {

class DataFolder;

// How a load went.
enum class LoadStatus {
  Loaded,              // the save file was read
  FirstRun,            // there was no save: the first-run values were set up and saved
  RestoredFromBackup,  // the save was unreadable (set aside) or missing; the backup was loaded
  DamagedFreshStart,   // the save was unreadable and set aside, no backup read: first-run values
  Unavailable,         // no data folder or no key strings: the defaults, nothing read or written
};

struct LoadResult {
  LoadStatus status = LoadStatus::Unavailable;
  SaveData data;       // the state the game plays with from now on
  bool saved = false;  // the save file holds data (a first-run or restore write did not fail)
};

// The first-run claim date: 1 January of year 1 at 00:00:01, earlier than any real day.
inline constexpr const char* kFirstRunClaimDate = "01/01/0001 00:00:01";

class SaveDataController : public Component {
 public:
  // The game state seen through plain functions, for the calls without arguments.
  struct StateBinding {
    std::function<SaveData()> gather;            // the current state (saveDate is stamped here)
    std::function<void(const SaveData&)> apply;  // copy a loaded record into the game
    std::function<int()> storedDia;              // the userDia property
    SaveRules rules;
  };

  // The one controller: found in the scene, or a new object "SaveDataController" carrying it
  // (kept across scene loads).
  static SaveDataController& instance();

  // Saves state as the whole save record (saveDate is stamped with the clock's now). False, with
  // one log line, when it could not be written; the file and this controller are then unchanged.
  bool SaveUserData(const SaveData& state);
  // Reads the save record; sets up the first run when there is none (see LoadStatus). A record
  // that rules say the game can never reach counts as unreadable.
  LoadResult LoadUserData(const SaveData& defaults, const SaveRules& rules);
  // Appends one gain-log record, then one chunk to each decoy file. dia is the price paid
  // (diaSpent); storedDia the balance in its stored form. False, with one log line, when a
  // write failed (after a failed record no decoy is written).
  bool SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia,
                   int storedDia);

  void BindState(StateBinding binding) { binding_ = std::move(binding); }
  bool SaveUserData();
  LoadResult LoadUserData();
  bool SaveUserLog(const std::string& type, int index, int amount, const std::string& path, int dia);

  // The cipher of all the files: AES-128-CBC, PKCS#7, key and IV both the key string's first 16
  // UTF-8 bytes (zero-padded), Base64 out. Decrypt gives nothing for text that is not Base64 or
  // not a cipher text under that key.
  static std::string Encrypt(const std::string& data, const std::string& key);
  static std::optional<std::string> Decrypt(const std::string& data, const std::string& key);

  // The first-run record: base with the first common ball and the first domino design owned,
  // the first-run claim date, no ticket and common balls 1 .. commonBallCount - 1 not owned.
  static SaveData FirstRunRecord(SaveData base, int commonBallCount);

  static constexpr const char* strPool = "abcdefghijklmnopqrstuvwxyz1234567890";

  // The file names inside the data folder.
  static constexpr const char* kSaveFile = "ad/ad_js.json";
  static constexpr const char* kBackupFile = "ad/ad_js.json.bak";
  static constexpr const char* kGainLogFile = "other/promo.json";
  static constexpr const char* kDecoyFile1 = "ad/ad_cash.json";
  static constexpr const char* kDecoyFile2 = "global/global.json";
  static constexpr const char* kDecoyFile3 = "other/analytics.json";

  SaveList saveDatasList;           // what the save file serialises
  std::vector<SaveData> saveDatas;  // the records of the last save: the current state, once
  SaveData saveData;                // the record the last save wrote

  const std::string& privateKey();
  const std::string& privateKey1();

 private:
  bool UserSaveData(const SaveData& state);
  LoadResult UserDataLoad(const SaveData& defaults, const SaveRules& rules);
  bool UserSaveLog(const std::string& type, int index, int amount, const std::string& path, int dia,
                   int storedDia);
  bool TempFile();

  // The data folder and the key strings; false (and one log error the first time) without them.
  bool Ready();
  std::string Stamp() const;
  // Reads a save file: the record, or nothing with the reason.
  std::optional<SaveData> ReadSave(const std::string& relative, const SaveRules& rules, std::string* why);
  bool WriteSaveText(const std::string& text, const char* what);

  static Ref<SaveDataController> instance_;
  StateBinding binding_;
  DataFolder* folder_ = nullptr;
  std::string privateKey_, privateKey1_;
  bool readyChecked_ = false, ready_ = false;
  // Set when an unreadable save could not be set aside: it must not be overwritten.
  bool saveBlocked_ = false;
  uint64_t decoyDraws_ = 0;
};

}  // namespace cf
