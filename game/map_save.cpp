/*
 * Turns scene objects into level records and writes them as one JSON level file. Both entry points
 * run the same course: reset idCount, fill the four object lists, size mapData for the largest
 * possible result, let the add steps fill records through NextRecord, cut the unused tail and call
 * Write. The lists, mapData and idCount are members shared by these steps, so the finders must run
 * before the sizing, and the sizing before the first add step. The order of the add calls is the
 * group order in the file.
 */
#include "game/map_save.h"

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "game/game_manager.h"
#include "game/json_helper.h"
#include "game/project_names.h"
#include "game/record_settings.h"

namespace cf {

namespace {

// A level file name is one plain name: no folders, nothing that climbs out of the Data folder.
bool PlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

}  // namespace

bool WriteLevelFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  FileResult written = WriteFileAtomic(file, text);
  if (!written) error = written.error;
  return written.ok;
}

bool MapSave::MapDataSave(const std::string& file) {
  // Checked before anything is touched, so a refused name leaves the records and lastFile() of the
  // previous save as they were.
  if (!PlainFileName(file)) {
    engine().log().Error("MapSave: \"" + file + "\" is not a plain file name; nothing is written");
    return false;
  }
  idCount = 0;
  FindObject();
  // One slot per object is an upper bound, since an add step takes at most one record per object;
  // NextRecord relies on this and does no bounds check. With 10 dominos, 3 obstacles, 2 dia and 1
  // ticket there are 16 slots; if one obstacle is skipped, idCount ends at 15 and the resize below
  // drops the last slot.
  mapData.assign(dominoObject.size() + obstacleObject.size() + diaObject.size() + ticketObject.size(),
                 MapData{});
  DominoDataAdd();
  ObstacleDataAdd();
  DiaDataAdd();
  TicketDataAdd();
  mapData.resize(idCount);  // objects that could not be saved leave no empty records
  return Write(file + ".json");
}

bool MapSave::RunMapSave() {
  idCount = 0;
  FindObject1();
  mapData.assign(dominoObject.size() + obstacleObject.size() + diaObject.size() + ticketObject.size(),
                 MapData{});
  DominoDataAdd();
  ObstacleDataAdd1();
  DiaDataAdd1();
  TicketDataAdd1();
  mapData.resize(idCount);
  return Write(std::string(GameManager::levelString) + std::to_string(GameManager::Instance().saveLevel) +
               ".json");
}

void MapSave::FindObject() {
  Engine& e = engine();
  dominoObject = e.FindAllWithTag(tags::kDomino);
  obstacleObject = e.FindAllWithTag(tags::kObstacle);
  diaObject = e.FindAllWithTag(tags::kDia);
  ticketObject = e.FindAllWithTag(tags::kTicket);
}

// Entries keep the index they have in the controller's lists, because the later steps pair entry i
// with the stored place i. Dropping empty entries here would shift places onto the wrong objects.
void MapSave::FindObject1() {
  GameManager& game = GameManager::Instance();
  dominoObject = engine().FindAllWithTag(tags::kDomino);
  auto copy = [](const std::vector<Ref<Object>>& from, std::vector<Object*>& to) {
    to.clear();
    for (auto& o : from) to.push_back(o.Get());  // a destroyed object stays as an empty entry
  };
  copy(game._obstacleObject(), obstacleObject);
  copy(game._diaObject(), diaObject);
  copy(game._ticketObject(), ticketObject);
}

// The reference points into mapData and holds until that vector is next assigned or resized, which
// no add step does.
MapData& MapSave::NextRecord() {
  MapData& r = mapData[idCount];
  r = MapData{};
  ++idCount;
  return r;
}

void MapSave::DominoDataAdd() {
  for (Object* o : dominoObject) {
    auto* d = o->GetComponent<RecordSettings>();
    if (!d) {
      engine().log().Warning("MapSave: domino \"" + o->name + "\" has no DominoControl; it is not saved");
      continue;
    }
    // Taken only after the component check, so a skipped domino uses up no slot.
    MapData& r = NextRecord();
    // GiveSettings receives the whole record, so place and rotation are set after it and have the
    // last word.
    d->GiveSettings(r);
    r.Pos = o->transform().position();
    r.Rot = o->transform().rotation();
  }
}

namespace {
// An obstacle without its component cannot be saved: it is left out, with a log line.
bool Saveable(Engine& e, Object* o) {
  if (o->GetComponent<RecordSettings>()) return true;
  e.log().Warning("MapSave: obstacle \"" + o->name + "\" has no BasicObstacleControl; it is not saved");
  return false;
}

// Uses the component unchecked: callers must have passed Saveable for this object first.
void ObstacleSettings(Object* o, MapData& r) {
  o->GetComponent<RecordSettings>()->GiveSettings(r);
}
}  // namespace

void MapSave::ObstacleDataAdd() {
  for (Object* o : obstacleObject) {
    if (!Saveable(engine(), o)) continue;
    MapData& r = NextRecord();
    ObstacleSettings(o, r);
    r.Pos = o->transform().localPosition();
    r.Rot = o->transform().rotation();
  }
}

void MapSave::ObstacleDataAdd1() {
  GameManager& game = GameManager::Instance();
  for (size_t i = 0; i < obstacleObject.size(); ++i) {
    Object* o = obstacleObject[i];
    if (!o) {
      engine().log().Warning("MapSave: obstacle " + std::to_string(i) +
                             " of the level is gone; it is not saved");
      continue;
    }
    if (!Saveable(engine(), o)) continue;
    MapData& r = NextRecord();
    ObstacleSettings(o, r);
    // Position and rotation fall back separately to the object's present state when their stored
    // list is too short: with 5 obstacles and 4 stored places, index 4 takes its current world
    // position.
    r.Pos = i < game.tempObstaclePos.size() ? game.tempObstaclePos[i] : o->transform().position();
    r.Rot = i < game.tempObstacleRot.size() ? game.tempObstacleRot[i] : o->transform().rotation();
  }
}

void MapSave::DiaDataAdd() {
  for (Object* o : diaObject) {
    MapData& r = NextRecord();
    r.Type = 300;
    r.name = "Dia_000";
    r.Pos = o->transform().position();
    r.Rot = o->transform().rotation();
  }
}

// Only the length of diaObject counts here, so a destroyed dia still gets its record. One without
// a stored place is left out: 5 dia with 3 places give 3 records, while a missing rotation merely
// becomes the identity.
void MapSave::DiaDataAdd1() {
  GameManager& game = GameManager::Instance();
  for (size_t i = 0; i < diaObject.size() && i < game.tempDiaPos.size(); ++i) {
    MapData& r = NextRecord();
    r.Type = 300;
    r.name = "Dia_000";
    r.Pos = game.tempDiaPos[i];
    r.Rot = i < game.tempDiaRot.size() ? game.tempDiaRot[i] : IdentityRotation();
  }
}

void MapSave::TicketDataAdd() {
  for (Object* o : ticketObject) {
    MapData& r = NextRecord();
    r.Type = 400;
    r.name = "Ticket";
    r.Pos = o->transform().position();
    r.Rot = o->transform().rotation();
  }
}

void MapSave::TicketDataAdd1() {
  GameManager& game = GameManager::Instance();
  for (size_t i = 0; i < ticketObject.size() && i < game.tempTicketPos.size(); ++i) {
    MapData& r = NextRecord();
    r.Type = 400;
    r.name = "Ticket";
    r.Pos = game.tempTicketPos[i];
    r.Rot = i < game.tempTicketRot.size() ? game.tempTicketRot[i] : IdentityRotation();
  }
}

bool MapSave::Write(const std::string& fileName) {
  const std::filesystem::path folder =
      outputFolder.empty() ? engine().resources().root() / "Data" : outputFolder;
  lastFile_ = folder / fileName;
  const std::string text = JsonHelper::ToJson(mapData, false);
  std::string error;
  if (!WriteLevelFile(lastFile_, text, error)) {
    engine().log().Error("MapSave: the level file was not written: " + error);
    return false;
  }
  engine().log().Info("MapSave: wrote " + std::to_string(mapData.size()) + " records to \"" +
                      lastFile_.string() + "\"");
  return true;
}

}  // namespace cf
