#pragma once
// MapSave: the level authoring tool. It turns the objects of a scene into level records and writes
// them as a level file, in four groups: all dominos, then obstacles, then dia, then tickets.
//
//   MapDataSave(file)  a level laid out by hand: the active objects tagged "Domino", "Obstacle",
//                      "Dia" and "Ticket" as they stand now, written as file + ".json"
//   RunMapSave()       the level the game controller built: the dominos as they stand now, the
//                      obstacles, dia and tickets at the places they were loaded at, written as the
//                      file of level saveLevel
//
// Files go to outputFolder, the resources' "Data" folder unless the authoring setup names another.
// The write replaces the file as a whole (a temporary file, then a rename), so a failed write never
// leaves half a level behind. Both entry points say whether the file was written.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/map_data.h"

namespace cf {

class MapSave : public Component {
 public:
  // Where the level files go; empty: the "Data" folder of the engine's resources.
  std::filesystem::path outputFolder;

  bool MapDataSave(const std::string& file);
  bool RunMapSave();

  // The file the last save wrote (or tried to write).
  const std::filesystem::path& lastFile() const { return lastFile_; }

 private:
  std::vector<Object*> dominoObject;
  std::vector<Object*> obstacleObject;
  std::vector<Object*> diaObject;
  std::vector<Object*> ticketObject;
  std::vector<MapData> mapData;
  int idCount = 0;

  void FindObject();
  void FindObject1();
  void DominoDataAdd();
  void ObstacleDataAdd();
  void DiaDataAdd();
  void TicketDataAdd();
  void ObstacleDataAdd1();
  void DiaDataAdd1();
  void TicketDataAdd1();
  // The record at idCount, which then moves on.
  MapData& NextRecord();
  bool Write(const std::string& fileName);

  std::filesystem::path lastFile_;
};

// Replaces a level file as one step (a temporary file, synced, then renamed); false with the reason
// when it fails, the old file then untouched.
bool WriteLevelFile(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace cf
