/*
 * Turns a coin drop into a stored start and later a stored claim, with the prize taken from the
 * server's own replay and not from the phone's word. A start first looks for the player's open
 * drop and hands its settlement to the store in the same call as the new drop. A claim reads the
 * drop back, replays it from its stored board version and seed, and passes the result on with the
 * request key. Both paths share one replay function, and the store applies the daily limits and
 * writes the answer.
 */
#include "server/domain/CoinDrops.h"

#include "rules/CoinDropBoard.h"
#include "rules/CoinDropSimulation.h"
#include "server/domain/RandomIds.h"
#include "server/domain/TextRules.h"

namespace brisk::server {
namespace {

// Where the coin waits before the player lets it go: an unclaimed drop is paid as if released there.
constexpr std::int32_t kStartX = 0;

// Strips one leading minus and parses the rest as a total, so "-250" gives magnitude 250 and then
// -250. The bound of 100,000 keeps the cast to 32 bits lossless; whether the value lies on the
// slide is left to the replay.
std::optional<std::int32_t> ParseRelease(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const auto magnitude = ParseTotal(negative ? text.substr(1) : text);
  if (!magnitude || *magnitude > 100'000) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
}

}  // namespace

// Replays on the version stored with the drop, not the current one, so a drop started before a
// board change still pays by its own board. A slot whose reward is neither Gold nor Money returns
// its slot number with the default amounts.
std::optional<CoinDropPrize> ReplayPrize(const StoredCoinDrop& drop, std::int32_t releaseX) {
  const auto slot = ::brisk::rules::ReplayCoinDrop(drop.boardVersion, drop.seed, releaseX);
  if (!slot) return std::nullopt;
  const auto board = ::brisk::rules::FindCoinDropBoard(drop.boardVersion);
  if (!board) return std::nullopt;
  const ::brisk::rules::SlotReward& reward = board->slots[static_cast<std::size_t>(*slot)];
  CoinDropPrize prize;
  prize.slot = *slot;
  if (reward.kind == ::brisk::rules::RewardKind::Gold) {
    prize.kind = PrizeKind::Coins;
    prize.coins = reward.amount;
  }
  if (reward.kind == ::brisk::rules::RewardKind::Money) {
    prize.kind = PrizeKind::Tickets;
    prize.tickets = reward.amount;
  }
  return prize;
}

Result<std::optional<CoinDropClaim>> CoinDrops::SettlementOfOpenDrop(PlayerId player, std::int64_t now) {
  auto open = BRISK_TRY(store_.OpenCoinDrop(player));
  if (!open) return std::optional<CoinDropClaim>();
  CoinDropClaim settle;
  settle.dropId = open->dropId;
  settle.player = player;
  settle.releaseX = kStartX;
  // A drop that cannot be replayed is settled with a default prize, so it does not stop the player
  // from starting a new one.
  settle.prize = ReplayPrize(*open, kStartX).value_or(CoinDropPrize{});
  settle.at = now;
  settle.day = Clock::LocalDay(now);
  return std::optional<CoinDropClaim>(std::move(settle));
}

Result<OnceReply> CoinDrops::Start(const RequestKey& key, const AnswerOf<CoinDropResult>& answer) {
  const std::int64_t now = clock_.Now();
  auto settle = BRISK_TRY(SettlementOfOpenDrop(key.player, now));
  const ::brisk::rules::CoinDropBoard& board = ::brisk::rules::CurrentCoinDropBoard();
  const CoinDropStart start{NewRandomId(), key.player,   ::brisk::rules::kCoinDropBoardVersion, fixedSeed_.value_or(NewRandomSeed()),
                            board.dropCost, now,          Clock::LocalDay(now),        key.requestId};
  // The settlement travels with the start, and is empty when no drop was open.
  return store_.StartCoinDrop(key, start, settle, limits_, answer);
}

Result<std::optional<OnceReply>> CoinDrops::Claim(const RequestKey& key, const std::string& sessionHash,
                                                  std::string_view dropId, std::string_view releaseX,
                                                  std::string_view viewId, const AnswerOf<CoinDropResult>& answer) {
  const auto release = ParseRelease(releaseX);
  if (!release) return std::optional<OnceReply>();
  auto drop = BRISK_TRY(store_.FindCoinDrop(std::string(dropId)));
  CoinDropClaim claim;
  claim.dropId = std::string(dropId);
  claim.player = key.player;
  claim.sessionHash = sessionHash;
  claim.releaseX = *release;
  claim.viewId = std::string(viewId);
  claim.at = clock_.Now();
  claim.day = Clock::LocalDay(claim.at);
  claim.requestId = key.requestId;
  if (drop && drop->player == key.player) {
    // The replay runs before the write, so no transaction waits on the simulation.
    const auto prize = ReplayPrize(*drop, *release);
    // Leaves before the store is asked to claim, so a release the replay refuses does not use up
    // the drop.
    if (!prize) return std::optional<OnceReply>();
    claim.prize = *prize;
  }
  // An unknown drop or another player's also gets here, with the default prize, and the store
  // decides the reply.
  auto reply = BRISK_TRY(store_.ClaimCoinDrop(key, claim, limits_, answer));
  return std::optional<OnceReply>(std::move(reply));
}

}  // namespace brisk::server
