/*
 * Fetches a competition's draw record and shows it as one or two lines of text. Start hides the
 * label and launches Fetch, which posts the player's session with the competition's ID and shows
 * the label only for a readable record. TextFor builds the text from the record alone, adding the
 * line from Outcome once the draw has taken place.
 */
#include "app/competitions/DrawRecordLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/core/AppContext.h"
#include "app/core/ServerExchange.h"
#include "app/core/SettingsKeys.h"
#include "app/core/Widgets.h"
#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"

namespace brisk::app::competitions {
namespace {

// The separator depends on whether the list is still empty: 3 and 8 give "#3, #8", and no numbers
// give empty text.
std::string NumberList(const std::vector<std::string>& numbers) {
  std::string list;
  for (const std::string& number : numbers) list += (list.empty() ? "#" : ", #") + number;
  return list;
}

std::string Outcome(const protocol::DrawRecordReply& record, const std::vector<std::string>& mine) {
  if (record.winningLine.empty()) return "Drawn: nobody entered.";
  std::int64_t line = 0;
  const char* end = record.winningLine.data() + record.winningLine.size();
  // The whole text must be a number: "4x" or "-1" gives an empty outcome instead of a wrong entry
  // number.
  if (std::from_chars(record.winningLine.data(), end, line).ptr != end || line < 0) return {};
  // Line k of the list holds entry number k + 1.
  const std::string winning = std::to_string(line + 1);
  // Receipts are compared as text with the one-based number, so line "7" matches the receipt "8".
  const bool yours = std::find(mine.begin(), mine.end(), winning) != mine.end();
  const std::string of = " of " + record.entries;
  if (yours) return "Drawn: your entry #" + winning + of + " won!";
  return "Drawn: entry #" + winning + of + " won, @" + record.winner + ".";
}

}  // namespace

std::string DrawRecordLine::TextFor(const protocol::DrawRecordReply& record) {
  const std::vector<std::string> mine = record.yours.empty() ? std::vector<std::string>{} : record.NumbersOf(record.yours);
  // With receipts 3 and 8, winning line "7" and 20 entries, the second line reads "Drawn: your
  // entry #8 of 20 won!". A commitment shorter than the limit is shown whole.
  std::string text = "Draw commitment " + record.commitment.substr(0, kCommitmentShown);
  text += mine.empty() ? "." : ". Your receipts: " + NumberList(mine) + ".";
  if (record.Drawn()) text += "\n" + Outcome(record, mine);
  return text;
}

void DrawRecordLine::Start() {
  widgets::SetShown(DrawRecordText != nullptr ? &DrawRecordText->Object() : nullptr, false);
  if (!ID.empty()) StartCoroutine(Fetch(ID));
}

// The id is taken by value because the coroutine outlives the call that starts it.
engine::Routine<> DrawRecordLine::Fetch(std::string id) {
  namespace fields = protocol::fields;
  const platform::SettingsStore& settings = context_.Settings();
  protocol::UrlForm form;
  form.Add(std::string(fields::kId), std::move(id))
      .Add(std::string(fields::kUserID), settings.GetText(keys::UserID))
      .Add(std::string(fields::kUserEmail), settings.GetText(keys::Email))
      .Add(std::string(fields::kToken), settings.GetText(keys::Token));
  auto request = PostFormToServer(context_, context_.ServerUrl(protocol::endpoints::kGetDrawRecord), form);
  co_await engine::WaitFor(request);
  const platform::HttpOutcome& outcome = request->Outcome();
  // The line is optional, so a failure here just ends the routine and leaves the label hidden, as
  // Start set it.
  if (!AnswerArrived(context_, outcome, nullptr, OnNetworkError::LogOnly) || outcome.httpError) co_return;
  const std::optional<protocol::DrawRecordReply> record = protocol::DrawRecordReply::Read(outcome.text);
  if (!record || DrawRecordText == nullptr) co_return;
  DrawRecordText->SetText(TextFor(*record));
  DrawRecordText->Object().SetActive(true);
}

}  // namespace brisk::app::competitions
