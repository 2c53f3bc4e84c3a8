#pragma once
// TicketEventManager: the ticket prize board that opens when three tickets are held; it ends by
// calling the game controller's Complete().
//
// Not built yet: the fields are in place for the scene to wire, every operation does nothing so far.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace cf {

class ShopManager;

class TicketEventManager : public Component {
 public:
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
};

}  // namespace cf
