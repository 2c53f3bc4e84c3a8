#pragma once
// GameManager: the game controller. It owns the game state (level, dia balance, tickets, chosen ball
// and domino design, owned items, daily bonus progress, the counters of the current play) and the
// live objects of the level; every other component reaches that state through Instance().
//
// The start sequence, the play reset, the ball placement, the field clearing, the per-frame play
// timer, the dia counter animation and the pause and quit saves live in game_manager.cpp; the
// level loader in level_loader.cpp; the level flow (winning, moving on, replaying, ticket icons,
// the level test controls) in level_flow.cpp.
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "game/game_links.h"

namespace cf {

class Text;
class Image;
class GameScreens;
class DominoList;
class BallList;
class DailyBonusManager;
class ShopManager;
class FenceLight;

class GameManager : public Component {
 public:
  GameManager();

  // The one controller: the cached one, else the one in the loaded scenes, else a new object named
  // "GameManager" carrying a fresh controller (without any of the scene's references).
  static GameManager& Instance();

  // ---- Fields, in the order the scene editor shows them ----------------------------------------
  static Ref<GameManager> _instance;
  Ref<Text> LevelText;
  Ref<Text> DiaText;
  int tempUserDia = 0;
  int userTicket = -1;
  // userTicket while three tickets are held: the icon row has three places.
  static constexpr int kFullTickets = 2;
  int tempClaimTicket = 0;
  // The fixed offset between the shown balance and its stored form. Never change it: the save files
  // and the gain log hold balances offset by it.
  static constexpr int changeNum = 318264;

 private:
  int _userDia = 0;

 public:
  bool gameOverChk = false;
  float gameOverCount = 1.5f;
  bool gameCompleteChk = false;
  bool gamePlayChk = false;

 private:
  bool restartChk = false;
  int gameCompleteCount = 0;
  // This play has been paid and its level number raised (Complete ran); cleared by the play reset.
  bool playPaidChk = false;

 public:
  int playCompleteCount = 0;
  Ref<GameScreens> uiManager;
  Ref<DominoList> dominos;
  const Template* dia = nullptr;
  const Template* ticket = nullptr;
  std::vector<Ref<Object>> dominoObject;

 private:
  std::vector<Ref<Object>> obstacleObject;
  std::vector<Ref<Object>> diaObject;
  std::vector<Ref<Object>> ticketObject;

 public:
  std::vector<Vec3> tempObstaclePos;
  std::vector<Quat> tempObstacleRot;
  std::vector<Vec3> tempDiaPos;
  std::vector<Quat> tempDiaRot;
  std::vector<Vec3> tempTicketPos;
  std::vector<Quat> tempTicketRot;
  int saveLevel = 1;
  Ref<Object> tempBall;
  Ref<Object> player;
  Ref<BallList> playerList;

 private:
  Vec3 playerPos{0};
  Quat playerRot = IdentityRotation();

 public:
  // Where every ball starts (the screen's refit after a resize reads it for cameraPos).
  Vec3 PlayerStartPosition() const { return playerPos; }
  std::vector<int> ballPurchaseItem;
  std::vector<int> uniqueBallPurchaseItem;
  std::vector<int> dominoPurchaseItem;
  std::vector<int> notHaveCommonBall;
  int ballIndex = 0;
  int dominoIndex = 0;
  Ref<cf::DailyBonusManager> DailyBonusManager;
  int claimCount = 0;
  std::vector<std::string> claimDate;

 private:
  int playDiaCount = 0;

 public:
  int gameDiaCount = 0;
  int dominoDestroyCount = 0;
  int playcount = 0;
  int ticketEventCount = 0;
  static constexpr int TotalMap = 99;

 private:
  Vec3 forceInit{0};

 public:
  static constexpr const char* levelString = "Level_";
  static constexpr const char* levelTextString = "LEVEL ";

 private:
  std::vector<const Template*> dominoPrefab;

 public:
  Ref<cf::ShopManager> ShopManager;
  Ref<FenceLight> fenceLight;
  Ref<Object> ticketEvent;
  // Sprite names of a filled and an empty ticket icon.
  std::string ticketImg1;
  std::string ticketImg2;
  WaitForSeconds diaTextDelay{0.3f};
  Vec3 cameraPos{0};
  int vibrateCount = 0;
  static constexpr int commonBallCount = 24;
  bool todayRatePop = false;
  int levelClearCount = 0;
  std::string saveDate;

 private:
  DateTime currentDate;

 public:
  bool obstacleEffect = false;
  bool isDebugBuildChk = false;

  // The parts above the game controller that it makes act, plugged in by the game scene.
  GameLinks links;

  // ---- Set by the command line before the game scene starts --------------------------------------
  // The level to start at instead of the saved one (0: the saved level).
  static inline int startLevel = 0;
  // A level file to build every level from instead of the shipped ones (empty: the shipped ones).
  static inline std::string levelFileOverride;

  // ---- The dia balance ---------------------------------------------------------------------------
  // userDia is the stored form of the balance: reading it gives _userDia - changeNum (and copies
  // _userDia into tempUserDia); writing v sets _userDia and tempUserDia to v + changeNum. Every
  // change of the balance is written as SetUserDia(userDia() + amount).
  //
  // The balance stays within 0 .. the largest 32-bit number: Shuffle stops at the ends instead of
  // wrapping round. (userDia() is then at most that number - changeNum, so adding any amount the
  // game pays, all far below changeNum, cannot overflow before the setter sees it.)
  int userDia();
  void SetUserDia(int value);
  int Shuffle(int x) const;
  int UnShuffle(int x);

  const std::vector<Ref<Object>>& _obstacleObject() const { return obstacleObject; }
  const std::vector<Ref<Object>>& _diaObject() const { return diaObject; }
  const std::vector<Ref<Object>>& _ticketObject() const { return ticketObject; }

  // ---- Operations --------------------------------------------------------------------------------
  // The play reset.
  void Init();
  // Rebuild after a change in the shop or a reward: 2 rebuilds the level's objects, 1 replaces the
  // ball, anything else does nothing.
  void ReSetting(int type);
  // Starts the dia counter animation from current to target.
  void DiaTextUpdate(float target, float current);

  // The level flow (level_flow.cpp).
  void GameCompleteCount();
  void GameComplete();
  void Complete();
  // The ticket board has closed: a won play not paid yet is paid now (Complete, and the completion
  // screen); one already paid — the board was reached through the completion screen's reward ad —
  // goes on to the next level instead, so that one won play completes its level once.
  void TicketEventEnded();
  void GoNextLevel();
  void NextLevel();
  void GoRePlay(int type);
  void RePlay();
  void RatePop();
  void TicketEventOn();
  void TicketClaimEffect();
  void LobbyTicketRollBack();
  void LevelTestNextLevel();
  void LevelTestPreLevel();
  void LevelTestInput();

  // ---- Engine callbacks --------------------------------------------------------------------------
  void Start() override;   // the start sequence, once
  void Update() override;  // the play timer
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  friend class GameManagerTestAccess;

  // Start sequence steps: the daily bonus calendar opens while 1 to 19 days are claimed; the
  // ticket icons show the tickets held (at most two are kept from the last run).
  void DailyBonusAtStart();
  void ShowHeldTickets();
  void ResourceLoad();
  void PlayerSetting();
  void ActiveObjectOff();
  // Builds the level from the file named by name ("Level_" + saveLevel); level_loader.cpp.
  void Load(const std::string& name);
  Routine DiaCountAni(float target, float current);
  // The tickets collected in this play go back: the icons of those tickets get ticketImg2 and
  // userTicket drops by tempClaimTicket (a lost play, an abandoned replay).
  void TakeBackPlayTickets();
  // Ticket icon k (0 to 2): the picture on child k of child 9 of the screen manager's publicUi.
  Image* TicketIcon(int k) const;
  void PlayEffect(int effect) const;
};

}  // namespace cf
