/*
 * Fills the main menu's list of open competitions from a local table that is kept in step with the
 * server's catalogue. Start opens or creates the database and ConnectToDB starts CheckNewContent,
 * whose answer leads either to GetLocalData, which builds cards from saved rows, or to GetData,
 * which adds a row and a card for each new competition. When either runs through, FinishOpenList
 * marks the list ready for the loading screen. If the server can't be reached, saved rows are
 * shown where there are some, and reconnect_ later triggers RetryCatalogue.
 */
#include "app/competitions/MainManagerScript.h"

#include <unordered_set>

#include "app/competitions/ActvieCompUIScript.h"
#include "app/competitions/CardPicture.h"
#include "app/competitions/CompCardTemplate.h"
#include "app/competitions/CompImageCache.h"
#include "app/competitions/CompUIScript.h"
#include "app/competitions/CompetitionTables.h"
#include "app/core/AppContext.h"
#include "app/core/CachedPicture.h"
#include "app/core/FadeScreenScript.h"
#include "app/core/LocalDatabase.h"
#include "app/core/ScreenNames.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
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

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

Condition IdEquals(const std::string& id) { return Condition{"ID", id, Comparison::EqualTo}; }

// The cached picture each record's card shows, in order; empty for a record that gets no card.
std::vector<std::string> ShownPictures(const std::vector<CompetitionRecord>& records) {
  std::vector<std::string> pictures;
  pictures.reserve(records.size());
  for (const CompetitionRecord& record : records) {
    // The empty text keeps this list as long as `records`. StartCards takes one picture per
    // record, so a left-out entry would shift the later pictures onto the wrong cards.
    pictures.push_back(record.CompEnded == "false" ? record.UILocation : "");
  }
  return pictures;
}

}  // namespace

MainManagerScript::MainManagerScript(AppContext& context)
    : context_(context), LoginURL(context.ServerUrl(protocol::endpoints::kGetComps)), cache_(context) {}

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
  // MainNoticeNoted stores 1 when the notice is dismissed; with another value it is shown.
  if (NoticeGB != nullptr) NoticeGB->SetActive(Noticeint != 1);

  if (RetryButton != nullptr) RetryButton->SetActive(false);
  widgets::SetShown(OfflineNotice, false);
  // Kept before a progress or failure text replaces it, so that RetryCatalogue can put it back.
  if (LoadingProgressText != nullptr) loadingText_ = LoadingProgressText->Text();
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

void MainManagerScript::Update() {
  // Unscaled time keeps the reconnect timing independent of the game's time scale.
  if (reconnect_.Tick(App().GetTime().UnscaledDeltaTime(), LinkReachable())) RetryCatalogue();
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
  // Set before the content check starts, because GetCurrencyUpdate, ServerUnreachable and GetData
  // test this flag before they use the table.
  dbconnected = true;
  context_.Log().Log("Checking New Content");
  contentCheck_ = StartCoroutine(CheckNewContent(UserID, Name, Email));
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
  if (!AnswerArrived(context_, request->Outcome(), ErrorText, OnNetworkError::LogOnly)) {
    ServerUnreachable();
    co_return;
  }
  // Cleared as soon as an answer arrives: if the catalogue request fails later, a retry repeats
  // only that request and not this check.
  contentCheckFailed_ = false;
  wwwText = request->Outcome().text;
  LogReply(context_, wwwText);
  // Tested before the reply is read as a content record, so that a refusal ends the session and
  // starts no list.
  if (IsSessionRefused(wwwText)) {
    co_await EndRefusedSession(context_, ErrorText);
    co_return;
  }
  if (showingSaved_) {
    // The saved list is on screen already: a fresh visit builds the current one in its place.
    App().LoadScreenAsync(screens::MainMenu);
    co_return;
  }
  if (!wwwText.empty()) GetCurrencyUpdate(wwwText);
}

void MainManagerScript::GetCurrencyUpdate(const std::string& reply) {
  context_.Log().Log("Getting CurrencyUpdate");
  const protocol::NewContentRecord check = protocol::NewContentRecord::Read(reply);
  // A reply with neither flag is dropped whole, so its totals don't replace the stored ones.
  if (check.content != replies::kNoNewContent && check.content != replies::kNewContent) return;

  context_.Settings().SetText(keys::TicketTotal, check.tickets);
  context_.Settings().SetText(keys::CoinTotal, check.coins);
  if (CM != nullptr) CM->UpdateUI();
  // A phone with an empty catalogue (a new phone, a reinstall, a cleared cache) fetches it
  // whatever the flag says: the flag tells what changed since this phone's last visit, not what
  // it holds.
  if (check.content == replies::kNoNewContent && dbconnected && HasSavedCompetitions()) {
    StartCoroutine(GetLocalData());
    gettinglocaldata = true;
  } else {
    // The handle is kept so that RetryCatalogue can tell whether a catalogue load is still
    // running.
    catalogueRequest_ = StartCoroutine(GetData());
  }
}

void MainManagerScript::ServerUnreachable() {
  // Makes the next retry start again from the content check, which has to succeed before the
  // catalogue is asked for.
  contentCheckFailed_ = true;
  reconnect_.Arm(LinkReachable());
  // A further failure while the saved list is up only arms the reconnect again. Going on would
  // build the same cards a second time.
  if (showingSaved_) return;
  if (dbconnected && HasSavedCompetitions()) {
    context_.Log().Log("Server unreachable: showing the saved competitions");
    showingSaved_ = true;
    widgets::SetShown(OfflineNotice, true);
    gettinglocaldata = true;
    StartCoroutine(GetLocalData());
    return;
  }
  context_.Log().Log("Server unreachable: nothing saved to show");
  // Nothing on this path marks the list ready, so the progress text itself is replaced by the
  // failure message.
  widgets::SetText(LoadingProgressText, std::string(kCantReachServer));
  widgets::SetShown(LoadingIcon, false);
  SetError(std::string(kRetryingNote));
  if (RetryButton != nullptr) RetryButton->SetActive(true);
}

bool MainManagerScript::HasSavedCompetitions() const {
  auto rows = db->GetAllData(kCompetitionInfo);
  // One row is enough, and CompEnded isn't looked at: a table that holds only ended competitions
  // also counts as saved. A null reader counts as empty.
  return rows != nullptr && rows->NextRow();
}

bool MainManagerScript::LinkReachable() const {
  // This is the state of the phone's link, not of the server. A request can still fail with the
  // link up, and its failure path then arms reconnect_ again.
  return context_.Reachability().Current() != platform::Reachability::NotReachable;
}

void MainManagerScript::RetryCatalogue() {
  // A retry is ignored while either request is running, so two walks never fill the list side by
  // side. The test comes before Disarm, which leaves reconnect_ armed after an ignored attempt.
  if (!contentCheck_.IsDone() || !catalogueRequest_.IsDone()) return;
  reconnect_.Disarm();
  if (RetryButton != nullptr) RetryButton->SetActive(false);
  widgets::SetText(LoadingProgressText, loadingText_);
  widgets::SetShown(LoadingIcon, true);
  SetError("");
  // Repeats the step that failed: the content check if it got no answer, otherwise only the
  // catalogue download.
  if (contentCheckFailed_) {
    contentCheck_ = StartCoroutine(CheckNewContent(UserID, Name, Email));
  } else {
    catalogueRequest_ = StartCoroutine(GetData());
  }
}

engine::Routine<> MainManagerScript::GetData() {
  context_.Log().Log("Starting Content Search");
  auto request = GetFromServer(context_, LoginURL);
  co_await engine::WaitFor(request);
  if (!AnswerArrived(context_, request->Outcome(), ErrorText)) {
    if (RetryButton != nullptr) RetryButton->SetActive(true);
    reconnect_.Arm(LinkReachable());
    co_return;
  }
  wwwText = request->Outcome().text;
  // "No Data" holds no ";" and so splits into no records: the walk below still runs, builds the
  // local list and lifts the loading screen instead of leaving the menu covered for the visit.
  const std::vector<std::string_view> records = protocol::SplitRecords(wwwText);
  Data.assign(records.begin(), records.end());
  ArrayLenght = static_cast<int>(Data.size());
  // Awaited, not started on its own, so that catalogueRequest_ stays unfinished during the whole
  // walk and RetryCatalogue can't start another beside it.
  if (dbconnected) co_await GetName();
}

int MainManagerScript::CountUncachedRecords() const {
  std::unordered_set<std::string> seen;
  int uncached = 0;
  for (int i = 0; i < ArrayLenght; ++i) {
    std::string id = GetDataValue(Data[static_cast<std::size_t>(i)], tags::kID);
    // An ID listed twice is counted once, because the walk finds the row added for the first and
    // skips the second. With IDs 4, 5, 5, 6 and only 4 in the table, the result is 2.
    if (!seen.insert(id).second) continue;
    auto reader = db->Select(kCompetitionInfo, {"Id"}, IdEquals(id));
    if (reader == nullptr || !reader->NextRow()) ++uncached;
  }
  return uncached;
}

engine::Routine<> MainManagerScript::GetName() {
  context_.Log().Log("Spliting Data");
  // Counted before the walk, since each row it inserts would lower the count.
  downloadsTotal_ = CountUncachedRecords();
  downloadsDone_ = 0;
  // The open list is built as the walk goes, in table order: the cards of the rows cached before
  // this visit first, then each new competition's card once its row is in and its picture is
  // decoded beside the next download. So the visit ends with its last transfer, where building
  // every card after the walk took a third as long again.
  context_.Log().Log("No New Content get from local DB");
  std::vector<engine::RoutineHandle> cards = StartCards(LocalCatalogue(), {});
  for (int i = 0; i < ArrayLenght; ++i) {
    CompetitionRecord record =
        CompetitionRecord::FromCatalogue(protocol::CatalogueRecord::Read(Data[static_cast<std::size_t>(i)]));
    auto existing = db->Select(kCompetitionInfo, {"Id"}, IdEquals(record.ID));
    // The card of a row already in the table was started by the StartCards call above, so
    // downloading it here would add it twice.
    if (existing != nullptr && existing->NextRow()) continue;
    // The maximum keeps the total from falling below the number shown. With IDs 5, 5, 6 the count
    // is 2, but if the first download of 5 fails it is tried again, and 6 then shows "3 of 3" and
    // not "3 of 2".
    ShowProgress(downloadsDone_ + 1, std::max(downloadsTotal_, downloadsDone_ + 1));
    std::optional<CompetitionRecord> row = co_await DownloadImageFromServer(std::move(record));
    ++downloadsDone_;
    // A failed download leaves neither card nor row, so the next walk over the catalogue finds the
    // ID missing and tries it again.
    if (!row) continue;
    // The new card waits for the last one started, which keeps table order even if its picture is
    // decoded first. One record gives one handle, so front() exists.
    auto started = StartCards({std::move(*row)}, cards.empty() ? engine::RoutineHandle() : cards.back());
    cards.push_back(std::move(started.front()));
  }
  // The list is ready once its last card is built, which FinishOpenList marks.
  StartCoroutine(FinishOpenList(std::move(cards)));
  co_await UpdateDBDownloadStatus(UserID, Name, Email);
}

// Copies the rows into records and lets go of the reader before a card is built, since building
// one can update the same table through UpdateCompUiLoc.
std::vector<CompetitionRecord> MainManagerScript::LocalCatalogue() {
  std::vector<CompetitionRecord> records;
  auto rows = db->GetAllData(kCompetitionInfo);
  while (rows != nullptr && rows->NextRow()) records.push_back(CompetitionRecord::FromRow(*rows));
  return records;
}

std::vector<engine::RoutineHandle> MainManagerScript::StartCards(std::vector<CompetitionRecord> records,
                                                                engine::RoutineHandle after) {
  CompImageCache::Walk pictures = cache_.StartWalk(ShownPictures(records));
  std::vector<engine::RoutineHandle> cards;
  for (CompetitionRecord& record : records) {
    context_.Log().Log("Ui Location: " + record.UILocation);
    auto picture = pictures.Take();
    // `after` is first the handle this card waits for and then the one the next card waits for.
    // With records A, B and C, C waits for B, B for A, and A for the handle passed in. A record
    // that gets no card still forms a link in the chain, one that ends at once.
    after = StartCoroutine(CardInTurn(after, std::move(record), std::move(picture)));
    cards.push_back(after);
  }
  return cards;
}

engine::Routine<> MainManagerScript::CardInTurn(engine::RoutineHandle after, CompetitionRecord record,
                                                std::optional<engine::BackgroundJob<CachedPicture>> picture) {
  // An empty handle means there is no earlier card to wait for.
  if (after) co_await std::move(after);
  // Built once its picture is decoded, the card's work falls in the main loop's wait for the next
  // download instead of delaying its request.
  if (picture) {
    // The pointer refers to `picture`, which lives in this coroutine's frame, so it stays valid
    // during the wait. The job may be moved on only after that.
    const engine::BackgroundJob<CachedPicture>* job = &*picture;
    const auto decoded = [job] { return job->IsDone(); };
    co_await engine::WaitUntil(decoded);
  }
  co_await LoadUIInScene(std::move(record), std::move(picture));
}

engine::Routine<> MainManagerScript::FinishOpenList(std::vector<engine::RoutineHandle> cards) {
  for (engine::RoutineHandle& card : cards) co_await std::move(card);
  // LoadUIInScene awaits its refetches, so by this point UpdateCompUiLoc has made its path changes
  // in both tables.
  if (ACUIS != nullptr) ACUIS->ConnectToDB();
  MarkOpenListReady();
}

engine::Routine<> MainManagerScript::GetLocalData() {
  context_.Log().Log("No New Content get from local DB");
  // The same cards in turn as a visit that fetches builds for its cached rows.
  co_await FinishOpenList(StartCards(LocalCatalogue(), {}));
}

engine::Routine<> MainManagerScript::LoadUIInScene(CompetitionRecord record,
                                                   std::optional<engine::BackgroundJob<CachedPicture>> cached) {
  // CompEnded is compared as text: anything but exactly "false", an empty value included, gets no
  // card.
  if (record.CompEnded != "false") co_return;
  engine::GameObject& card = App().Instantiate(CompUIGB, OpenCompContentGB);
  card.Rect().SetScale(kCardScale);
  auto* script = card.GetComponent<CompUIScript>();
  if (script == nullptr) co_return;
  script->Fill(record);
  script->iscompfinished = false;
  // The card may be gone by the time its picture is ready (the player left the menu).
  engine::ComponentHandle<CompUIScript> cardHandle(*script);

  // A reference into `record`, which this coroutine holds by value, so it remains valid across the
  // waits below.
  const std::string& newloc = record.UILocation;
  context_.Log().Log("File Loc: " + newloc);
  if (cached) {
    context_.Log().Log("File Is There");
    const bool shown = co_await ShowPicture(cardHandle, std::move(*cached));
    if (!shown) cache_.ForgetUnreadable(newloc);
    co_return;
  }
  // The row is there but its picture isn't, so the server is asked for the current picture name
  // and the row is corrected on the way.
  context_.Log().Log("File Does Not Exists");
  // A refetch that fails yields no path, so the card never shows a picture fetched for another.
  const std::string fresh = co_await GetNewNewNameForComp(record.ID, record.CompName);
  context_.Log().Log("Returned");
  context_.Log().Log("NewLoc: file://" + fresh);
  auto load = cache_.Load(fresh);
  co_await ShowPicture(cardHandle, std::move(load));
}

engine::Routine<bool> MainManagerScript::ShowPicture(engine::ComponentHandle<CompUIScript> card,
                                                     engine::BackgroundJob<CachedPicture> load) {
  // The handle is resolved only here, because the caller may have waited for a download since
  // making it. A card that is gone gives a null image.
  CompUIScript* script = card.Get();
  co_return co_await ShowCachedPicture(context_, script != nullptr ? script->UIImage : nullptr, std::move(load));
}

engine::Routine<std::optional<CompetitionRecord>> MainManagerScript::DownloadImageFromServer(CompetitionRecord record) {
  context_.Log().Log("Starting to Download Image");
  const auto savePath = cache_.PicturePath(record.UILocation);
  if (!savePath) co_return std::nullopt;
  // Built before the call because `record` is moved in its argument list. C++ leaves the order of
  // arguments open, so an expression there could read the record after the move.
  const std::string url = cache_.PictureUrl(record.UILocation);
  co_return co_await _downloadImage(url, *savePath, std::move(record));
}

engine::Routine<std::optional<CompetitionRecord>> MainManagerScript::_downloadImage(std::string url,
                                                                                    std::string savePath,
                                                                                    CompetitionRecord record) {
  auto download = cache_.Download(std::move(url), savePath);
  // The row is added only after the picture has been saved, so a failed download can't leave a row
  // without its picture.
  if (!co_await std::move(download)) co_return std::nullopt;
  // From here on the field holds the local path instead of the name the server sent, both in the
  // table row and in the record the card is built from.
  record.UILocation = savePath;
  record.CompEnded = "false";
  if (!AddRow(record)) co_return std::nullopt;
  co_return record;
}

bool MainManagerScript::AddRow(const CompetitionRecord& record) {
  CompetitionRecord row = record;
  row.CompEnded = "false";
  // Any result but one inserted row counts as a failure, and the caller then returns no record, so
  // no card is built for it.
  const bool inserted = db->Insert(kCompetitionInfo, row.CompetitionInfoRow()) == 1;
  if (inserted) context_.Log().Log("Record Inserted!");
  return inserted;
}

engine::Routine<std::string> MainManagerScript::GetNewNewNameForComp(std::string id, std::string compname) {
  context_.Log().Log("Getting New Image hold on");
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), id);
  form.Add(std::string(fields::kName), compname);
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetNewCompName), form);
  co_await engine::WaitFor(request);
  // Empty text is the failure value of this whole chain; DownloadNewImageFromServer and
  // _downloadNewImage return it as well.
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
  const auto savePath = cache_.PicturePath(UILoc);
  if (!savePath) co_return std::string{};
  const std::string url = cache_.PictureUrl(UILoc);
  co_return co_await _downloadNewImage(url, *savePath, std::move(id), std::move(compName));
}

engine::Routine<std::string> MainManagerScript::_downloadNewImage(std::string url, std::string savePath,
                                                                  std::string id, std::string compName) {
  context_.Log().Log("Getting New Image From Server");
  auto download = cache_.Download(std::move(url), savePath);
  if (!co_await std::move(download)) co_return std::string{};
  // The new path is written to the tables before it is returned, so the next visit reads it from
  // the row and needs no refetch.
  co_await UpdateCompUiLoc(std::move(id), std::move(compName), savePath);
  co_return savePath;
}

engine::Routine<> MainManagerScript::UpdateCompUiLoc(std::string id, std::string /*Compname*/, std::string path) {
  // Both tables keep their own copy of the path, so both are updated for the same ID.
  db->Update(kCompetitionInfo, {{"UILocation", path}}, IdEquals(id));
  db->Update(kEnteredCompetition, {{"UILocation", path}}, IdEquals(id));
  co_await engine::WaitForSeconds{0.1f};
}

engine::Routine<> MainManagerScript::UpdateDBDownloadStatus(std::string id, std::string name, std::string email) {
  // The flag is set when the list is built from saved rows. No catalogue was fetched then, so
  // there is no download to report.
  if (gettinglocaldata) co_return;
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), std::move(id));
  form.Add(std::string(fields::kEmail), std::move(email));
  form.Add(std::string(fields::kName), std::move(name));
  form.Add(std::string(fields::kToken), context_.Settings().GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kUpdateCompUI), form);
  co_await engine::WaitFor(request);
  // A lost report isn't repeated here. The rows are already in the table and the cards don't
  // depend on it.
  if (!AnswerArrived(context_, request->Outcome(), ErrorText, OnNetworkError::LogOnly)) co_return;
  if (IsSessionRefused(request->Outcome().text)) co_await EndRefusedSession(context_, ErrorText);
}

void MainManagerScript::UpdateEndedCompRecord(const std::string& id) {
  // db is null until Start has run.
  if (db == nullptr) return;
  // The row is marked, not deleted. LoadUIInScene then gives it no card, while GetName still finds
  // its ID and doesn't download the competition again as a new one.
  db->Update(kCompetitionInfo, {{"CompEnded", "true"}}, IdEquals(id));
  db->Update(kEnteredCompetition, {{"CompEnded", "true"}}, IdEquals(id));
}

void MainManagerScript::MainNoticeNoted() {
  // Start reads this value on the next visit and keeps the notice hidden.
  context_.Settings().SetInt(keys::MainMenuNotice, 1);
  if (NoticeGB != nullptr) NoticeGB->SetActive(false);
}

void MainManagerScript::DisposeDB() {
  if (db != nullptr) db->Dispose();
}

void MainManagerScript::SetError(const std::string& text) {
  // Text that is already showing isn't set again.
  if (ErrorText != nullptr && ErrorText->Text() != text) ErrorText->SetText(text);
}

void MainManagerScript::ShowProgress(int done, int total) {
  if (LoadingProgressText != nullptr) {
    LoadingProgressText->SetText("Downloading " + std::to_string(done) + " of " + std::to_string(total));
  }
}

void MainManagerScript::MarkOpenListReady() {
  // This flag is all the controller tells the loading screen, so it must be set only after the
  // last card has been built.
  if (LoadingScreen != nullptr) LoadingScreen->IsOpenCompReady = true;
}

}  // namespace brisk::app::competitions
