#pragma once
// The competition screen's controller ("CompInfo"): it shows the competition a card handed over
// through the settings store, with its cached picture under a loading cover, takes the player's
// true/false answer and enters the competition: the entry goes to the server, which checks the
// answer, the tickets and the end date and charges the tickets; its reply ends with the player's
// totals, which are stored. The entry is then counted in EnteredCompetition, "Done." shows for a
// second and the main menu opens again.
//
// A refused entry (the server answers "Error...") is no entry: the screen shows the refusal,
// records nothing, and the send button works again. An entry whose answer was lost (a network
// error, a timeout, an HTTP error status) keeps its request id, so that pressing send again is
// answered with what the server did the first time and enters once.

#include <memory>
#include <optional>
#include <string>

#include "app/core/DatabaseErrorEvent.h"
#include "app/core/OperationId.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/FadeGroup.h"
#include "engine/GameObject.h"
#include "engine/ImageView.h"
#include "engine/Label.h"

namespace brisk::app {
class AppContext;
class LoadScene;
class LocalDatabase;
class SceneReload;
}  // namespace brisk::app

namespace brisk::app::competitions {

class CompInfoScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit CompInfoScript(AppContext& context) : context_(context) {}

  // The logged-in player and the totals read at set-up (decimal text).
  std::string UserID, Name, Email;
  std::string tickettotal, cointotal;
  // NumEntries of this competition's EnteredCompetition row; UpdateDB when that row exists with a
  // non-empty count, so that the entry updates the row instead of inserting one.
  std::string NumOfEntries;
  bool UpdateDB = false;
  // The competition handed over by the card.
  std::string ID, CompName, CompEndDate, TicketAmount, CompDescription, CompQuestion, CompAnswer, CompRules,
      UILocation;

  // Wired by the screen. Non-owning; any may be null.
  engine::Label* CompNameTXT = nullptr;
  engine::Label* CompEndDateTXT = nullptr;  // YYYY.MM.DD
  engine::Label* TicketAmountTXT = nullptr;
  engine::Label* CompDescriptionTXT = nullptr;
  engine::Label* CompRulesTXT = nullptr;
  engine::Label* CompQTXT = nullptr;
  engine::ImageView* UIImage = nullptr;
  SceneReload* SR = nullptr;  // the loading cover's fade
  LoadScene* LS = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::GameObject* TrueBut = nullptr;  // stands for "True"; a Button whose colour shows the choice
  engine::GameObject* FalseBut = nullptr;
  engine::Button* SendButton = nullptr;
  // The way to more tickets, shown when the player holds too few: it opens the exchange. May be null.
  engine::GameObject* GetTicketsButton = nullptr;
  engine::GameObject* RetryButton = nullptr;  // shown when the picture cannot be loaded
  engine::GameObject* LoadingText = nullptr;
  engine::Label* LoadingScreenErrorText = nullptr;
  engine::FadeGroup* LoadingScreen = nullptr;  // the cover over the screen until the picture loaded

  // The last server reply.
  std::string wwwText;
  // The right answer, "True" or "False"; empty when the stored answer is no true/false word.
  std::string CompA;
  // The player's choice, "True" or "False"; empty until an answer button is pressed.
  std::string TFStatus;
  bool dbconnected = false;

  // The answer buttons' actions.
  void TrueButton();
  void FalseButton();
  // The send button's action: checks the answer and the tickets, then enters.
  void EnterComp();
  // The retry control's action: loads the picture again.
  void RetryImage();
  // Inserts one EnteredCompetition row with CompEnded "false"; logs "Record Inserted!".
  void AddRow(const std::string& id, const std::string& compName, const std::string& compEndDate,
              const std::string& ticketAmount, const std::string& compDescription, const std::string& compRules,
              const std::string& uiLocation, const std::string& numEntries, const std::string& compQ,
              const std::string& compA);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationQuit() override;

 private:
  // Says how many tickets the entry takes and how many the player holds, and shows the way to more.
  void RefuseForTickets(std::int32_t cost);
  // The send button looks dimmed, but stays pressable, while the player holds too few tickets.
  void DimSendWhileShort();
  void ConnectToDB();
  bool CreateTable();
  void ReadEntryCount();
  void UpdateDBData(const std::string& id, const std::string& numEntries);
  engine::Routine<> GetImage(std::string uilocation);
  engine::Routine<> AddEntryToDB(std::string userid, std::string name, std::string email, std::string compname,
                                 std::string compid);
  engine::Routine<> FinishEntry();
  void RecordEntry();
  void ShowChoice();
  void ShowCoverError();
  void SetSendable(bool sendable);

  AppContext& context_;
  OperationId entryOperation_;
  std::shared_ptr<LocalDatabase> db;
  DatabaseErrorEvent::Subscription dbErrors_;
  engine::RoutineHandle entry_;
  engine::RoutineHandle image_;
};

}  // namespace brisk::app::competitions
