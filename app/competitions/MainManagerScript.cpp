/*
 * Brings the phone's competition table and picture cache up to date and builds the menu's cards
 * for open competitions from them. Start opens or creates the database, then CheckNewContent asks
 * the server whether the catalogue changed. If not, GetLocalData builds the cards at once; if so,
 * GetData fetches the catalogue and GetName downloads pictures and adds rows for new ids before
 * starting GetLocalData. Downloads leave their decodes in picturesInHand_, keyed by saved path,
 * for the card building to take. LoadUIInScene refetches a picture whose file is gone.
 */
#include "app/competitions/MainManagerScript.h"

#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/CardPicture.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompImageCache.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/CachedPicture.h"
#include "app/core/PictureLookahead.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/wallet/CurrencyManagerScript.h"
#include "engine/Application.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::competitions {
namespace {

namespace fields = protocol::fields;
namespace replies = protocol::replies;
namespace tags = protocol::tags;
using protocol::GetDataValue;

// For log lines only; the CompEnded column holds lower-case "true" and "false".
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

Condition IdEquals(const std::string& id) { return Condition{"ID", id, Comparison::EqualTo}; }

}  // namespace

MainManagerScript::MainManagerScript(AppContext& context)
    : context_(context), LoginURL(context.ServerUrl(protocol::endpoints::kGetComps)) {}

MainManagerScript::~MainManagerScript() = default;

void MainManagerScript::OnEnable() {
  dbErrors_ = LogDatabaseErrors(context_.Log());
}

void MainManagerScript::OnDisable() { dbErrors_.Reset(); }

void MainManagerScript::Start() {
  platform::SettingsStore& settings = context_.Settings();
  UserID = settings.GetText(keys::UserID);
  Name = settings.GetText(keys::Name);
  Surname = settings.GetText(keys::Surname);
  Email = settings.GetText(keys::Email);
  Noticeint = settings.GetInt(keys::MainMenuNotice);
  // The notice shows for any stored value other than 1, the value MainNoticeNoted writes when the
  // player dismisses it.
  if (NoticeGB != nullptr) NoticeGB->SetActive(Noticeint != 1);

  if (RetryButton != nullptr) RetryButton->SetActive(false);
  SetError("");

  db = CompetitionDatabase(context_.DataDirectory());
  context_.Log().Log("Database Directory : " + context_.DataDirectory().string());
  if (db->Exists()) {
    context_.Log().Log("DataBase Exists Connecting to it. ");
    ConnectToDB();
  } else {
    context_.Log().Log("DataBase does not Exists Making one. ");
    CreateDB();
  }
}

void MainManagerScript::OnApplicationQuit() { DisposeDB(); }

void MainManagerScript::CreateDB() {
  if (db->CreateDatabase(kDatabaseFileName, false)) {
    ConnectToDB();
  } else {
    context_.Log().Log("Failed to make database");
  }
}

void MainManagerScript::ConnectToDB() {
  const bool connected = db->Connect(kDatabaseFileName, false);
  context_.Log().Log("Database Connected: " + TrueFalse(connected));
  if (!connected) {
    context_.Log().Log("Failed to connect to database");
    return;
  }
  if (CreateTable()) isTableCreated = true;
  // Set before the check starts, because GetCurrencyUpdate and GetData build the list only when it
  // is true. It does not depend on the table creation, whose result isTableCreated keeps.
  dbconnected = true;
  context_.Log().Log("Checking New Content");
  StartCoroutine(CheckNewContent(UserID, Name, Email));
}

bool MainManagerScript::CreateTable() {
  if (!db->Exists()) return false;
  const bool created = db->CreateTable(CompetitionInfoSchema());
  context_.Log().Log("Table Created: " + TrueFalse(created));
  return created;
}

engine::Routine<> MainManagerScript::CheckNewContent(std::string uid, std::string uname, std::string uemail) {
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), std::move(uid));
  form.Add(std::string(fields::kEmail), std::move(uemail));
  form.Add(std::string(fields::kName), std::move(uname));
  form.Add(std::string(fields::kToken), context_.Settings().GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kCheckNewContent), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), ErrorText, OnNetworkError::LogOnly)) co_return;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  // Tested before the text is read as a content record, so a refused session changes neither the
  // stored totals nor the list.
  if (IsSessionRefused(wwwText)) {
    co_await EndRefusedSession(context_, ErrorText);
    co_return;
  }
  if (!wwwText.empty()) GetCurrencyUpdate(wwwText);
}

void MainManagerScript::GetCurrencyUpdate(const std::string& reply) {
  context_.Log().Log("Getting CurrencyUpdate");
  const protocol::NewContentRecord check = protocol::NewContentRecord::Read(reply);
  // Only the two known answers go further; with any other content value the stored ticket and coin
  // totals stay as they are.
  if (check.content != replies::kNoNewContent && check.content != replies::kNewContent) return;

  context_.Settings().SetText(keys::TicketTotal, check.tickets);
  context_.Settings().SetText(keys::CoinTotal, check.coins);
  if (CM != nullptr) CM->UpdateUI();
  if (check.content == replies::kNoNewContent) {
    if (dbconnected) {
      StartCoroutine(GetLocalData());
      // Marks a visit that found nothing new, for which UpdateDBDownloadStatus sends no report.
      // GetLocalData does not read the flag, so setting it after the start makes no difference.
      gettinglocaldata = true;
    }
  } else {
    catalogueRequest_ = StartCoroutine(GetData());
  }
}

void MainManagerScript::RetryCatalogue() {
  // The handle covers GetData together with the GetName walk it awaits, so a press during either
  // does nothing. Two walks at once would share Data and the download counters.
  if (!catalogueRequest_.IsDone()) return;
  if (RetryButton != nullptr) RetryButton->SetActive(false);
  SetError("");
  catalogueRequest_ = StartCoroutine(GetData());
}

engine::Routine<> MainManagerScript::GetData() {
  context_.Log().Log("Starting Content Search");
  auto request = GetFromServer(context_, LoginURL);
  co_await engine::WaitFor(request);
  // The other answers checked in this class use LogOnly; this one does not, and it also offers the
  // retry button, since without the catalogue no new competition can be added.
  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) {
    if (RetryButton != nullptr) RetryButton->SetActive(true);
    co_return;
  }
  wwwText = request->Outcome().text;
  // "No Data" holds no ";" and so splits into no records: the walk below still runs, builds the
  // local list and lifts the loading screen instead of leaving the menu covered for the visit.
  const std::vector<std::string_view> records = protocol::SplitRecords(wwwText);
  Data.assign(records.begin(), records.end());
  ArrayLenght = static_cast<int>(Data.size());
  if (dbconnected) co_await GetName();
}

// Counts the distinct catalogue ids that have no row yet. With ids 7, 7 and 9 in the catalogue and
// 9 in the table, the result is 1: the second 7 is skipped as seen and 9 is found. A null reader
// counts as not cached, the same reading GetName gives it.
int MainManagerScript::CountUncachedRecords() const {
  std::unordered_set<std::string> seen;
  int uncached = 0;
  for (int i = 0; i < ArrayLenght; ++i) {
    std::string id = GetDataValue(Data[static_cast<std::size_t>(i)], tags::kID);
    if (!seen.insert(id).second) continue;
    auto reader = db->Select(kCompetitionInfo, {"Id"}, IdEquals(id));
    if (reader == nullptr || !reader->NextRow()) ++uncached;
  }
  return uncached;
}

engine::Routine<> MainManagerScript::GetName() {
  context_.Log().Log("Spliting Data");
  // Taken before the walk, which adds rows and would lower the count as it goes.
  downloadsTotal_ = CountUncachedRecords();
  downloadsDone_ = 0;
  for (int i = 0; i < ArrayLenght; ++i) {
    CompetitionRecord record =
        CompetitionRecord::FromCatalogue(protocol::CatalogueRecord::Read(Data[static_cast<std::size_t>(i)]));
    auto existing = db->Select(kCompetitionInfo, {"Id"}, IdEquals(record.ID));
    // A row added earlier in this same walk is found here too, so a repeated id is downloaded once
    // if its first download succeeded.
    if (existing != nullptr && existing->NextRow()) continue;
    // The maximum keeps the total from falling behind. If id 7 comes twice and its first download
    // fails, the second is tried as well: the counted total is 1, but the text reads "2 of 2" and
    // not "2 of 1".
    ShowProgress(downloadsDone_ + 1, std::max(downloadsTotal_, downloadsDone_ + 1));
    // The result is not needed: a failed download adds no row, so the id counts as new again on
    // the next catalogue walk, and the loop goes on with the next record.
    co_await DownloadImageFromServer(std::move(record));
    ++downloadsDone_;
  }
  // Started without waiting, so the cards do not depend on how long the server takes to answer the
  // status report.
  StartCoroutine(GetLocalData());
  co_await UpdateDBDownloadStatus(UserID, Name, Email);
  MarkOpenListReady();
}

// Builds the cards from the table, both when nothing was new and after a catalogue walk. All rows
// are read first, then pictures are matched to them, then the cards are made in table order.
engine::Routine<> MainManagerScript::GetLocalData() {
  context_.Log().Log("No New Content get from local DB");
  std::vector<CompetitionRecord> records;
  auto rows = db->GetAllData(kCompetitionInfo);
  while (rows != nullptr && rows->NextRow()) records.push_back(CompetitionRecord::FromRow(*rows));
  // The reader is released before the card loop, which can wait over many frames and may update
  // this same table through UpdateCompUiLoc.
  rows.reset();
  // The cards still come one after another; only the decoding of their cached pictures runs ahead,
  // and a picture this visit downloaded is in hand already.
  std::vector<std::string> cached;
  std::vector<std::optional<engine::BackgroundJob<CachedPicture>>> inHand;
  for (const CompetitionRecord& record : records) {
    // The same "false" test as in LoadUIInScene, so no picture is decoded for a record that gets
    // no card.
    const bool shown = record.CompEnded == "false" && !record.UILocation.empty();
    const bool onDisk = shown && context_.Files().Exists(record.UILocation);
    inHand.push_back(onDisk ? TakePictureInHand(record.UILocation) : std::nullopt);
    cached.push_back(onDisk && !inHand.back() ? "file://" + record.UILocation : "");
  }
  PictureLookahead lookahead(App().Workers(), std::move(cached));
  for (std::size_t i = 0; i < records.size(); ++i) {
    context_.Log().Log("Ui Location: " + records[i].UILocation);
    // Called for every record, even one whose picture is in hand; skipping a call would give the
    // following records the wrong pictures.
    auto picture = lookahead.Take();
    if (inHand[i]) picture = std::move(inHand[i]);
    co_await LoadUIInScene(std::move(records[i]), std::move(picture));
  }
  // Connected only after every card is handled, when any refetched picture path has already been
  // written to both tables.
  if (ACUIS != nullptr) ACUIS->ConnectToDB();
  MarkOpenListReady();
}

engine::Routine<> MainManagerScript::LoadUIInScene(CompetitionRecord record,
                                                   std::optional<engine::BackgroundJob<CachedPicture>> cached) {
  // Only the exact text "false" gets a card.
  if (record.CompEnded != "false") co_return;
  engine::GameObject& card = App().Instantiate(CompUIGB, OpenCompContentGB);
  card.Rect().SetScale(kCardScale);
  auto* script = card.GetComponent<CompUIScript>();
  if (script == nullptr) co_return;
  script->Fill(record);
  script->iscompfinished = false;
  // The card may be gone by the time its picture is ready (the player left the menu).
  engine::ComponentHandle<CompUIScript> cardHandle(*script);

  // `record` is this coroutine's own copy, so the reference stays valid across the waits below.
  const std::string& newloc = record.UILocation;
  context_.Log().Log("File Loc: " + newloc);
  if (cached) {
    context_.Log().Log("File Is There");
    const bool shown = co_await ShowPicture(cardHandle, std::move(*cached));
    if (!shown) ForgetUnreadablePicture(newloc);
    co_return;
  }
  context_.Log().Log("File Does Not Exists");
  // A refetch that fails yields no path, so the card never shows a picture fetched for another.
  const std::string fresh = co_await GetNewNewNameForComp(record.ID, record.CompName);
  context_.Log().Log("Returned");
  const std::string address = "file://" + fresh;
  context_.Log().Log("NewLoc: " + address);
  // A successful refetch normally leaves its decode in hand under the saved path; the file is read
  // from disk only when there is none.
  auto fetched = TakePictureInHand(fresh);
  auto load = fetched ? std::move(*fetched) : LoadCachedPicture(App().Workers(), address);
  co_await ShowPicture(cardHandle, std::move(load));
}

engine::Routine<bool> MainManagerScript::ShowPicture(engine::ComponentHandle<CompUIScript> card,
                                                     engine::BackgroundJob<CachedPicture> load) {
  // Looked up here and not by the caller, because a refetch may have taken long enough for the
  // card to go; a null image is then passed on.
  CompUIScript* script = card.Get();
  co_return co_await ShowCachedPicture(context_, script != nullptr ? script->UIImage : nullptr, std::move(load),
                                       kCardPictureAspect);
}

void MainManagerScript::ForgetUnreadablePicture(const std::string& path) {
  // A cached file that does not decode (a body that only began as a picture, or a file a power cut
  // left empty) would fail on every visit; without it, the next visit fetches the picture again.
  std::error_code error;
  // This form of remove reports failure through `error` without throwing, and returns false if
  // there was no file, so the warning appears only after a real removal. The row keeps its path;
  // with the file gone, the next visit takes the refetch branch of LoadUIInScene.
  if (std::filesystem::remove(path, error)) {
    context_.Log().Warning("Removed the unreadable picture " + path + "; the next visit fetches it again");
  }
}

std::string MainManagerScript::PictureUrl(const std::string& fileName) const {
  return context_.ServerUrl(protocol::endpoints::kPicturesPrefix) + fileName;
}

// Picture names come from server replies, so each is checked before it becomes a path to write to.
// On nullopt both callers stop before any download starts.
std::optional<std::string> MainManagerScript::PicturePath(const std::string& fileName) const {
  auto path = CompImagePath(context_.DataDirectory(), fileName);
  if (!path) {
    context_.Log().Error("Picture name refused, it does not name a file inside the picture cache: " + fileName);
    return std::nullopt;
  }
  return path->string();
}

bool MainManagerScript::SaveDownloadedPicture(const platform::HttpRequestPtr& download,
                                              const std::string& savePath) {
  // A body that is not a picture is a failed download too: saving it would leave the competition
  // cached for good with a picture that never shows.
  const platform::HttpOutcome& outcome = download->Outcome();
  if (outcome.Failed()) {
    context_.Log().Error(outcome.errorText);
    return false;
  }
  context_.Log().Log("Success");
  // Written here rather than on the worker pool: the write takes about a tenth of a millisecond,
  // less than handing it to a worker and back, and the walk waits for it either way.
  if (SaveImage(context_.Files(), context_.Log(), savePath, outcome.bytes)) {
    // The decode runs beside the next download instead of before the walk may go on.
    picturesInHand_.insert_or_assign(savePath, DecodeDownloadedPicture(App().Workers(), download, savePath));
  }
  // The result does not depend on the write: the row is stored either way, and a path with no file
  // behind it makes LoadUIInScene fetch the picture again.
  return true;
}

// Hands over a decode once: a second call for the same path gets nullopt. The job is moved out
// before the erase, which would otherwise destroy it.
std::optional<engine::BackgroundJob<CachedPicture>> MainManagerScript::TakePictureInHand(const std::string& path) {
  auto kept = picturesInHand_.find(path);
  if (kept == picturesInHand_.end()) return std::nullopt;
  engine::BackgroundJob<CachedPicture> picture = std::move(kept->second);
  picturesInHand_.erase(kept);
  return picture;
}

engine::Routine<bool> MainManagerScript::DownloadImageFromServer(CompetitionRecord record) {
  context_.Log().Log("Starting to Download Image");
  // At this point UILocation is still the file name from the catalogue, used for both the local
  // path and the address.
  const auto savePath = PicturePath(record.UILocation);
  if (!savePath) co_return false;
  const std::string url = PictureUrl(record.UILocation);
  co_return co_await _downloadImage(url, *savePath, std::move(record));
}

engine::Routine<bool> MainManagerScript::_downloadImage(std::string url, std::string savePath,
                                                        CompetitionRecord record) {
  auto request = context_.Http().GetPictureFile(url);
  co_await engine::WaitFor(request);
  if (!SaveDownloadedPicture(request, savePath)) co_return false;
  // The file name gives way to the saved path before the row is written, because GetLocalData
  // opens pictures by the stored column. A failed download has returned by now and leaves no row.
  record.UILocation = savePath;
  AddRow(record);
  co_return true;
}

void MainManagerScript::AddRow(const CompetitionRecord& record) {
  CompetitionRecord row = record;
  // A new row starts as open whatever the record says; in this class UpdateEndedCompRecord is what
  // turns it to "true".
  row.CompEnded = "false";
  if (db->Insert(kCompetitionInfo, row.CompetitionInfoRow()) == 1) context_.Log().Log("Record Inserted!");
}

// Asks the server for the competition's current picture name, downloads that picture and returns
// its saved path. An empty string stands for failure at any step: no answer, a refused name or a
// failed download.
engine::Routine<std::string> MainManagerScript::GetNewNewNameForComp(std::string id, std::string compname) {
  context_.Log().Log("Getting New Image hold on");
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), id);
  form.Add(std::string(fields::kName), compname);
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetNewCompName), form);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), ErrorText, OnNetworkError::LogOnly)) co_return std::string{};
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText, "New Image Loc: ");
  std::string pictureName = GetDataValue(wwwText, tags::kUILocation);
  context_.Log().Log("New Image Loc Name: " + pictureName);
  co_return co_await DownloadNewImageFromServer(std::move(id), std::move(compname), std::move(pictureName));
}

engine::Routine<std::string> MainManagerScript::DownloadNewImageFromServer(std::string id, std::string compName,
                                                                           std::string UILoc) {
  context_.Log().Log("Starting to Download New Image");
  const auto savePath = PicturePath(UILoc);
  if (!savePath) co_return std::string{};
  const std::string url = PictureUrl(UILoc);
  co_return co_await _downloadNewImage(url, *savePath, std::move(id), std::move(compName));
}

engine::Routine<std::string> MainManagerScript::_downloadNewImage(std::string url, std::string savePath,
                                                                  std::string id, std::string compName) {
  context_.Log().Log("Getting New Image From Server");
  auto request = context_.Http().GetPictureFile(url);
  co_await engine::WaitFor(request);
  if (!SaveDownloadedPicture(request, savePath)) co_return std::string{};
  // Awaited before the path is returned, so the tables already hold the new path when the caller
  // shows the picture.
  co_await UpdateCompUiLoc(std::move(id), std::move(compName), savePath);
  co_return savePath;
}

engine::Routine<> MainManagerScript::UpdateCompUiLoc(std::string id, std::string /*Compname*/, std::string path) {
  // Both tables keep their own copy of the path, so both are changed, or the entered competition
  // would still point at the missing file. The row is chosen by id alone.
  db->Update(kCompetitionInfo, {{"UILocation", path}}, IdEquals(id));
  db->Update(kEnteredCompetition, {{"UILocation", path}}, IdEquals(id));
  co_await engine::WaitForSeconds{0.1f};
}

engine::Routine<> MainManagerScript::UpdateDBDownloadStatus(std::string id, std::string name, std::string email) {
  if (gettinglocaldata) co_return;
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), std::move(id));
  form.Add(std::string(fields::kEmail), std::move(email));
  form.Add(std::string(fields::kName), std::move(name));
  form.Add(std::string(fields::kToken), context_.Settings().GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUpdateCompUI), form);
  co_await engine::WaitFor(request);
  // A failure here is only logged: the rows are already stored and the cards are being built
  // without it.
  if (!AnswerArrived(context_, request->Outcome(), ErrorText, OnNetworkError::LogOnly)) co_return;
  if (IsSessionRefused(request->Outcome().text)) co_await EndRefusedSession(context_, ErrorText);
}

// Does nothing before Start has set the database. Both tables carry their own CompEnded; after the
// change GetLocalData makes no card for this id, while a card already on the screen is left alone
// here.
void MainManagerScript::UpdateEndedCompRecord(const std::string& id) {
  if (db == nullptr) return;
  db->Update(kCompetitionInfo, {{"CompEnded", "true"}}, IdEquals(id));
  db->Update(kEnteredCompetition, {{"CompEnded", "true"}}, IdEquals(id));
}

void MainManagerScript::MainNoticeNoted() {
  context_.Settings().SetInt(keys::MainMenuNotice, 1);
  if (NoticeGB != nullptr) NoticeGB->SetActive(false);
}

void MainManagerScript::DisposeDB() {
  // `db` is still null if the application quits before Start has run.
  if (db != nullptr) db->Dispose();
}

void MainManagerScript::SetError(const std::string& text) {
  // An unwired label is ignored, and text already shown is not set again.
  if (ErrorText != nullptr && ErrorText->Text() != text) ErrorText->SetText(text);
}

// `done` is the number of the download now running, not of those finished: GetName passes 1 for
// the first.
void MainManagerScript::ShowProgress(int done, int total) {
  if (LoadingProgressText != nullptr) {
    LoadingProgressText->SetText("Downloading " + std::to_string(done) + " of " + std::to_string(total));
  }
}

// After a catalogue walk both GetName and GetLocalData call this, in either order; the second call
// changes nothing.
void MainManagerScript::MarkOpenListReady() {
  if (LoadingScreen != nullptr) LoadingScreen->IsOpenCompReady = true;
}

}  // namespace brisk::app::competitions
