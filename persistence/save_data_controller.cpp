/*
 * Turns the game's progress into an encrypted save file and reads it back, with a backup and an
 * appended gain log beside it. File work starts with Ready, which finds the data folder and key
 * strings. A save runs from record to JSON to cipher text to an atomic write; ReadSave goes the
 * same way backwards and then checks the game's limits. Loading tries the save, then the backup,
 * then first-run values, and may set saveBlocked_, which makes later saves refuse. The overloads
 * without arguments reach the state through binding_.
 */
#include "persistence/save_data_controller.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/build_settings.h"
#include "engine/platform/files.h"

namespace fs = std::filesystem;

namespace cf {

Ref<SaveDataController> SaveDataController::instance_;

namespace {

constexpr const char* kWho = "SaveDataController: ";

// Looks at the path itself without following a link, so a link to a missing target still counts as
// present. An error goes into ec instead of being thrown.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The stamp put into the name of a file that is set aside: sortable and without slashes.
std::string FileStamp(const DateTime& t) {
  // Zero-padded fields make text order equal time order: 5 March 2024, 07:08:09 gives
  // "20240305-070809".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buffer;
}

std::string TrimTrailingSpace(std::string text) {
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

}  // namespace

SaveDataController& SaveDataController::instance() {
  // The controller lives for the rest of the run: one it makes itself survives scene loads, so the
  // bound game state is never lost to a scene switch.
  const bool made = !instance_ && !Engine::Current()->FindObjectOfType<SaveDataController>();
  // made has to be worked out before this call, since afterwards a controller exists in either
  // case. One that was already in the scene is not marked here to survive scene loads.
  SaveDataController& controller = FindOrCreate(instance_, "SaveDataController");
  if (made) controller.engine().DontDestroyOnLoad(&controller.object());
  return controller;
}

// ---- Set-up ----------------------------------------------------------------------------------------

bool SaveDataController::Ready() {
  if (ready_) return true;
  if (readyChecked_) return false;
  readyChecked_ = true;
  folder_ = DataFolder::Of(engine());
  const BuildSettings* settings = BuildSettingsModule::Of(engine());
  // folder_ keeps what was found even on failure; callers read it to tell a missing folder from
  // missing build settings in their log text.
  if (!folder_ || !settings) return false;
  privateKey_ = settings->privateKey;
  privateKey1_ = settings->privateKey1;
  ready_ = true;
  return true;
}

const std::string& SaveDataController::privateKey() {
  Ready();
  return privateKey_;
}

const std::string& SaveDataController::privateKey1() {
  Ready();
  return privateKey1_;
}

std::string SaveDataController::Stamp() const {
  return FormatStamp(engine().clock().Now());
}

// Appends to the lists base brings along, so entries already in them stay in front. With
// commonBallCount 4, commonBall gains 0 and notHaveCommonBall gains 1, 2 and 3; with 1 or less the
// latter gains nothing.
SaveData SaveDataController::FirstRunRecord(SaveData base, int commonBallCount) {
  base.commonBall.push_back(0);
  base.domino.push_back(0);
  base.gainDates.push_back(kFirstRunClaimDate);
  base.ticket = -1;
  for (int i = 1; i < commonBallCount; ++i) base.notHaveCommonBall.push_back(i);
  return base;
}

// ---- The save file ---------------------------------------------------------------------------------

bool SaveDataController::SaveUserData(const SaveData& state) {
  return UserSaveData(state);
}

// Set-up, folder, JSON and cipher come first, as they can fail without touching the save file. The
// backup is taken while the old save is still in place, and the new text is written last. The
// member copies change only after that write succeeds, so a false result leaves them at the
// previous save.
bool SaveDataController::UserSaveData(const SaveData& state) {
  auto fail = [this](const std::string& why) {
    engine().log().Error(std::string(kWho) + "the save was not written (" + why +
                         "); the game plays on with its state unchanged");
    return false;
  };
  if (!Ready())
    return fail(folder_ ? "no cipher key strings in the build settings" : "no data folder was given");
  if (saveBlocked_) return fail("the unreadable save of this start could not be set aside and is left alone");
  if (FileResult r = EnsureFolder(folder_->Path("ad")); !r) return fail(r.error);

  // The file holds one record, the current state. (Writing one more copy of it at every save of
  // a run, as the list once did, only made the file and each save grow through a long session; a
  // reader takes the last record either way.)
  SaveData next = state;
  next.saveDate = Stamp();
  SaveList list;
  list.saveDatasObj.assign(1, next);
  const std::string text = Encrypt(ToJson(list), privateKey_);
  // An empty text means that Encrypt failed; writing it would replace the old save with an empty
  // file, which ReadSave rejects.
  if (text.empty()) return fail("the cipher could not run");

  const fs::path file = folder_->Path(kSaveFile);
  std::string backupProblem;
  // A failed backup does not stop the save: its reason is held until the write has succeeded and
  // is then logged as a warning.
  if (Exists(file))
    if (FileResult r = KeepBackup(file, folder_->Path(kBackupFile)); !r) backupProblem = r.error;
  if (FileResult r = WriteFileAtomic(file, text); !r) return fail(r.error);
  if (!backupProblem.empty())
    engine().log().Warning(std::string(kWho) +
                           "saved, but the previous save could not be kept as a backup (" + backupProblem +
                           ")");

  saveData = next;
  // Copied here because the next line moves the list away.
  saveDatas = list.saveDatasObj;
  saveDatasList = std::move(list);
  return true;
}

// Undoes a save step by step, stopping at the first failure with its reason in why. Ready must
// have succeeded before, since folder_ is dereferenced, and why must not be null.
std::optional<SaveData> SaveDataController::ReadSave(const std::string& relative, const SaveRules& rules,
                                                     std::string* why) {
  std::optional<std::string> raw = ReadWholeFile(folder_->Path(relative), why);
  if (!raw) return std::nullopt;
  const std::string text = TrimTrailingSpace(std::move(*raw));
  if (text.empty()) {
    *why = "the file is empty";
    return std::nullopt;
  }
  std::optional<std::string> json = Decrypt(text, privateKey_);
  if (!json) {
    *why = "it is not Base64 of a cipher text under the save key";
    return std::nullopt;
  }
  std::optional<SaveData> record = LastRecordFromJson(*json, why);
  if (!record) return std::nullopt;
  if (std::optional<std::string> beyond = OutOfReach(*record, rules)) {
    *why = *beyond;
    return std::nullopt;
  }
  return record;
}

LoadResult SaveDataController::LoadUserData(const SaveData& defaults, const SaveRules& rules) {
  return UserDataLoad(defaults, rules);
}

// The files found and their readability decide the outcome: no file is a first run, a readable
// save wins over the backup, and a readable backup replaces a missing or set-aside save. When
// set-up fails, the result goes back as Unavailable with the defaults.
LoadResult SaveDataController::UserDataLoad(const SaveData& defaults, const SaveRules& rules) {
  LoadResult result;
  result.data = defaults;
  if (!Ready()) {
    engine().log().Error(
        std::string(kWho) + "the save could not be loaded (" +
        (folder_ ? "no cipher key strings in the build settings" : "no data folder was given") +
        "); the game starts with its defaults");
    return result;
  }
  const fs::path file = folder_->Path(kSaveFile);
  const fs::path backup = folder_->Path(kBackupFile);
  const bool haveSave = Exists(file), haveBackup = Exists(backup);

  // UserSaveData refills saveDatasList when its write succeeds; when it fails the list stays empty
  // and saved is false, yet data still holds the first-run values.
  auto freshStart = [&] {
    saveDatasList = SaveList{};
    result.data = FirstRunRecord(defaults, rules.commonBallCount);
    result.saved = UserSaveData(result.data);
  };

  if (!haveSave && !haveBackup) {
    result.status = LoadStatus::FirstRun;
    freshStart();
    return result;
  }

  std::string story;  // what happened, for the one log line
  const std::string tag = "unreadable-" + FileStamp(engine().clock().Now());
  if (haveSave) {
    std::string why;
    if (std::optional<SaveData> record = ReadSave(kSaveFile, rules, &why)) {
      result.status = LoadStatus::Loaded;
      result.data = *record;
      result.saved = true;
      return result;
    }
    fs::path aside;
    if (FileResult moved = MoveAside(file, tag, &aside); !moved) {
      // It stays where it is, untouched, and nothing overwrites it in this run.
      saveBlocked_ = true;
      result.status = LoadStatus::DamagedFreshStart;
      // freshStart is not used here, because saveBlocked_ would refuse its save and only add a
      // second error line; saved stays false.
      result.data = FirstRunRecord(defaults, rules.commonBallCount);
      engine().log().Error(std::string(kWho) + "\"" + kSaveFile + "\" could not be read back (" + why +
                           ") nor set aside (" + moved.error +
                           "); the game starts with first-run values and will not save in this run");
      return result;
    }
    story = std::string("\"") + kSaveFile + "\" could not be read back (" + why +
            ") and was set aside as \"" + aside.filename().string() + "\"";
  } else {
    story = std::string("\"") + kSaveFile + "\" is missing";
  }

  if (haveBackup) {
    std::string why;
    if (std::optional<SaveData> record = ReadSave(kBackupFile, rules, &why)) {
      result.status = LoadStatus::RestoredFromBackup;
      result.data = *record;
      // Put the backup's exact text back in place, so the next start reads it as the save.
      std::string readError;
      std::optional<std::string> text = ReadWholeFile(backup, &readError);
      // The save's own path is free by now, either missing from the start or just moved aside. If
      // the copy fails, the record is still handed back and the backup stays where it is.
      FileResult copied = text ? WriteFileAtomic(file, *text) : FileResult::Fail(readError);
      result.saved = copied.ok;
      engine().log().Warning(std::string(kWho) + story + "; the backup save was loaded" +
                             (copied ? "" : " (copying it back failed: " + copied.error + ")"));
      return result;
    }
    fs::path aside;
    FileResult moved = MoveAside(backup, tag, &aside);
    story += std::string("; the backup could not be read either (") + why + ")" +
             (moved ? " and was set aside as \"" + aside.filename().string() + "\""
                    : " and could not be set aside (" + moved.error + ")");
  }

  result.status = LoadStatus::DamagedFreshStart;
  engine().log().Error(std::string(kWho) + story + "; the game starts with first-run values");
  // Runs after the log line, so the cause stands before any write error. No save file is in place
  // now, so this save takes no backup.
  freshStart();
  return result;
}

// ---- The gain log and the decoy files --------------------------------------------------------------

bool SaveDataController::SaveUserLog(const std::string& type, int index, int amount, const std::string& path,
                                     int dia, int storedDia) {
  // False can also mean that the record was appended and only a decoy failed, so a second call
  // with the same values would log the gain twice.
  if (!UserSaveLog(type, index, amount, path, dia, storedDia)) return false;
  return TempFile();
}

bool SaveDataController::UserSaveLog(const std::string& type, int index, int amount, const std::string& path,
                                     int dia, int storedDia) {
  auto fail = [&](const std::string& why) {
    engine().log().Error(std::string(kWho) + "the gain-log record \"" + type + "\" from \"" + path +
                         "\" was not written (" + why + "); the game plays on with its state unchanged");
    return false;
  };
  if (!Ready())
    return fail(folder_ ? "no cipher key strings in the build settings" : "no data folder was given");
  if (FileResult r = EnsureFolder(folder_->Path("other")); !r) return fail(r.error);
  // Filled by position: type, index, amount, path, dia and storedDia land in gainType, shopIndex,
  // amount, gainPath, diaSpent and dia. Swapping two of the ints would still compile and log wrong
  // figures.
  SaveLog record{Stamp(), type, index, amount, path, dia, storedDia};
  const std::string text = Encrypt(ToJson(record), privateKey1_);
  if (text.empty()) return fail("the cipher could not run");
  if (FileResult r = AppendToFile(folder_->Path(kGainLogFile), text, /*sync=*/true); !r) return fail(r.error);
  return true;
}

// Relies on the Ready check that UserSaveLog has just passed. A failure at one decoy does not stop
// the others; the reasons are joined into one log line.
bool SaveDataController::TempFile() {
  // A fresh generator per call, seeded from the time and a running count so that two records in
  // the same second still get different decoys.
  const uint64_t seconds = static_cast<uint64_t>(engine().clock().Now().TotalSeconds());
  Random random(seconds * 0x9E3779B97F4A7C15ull + ++decoyDraws_);
  // In strPool index 0 is 'a', 25 is 'z', 26 is '1' and 35 is '0'.
  auto draw = [&](int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += strPool[random.Range(0, 36)];
    return text;
  };
  struct Decoy {
    const char* folder;
    const char* file;
    int length;
    const std::string& key;
  };
  // The decoys in ad and global take the save's key; the one in other takes the key of the gain
  // log in the same folder.
  const Decoy decoys[] = {{"ad", kDecoyFile1, 5, privateKey_},
                          {"global", kDecoyFile2, 6, privateKey_},
                          {"other", kDecoyFile3, 7, privateKey1_}};
  std::string problems;
  for (const Decoy& d : decoys) {
    const std::string chunk = Encrypt(draw(d.length), d.key);
    FileResult r = EnsureFolder(folder_->Path(d.folder));
    if (r) r = AppendToFile(folder_->Path(d.file), chunk, /*sync=*/false);
    if (!r) problems += (problems.empty() ? "" : "; ") + r.error;
  }
  if (problems.empty()) return true;
  engine().log().Error(std::string(kWho) + "a decoy file was not written (" + problems +
                       "); the game plays on with its state unchanged");
  return false;
}

// ---- The calls on the bound game state -------------------------------------------------------------

bool SaveDataController::SaveUserData() {
  if (!binding_.gather) {
    engine().log().Error(std::string(kWho) + "the save was not written (no game state is bound)");
    return false;
  }
  return SaveUserData(binding_.gather());
}

LoadResult SaveDataController::LoadUserData() {
  if (!binding_.gather || !binding_.apply) {
    engine().log().Error(std::string(kWho) + "the save was not loaded (no game state is bound)");
    return {};
  }
  LoadResult result = LoadUserData(binding_.gather(), binding_.rules);
  // Unavailable leaves the game as it is; each other status brings a record to play with,
  // first-run values included.
  if (result.status != LoadStatus::Unavailable) binding_.apply(result.data);
  return result;
}

bool SaveDataController::SaveUserLog(const std::string& type, int index, int amount, const std::string& path,
                                     int dia) {
  // Needs only storedDia, so a binding without gather or apply can still log gains.
  if (!binding_.storedDia) {
    engine().log().Error(std::string(kWho) + "the gain-log record \"" + type +
                         "\" was not written (no game state is bound)");
    return false;
  }
  return SaveUserLog(type, index, amount, path, dia, binding_.storedDia());
}

}  // namespace cf
