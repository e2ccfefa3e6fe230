/*
 * Runs the competition screen: it shows the chosen competition, takes the answer and enters the
 * player. Start copies the competition and the player's details from the settings store, opens the
 * local database and starts loading the picture behind the cover. The answer buttons record a
 * choice in TFStatus, and EnterComp checks it and the ticket total before AddEntryToDB sends the
 * request. Once the server accepts, FinishEntry counts the entry in the local database, closes it
 * and returns to the main menu. The handles image_ and entry_ keep a second load or entry from
 * starting while one is running.
 */
#include "app/competitions/CompInfoScript.h"

#include <charconv>

#include "app/competitions/CardPicture.h"
#include "app/competitions/CompInfoScreen.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/DatabaseReader.h"
#include "app/core/LoadScene.h"
#include "app/core/LocalDatabase.h"
#include "app/core/MoneyRequest.h"
#include "app/core/NotEnoughMessage.h"
#include "app/core/SceneReload.h"
#include "app/core/ScreenNames.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Theme.h"
#include "app/core/Totals.h"
#include "app/core/Widgets.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/TrueFalseAnswer.h"

namespace brisk::app::competitions {
namespace {

namespace fields = protocol::fields;
using widgets::SetText;

// The answer buttons' colours: light grey until chosen, the selected teal once chosen.
constexpr engine::Colour kAnswerUnselected{200, 200, 200, 255};
constexpr engine::Colour kAnswerSelected{63, 193, 201, 255};

constexpr std::string_view kSending = "Sending...";
constexpr std::string_view kPictureFailed = "Something Went Wrong  Please Try Again";

// Sets the resting and the pressed colour together, so a chosen button keeps its look while held
// down. A missing object or button is skipped.
void Colour(engine::GameObject* answer, engine::Colour colour) {
  if (answer == nullptr) return;
  if (auto* button = answer->GetComponent<engine::Button>()) {
    button->normalColour = colour;
    button->pressedColour = colour.Faded(0.8f);
  }
}

// Changes the visible word alone; the value that a press stores in TFStatus stays the same.
void Caption(engine::GameObject* answer, std::string text) {
  if (answer == nullptr) return;
  if (auto* label = answer->GetComponentInChildren<engine::Label>()) label->SetText(std::move(text));
}

// A decimal integer, exactly: the ticket cost of a competition.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number that fits 32 bits: "25" gives 25, while "25x" stops early at
  // the x, and "", " 25" and "3000000000" fail too. Callers must handle nullopt apart from a cost
  // of 0.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The end date's day as the screen shows it: "2026-12-25-18-00-00" reads 2026.12.25.
std::string DayOf(const std::string& endDate) {
  // A text shorter than ten characters is kept whole, so an empty date simply shows as empty.
  std::string day = endDate.substr(0, 10);
  for (char& c : day) {
    if (c == '-') c = '.';
  }
  return day;
}

}  // namespace

void CompInfoScript::OnEnable() {
  dbErrors_ = LogDatabaseErrors(context_.Log());
}

void CompInfoScript::OnDisable() { dbErrors_.Reset(); }

void CompInfoScript::OnApplicationQuit() {
  // The database is not created until Start, so quitting before that finds a null pointer.
  if (db != nullptr) db->Dispose();
}

void CompInfoScript::Start() {
  // These copies serve the whole visit. Of them, only the ticket total is read again, after an
  // entry that was refused or got no answer.
  const platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Email = settings.GetText(keys::Email);
  tickettotal = settings.GetText(keys::TicketTotal);
  cointotal = settings.GetText(keys::CoinTotal);
  ID = settings.GetText(keys::ID);
  CompName = settings.GetText(keys::CompName);
  CompEndDate = settings.GetText(keys::CompEndDate);
  TicketAmount = settings.GetText(keys::TicketAmount);
  CompDescription = settings.GetText(keys::CompDescription);
  CompRules = settings.GetText(keys::CompRules);
  UILocation = settings.GetText(keys::UILocation);
  CompQuestion = settings.GetText(keys::CompQuestion);
  CompAnswer = settings.GetText(keys::CompAnswer);

  ShowChoice();
  // CompA takes the value that EnterComp compares with TFStatus. A yes/no competition differs only
  // in its captions: the buttons still store kAnswerTrue and kAnswerFalse. If the stored answer
  // cannot be read, the captions stay TRUE and FALSE as built.
  if (const auto answer = protocol::ReadStoredAnswer(CompAnswer)) {
    CompA = std::string(answer->value);
    Caption(TrueBut, answer->yesNo ? "YES" : "TRUE");
    Caption(FalseBut, answer->yesNo ? "NO" : "FALSE");
  }

  db = CompetitionDatabase(context_.DataDirectory());
  if (db->Exists()) {
    ConnectToDB();
  } else {
    context_.Log().Log("Database does not exist");
  }
  // Without the database no entry can be counted: the cover says so instead of loading forever.
  if (!dbconnected) ShowCoverError();

  widgets::ShowStatus(ErrorText, "");
  widgets::SetShown(GetTicketsButton, false);
  // Must come after the settings are read, because it compares TicketAmount with tickettotal.
  DimSendWhileShort();
  SetText(CompNameTXT, CompName);
  SetText(CompEndDateTXT, DayOf(CompEndDate));
  SetText(TicketAmountTXT, TicketAmount);
  SetText(CompDescriptionTXT, CompDescription);
  SetText(CompRulesTXT, CompRules);
  SetText(CompQTXT, CompQuestion);
}

void CompInfoScript::ConnectToDB() {
  if (!db->Connect(kDatabaseFileName, false)) {
    context_.Log().Log("Failed to connect to database");
    return;
  }
  // The table is created before ReadEntryCount queries it. On a failed connection none of this
  // runs, dbconnected is not set, and Start puts the error on the cover.
  CreateTable();
  dbconnected = true;
  context_.Log().Log("Databse Is Connected!!!");
  // The handle is kept so that RetryImage can tell whether this load has ended.
  image_ = StartCoroutine(GetImage(UILocation));
  ReadEntryCount();
}

bool CompInfoScript::CreateTable() {
  if (!db->Exists()) return false;
  return db->CreateTable(EnteredCompetitionSchema());
}

void CompInfoScript::ReadEntryCount() {
  auto rows = db->Select(kEnteredCompetition,
                         {"ID", "CompName", "CompEndDate", "TicketAmount", "CompDescription", "CompRules", "UILocation",
                          "NumEntries", "CompQuestion", "CompAnswer"},
                         Condition{"ID", ID, Comparison::EqualTo});
  // A row for this competition means the player has entered before, so UpdateDB makes RecordEntry
  // raise its count instead of adding a row. No rows, or a null result, leave both fields as they
  // were.
  while (rows != nullptr && rows->NextRow()) {
    NumOfEntries = rows->GetTextValue("NumEntries").value_or(std::string{});
    UpdateDB = !NumOfEntries.empty();
  }
}

// The path is taken by value because the routine suspends while the picture loads and uses the
// path again afterwards for its log line.
engine::Routine<> CompInfoScript::GetImage(std::string uilocation) {
  std::string address = "file://" + uilocation;
  const bool shown = co_await ShowCachedPicture(context_, UIImage, std::move(address), kCompInfoPictureAspect);
  if (!shown) {
    context_.Log().Log("This is The file Loc: " + uilocation + "!!");
    context_.Log().Log("Error!!!!!!!!!!!");
    ShowCoverError();
    // Retry is offered here and not in ShowCoverError, which Start also calls when there is no
    // database and a new load would not help.
    if (RetryButton != nullptr) RetryButton->SetActive(true);
    co_return;
  }
  if (LoadingScreen != nullptr) {
    // The cover stops taking input before it fades, so presses reach the screen below during the
    // fade.
    LoadingScreen->interactable = false;
    LoadingScreen->blocksRaycasts = false;
  }
  context_.Log().Log("Success");
  if (SR != nullptr) SR->FadeToClear();
}

void CompInfoScript::ShowCoverError() {
  SetText(LoadingScreenErrorText, std::string(kPictureFailed));
  if (LoadingText != nullptr) LoadingText->SetActive(false);
}

void CompInfoScript::RetryImage() {
  // Ignores a press while a load is still running, so two loads never compete for the same image.
  // Without a database the cover's error stays.
  if (!dbconnected || !image_.IsDone()) return;
  // Puts the cover back into its loading state, undoing what the failed load showed, before the
  // new load starts.
  if (RetryButton != nullptr) RetryButton->SetActive(false);
  if (LoadingText != nullptr) LoadingText->SetActive(true);
  SetText(LoadingScreenErrorText, "");
  image_ = StartCoroutine(GetImage(UILocation));
}

void CompInfoScript::TrueButton() {
  // A press only records the choice and repaints. It can be changed freely, as nothing is judged
  // before EnterComp.
  TFStatus = std::string(protocol::kAnswerTrue);
  ShowChoice();
}

void CompInfoScript::FalseButton() {
  TFStatus = std::string(protocol::kAnswerFalse);
  ShowChoice();
}

void CompInfoScript::ShowChoice() {
  // Both buttons are repainted from TFStatus each time, so choosing one clears the other.
  Colour(TrueBut, TFStatus == protocol::kAnswerTrue ? kAnswerSelected : kAnswerUnselected);
  Colour(FalseBut, TFStatus == protocol::kAnswerFalse ? kAnswerSelected : kAnswerUnselected);
}

void CompInfoScript::EnterComp() {
  // One press enters once: the entry under way owns the screen until it ends.
  if (!entry_.IsDone()) return;
  if (TFStatus.empty()) {
    widgets::ShowStatus(ErrorText, "Please Answer The Question");
    return;
  }
  // The answer is checked on the device first, so a wrong one sends no request and costs no
  // tickets.
  if (CompA != TFStatus) {
    widgets::ShowStatus(ErrorText, "Incorrect Answer");
    return;
  }
  const std::optional<std::int32_t> cost = ParseDecimal(TicketAmount);
  if (!cost) return;
  // Holding exactly the cost is enough: with a cost of 5, a total of 5 goes on and a total of 4 is
  // refused. The total is the stored one, and the server can still refuse the entry.
  if (ParseTotal(tickettotal) < *cost) {
    RefuseForTickets(*cost);
    return;
  }
  entry_ = StartCoroutine(AddEntryToDB(UserID, Name, Email, CompName, ID));
}

void CompInfoScript::RefuseForTickets(std::int32_t cost) {
  widgets::ShowStatus(ErrorText, NotEnoughMessage("Not Enough Tickets", cost, ParseTotal(tickettotal)));
  // The button stays visible from here on, as nothing hides it again during the visit.
  widgets::SetShown(GetTicketsButton, true);
}

void CompInfoScript::DimSendWhileShort() {
  if (SendButton == nullptr) return;
  const std::optional<std::int32_t> cost = ParseDecimal(TicketAmount);
  const bool shortOfTickets = cost && ParseTotal(tickettotal) < *cost;
  // Only the colour changes. The button can still be pressed while tickets are short, since that
  // press is what brings up the explanation and the way to get more. An unreadable cost counts as
  // not short, and a sufficient total restores the normal colour.
  SendButton->normalColour = shortOfTickets ? theme::kPrimaryDisabled : theme::kPrimary;
}

void CompInfoScript::SetSendable(bool sendable) {
  // Blocks presses altogether, unlike the dimming above, and is used while a request is under way.
  if (SendButton != nullptr) SendButton->interactable = sendable;
}

engine::Routine<> CompInfoScript::AddEntryToDB(std::string userid, std::string name, std::string email,
                                               std::string compname, std::string compid) {
  // Stays off until the entry is refused or gets no answer; a refused session and a finished entry
  // both leave it off.
  SetSendable(false);
  widgets::ShowStatus(ErrorText, std::string(kSending));
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), std::move(userid))
      .Add(std::string(fields::kUserName), std::move(name))
      .Add(std::string(fields::kUserEmail), std::move(email))
      .Add(std::string(fields::kCompName), std::move(compname))
      .Add(std::string(fields::kCompID), std::move(compid))
      .Add(std::string(fields::kAnswer), TFStatus);
  // The request carries the current operation, which is settled only on a definite answer. After
  // an unclear one, the next press takes Current() from the same unsettled operation, so a
  // repeated request can be tied to the first.
  const MoneyAnswer answer =
      co_await SendMoneyRequest(context_, protocol::endpoints::kEnterComp, std::move(form), entryOperation_.Current());
  if (answer.Definite()) entryOperation_.Settle();
  wwwText = answer.reply.text;
  switch (answer.kind) {
    case MoneyAnswer::Kind::kSessionRefused:
      // Takes over the message line and the scene switcher, so nothing on this screen is restored
      // afterwards.
      co_await EndRefusedSession(context_, ErrorText, LS);
      co_return;
    case MoneyAnswer::Kind::kNoAnswer:
    case MoneyAnswer::Kind::kRefused:
      // Shown first as the general reason; if the refreshed total turns out too low,
      // RefuseForTickets replaces it with the ticket message.
      widgets::ShowStatus(ErrorText, answer.Message());
      SetSendable(true);
      // The refusal brought the server's totals: a player short of tickets is shown the way on.
      tickettotal = context_.Settings().GetText(keys::TicketTotal);
      DimSendWhileShort();
      if (const auto cost = ParseDecimal(TicketAmount); cost && ParseTotal(tickettotal) < *cost) {
        RefuseForTickets(*cost);
      }
      co_return;
    case MoneyAnswer::Kind::kDone:
      co_await FinishEntry();
      co_return;
  }
}

engine::Routine<> CompInfoScript::FinishEntry() {
  // The server holds the entry and the reply's totals are stored already: the entry counts here
  // too, whatever happens after it.
  RecordEntry();
  widgets::ShowStatus(ErrorText, "Done.", true);
  // Comes after RecordEntry, which still writes through this connection.
  if (db != nullptr) db->Dispose();
  // Leaves "Done." readable for a second. The entry routine is still running meanwhile, so
  // EnterComp ignores further presses.
  co_await engine::WaitForSeconds{1.0f};
  if (LS != nullptr) LS->Loadscene(std::string(screens::MainMenu));
}

void CompInfoScript::RecordEntry() {
  // Relies on what ReadEntryCount found when the screen opened: a stored count of 3 is written
  // back as 4, and a first entry adds a row with a count of 1.
  if (UpdateDB) {
    UpdateDBData(ID, FormatTotal(ParseTotal(NumOfEntries) + 1));
    return;
  }
  AddRow(ID, CompName, CompEndDate, TicketAmount, CompDescription, CompRules, UILocation, "1", CompQuestion,
         CompAnswer);
}

void CompInfoScript::UpdateDBData(const std::string& id, const std::string& numEntries) {
  // Without a database the local count is skipped, but the entry the server accepted still stands.
  if (db == nullptr) return;
  const int changed = db->Update(kEnteredCompetition, {{"NumEntries", numEntries}}, Condition{"ID", id, Comparison::EqualTo});
  if (changed >= 1) context_.Log().Log(std::to_string(changed) + " Record Updated!");
}

void CompInfoScript::AddRow(const std::string& id, const std::string& compName, const std::string& compEndDate,
                            const std::string& ticketAmount, const std::string& compDescription,
                            const std::string& compRules, const std::string& uiLocation,
                            const std::string& numEntries, const std::string& compQ, const std::string& compA) {
  if (db == nullptr) return;
  // The row keeps the competition's details next to the count, and a new one is marked as not
  // ended. NumEntries is stored as text, which ReadEntryCount reads back on a later visit.
  const int inserted = db->Insert(kEnteredCompetition, {{"ID", id},
                                                        {"CompName", compName},
                                                        {"CompEndDate", compEndDate},
                                                        {"TicketAmount", ticketAmount},
                                                        {"CompDescription", compDescription},
                                                        {"CompRules", compRules},
                                                        {"UILocation", uiLocation},
                                                        {"NumEntries", numEntries},
                                                        {"CompEnded", "false"},
                                                        {"CompQuestion", compQ},
                                                        {"CompAnswer", compA}});
  if (inserted == 1) context_.Log().Log("Record Inserted!");
}

}  // namespace brisk::app::competitions
