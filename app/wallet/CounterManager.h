#pragma once
// The step screen's controller: starts the step tracker, shows its live count, and converts the
// counted steps into coins. A claim needs 1000 steps and pays one coin for every full 200; the
// player confirms it plainly (ConfirmConvert) or through a rewarded ad, which pays twice the coins
// plus 2 (ConfirmAdConvert, called by the screen's ad controller once an ad was watched to the
// end, with the server's id of that view). The claim goes to the server as steps (ClaimSteps.php),
// which decides what it pays and answers the player's totals; the panel shows "Sending...", what
// was paid (and why, when it was less than asked) or what went wrong, and once paid the tracker is
// replaced by a fresh one that counts from 0. The steps not yet claimed are the step service's to
// keep (StepManagerScript.h): they outlive a restart of the app.
//
// One claim pays once: the panel's controls do nothing while a conversion runs, its "Done" second
// included, and a claim whose answer was lost keeps its request id, steps and view, so that the
// next confirm sends the same claim again and the server pays it once.
//
// Set-up reads the player and the totals and finds a tracker left running by an earlier visit;
// the buttons call StartCounting, ClaimSteps and ConfirmConvert. Everything the screen wires is
// non-owning and may be null.

#include <cstdint>
#include <string>

#include "app/core/OperationId.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/ObjectHandle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "protocol/MoneyReply.h"
#include "rules/StepClaimRules.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;

class CounterManager : public engine::Component {
 public:
  static constexpr std::int32_t kMinimumClaim = static_cast<std::int32_t>(rules::kMinimumClaimSteps);
  static constexpr std::int32_t kStepsPerCoin = static_cast<std::int32_t>(rules::kStepsPerCoin);
  static constexpr float kNotEnoughSeconds = 3.0f;
  static constexpr float kDoneSeconds = 1.0f;

  // `context` outlives the controller.
  explicit CounterManager(AppContext& context) : context_(context) {}

  // The player, read at set-up; UserID and Email go with each conversion.
  std::string UserID;
  std::string Name;
  std::string Surname;
  std::string Email;
  engine::Template StepCounterManagerGB;  // the tracker's template
  engine::ObjectHandle StepCounterGB;     // the live tracker's object, or empty
  engine::GameObject* StartCounterButton = nullptr;
  bool isstarted = false;  // a live tracker is known, so the count is shown
  engine::GameObject* ClaimButton = nullptr;  // dimmed while the count is short of a claim, never unpressable
  // The way on from too few steps: the coin drop, where coins are won; shown with that refusal.
  engine::GameObject* CoinDropButton = nullptr;
  engine::Label* StepText = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::Label* ConvertPanelText = nullptr;  // the panel's own message line
  std::int32_t totalsteps = 0;  // the live tracker's count, copied each frame
  std::int32_t totalcoins = 0;  // the coins of the current claim
  engine::GameObject* ConvertPanel = nullptr;
  engine::Label* ConvertPanelTotalSteps = nullptr;
  engine::Label* ConvertPanelTotalCoins = nullptr;
  engine::GameObject* NonAdLoadingWheel = nullptr;
  engine::Label* NonAdConfirmText = nullptr;
  engine::GameObject* AdMenuLoadingWheel = nullptr;
  engine::Label* AdMenuConfirmText = nullptr;
  engine::GameObject* AdMenuLoadingIcon = nullptr;
  engine::GameObject* AdMenuConfirmImage = nullptr;
  engine::Label* AdConfirmText = nullptr;
  CurrencyManagerScript* CM = nullptr;  // the wallet display
  // The totals read at set-up; what a conversion stores is the server's answer.
  std::int32_t tickettotal = 0;
  std::int32_t cointotal = 0;
  std::string wwwText;         // the last reply of the exchange
  engine::GameObject* Notice = nullptr;
  int NoticeRead = 0;  // the flag "NoticeRead" at set-up: 0 until the notice was first shown

  // Starts the tracker, showing the notice the first time ever; from now on every start of the
  // app counts at once.
  void StartCounting();
  // Opens the conversion panel for the counted steps, or says there are not enough.
  void ClaimSteps();
  // Sends the claim's coins.
  void ConfirmConvert();
  // Sends the claim with the watched ad view `view` for twice the coins plus the ad bonus; the ad
  // controller calls it.
  void ConfirmAdConvert(std::string view);
  // True while a conversion is under way, its "Done" second included.
  bool Converting() const { return !conversion_.IsDone(); }

  // Coins that a plain claim of `steps` pays, as the server reckons them: one for each full 200
  // from the minimum on.
  static std::int32_t CoinsFor(std::int32_t steps) {
    return static_cast<std::int32_t>(rules::CoinsForSteps(steps, false));
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine<> ShowNotEnoughSteps();
  // Gives the claim button its dimmed colour while the count is below a claim's minimum.
  void DimClaimWhileShort();
  engine::Routine<> SendData(std::string userid, std::string email, std::string steps, std::string view);
  engine::Routine<> ShowPaid(protocol::MoneyReply reply);
  void StartSend(std::string view);
  void ShowPanelMessage(const std::string& text, bool isSuccess = false);
  void ReplaceTracker();
  // Holds the live tracker, found by its name, in StepCounterGB; false when there is none.
  bool FindTracker();
  // Every confirm control back to its idle look, captioned "Confirm".
  void ShowIdle();

  AppContext& context_;
  bool clickedad = false;  // the running conversion is the ad variant
  std::string adCaption_;  // the watch-ad button's caption as the screen set it
  engine::RoutineHandle conversion_;
  // The claim under way: its steps are fixed when the panel opens, and with a lost answer they,
  // its view and its request id wait for the next confirm.
  std::int32_t claimedSteps_ = 0;
  std::string claimedView_;
  OperationId claim_;
};

}  // namespace brisk::app::wallet
