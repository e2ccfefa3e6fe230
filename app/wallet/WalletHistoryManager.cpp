/*
 * Pages through the ledger with the id of the oldest row as cursor. LoadMore starts FetchPage when
 * none is running, and Update calls LoadMore as the end of the list comes near. FetchPage ends in
 * one of four ways: session refused, history complete, page failed, or rows added and the cursor
 * moved on. The flags complete_ and failed_ keep Update from asking again.
 */
#include "app/wallet/WalletHistoryManager.h"

#include <vector>

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SessionRefusal.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/ReplyTexts.h"
#include "protocol/TaggedReply.h"

namespace brisk::app::wallet {

void WalletHistoryManager::LoadMore() {
  if (complete_ || !fetch_.IsDone()) return;
  failed_ = false;
  fetch_ = StartCoroutine(FetchPage(oldestId_));
}

void WalletHistoryManager::Update() {
  // Without the failed_ test a broken connection would be asked again every frame. With rows_ at 0
  // the first page is left to Start and the retry.
  if (complete_ || failed_ || !fetch_.IsDone() || List == nullptr || rows_ == 0) return;
  // For example, a scroll range of 2000 at offset 1500 leaves 500, under 600, so the next page is
  // fetched.
  if (List->MaxScroll() - List->ScrollOffset() < kLoadAhead) LoadMore();
}

engine::Routine<> WalletHistoryManager::FetchPage(std::string before) {
  namespace fields = protocol::fields;
  widgets::SetShown(RetryButton, false);
  // The status line stands where the first rows go: a later page loads under the rows shown.
  if (rows_ == 0) widgets::ShowStatus(StatusText, kLoadingText, true);
  const platform::SettingsStore& settings = context_.Settings();
  protocol::UrlForm form;
  form.Add(std::string(fields::kUserID), settings.GetText(keys::UserID))
      .Add(std::string(fields::kUserEmail), settings.GetText(keys::Email))
      .Add(std::string(fields::kBefore), std::move(before))
      .Add(std::string(fields::kToken), settings.GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetWalletHistory), form);
  co_await engine::WaitFor(request);
  const platform::HttpOutcome& outcome = request->Outcome();
  const bool answered = AnswerArrived(context_, outcome, nullptr, OnNetworkError::LogOnly) && !outcome.httpError;
  if (answered && IsSessionRefused(outcome.text)) {
    co_await EndRefusedSession(context_, StatusText, SceneChange);
    co_return;
  }
  if (answered && outcome.text == protocol::kNoData) {
    complete_ = true;
    widgets::ShowStatus(StatusText, rows_ == 0 ? kEmptyText : "", true);
    co_return;
  }
  std::vector<protocol::WalletHistoryRecord> page;
  if (answered) {
    for (std::string_view record : protocol::SplitRecords(outcome.text)) {
      page.push_back(protocol::WalletHistoryRecord::Read(record));
    }
  }
  // The last row's id becomes the next cursor, so a page without it is refused whole, before any
  // row is shown; an empty cursor would repeat the first request.
  if (page.empty() || page.back().id.empty()) {
    if (answered) LogReply(context_, outcome.text, "No wallet history in: ");
    failed_ = true;
    widgets::ShowStatus(StatusText, kFailedText);
    widgets::SetShown(RetryButton, true);
    co_return;
  }
  widgets::ShowStatus(StatusText, "");
  for (const protocol::WalletHistoryRecord& row : page) {
    if (AddRow) AddRow(row);
    // Counted after AddRow, so during the callback RowCount() gives the rows before this one.
    ++rows_;
  }
  oldestId_ = page.back().id;
}

}  // namespace brisk::app::wallet
