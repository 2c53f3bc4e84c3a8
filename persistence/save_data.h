#pragma once
// The records the data folder holds: the player's save record and its wrapper, and one gain-log
// record. Field order is the key order of the files.
#include <optional>
#include <string>
#include <vector>

namespace cf {

// The persisted player record, one field per saved piece of game state.
struct SaveData {
  std::string saveDate;                // when the record was written
  int level = 0;                       // GameManager.saveLevel
  int dia = 0;                         // the userDia property: the balance minus changeNum
  int ticket = 0;                      // userTicket; -1 when no ticket is held
  std::vector<int> domino;             // dominoPurchaseItem
  std::vector<int> commonBall;         // ballPurchaseItem
  std::vector<int> uniqueBall;         // uniqueBallPurchaseItem
  std::vector<int> notHaveCommonBall;  // notHaveCommonBall
  int dailyBonusCounter = 0;           // claimCount
  std::vector<std::string> gainDates;  // claimDate, oldest first
  int rewardCounter = 0;               // Admob.rewardCount
  int ticketEventCounter = 0;          // ticketEventCount
  bool music = false;                  // SoundManager.musicEnable
  bool sound = false;                  // SoundManager.soundEnable
  bool haptic = false;                 // vibrateEnable
  int currentBallIndex = 0;            // ballIndex
  int currentDominoIndex = 0;          // dominoIndex

  bool operator==(const SaveData&) const = default;
};

// What the save file serialises: the list of records written since the program started.
struct SaveList {
  std::vector<SaveData> saveDatasObj;
};

// One gain-log record.
struct SaveLog {
  std::string gainDate;  // the stamp of the moment it is written
  std::string gainType;  // what was gained or spent ("dia", "ball", "none", ...)
  int shopIndex = 999;   // the item's index; 999 when no item is concerned
  int amount = 0;
  std::string gainPath;  // where it came from ("login", "dailybonus", a reward path, ...)
  int diaSpent = 0;      // dia paid; 0 but for shop purchases
  int dia = 0;           // the balance in its stored form (the userDia property)
};

// What the game is like as far as its save goes: how a first run starts, and what a record read
// back may hold. The game never reaches a level outside 1 .. highestLevel, nor a balance
// (dia + changeNum) below 0 or beyond the largest 32-bit number: its additions stop there. A
// record beyond them is damage, handled like an unreadable one.
struct SaveRules {
  int commonBallCount = 24;
  int changeNum = 0;  // the offset between the balance and its stored form
  int highestLevel = 1;
};

// Why the game cannot play with the record (a level or a balance it can never reach); nothing
// when it can.
std::optional<std::string> OutOfReach(const SaveData& record, const SaveRules& rules);

// The compact JSON texts of the files: keys in field order, no spaces, UTF-8.
std::string ToJson(const SaveList& list);
std::string ToJson(const SaveLog& log);

// Reads a save file's JSON text and gives its last record; unknown keys are ignored. Nothing, with
// the reason in *error, when the text is not JSON or nests deeper than a save can, has no
// "saveDatasObj" array of records, the array is empty, the record lacks one of the seventeen keys
// the game always writes, or a value has the wrong type or does not fit its field.
std::optional<SaveData> LastRecordFromJson(const std::string& text, std::string* error = nullptr);

}  // namespace cf
