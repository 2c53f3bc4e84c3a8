#pragma once
// TicketEventManager: the ticket prize board that opens when three tickets are held. Nine face-down
// tickets; each ticket held turns one over for a dia prize or the big prize (a common ball not
// owned yet, or 1000 dia when every common ball is owned). When the tickets are used the player
// closes the board, and the level completes, or watches a rewarded ad for three more tickets and
// plays the board once more. The board ends by calling the game controller's Complete().
//
// Layout it addresses by child index:
//   buttonRoot     children 0-8 the ticket buttons; each has 0 the dia won (text), 1 shown with a
//                  dia prize, 2 the ball won (picture)
//   ticketFixUi    1 the big prize's picture, 2 the text shown when the big prize is 1000 dia,
//                  4 shown when the ball was won, 6 the row of three ticket icons, 7 the offer of
//                  three more tickets, 9 the close button
//   ticketMoveUi   children 0-2 each carry as child 0 a row of covers (ticketImg, ticketImg1,
//                  ticketImg2); cover i of row r covers button 3r + i
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace cf {

class ShopManager;

class TicketEventManager : public Component {
 public:
  TicketEventManager();

  Ref<Object> buttonRoot;
  std::array<int, 7> diaPrize{50, 100, 150, 200, 250, 300, 0};
  std::array<int, 7> prizeChance1{79, 209, 339, 419, 469, 499, 999};
  std::array<int, 7> prizeChance2{129, 319, 509, 669, 789, 889, 999};
  std::array<int, 7> prizeChance3{129, 319, 509, 649, 749, 829, 999};
  std::array<int, 7> prizeChance4{129, 329, 529, 699, 819, 919, 999};
  int totDiaPrize = 0;
  int preUserDia = 0;
  int ballPrize = 0;
  int tempPrize = 0;
  Ref<Object> ticketFixUi;
  Ref<Object> ticketMoveUi;
  std::string dia, ticket, ticketEmpty;  // sprite names
  Ref<cf::ShopManager> shopManager;
  Ref<Object> ticketImg, ticketImg1, ticketImg2;
  bool ballPrizeClaim = false;
  bool maxPrizeClaim = false;
  int prize = 0;
  bool rewardAdRepeat = false;
  Ref<Object> diaTextUi;
  Ref<Object> mainCamera;

  void ClickTicket(int index);
  void CloseTicketEvent(bool rewardAd);
  void SlideTicket();
  void CompleteCall();
  // The prize draw on a table; range names the table ("prizeChance1" to "prizeChance4").
  int ChoosePrize(const std::array<int, 7>& table, const std::string& range);
  // The prize of a draw r on a table (the bucket's dia, 0 for the ball).
  int PrizeOf(const std::array<int, 7>& table, int r) const;

  // The rewarded ad for three more tickets ended without its reward (closed early or never
  // loaded): the board is gone, so the level completes as after the close button.
  void AdRepeatMissed();

  void OnEnable() override;

 private:
  void Init();
  Routine Slider();
  void GoToCompletion();
};

}  // namespace cf
