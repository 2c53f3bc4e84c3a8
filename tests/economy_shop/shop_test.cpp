// The shop: its three grids, what a tap on an item does, purchases with dia (balance, owned lists,
// the equipped item, the save and the gain log at once), and the looks of owned and chosen items.
#include <algorithm>

#include "game/save_calls.h"
#include "tests/economy_shop/economy_world.h"

namespace cf::economy_test {
namespace {

// Every helper below picks its list, button or price by these values. In Items and Price anything
// that is neither common nor unique falls through to the domino.
constexpr int kCommonKind = 0, kDominoKind = 1, kUniqueKind = 2;

bool Holds(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

struct ShopWorld : EconomyWorld {
  explicit ShopWorld(const std::filesystem::path& data) : EconomyWorld(data) { Start(); }

  // Gives the shop's own list by reference, so a test sees the items as they are now and not a
  // copy.
  std::vector<Ref<Object>>& Items(int kind) {
    return kind == kCommonKind   ? shop().ballMakeItem
           : kind == kUniqueKind ? shop().uniqueBallMakeItem
                                 : shop().dominoMakeItem;
  }
  // Common and unique balls share one buy button; only the domino has its own. A tap in either
  // ball grid therefore changes what that one button does.
  Ref<Object>& BuyObject(int kind) {
    return kind == kDominoKind ? shop().dominoBuyObject : shop().ballBuyObject;
  }
  // k is a place within the kind's own grid and is not checked, so it must be below the length of
  // that price list.
  int Price(int kind, int k) {
    return kind == kCommonKind   ? shop().ballPrice[k]
           : kind == kUniqueKind ? shop().uniqueBallPrice[k]
                                 : shop().dominoPrice[k];
  }
  // Opens the screen (and tab) that shows the grid of this kind, as the player would.
  void Open(int kind) {
    // The unique grid is a tab inside the ball shop, so the ball shop has to be opened before the
    // tab is switched.
    if (kind == kDominoKind) {
      ui().DominoShopOpen();
    } else {
      ui().BallShopOpen();
      if (kind == kUniqueKind) ui().UniqueBallShopOpen();
    }
  }
  // Goes through the item's own button, so the handler the shop attached does the work. A place
  // outside the grid makes at() throw.
  void Tap(int kind, int k) { Click(Items(kind).at(k).Get()); }
  // Presses whatever the last tap left on the button, so the usual order is Open, Tap, Buy.
  void Buy(int kind) { Click(BuyObject(kind).Get()); }
  // The frame is the item's child 0: slotFrame[1] when selected, slotFrame[0] when plain.
  std::string FrameOf(int kind, int k) { return Sprite(Items(kind).at(k)->GetChild(0)); }
  // The picture sits on the item itself and is the grey one until the item is owned.
  std::string Picture(int kind, int k) { return Sprite(Items(kind).at(k).Get()); }
};

TEST(Shop, ItemSettingBuildsEveryGridFromItsTemplateWithGreyPicturesAndPrices) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  ShopManager& shop = w.shop();
  // The sizes are asserted, not just expected, because the loops below index these lists directly.
  ASSERT_EQ(shop.ballMakeItem.size(), 24u);
  ASSERT_EQ(shop.uniqueBallMakeItem.size(), shop.uniqueBallPrice.size());
  ASSERT_GE(shop.uniqueBallMakeItem.size(), 9u);
  ASSERT_EQ(shop.dominoMakeItem.size(), 12u);
  EXPECT_EQ(shop.commonBallShopContent->childCount(), 24u);
  EXPECT_EQ(shop.dominoShopContent->childCount(), 12u);
  // The items are in their places in the containers, in order.
  for (int k = 0; k < 24; ++k) EXPECT_EQ(shop.commonBallShopContent->GetChild(k), shop.ballMakeItem[k].Get());
  // Starts at 1 because ball 0 is owned from the first start, while this loop checks the look of
  // items still for sale.
  for (int k = 1; k < 24; ++k) {
    SCOPED_TRACE(k);
    Object* item = shop.ballMakeItem[k].Get();
    EXPECT_EQ(ShopWorld::Sprite(item), shop.ballItemGrayImage[k]);
    EXPECT_EQ(ShopWorld::Sprite(item->GetChild(0)), shop.slotFrame[0]);
    EXPECT_TRUE(item->GetChild(2)->activeSelf());
    EXPECT_EQ(item->GetChild(2)->GetComponent<Text>()->text, std::to_string(shop.ballPrice[k]));
  }
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    Object* item = shop.uniqueBallMakeItem[k].Get();
    // Places 2, 5 and 8 are unlocked by an ad: they hide the price text and show the ad icon
    // instead.
    const bool ad = k == 2 || k == 5 || k == 8;
    EXPECT_EQ(item->GetChild(2)->activeSelf(), !ad);
    if (ad) {
      EXPECT_EQ(ShopWorld::Sprite(item->GetChild(1)), shop.AdFreeIcon);
    }
  }
}

TEST(Shop, OpeningATabShowsTheOwnedInColourWithoutPriceAndTheEquippedInTheSelectedFrame) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  // Written straight into the game before the tab opens, so the looks checked below must come from
  // the opening itself and not from a purchase.
  w.game().ballPurchaseItem = {0, 4};
  w.game().ballIndex = 4;
  w.Open(kCommonKind);
  // Both owned balls lose children 1 and 2, whether equipped or not; only the frame tells them
  // apart.
  for (int k : {0, 4}) {
    EXPECT_EQ(w.Picture(kCommonKind, k), w.shop().ballItemImage[k]);
    EXPECT_FALSE(w.Items(kCommonKind)[k]->GetChild(1)->activeSelf());
    EXPECT_FALSE(w.Items(kCommonKind)[k]->GetChild(2)->activeSelf());
  }
  EXPECT_EQ(w.FrameOf(kCommonKind, 4), w.shop().slotFrame[1]);
  EXPECT_EQ(w.FrameOf(kCommonKind, 0), w.shop().slotFrame[0]);
  // Ball 5 is not owned and serves as the contrast: still grey, with its price showing.
  EXPECT_EQ(w.Picture(kCommonKind, 5), w.shop().ballItemGrayImage[5]);
  EXPECT_TRUE(w.Items(kCommonKind)[5]->GetChild(2)->activeSelf());
}

// A purchase of each kind with a balance above the price: the price goes, the item is owned and
// equipped, the save holds it at once and the gain log has one record of it.
struct PurchaseCase {
  // The place counts within its own grid. For a unique ball it differs from the equipped index,
  // which is commonBallCount + place.
  int kind, place;
  const char* type;
  const char* path;
};

// Holds no state of its own; each case builds its own folder and world in the test body.
class ShopPurchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(ShopPurchase, TakesThePriceOwnsEquipsSavesAndLogsOnce) {
  const PurchaseCase c = GetParam();
  TempDir tmp;
  int price = 0;
  {
    ShopWorld w(tmp.path);
    price = w.Price(c.kind, c.place);
    // A price of 0 would let the balance checks pass without anything being paid.
    ASSERT_GT(price, 0);
    // The extra 37 makes the remainder a number that only the right subtraction gives.
    w.SetBalance(price + 37);
    w.Open(c.kind);
    const std::string log = w.GainLogText();
    w.Tap(c.kind, c.place);
    ASSERT_TRUE(ShopWorld::Interactable(w.BuyObject(c.kind)));
    // The tap alone selects the frame, before anything is paid.
    EXPECT_EQ(w.FrameOf(c.kind, c.place), w.shop().slotFrame[1]);
    w.Buy(c.kind);

    GameManager& g = w.game();
    EXPECT_EQ(g.tempUserDia, 37);
    EXPECT_EQ(g.userDia(), 37 - GameManager::changeNum);
    EXPECT_FALSE(ShopWorld::Interactable(w.BuyObject(c.kind)));
    if (c.kind == kCommonKind) {
      EXPECT_TRUE(Holds(g.ballPurchaseItem, c.place));
      EXPECT_FALSE(Holds(g.notHaveCommonBall, c.place));
      EXPECT_EQ(g.ballIndex, c.place);
      EXPECT_EQ(w.Picture(c.kind, c.place), w.shop().ballItemImage[c.place]);
    } else if (c.kind == kUniqueKind) {
      EXPECT_TRUE(Holds(g.uniqueBallPurchaseItem, c.place));
      // Both kinds of ball share one index range, with the unique ones placed after the common
      // ones.
      EXPECT_EQ(g.ballIndex, GameManager::commonBallCount + c.place);
      EXPECT_EQ(w.Picture(c.kind, c.place), w.shop().uniqueBallItemImage[c.place]);
      // A unique ball must not be taken off the list of missing common balls, which stays at all
      // 24 but ball 0.
      EXPECT_EQ(g.notHaveCommonBall.size(), 23u);
    } else {
      EXPECT_TRUE(Holds(g.dominoPurchaseItem, c.place));
      EXPECT_EQ(g.dominoIndex, c.place);
      EXPECT_EQ(w.Picture(c.kind, c.place), w.shop().dominoItemImage[c.place]);
    }
    EXPECT_FALSE(w.Items(c.kind)[c.place]->GetChild(2)->activeSelf());

    std::vector<nlohmann::json> records = w.RecordsSince(log);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Gist(records[0]), Record(c.type, c.place, 1, c.path, price));
    // The record stores the balance after the purchase, in the same reduced form as the userDia
    // property.
    EXPECT_EQ(records[0].value("dia", 0), 37 - GameManager::changeNum);

    // The buy button is cleared: pressing it again buys nothing more.
    const std::string after = w.GainLogText();
    w.Buy(c.kind);
    EXPECT_EQ(g.tempUserDia, 37);
    // The whole log text is compared, so even a record of nothing spent would be noticed.
    EXPECT_EQ(w.GainLogText(), after);
  }
  // What the next launch loads: the purchase was saved without a pause or a quit.
  EconomyWorld next(tmp.path);
  // Loads the scene on the same folder after the first world has gone, so the values below can
  // only come from the files it wrote.
  next.Start();
  GameManager& g = next.game();
  EXPECT_EQ(g.tempUserDia, 37);
  if (c.kind == kCommonKind) {
    EXPECT_TRUE(Holds(g.ballPurchaseItem, c.place));
    EXPECT_FALSE(Holds(g.notHaveCommonBall, c.place));
    EXPECT_EQ(g.ballIndex, c.place);
  } else if (c.kind == kUniqueKind) {
    EXPECT_TRUE(Holds(g.uniqueBallPurchaseItem, c.place));
    EXPECT_EQ(g.ballIndex, GameManager::commonBallCount + c.place);
  } else {
    EXPECT_TRUE(Holds(g.dominoPurchaseItem, c.place));
    EXPECT_EQ(g.dominoIndex, c.place);
  }
}

// Places 23 and 11 are the last of their grids, where an index one too high would show. The unique
// places 0 and 7 avoid 2, 5 and 8, which are not sold for dia.
INSTANTIATE_TEST_SUITE_P(Shop, ShopPurchase,
                         ::testing::Values(PurchaseCase{kCommonKind, 5, "ball", "ballshopPurchase"},
                                           PurchaseCase{kCommonKind, 23, "ball", "ballshopPurchase"},
                                           PurchaseCase{kUniqueKind, 0, "ball", "ballshopPurchase"},
                                           PurchaseCase{kUniqueKind, 7, "ball", "ballshopPurchase"},
                                           PurchaseCase{kDominoKind, 3, "domino", "dominoshopPurchase"},
                                           PurchaseCase{kDominoKind, 11, "domino", "dominoshopPurchase"}),
                         [](const ::testing::TestParamInfo<PurchaseCase>& info) {
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite; kind and place together give names such as
                           // common5 and domino11.
                           const char* kind = info.param.kind == kCommonKind   ? "common"
                                              : info.param.kind == kUniqueKind ? "unique"
                                                                               : "domino";
                           return std::string(kind) + std::to_string(info.param.place);
                         });

// A purchase whose save cannot be written changes nothing: not the balance, the owned lists or the
// equipped items, not the save on the disk and not the gain log.
TEST(Shop, APurchaseThatCannotBeSavedChangesNothing) {
  for (int kind : {kCommonKind, kDominoKind}) {
    SCOPED_TRACE(kind);
    TempDir tmp;
    ShopWorld w(tmp.path);
    GameManager& g = w.game();
    w.SetBalance(5000);
    // A first save that works puts a file on the disk, so that there is something to compare with
    // after the failed one.
    ASSERT_TRUE(save::SaveUserData());
    // This name with .tmp added is later taken by a directory that is not empty, which cannot be
    // opened as a file for writing.
    const std::filesystem::path file = tmp.path / "ad" / "ad_js.json";
    const std::string saved = ShopWorld::ReadFile(file);
    ASSERT_FALSE(saved.empty());
    const std::string log = w.GainLogText();
    // These are copies, not references; otherwise the lists would be compared with themselves
    // below.
    const auto balls = g.ballPurchaseItem, dominos = g.dominoPurchaseItem, missing = g.notHaveCommonBall;
    const int ball = g.ballIndex, domino = g.dominoIndex;
    // Nothing can be written where the save's new text goes first.
    std::filesystem::create_directories(std::filesystem::path(file).concat(".tmp") / "in-the-way");
    w.Open(kind);
    w.Tap(kind, 5);
    // The button must be on, which shows that the purchase is not refused for lack of dia before
    // it reaches the save.
    ASSERT_TRUE(ShopWorld::Interactable(w.BuyObject(kind)));
    w.Buy(kind);
    // A second of frames gives any delayed change to the shown balance time to appear before the
    // text is read.
    w.Frame(60);
    EXPECT_EQ(g.tempUserDia, 5000);
    EXPECT_EQ(g.DiaText->text, "5000");
    EXPECT_EQ(g.ballPurchaseItem, balls);
    EXPECT_EQ(g.dominoPurchaseItem, dominos);
    EXPECT_EQ(g.notHaveCommonBall, missing);
    EXPECT_EQ(g.ballIndex, ball);
    EXPECT_EQ(g.dominoIndex, domino);
    EXPECT_EQ(ShopWorld::ReadFile(file), saved) << "the save on the disk is the one from before";
    EXPECT_EQ(w.GainLogText(), log) << "no record of a purchase that did not happen";
    EXPECT_TRUE(w.engine->log().Contains("was not bought (the save could not be written); nothing changed"));
  }
}

// Each kind is tried at both sides of the limit: with below = 0 the balance is the price and must
// end at 0; with below = 1 it is one short and must stay at price - 1.
TEST(Shop, ABalanceEqualToThePriceBuysDownToZeroAndOneBelowItDisablesTheBuyButton) {
  struct Case {
    int kind, place, below;
  } cases[] = {{kCommonKind, 9, 0}, {kCommonKind, 9, 1}, {kUniqueKind, 1, 0},
               {kUniqueKind, 1, 1}, {kDominoKind, 6, 0}, {kDominoKind, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " below " + std::to_string(c.below));
    TempDir tmp;
    ShopWorld w(tmp.path);
    const int price = w.Price(c.kind, c.place);
    w.SetBalance(price - c.below);
    w.Open(c.kind);
    const std::string log = w.GainLogText();
    const int ballBefore = w.game().ballIndex, dominoBefore = w.game().dominoIndex;
    w.Tap(c.kind, c.place);
    EXPECT_EQ(ShopWorld::Interactable(w.BuyObject(c.kind)), c.below == 0);
    // Pressed in both cases: with one dia too few, the press itself must have no effect either.
    w.Buy(c.kind);
    if (c.below == 0) {
      EXPECT_EQ(w.game().tempUserDia, 0);
      // An empty balance is stored as 0 - changeNum, not as 0.
      EXPECT_EQ(w.game().userDia(), -GameManager::changeNum);
      EXPECT_EQ(w.RecordsSince(log).size(), 1u);
    } else {
      EXPECT_EQ(w.game().tempUserDia, price - 1);
      EXPECT_EQ(w.GainLogText(), log);
      EXPECT_EQ(w.game().ballIndex, ballBefore);
      EXPECT_EQ(w.game().dominoIndex, dominoBefore);
      // The lists are still those of the first start: ball 0, domino 0 and no unique ball.
      EXPECT_EQ(w.game().ballPurchaseItem, std::vector<int>{0});
      EXPECT_EQ(w.game().dominoPurchaseItem, std::vector<int>{0});
      EXPECT_TRUE(w.game().uniqueBallPurchaseItem.empty());
    }
  }
}

TEST(Shop, TappingAnOwnedItemEquipsItAtOnceWithoutPayingAgain) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  w.SetBalance(1000);
  w.Open(kCommonKind);
  w.Tap(kCommonKind, 6);
  w.Buy(kCommonKind);
  ASSERT_EQ(w.game().tempUserDia, 1000 - w.Price(kCommonKind, 6));
  w.Tap(kCommonKind, 0);  // owned from the first start
  EXPECT_EQ(w.game().ballIndex, 0);
  // An owned item is equipped by the tap, so nothing is left for the button to do.
  EXPECT_FALSE(ShopWorld::Interactable(w.shop().ballBuyObject));
  // Marked after the one real purchase, so that equipping ball 6 again must add no record.
  const std::string log = w.GainLogText();
  w.Tap(kCommonKind, 6);
  EXPECT_EQ(w.game().ballIndex, 6);
  EXPECT_FALSE(ShopWorld::Interactable(w.shop().ballBuyObject));
  w.Buy(kCommonKind);
  EXPECT_EQ(w.game().tempUserDia, 1000 - w.Price(kCommonKind, 6));
  // Ball 6 appears once: neither the second tap nor the press may add it again.
  EXPECT_EQ(w.game().ballPurchaseItem, (std::vector<int>{0, 6}));
  EXPECT_EQ(w.GainLogText(), log);
  // The frames: the equipped ball is selected, the one chosen before is plain again.
  EXPECT_EQ(w.FrameOf(kCommonKind, 6), w.shop().slotFrame[1]);
  EXPECT_EQ(w.FrameOf(kCommonKind, 0), w.shop().slotFrame[0]);
  // Tapping the same item twice keeps its selected frame.
  w.Tap(kCommonKind, 6);
  EXPECT_EQ(w.FrameOf(kCommonKind, 6), w.shop().slotFrame[1]);
}

TEST(Shop, ATapOnAnotherItemClearsTheBindingOfTheFirst) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  w.SetBalance(w.Price(kCommonKind, 3));
  w.shop().ballPrice[8] = w.Price(kCommonKind, 3) + 1;  // one dia more than the balance
  w.Open(kCommonKind);
  w.Tap(kCommonKind, 3);
  ASSERT_TRUE(ShopWorld::Interactable(w.shop().ballBuyObject));
  w.Tap(kCommonKind, 8);
  EXPECT_FALSE(ShopWorld::Interactable(w.shop().ballBuyObject));
  // Being off is not enough: a handler left from the tap on 3 would buy ball 3 if the button came
  // on again.
  EXPECT_TRUE(w.shop().ballBuyObject->GetComponent<Button>()->onClick.empty());
  EXPECT_EQ(w.FrameOf(kCommonKind, 3), w.shop().slotFrame[0]);
  EXPECT_EQ(w.FrameOf(kCommonKind, 8), w.shop().slotFrame[1]);
  // Back to 3 and on to 4 (both affordable): the button buys 4 only.
  w.Tap(kCommonKind, 3);
  w.Tap(kCommonKind, 4);
  // Exactly one handler: each tap must replace the one before, or a single press would also try to
  // buy ball 3.
  ASSERT_EQ(w.shop().ballBuyObject->GetComponent<Button>()->onClick.size(), 1u);
  w.Buy(kCommonKind);
  EXPECT_EQ(w.game().ballPurchaseItem, (std::vector<int>{0, 4}));
  EXPECT_EQ(w.game().ballIndex, 4);
}

TEST(Shop, AnAdUnlockedUniqueBallTakesNoDiaAndLeavesTheBuyButtonOff) {
  for (int place : {2, 5, 8}) {
    SCOPED_TRACE(place);
    TempDir tmp;
    ShopWorld w(tmp.path);
    // Far more than enough, so the button cannot be off for lack of dia.
    w.SetBalance(100000);
    w.Open(kUniqueKind);
    const std::string log = w.GainLogText();
    w.Tap(kUniqueKind, place);
    EXPECT_FALSE(ShopWorld::Interactable(w.shop().ballBuyObject));
    w.Buy(kUniqueKind);
    EXPECT_EQ(w.game().tempUserDia, 100000);
    EXPECT_TRUE(w.game().uniqueBallPurchaseItem.empty());
    // The tap still notes which ball was chosen, as an index in the shared range: place 2 is
    // commonBallCount + 2.
    EXPECT_EQ(w.shop().tempballindex, GameManager::commonBallCount + place);
    EXPECT_EQ(w.GainLogText(), log);
  }
}

TEST(Shop, ABoughtBallIsThePlayersBallOnceTheShopCloses) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  w.SetBalance(5000);
  w.Open(kCommonKind);
  w.Tap(kCommonKind, 12);
  w.Buy(kCommonKind);
  // The purchase only sets the equipped index; the ball in play is compared after the shop has
  // closed and one more frame has run.
  w.ui().ShopClose();
  w.Frame();
  ASSERT_TRUE(w.game().tempBall);
  // The common ball templates are indexed like the shop places, so place 12 leads to template 12.
  const Template* chosen = w.game().playerList->commonBallList[12];
  ASSERT_TRUE(chosen);
  EXPECT_EQ(w.game().tempBall->name, chosen->name);
  // The frames of the last picks are plain again after the close.
  EXPECT_EQ(w.FrameOf(kCommonKind, 12), w.shop().slotFrame[0]);
}

TEST(Shop, AnItemWithoutAPriceEndsTheTapAndThePurchaseQuietly) {
  TempDir tmp;
  ShopWorld w(tmp.path);
  w.SetBalance(5000);
  w.Open(kDominoKind);
  // Cut after the screen has opened, so the tap is the first step to meet the short list: index 7
  // with only 0 to 3 left.
  w.shop().dominoPrice.resize(4);  // items 4 to 11 have lost their prices
  w.Tap(kDominoKind, 7);
  // Either outcome is accepted: the button off, or on with no handler. Only a button that is on
  // and bound fails.
  EXPECT_FALSE(ShopWorld::Interactable(w.shop().dominoBuyObject) &&
               !w.shop().dominoBuyObject->GetComponent<Button>()->onClick.empty());
  // Pressed all the same, to show that neither the balance nor the owned list moves.
  w.Buy(kDominoKind);
  EXPECT_EQ(w.game().tempUserDia, 5000);
  EXPECT_EQ(w.game().dominoPurchaseItem, std::vector<int>{0});
}

}  // namespace
}  // namespace cf::economy_test
