#pragma once
// The game server's two coin-drop scripts as the wire contract has them, on the scripted server:
// StartCoinDrop.php charges the drop and answers its id, board version and seed; ClaimCoinDrop.php
// replays the drop with the board's rules and pays its slot (one more with a view). Both answer
// with the totals, check the session, and answer a repeated request id with the first answer. A
// test can make the server lose its next answers after acting, or pay a slot of its choosing.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/ReplyTags.h"
#include "protocol/ReplyTexts.h"
#include "rules/CoinDropSimulation.h"
#include "support/app/ScriptedGameServer.h"

namespace brisk::app::testing {

class ScriptedCoinDrops {
  template <class F>
  auto Locked(F f) {
    std::lock_guard lock(mutex_);
    return f();
  }

 public:
  static constexpr std::string_view kToken = "session-token";

  // Answers both scripts on `server` for a player who holds these totals. The server's handlers
  // share the scripts' state, so it lasts as long as the server.
  static std::shared_ptr<ScriptedCoinDrops> Install(test::ScriptedGameServer& server, std::int64_t tickets,
                                                    std::int64_t coins) {
    auto drops = std::shared_ptr<ScriptedCoinDrops>(new ScriptedCoinDrops(tickets, coins));
    server.SetHandler(protocol::endpoints::kStartCoinDrop,
                      [drops](const protocol::UrlForm& form) { return drops->Answer(form, true); });
    server.SetHandler(protocol::endpoints::kClaimCoinDrop,
                      [drops](const protocol::UrlForm& form) { return drops->Answer(form, false); });
    return drops;
  }

  // The seed of drop number n (from 0) is firstSeed + n * 7919.
  void SetFirstSeed(std::uint32_t seed) { Locked([&] { firstSeed_ = seed; }); }
  // The next `count` answers (of either script) are lost after the server acted: a 502 page.
  void LoseNextAnswers(int count) { Locked([&] { lose_ = count; }); }
  // Claims pay `slot` instead of what the replay reaches.
  void PaySlot(std::optional<int> slot) { Locked([&] { forcedSlot_ = slot; }); }
  // Every request gets "Error: session".
  void RefuseSession() { Locked([&] { refuseSession_ = true; }); }

  void SetWallet(protocol::WalletTotals totals) { Locked([&] { wallet_ = totals; }); }
  protocol::WalletTotals Wallet() { return Locked([&] { return wallet_; }); }
  int DropsStarted() { return Locked([&] { return static_cast<int>(drops_.size()); }); }
  int ClaimsPaid() { return Locked([&] { return claimsPaid_; }); }
  // The seed the server gave drop `id`.
  std::uint32_t SeedOf(const std::string& id) { return Locked([&] { return drops_.at(id).seed; }); }

 private:
  ScriptedCoinDrops(std::int64_t tickets, std::int64_t coins) : wallet_{tickets, coins} {}

  struct Drop {
    std::uint32_t seed = 0;
    bool claimed = false;
  };

  test::StubReply Answer(const protocol::UrlForm& form, bool start) {
    std::lock_guard lock(mutex_);
    if (refuseSession_ || form.Get(protocol::fields::kToken) != kToken) {
      return {.body = std::string(protocol::replies::kSessionRefused)};
    }
    std::string fingerprint = start ? "start" : "claim";
    for (const auto& [name, value] : form.Fields()) {
      if (name != protocol::fields::kRequestId) fingerprint += "&" + name + "=" + value;
    }
    const std::string id(form.Get(protocol::fields::kRequestId));
    std::string body;
    if (auto seen = answered_.find(id); seen != answered_.end()) {
      body = seen->second.first == fingerprint ? seen->second.second
                                               : Reply(protocol::replies::kRequestIdReused, {});
    } else {
      body = start ? Start() : Claim(form);
      answered_[id] = {fingerprint, body};
    }
    if (lose_ > 0) {
      --lose_;
      return {.status = 502, .body = "Bad Gateway"};
    }
    return {.body = body};
  }

  std::string Reply(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> tags) {
    protocol::TaggedReplyBuilder reply = protocol::StartMoneyReply(text);
    for (const auto& [tag, value] : tags) reply.Add(tag, value);
    return protocol::WithTotals(std::move(reply), wallet_);
  }

  std::string Start() {
    const rules::CoinDropBoard& board = rules::CurrentCoinDropBoard();
    if (wallet_.coins < board.dropCost) return Reply(protocol::replies::kNotEnoughCoins, {});
    wallet_.coins -= board.dropCost;
    const std::string id = "drop-" + std::to_string(drops_.size() + 1);
    const std::uint32_t seed = firstSeed_ + static_cast<std::uint32_t>(drops_.size()) * 7919U;
    drops_[id] = {seed, false};
    return Reply(protocol::replies::kRecordUpdated, {{protocol::tags::kDropID, id},
                                                     {protocol::tags::kBoardVersion, std::to_string(board.version)},
                                                     {protocol::tags::kSeed, std::to_string(seed)}});
  }

  std::string Claim(const protocol::UrlForm& form) {
    const auto drop = drops_.find(std::string(form.Get(protocol::fields::kDrop)));
    if (drop == drops_.end()) return Reply(protocol::replies::kUnknownDrop, {});
    if (drop->second.claimed) return Reply(protocol::replies::kDropClaimed, {});
    const std::string release(form.Get(protocol::fields::kRelease));
    const std::int32_t x = release.empty() ? 1 : std::stoi(release);
    const rules::CoinDropBoard& board = rules::CurrentCoinDropBoard();
    if (!rules::IsOnSlide(board.version, x)) return Reply(protocol::replies::kReleaseOffSlide, {});
    const int slot = forcedSlot_.value_or(rules::ReplayCoinDrop(board.version, drop->second.seed, x).value_or(0));
    drop->second.claimed = true;
    ++claimsPaid_;
    const rules::SlotReward reward = board.slots[static_cast<std::size_t>(slot)];
    const std::int64_t paid = reward.amount + (form.Get(protocol::fields::kView).empty() ? 0 : 1);
    const std::int64_t coins = reward.kind == rules::RewardKind::Gold ? paid : 0;
    const std::int64_t tickets = reward.kind == rules::RewardKind::Money ? paid : 0;
    wallet_.coins += coins;
    wallet_.tickets += tickets;
    return Reply(protocol::replies::kRecordUpdated, {{protocol::tags::kSlot, std::to_string(slot)},
                                                     {protocol::tags::kPaidCoins, std::to_string(coins)},
                                                     {protocol::tags::kPaidTickets, std::to_string(tickets)}});
  }

  std::mutex mutex_;
  protocol::WalletTotals wallet_;
  std::uint32_t firstSeed_ = 1234;
  int lose_ = 0;
  std::optional<int> forcedSlot_;
  bool refuseSession_ = false;
  std::map<std::string, Drop> drops_;
  std::map<std::string, std::pair<std::string, std::string>> answered_;
  int claimsPaid_ = 0;
};

}  // namespace brisk::app::testing
