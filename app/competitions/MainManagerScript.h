#pragma once
// The controller of the main menu, on its object "Manager". Every visit it opens (or creates) the
// local database, asks the server whether the player has new content (learning the player's
// totals), and builds the open-competitions list from the local catalogue: at once with no new
// content, or after caching every competition of the server's catalogue it has not seen yet,
// together with its picture. It lifts the loading screen when the list is built, hands over to
// the entered list, shows the one-time notice, and records competitions that have ended. When the
// server cannot be reached it shows the competitions saved on an earlier visit, marked as not
// current, or says so with a retry control, and asks again every 30 s and when the link returns.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/competitions/CompImageCache.h"
#include "app/competitions/CompetitionRecord.h"
#include "app/competitions/FrameClock.h"
#include "app/competitions/ReconnectSchedule.h"
#include "app/core/CachedPicture.h"
#include "app/core/DatabaseErrorEvent.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/ObjectHandle.h"
#include "engine/Template.h"
#include "platform/HttpClient.h"

namespace brisk::app {
class AppContext;
class FadeScreenScript;
class LocalDatabase;
}  // namespace brisk::app

namespace brisk::app::wallet {
class CurrencyManagerScript;
}

namespace brisk::app::competitions {

class ActvieCompUIScript;
class CompUIScript;

// What the menu says when the server gives no answer: the headline, the line under it while
// nothing saved can be shown, and the banner over saved competitions.
inline constexpr std::string_view kCantReachServer = "Can't reach Brisklane";
inline constexpr std::string_view kRetryingNote = "Check your connection. Trying again every 30 seconds.";
inline constexpr std::string_view kSavedCompetitionsNote =
    "Can't reach Brisklane. These competitions are from your last visit and may not be current.";

class MainManagerScript : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit MainManagerScript(AppContext& context);
  ~MainManagerScript() override;

  // The logged-in player, read at set-up.
  std::string UserID, Name, Surname, Email;
  // The one-time notice and "MainMenuNotice" as read at set-up. Non-owning.
  engine::GameObject* NoticeGB = nullptr;
  int Noticeint = 0;
  // The last reply text.
  std::string wwwText;
  // The records of the catalogue reply (split at ";", the piece after the last ";" and empty pieces
  // left out), and how many there are.
  std::vector<std::string> Data;
  int ArrayLenght = 0;
  // Wired by the screen. Non-owning.
  engine::Label* ErrorText = nullptr;
  FadeScreenScript* LoadingScreen = nullptr;
  engine::GameObject* RetryButton = nullptr;   // shown after a failed request, with nothing saved to show
  // The banner over the menu that marks the saved competitions as not current. May be null.
  engine::GameObject* OfflineNotice = nullptr;
  engine::GameObject* OpenCompContentGB = nullptr;
  ActvieCompUIScript* ACUIS = nullptr;
  // The open-competition card.
  engine::Template CompUIGB;

  // Also wired by the screen: the loading screen's progress line ("Downloading 3 of 12") and the
  // wallet display refreshed when the totals are stored. Either may be null. Non-owning.
  engine::Label* LoadingProgressText = nullptr;
  // The loading screen's spinner, stopped while the server cannot be reached. May be null.
  engine::GameObject* LoadingIcon = nullptr;
  wallet::CurrencyManagerScript* CM = nullptr;

  // The notice's dismiss action: sets "MainMenuNotice" to 1 and hides the notice.
  void MainNoticeNoted();
  // Handles the new-content reply: stores the totals and takes the local or the download path.
  void GetCurrencyUpdate(const std::string& reply);
  // The retry control's action, also taken by the reconnect schedule: repeats the request that
  // failed (the new-content check or the catalogue) while no request runs.
  void RetryCatalogue();
  // Marks the competition `id` ended in both local tables.
  void UpdateEndedCompRecord(const std::string& id);
  // Closes the database for every holder.
  void DisposeDB();

  // Walks the catalogue records one after another and caches the new ones.
  engine::Routine<> GetName();
  // Caches a new competition: downloads its picture, saves it and inserts its row. Yields the row
  // as inserted (its picture's path, not yet ended), nullopt when none was.
  engine::Routine<std::optional<CompetitionRecord>> DownloadImageFromServer(CompetitionRecord record);
  // Downloads the picture named `UILoc` for a competition whose cached file has gone, and repoints
  // both tables at it. Yields the new file's path, empty when it failed.
  engine::Routine<std::string> DownloadNewImageFromServer(std::string ID, std::string CompName, std::string UILoc);
  // Inserts a catalogue row with CompEnded "false"; logs "Record Inserted!". True when inserted.
  bool AddRow(const CompetitionRecord& record);
  // Asks the server for the current picture name of a competition and fetches that picture.
  // Yields the new file's path, empty when it failed.
  engine::Routine<std::string> GetNewNewNameForComp(std::string id, std::string compname);
  // Tells the server that the player holds the current catalogue (not on the local path).
  engine::Routine<> UpdateDBDownloadStatus(std::string id, std::string name, std::string email);

  // The phone's local time of this frame, shared by every card of the screen.
  FrameClock& CountdownClock() { return clock_; }
  // The database object this visit holds; null before set-up.
  const std::shared_ptr<LocalDatabase>& Database() const { return db; }
  bool IsDatabaseConnected() const { return dbconnected; }
  bool CreatedTableThisVisit() const { return isTableCreated; }
  bool TookLocalPath() const { return gettinglocaldata; }
  // True while the menu shows saved competitions because the server could not be reached.
  bool ShowsSavedCompetitions() const { return showingSaved_; }
  const ReconnectSchedule& Reconnect() const { return reconnect_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  void CreateDB();
  void ConnectToDB();
  bool CreateTable();
  engine::Routine<> CheckNewContent(std::string uid, std::string uname, std::string uemail);
  engine::Routine<> GetData();
  engine::Routine<> GetLocalData();
  // Every row of CompetitionInfo, in table order.
  std::vector<CompetitionRecord> LocalCatalogue();
  // Starts a card for each of `records`, in order after the card `after` (empty: none), each
  // showing its picture when it is decoded.
  std::vector<engine::RoutineHandle> StartCards(std::vector<CompetitionRecord> records, engine::RoutineHandle after);
  // One card of StartCards: built once the card `after` has ended and its picture is decoded.
  engine::Routine<> CardInTurn(engine::RoutineHandle after, CompetitionRecord record,
                               std::optional<engine::BackgroundJob<CachedPicture>> picture);
  // Waits for `cards`, then starts the entered list and marks the open list ready.
  engine::Routine<> FinishOpenList(std::vector<engine::RoutineHandle> cards);
  // `cached`: the card's picture already loading from the cache (the walk decodes ahead of itself).
  engine::Routine<> LoadUIInScene(CompetitionRecord record,
                                  std::optional<engine::BackgroundJob<CachedPicture>> cached);
  engine::Routine<std::optional<CompetitionRecord>> _downloadImage(std::string url, std::string savePath,
                                                                   CompetitionRecord record);
  engine::Routine<std::string> _downloadNewImage(std::string url, std::string savePath, std::string ID,
                                                 std::string CompName);
  engine::Routine<> UpdateCompUiLoc(std::string id, std::string Compname, std::string path);
  // True when the card shows the picture.
  engine::Routine<bool> ShowPicture(engine::ComponentHandle<CompUIScript> card,
                                    engine::BackgroundJob<CachedPicture> load);
  // The server gave no answer to the new-content check: show what the phone holds, or say so.
  void ServerUnreachable();
  bool HasSavedCompetitions() const;
  bool LinkReachable() const;
  void SetError(const std::string& text);
  void ShowProgress(int done, int total);
  void MarkOpenListReady();
  int CountUncachedRecords() const;

  AppContext& context_;
  std::string LoginURL;
  std::shared_ptr<LocalDatabase> db;
  bool isTableCreated = false;
  bool dbconnected = false;
  bool gettinglocaldata = false;
  engine::RoutineHandle contentCheck_;
  engine::RoutineHandle catalogueRequest_;
  bool contentCheckFailed_ = false;
  bool showingSaved_ = false;
  std::string loadingText_;  // the loading screen's own line, put back when a retry starts
  ReconnectSchedule reconnect_;
  DatabaseErrorEvent::Subscription dbErrors_;
  FrameClock clock_;
  int downloadsDone_ = 0;
  int downloadsTotal_ = 0;
  CompImageCache cache_;
};

}  // namespace brisk::app::competitions
