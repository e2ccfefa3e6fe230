#pragma once
// The wallet history screen's controller ("WalletHistory"): the player's own ledger rows from
// GetWalletHistory.php, newest first, a page at a time. The first page comes at set-up; the next
// one when the list is scrolled near its end, asked for with the oldest row id it holds, until the
// server answers "No Data". A page that could not be had says so and offers to try again; a
// refused session logs the player out.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Routine.h"
#include "engine/VerticalList.h"
#include "protocol/ReplyRecords.h"

namespace brisk::app {
class AppContext;
class LoadScene;
}  // namespace brisk::app

namespace brisk::app::wallet {

class WalletHistoryManager : public engine::Component {
 public:
  static constexpr char kLoadingText[] = "Loading your wallet history...";
  static constexpr char kEmptyText[] = "Nothing has changed in your wallet yet.";
  static constexpr char kFailedText[] = "Your wallet history could not be loaded";
  // The next page is asked for once less than this much of the list (canvas units) is left below.
  static constexpr float kLoadAhead = 600.0f;

  // `context` outlives the controller.
  explicit WalletHistoryManager(AppContext& context) : context_(context) {}

  // Wired by the screen; non-owning, each may be null but List.
  engine::VerticalList* List = nullptr;
  engine::Label* StatusText = nullptr;
  engine::GameObject* RetryButton = nullptr;
  LoadScene* SceneChange = nullptr;
  // Builds one row in the list, in the order the rows arrive.
  std::function<void(const protocol::WalletHistoryRecord& row)> AddRow;

  // Asks for the next page unless one is on its way or the last was had (the retry's action too).
  void LoadMore();
  // How many rows the list holds; true once the oldest row is in.
  int RowCount() const { return rows_; }
  bool IsComplete() const { return complete_; }
  // True while a page is on its way.
  bool IsLoading() const { return !fetch_.IsDone(); }

 protected:
  void Start() override { LoadMore(); }
  void Update() override;

 private:
  engine::Routine<> FetchPage(std::string before);

  AppContext& context_;
  engine::RoutineHandle fetch_;
  std::string oldestId_;  // the oldest row's id so far; empty before the first page
  int rows_ = 0;
  bool complete_ = false;
  bool failed_ = false;  // the last page failed: only the retry asks again
};

}  // namespace brisk::app::wallet
