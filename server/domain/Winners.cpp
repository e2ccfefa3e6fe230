/*
 * Draws a competition's winner and makes the pseudonyms that stand for its entrants. Both paths
 * take their key from ReceiptKey, so that a draw and a later list of pseudonyms rest on the same
 * one. Draw hands the store the derivation and the notice's wording as callbacks.
 */
#include "server/domain/Winners.h"

#include "protocol/ReplyTags.h"
#include "server/domain/DrawDerivation.h"
#include "server/domain/TextRules.h"

namespace brisk::server {

Result<DrawResult> Winners::Draw(CompetitionId competition) {
  const auto key = BRISK_TRY(ReceiptKey(store_));
  const auto now = clock_.Now();
  // The lambda holds `key` by reference, so it must not be kept beyond this call.
  const auto derive = [&key](const DrawEntrants& entrants) { return CheckableDraw(key, entrants); };
  return store_.DrawWinner(competition, Clock::LocalText(now), now, derive, &Winners::WinnerNotice);
}

PushText Winners::WinnerNotice(const std::string& competitionName) {
  std::string title = "You won " + competitionName + "!";
  // A name that the push record could not carry whole is left out of it.
  const auto bodyTags = TagsAfter(protocol::tags::kPushNotificationRecord, protocol::tags::kTitle);
  // The fixed words take 9 bytes, so a name of up to 111 bytes fits the limit of 120.
  if (title.size() > kPushTitleLimit || !FieldProblem("the title", title, kPushTitleLimit, bodyTags).empty()) {
    title = "You won a competition!";
  }
  // Two lines of a phone's banner at most.
  return {std::move(title), "Tap to see your prize. We will e-mail you what happens next."};
}

// A fresh seed is offered on each call; the key to use is the one the store returns.
Result<std::string> ReceiptKey(Store& store) { return store.ReceiptKey(Hex(NewDrawSeed())); }

Result<std::vector<std::string>> EntrantPseudonyms(Store& store, CompetitionId competition,
                                                   const std::vector<PlayerId>& players) {
  const auto key = BRISK_TRY(ReceiptKey(store));
  std::vector<std::string> pseudonyms;
  pseudonyms.reserve(players.size());
  // Order and repeats are kept: element i belongs to `players[i]`.
  for (const auto player : players) pseudonyms.push_back(EntrantPseudonym(key, player, competition));
  return pseudonyms;
}

}  // namespace brisk::server
