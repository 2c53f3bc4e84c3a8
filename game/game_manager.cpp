#include "game/game_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "game/ball_list.h"
#include "game/game_screens.h"
#include "game/project_names.h"
#include "game/save_calls.h"
#include "game/trace.h"

namespace cf {

Ref<GameManager> GameManager::_instance;

namespace {

Object* Child(Object* parent, size_t index) {
  return parent ? parent->GetChild(index) : nullptr;
}

template <class T>
T* ComponentOf(Object* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

GameManager::GameManager() {
  // The operations the level flow calls by name with a delay.
  RegisterAction("GameComplete", [this] { GameComplete(); });
  RegisterAction("Complete", [this] { Complete(); });
  RegisterAction("TicketEventOn", [this] { TicketEventOn(); });
}

GameManager& GameManager::Instance() {
  return FindOrCreate(_instance, "GameManager");
}

// ---- The dia balance -----------------------------------------------------------------------------

int GameManager::userDia() {
  return UnShuffle(_userDia);
}

int GameManager::Shuffle(int x) const {
  const long long shown = static_cast<long long>(x) + changeNum;
  return static_cast<int>(std::clamp<long long>(shown, 0, std::numeric_limits<int>::max()));
}

void GameManager::SetUserDia(int value) {
  _userDia = Shuffle(value);
  tempUserDia = _userDia;
}

int GameManager::UnShuffle(int x) {
  tempUserDia = _userDia;
  return x - changeNum;
}

// ---- The start sequence --------------------------------------------------------------------------

void GameManager::Start() {
  Engine& e = engine();
  if (Input* input = Input::Of(e)) input->multiTouchEnabled = false;
  e.DontDestroyOnLoad(&object());
  e.time().targetFrameRate = 60;
#ifdef NDEBUG
  isDebugBuildChk = false;
#else
  isDebugBuildChk = true;
#endif
  save::BindGameState(*this);
  save::LoadUserData();
  save::SaveUserLog("none", 999, 0, "login", 0);
  if (startLevel > 0) saveLevel = startLevel;

  if (!uiManager)
    if (Object* ui = e.FindWithTag(tags::kUi)) uiManager = ui->GetComponent<GameScreens>();

  DailyBonusAtStart();
  ShowHeldTickets();

  if (uiManager) uiManager->ShowSettings();

  playerPos = Vec3(0, 0.9f, -7.8f);
  playerRot = IdentityRotation();
  if (Camera* camera = Camera::main()) cameraPos = camera->WorldToScreenPoint(playerPos);
  if (DiaText) DiaText->text = std::to_string(tempUserDia);
  playcount = 0;

  ResourceLoad();
  Init();
  PlayerSetting();
  Load(levelString + std::to_string(saveLevel));

  if (links.rebuildShop) links.rebuildShop();
  todayRatePop = false;
  levelClearCount = 0;
}

void GameManager::DailyBonusAtStart() {
  if (claimCount >= 1 && claimCount <= 19 && links.openDailyBonus) links.openDailyBonus();
}

void GameManager::ShowHeldTickets() {
  // A third ticket is never kept across runs: it is collected again.
  if (userTicket > 1) userTicket = 1;
  for (int k = 0; k <= userTicket; ++k)
    if (Image* icon = TicketIcon(k)) icon->sprite = ticketImg1;
}

// ---- The play reset, the templates, the ball and the field ---------------------------------------

void GameManager::Init() {
  gameOverChk = false;
  gameCompleteChk = false;
  gamePlayChk = false;
  obstacleEffect = true;
  gameOverCount = 5.0f;
  gameCompleteCount = 0;
  playPaidChk = false;
  playCompleteCount = 0;
  playDiaCount = 0;
  gameDiaCount = 0;
  tempClaimTicket = 0;
  ActiveObjectOff();
  if (LevelText) LevelText->text = levelTextString + std::to_string(saveLevel);
}

void GameManager::ResourceLoad() {
  for (int n = 0; n <= 9; ++n)
    dominoPrefab.push_back(engine().resources().LoadTemplate("Domino/DominoCommon00" + std::to_string(n)));
  for (int n = 10; n <= 11; ++n)
    dominoPrefab.push_back(engine().resources().LoadTemplate("Domino/DominoCommon0" + std::to_string(n)));
}

void GameManager::PlayerSetting() {
  Engine& e = engine();
  // The last play's ball leaves the physics world at once, as the old dominos do: the new field
  // is built in this same frame, and a new domino must not be struck by it before the shot.
  if (tempBall) {
    tempBall->SetActive(false);
    e.Destroy(tempBall.Get());
  }
  tempBall.Reset();
  const size_t ballCount = playerList ? playerList->commonBallList.size() : 0;
  if (ballCount == 0) {
    e.log().Error("GameManager: the scene gives no ball templates; no ball is placed");
    return;
  }
  if (ballIndex < 0 || static_cast<size_t>(ballIndex) >= ballCount) {
    // Only a damaged save can choose a ball the game does not have.
    e.log().Warning("GameManager: chosen ball " + std::to_string(ballIndex) + " is not among the " +
                    std::to_string(ballCount) + " ball templates; ball 0 is used");
    ballIndex = 0;
  }
  Object* ball = nullptr;
  e.BuildBatch([&] {
    ball = e.Instantiate(playerList->commonBallList[ballIndex]);
    if (!ball) return;
    ball->SetActive(false);
    ball->transform().SetPositionAndRotation(playerPos, playerRot);
    if (auto* body = ball->GetComponent<Rigidbody>()) body->SetKinematic(false);
    ball->SetActive(true);
  });
  tempBall.Reset(ball);
}

void GameManager::ActiveObjectOff() {
  Engine& e = engine();
  // Out of the physics world at once: the next field may be built in this same frame, and a new
  // domino standing where an old one lies must not be struck by it.
  for (auto& domino : dominoObject)
    if (domino) {
      domino->SetActive(false);
      e.Destroy(domino.Get());
    }
  dominoObject.clear();
  // The other level objects take no further part once switched off; they go too, so that a long
  // session does not pile up switched-off objects.
  for (auto* list : {&obstacleObject, &diaObject, &ticketObject}) {
    for (auto& o : *list)
      if (o) {
        o->SetActive(false);
        e.Destroy(o.Get());
      }
    list->clear();
  }
}

void GameManager::ReSetting(int type) {
  if (type == 2) {
    gameCompleteCount = 0;
    playDiaCount = 0;
    ActiveObjectOff();
    Load(levelString + std::to_string(saveLevel));
  } else if (type == 1) {
    PlayerSetting();
  }
}

// ---- The play timer ------------------------------------------------------------------------------

void GameManager::Update() {
  if (!gamePlayChk) return;
  gameOverCount -= engine().time().deltaTime;
  if (gameOverCount >= 0) return;
  gamePlayChk = false;
  if (gameCompleteChk) return;
  if (uiManager) uiManager->GameOver();
  Trace::Event("gameover", {{"level", saveLevel}});
  TakeBackPlayTickets();
}

void GameManager::TakeBackPlayTickets() {
  if (tempClaimTicket < 1) return;
  for (int k = userTicket - tempClaimTicket + 1; k <= userTicket; ++k)
    if (Image* icon = TicketIcon(k)) icon->sprite = ticketImg2;
  userTicket -= tempClaimTicket;
}

void GameManager::PlayEffect(int effect) const {
  if (links.playEffect) links.playEffect(effect);
}

Image* GameManager::TicketIcon(int k) const {
  if (k < 0 || !uiManager) return nullptr;
  return ComponentOf<Image>(Child(Child(uiManager->publicUi.Get(), 9), static_cast<size_t>(k)));
}

// ---- The dia counter -----------------------------------------------------------------------------

void GameManager::DiaTextUpdate(float target, float current) {
  StartCoroutine(DiaCountAni(target, current));
}

Routine GameManager::DiaCountAni(float target, float current) {
  co_await diaTextDelay;
  const float offset = target - current;
  Text* size = uiManager ? ComponentOf<Text>(Child(Child(uiManager->publicUi.Get(), 1), 1)) : nullptr;
  auto show = [this](const std::string& text) {
    if (DiaText) DiaText->text = text;
  };
  if (target > current) {
    if (size) size->fontSize = 62;
    while (current < target) {
      current += offset * engine().time().deltaTime;
      show(std::to_string(static_cast<int>(current)));
      co_await NextFrame{};
    }
    if (size) size->fontSize = 42;
    show(std::to_string(tempUserDia));
  } else if (target < current) {
    while (current > target) {
      current += offset * engine().time().deltaTime;
      show(std::to_string(static_cast<int>(current)));
      co_await NextFrame{};
    }
    show(std::to_string(tempUserDia));
  } else {
    show(std::to_string(tempUserDia));
  }
}

// ---- Pause and quit ------------------------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
  if (paused) save::SaveUserData();
}

void GameManager::OnApplicationQuit() {
  if (ticketEvent && ticketEvent->activeSelf()) return;
  save::SaveUserData();
  save::SaveUserLog("none", 999, 0, "quit", 0);
}

}  // namespace cf
