#pragma once
// The one storage interface of the server. SQLite implements it today; a PostgreSQL implementation
// for deployments that outgrow one machine implements the same calls. Every call is safe to make
// from several threads at once and is atomic on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Lookup.h"
#include "server/Result.h"
#include "server/store/EarningRecords.h"
#include "server/store/PushEventSignal.h"
#include "server/store/Records.h"
#include "server/store/StoreMetrics.h"
#include "server/store/Tables.h"

namespace brisk::server {

// Derives a draw from its seed and entrants; the domain passes the checkable derivation.
using DeriveDraw = std::function<DerivedDraw(const DrawEntrants& entrants)>;

// The winner's push notification of a draw, made from the competition's name.
struct PushText {
  std::string title;
  std::string body;
};
using WinnerNotice = std::function<PushText(const std::string& competitionName)>;

// Called with each row of a table while a whole database is read; an error stops the reading.
using RowVisitor = std::function<Status(const Table& table, const RowValues& row)>;

// Filling an empty database with rows copied from another, in one transaction: nothing is kept
// unless Commit() succeeds.
class StoreFill {
 public:
  virtual ~StoreFill() = default;
  // Adds one row with its key as given; a table whose row the schema made has it replaced.
  virtual Status Insert(const Table& table, const RowValues& row) = 0;
  // Reads back every row inserted so far, as Store::ReadAllRows does.
  virtual Status ReadAllRows(const RowVisitor& visit) = 0;
  // Keeps the rows; new keys continue after the copied ones.
  virtual Status Commit() = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // What the store counted since it opened (pool waits, group commits), for /metrics.
  virtual const StoreMetrics& Metrics() const = 0;

  // Players. `at` is the creation time; the opening totals go into the ledger under `script`.
  virtual Result<CreatedPlayer> CreatePlayer(const NewPlayer& player, std::int64_t at, const std::string& script) = 0;
  virtual Lookup<Player> FindPlayer(PlayerId id) = 0;
  virtual Lookup<Player> FindPlayerByEmailKey(const std::string& emailKey) = 0;
  virtual Lookup<Player> FindPlayerByExternalId(const std::string& externalId) = 0;
  // The stored verifier, or nullopt for an unknown player.
  virtual Result<std::optional<std::string>> PasswordVerifier(PlayerId id) = 0;
  virtual Status SetPasswordVerifier(PlayerId id, const std::string& verifier) = 0;
  virtual Result<std::vector<Player>> ListPlayers() = 0;
  // Up to `limit` players whose e-mail, given name or surname holds `text` (any case), by id.
  virtual Result<std::vector<Player>> SearchPlayers(const std::string& text, std::int64_t limit) = 0;
  // Ends every session of `player` (the console's "end sessions") at `at`; how many there were.
  virtual Result<std::int64_t> EndPlayerSessions(PlayerId player, std::int64_t at) = 0;
  // How many sessions `player` holds now.
  virtual Result<std::int64_t> CountPlayerSessions(PlayerId player) = 0;

  // Password checks, counted per account and peer address so that every server on one database
  // slows the same guesser down. The state of checks of `account` from `address`, counting
  // failures after `since`.
  virtual Result<PasswordCheckState> PasswordChecks(CheckedAccount account, const std::string& address,
                                                    std::int64_t since) = 0;
  // Claims the next check from the claim's address: moves its next-check time from the one
  // PasswordChecks read and counts the check as failed, until RecordPasswordSuccess says
  // otherwise. Checks of one account claim one at a time, so the new-address bound is exact
  // however many run at once.
  virtual Result<PasswordClaimOutcome> ClaimPasswordCheck(const PasswordCheckClaim& claim) = 0;
  // Forgets the account's failures (and addresses with nothing else to remember) from before
  // `before`.
  virtual Status ForgetPasswordFailures(CheckedAccount account, std::int64_t before) = 0;
  // The right password from `address` at `at`: its failures and its delay are cleared, and it is
  // an address the account has succeeded from.
  virtual Status RecordPasswordSuccess(CheckedAccount account, const std::string& address, std::int64_t at) = 0;

  // Device keys, known only by their hash: each gives the device that holds it an allowance of
  // password checks of its own. The state of the key of `keyHash`, nullopt when there is none.
  virtual Result<std::optional<DeviceKeyState>> DeviceKeyChecks(const std::string& keyHash) = 0;
  // Claims the key's next check, counting it as failed: moves the key from `expected` (as
  // DeviceKeyChecks read it) to `failures` failures, the last at `at`, and no check before
  // `nextCheckAt`. False when another check claimed it first.
  virtual Result<bool> ClaimDeviceKeyCheck(const std::string& keyHash, const DeviceKeyState& expected,
                                           std::int64_t failures, std::int64_t at, std::int64_t nextCheckAt) = 0;
  // The right password with the key: its failures and its delay are cleared.
  virtual Status RecordDeviceKeySuccess(const std::string& keyHash) = 0;
  // Gives `player` the key of `keyHash`, issued at `at`, in place of the player's key of
  // `replacedHash` (when the player has one); only the player's `kept` newest keys stay.
  virtual Status AddDeviceKey(PlayerId player, const std::string& keyHash, const std::string& replacedHash,
                              std::int64_t at, std::int64_t kept) = 0;
  // Revokes every device key of the player.
  virtual Status EndDeviceKeys(PlayerId player) = 0;

  // Password reset codes, kept only as their salted hash. Records the request and, within the
  // account's and the address's bounds, its code; the outcome says which bound held it back.
  virtual Result<ResetCodeOutcome> AddResetCode(const ResetCodeRequest& request) = 0;
  // The newest code of `player` asked for after `since`; nullopt when there is none.
  virtual Result<std::optional<ResetCodeState>> LatestResetCode(PlayerId player, std::int64_t since) = 0;
  // Uses up the code `id` at `at` when `right`, or counts a wrong try; false when another entry
  // settled it from `tries` first.
  virtual Result<bool> SettleResetCode(std::int64_t id, std::int64_t tries, bool right, std::int64_t at) = 0;
  // Forgets the requests made before `before`.
  virtual Status ForgetResetCodes(std::int64_t before) = 0;

  // Sessions, known only by the hash of their token. A new one counts as used at `at`.
  virtual Status AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) = 0;
  virtual Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash) = 0;
  // The session with its player and the current catalogue version, in one query: what nearly every
  // request of a player reads first.
  virtual Result<std::optional<SessionWithPlayer>> FindSessionWithPlayer(const std::string& tokenHash) = 0;
  // Records that the session was used at `at`.
  virtual Status TouchSession(const std::string& tokenHash, std::int64_t at) = 0;
  // Ends one session at `at`; false when there was none. Sessions that end are also appended to
  // the push outbox as EndedSessions in the same transaction, so every server closes their channels.
  virtual Result<bool> EndSession(const std::string& tokenHash, std::int64_t at) = 0;
  // Ends every session of `player` but the one of `keptTokenHash` at `at`.
  virtual Status EndOtherSessions(PlayerId player, const std::string& keptTokenHash, std::int64_t at) = 0;

  // Operators of the console, known by the key of their e-mail. AddOperator is false when the
  // e-mail is taken; RemoveOperator ends the operator's sessions and forgets the checks, false
  // when there was none (the operator log keeps what they did, by e-mail).
  virtual Result<bool> AddOperator(const OperatorRecord& record, const std::string& emailKey) = 0;
  virtual Result<bool> RemoveOperator(const std::string& emailKey) = 0;
  virtual Lookup<OperatorRecord> FindOperator(const std::string& emailKey) = 0;
  virtual Result<std::vector<OperatorRecord>> ListOperators() = 0;
  // The operators' sessions, known only by the hash of their token, like the players'.
  virtual Status AddOperatorSession(const std::string& tokenHash, OperatorId id, std::int64_t at) = 0;
  virtual Result<std::optional<OperatorSession>> FindOperatorSession(const std::string& tokenHash) = 0;
  virtual Result<bool> EndOperatorSession(const std::string& tokenHash) = 0;
  // The append-only operator log; the newest `limit` entries, newest first.
  virtual Status AppendOperatorLog(const OperatorLogEntry& entry) = 0;
  virtual Result<std::vector<OperatorLogEntry>> OperatorLog(int limit) = 0;

  // Wallet: every row of the player's ledger, oldest first.
  virtual Result<std::vector<LedgerEntry>> Ledger(PlayerId id) = 0;
  // At most `limit` of the player's ledger rows with an id below `beforeId`, newest first.
  virtual Result<std::vector<LedgerEntry>> LedgerPage(PlayerId id, std::int64_t beforeId, std::int64_t limit) = 0;

  // Requests that move value act once per RequestKey: the first one acts and its answer, made by
  // `answer` from the outcome, is kept with the key in the same transaction; a repeat, also one
  // arriving at the same moment on another connection or server, gets that answer back and
  // changes nothing, and the same id with other fields changes nothing (OnceKind). A refusal is an
  // answer like any other; a fault keeps nothing.
  //
  // A change of both totals with its ledger row (the exchange).
  virtual Result<OnceReply> ChangeWalletOnce(const RequestKey& key, const WalletChange& change,
                                             const AnswerOf<WalletResult>& answer) = 0;
  // The operator's change, with no request id.
  virtual Result<WalletResult> ChangeWallet(const WalletChange& change) = 0;
  // A step claim, paid within `limits` since the player's last paid claim and within the day.
  virtual Result<OnceReply> ClaimSteps(const RequestKey& key, const StepClaim& claim, const EarningLimits& limits,
                                       const AnswerOf<StepClaimResult>& answer) = 0;
  // Issues a view of an active rewarded creative and counts its "started"; false for an unknown one.
  virtual Result<bool> StartAdView(const AdViewStart& view) = 0;
  // Ends a view of the session, counts its result, and pays a finished "coins" view.
  virtual Result<OnceReply> EndAdView(const RequestKey& key, const AdViewEnd& end,
                                      const AnswerOf<AdViewResult>& answer) = 0;
  // The drop with `dropId`, and the player's drop that was started and never claimed.
  virtual Result<std::optional<StoredCoinDrop>> FindCoinDrop(const std::string& dropId) = 0;
  virtual Result<std::optional<StoredCoinDrop>> OpenCoinDrop(PlayerId player) = 0;
  // Charges a drop's cost and records the drop; `settle`, when given, first pays the player's open
  // drop (if it is still open) as that claim says.
  virtual Result<OnceReply> StartCoinDrop(const RequestKey& key, const CoinDropStart& start,
                                          const std::optional<CoinDropClaim>& settle, const EarningLimits& limits,
                                          const AnswerOf<CoinDropResult>& answer) = 0;
  // Pays the claim's prize (plus one with a bonus view) within the day's bounds, once per drop.
  virtual Result<OnceReply> ClaimCoinDrop(const RequestKey& key, const CoinDropClaim& claim,
                                          const EarningLimits& limits, const AnswerOf<CoinDropResult>& answer) = 0;
  // Every wallet recomputed from its ledger: each difference, each broken chain of rows, and each
  // row whose reason is not on the list.
  virtual Result<std::vector<AuditFinding>> AuditLedger() = 0;
  // Forgets the answers kept for request ids answered before `before`; how many.
  virtual Result<std::int64_t> PruneRequestAnswers(std::int64_t before) = 0;

  // Catalogue. Adding a competition or changing a picture moves the catalogue version on.
  virtual Result<CompetitionId> AddCompetition(const NewCompetition& competition, std::int64_t at) = 0;
  virtual Result<bool> SetPicture(CompetitionId id, const std::string& picture) = 0;
  // The catalogue players cache, oldest first: competitions whose end date is later than
  // `nowLocal`, and ended ones whose winner has been drawn (so that players learn who won).
  virtual Result<std::vector<Competition>> CatalogueCompetitions(const std::string& nowLocal) = 0;
  // Every competition, oldest first, with entry counts and winners.
  virtual Result<std::vector<ListedCompetition>> ListCompetitions() = 0;
  // One competition, without counting its entries: a look-up costs the same however full it is.
  virtual Result<std::optional<Competition>> FindCompetition(CompetitionId id) = 0;
  virtual Result<std::int64_t> CatalogueVersion() = 0;
  // Records that the session whose token hashes to `tokenHash` holds the current catalogue; each
  // phone takes it for itself. False when the session is unknown.
  virtual Result<bool> MarkCatalogueTaken(const std::string& tokenHash) = 0;

  // Entries: recorded only while the competition's end date is later than `nowLocal` and the
  // player holds its ticket amount. The tickets are taken, the change appended to the ledger under
  // `script` and the entry recorded in one transaction.
  virtual Result<OnceReply> AddEntry(const RequestKey& key, CompetitionId competition, const std::string& nowLocal,
                                     std::int64_t at, const AnswerOf<EntryResult>& answer) = 0;
  // Draws a winner over the entries of an ended competition, once, at `at`; one nobody entered is
  // drawn with no winner ("No entries"). The catalogue moves on, so that players fetch the ended
  // competition and its outcome. The winner's notification (`tell`) is queued in the draw's own
  // transaction: a winner drawn is a winner told, whatever becomes of the server after.
  virtual Result<DrawResult> DrawWinner(CompetitionId competition, const std::string& nowLocal, std::int64_t at,
                                        const DeriveDraw& derive, const WinnerNotice& tell) = 0;
  // The draw record of a competition; nullopt when unknown.
  virtual Result<std::optional<DrawRecord>> FindDrawRecord(CompetitionId competition) = 0;
  // The key of the entrants' pseudonyms (hex), made from `candidate` by the first server to ask.
  virtual Result<std::string> ReceiptKey(const std::string& candidate) = 0;
  // The competitions ended by `nowLocal` and not drawn yet, oldest first.
  virtual Result<std::vector<CompetitionId>> DueDraws(const std::string& nowLocal) = 0;

  // Coming-soon competitions and their votes. False when the name is taken.
  virtual Result<bool> AddComingSoon(const std::string& name, std::int64_t voteTotal) = 0;
  virtual Result<std::vector<ComingSoon>> ListComingSoon() = 0;
  virtual Result<std::optional<std::int64_t>> VoteTotal(const std::string& name) = 0;
  // Adds one vote when `sentTotal` is at most the current total plus one, and takes its price of
  // one coin off the player in the same transaction, with a ledger row under `script`; neither
  // happens for a player without coins (NoCoins).
  virtual Result<OnceReply> CountVote(const RequestKey& key, const std::string& name, std::int64_t sentTotal,
                                      std::int64_t at, const AnswerOf<VoteResult>& answer) = 0;

  // House ads. SetAdActive is false for an unknown id; the views are counted with the rewarded
  // views below (StartAdView, EndAdView).
  virtual Result<AdCreativeId> AddAdCreative(const NewAdCreative& creative, std::int64_t at) = 0;
  // Every creative, or only the active ones of `placement` when it is given, in id order.
  virtual Result<std::vector<AdCreative>> ListAdCreatives(const std::optional<std::string>& activePlacement) = 0;
  virtual Result<bool> SetAdActive(AdCreativeId id, bool active) = 0;
  virtual Result<std::vector<AdViewCount>> AdViewCounts() = 0;
  // The push outbox: notifications and ended sessions, read on by every running server from the
  // last id it relayed. Ids grow with each event and commit in their order.
  virtual Result<std::int64_t> AddPushMessage(std::optional<PlayerId> player, const std::string& title,
                                              const std::string& body, std::optional<CompetitionId> competition,
                                              std::int64_t at) = 0;
  // Up to `limit` events with an id above `afterId`, oldest first.
  virtual Result<std::vector<PushMessage>> PushMessagesAfter(std::int64_t afterId, int limit) = 0;
  // Up to `limit` notifications for `player` (their own and everyone's) with an id in (afterId,
  // upToId], created at `since` or later, oldest first.
  virtual Result<std::vector<PushMessage>> PushNotificationsFor(PlayerId player, std::int64_t afterId,
                                                                std::int64_t upToId, std::int64_t since, int limit) = 0;
  // The id of the oldest of the newest `count` notifications up to `upToId`; 0 when there are fewer.
  virtual Result<std::int64_t> OldestOfNewestNotifications(std::int64_t upToId, std::int64_t count) = 0;
  // The highest id so far; 0 when none was queued.
  virtual Result<std::int64_t> LatestPushMessageId() = 0;
  // Forgets the events created before `before` and the notifications older than the newest `kept`;
  // how many went.
  virtual Result<std::int64_t> PrunePushOutbox(std::int64_t before, std::int64_t kept) = 0;
  // What wakes a relay of this database's events; null when this store cannot (it is then polled).
  virtual Result<std::unique_ptr<PushEventSignal>> ListenForPushEvents() = 0;

  // The figures of each day of the rows stamped from `since` up to (not including) `until`
  // (seconds), days starting at midnight `utcOffset` seconds east of UTC; days with nothing to count
  // are left out. Indexed by time, so it costs the rows inside the range alone.
  virtual Result<std::vector<DayFigures>> DailyFigures(std::int64_t since, std::int64_t until,
                                                       std::int64_t utcOffset) = 0;

  // True when the database holds no player, competition or coming-soon competition.
  virtual Result<bool> IsEmpty() = 0;

  // Moving a whole database between stores. Hands every row of every table to `visit`, table by
  // table in StoreTables() order and each table in key order, all from one consistent snapshot.
  virtual Status ReadAllRows(const RowVisitor& visit) = 0;
  // Starts filling this database, which must be empty, in one transaction.
  virtual Result<std::unique_ptr<StoreFill>> BeginFill() = 0;
};

}  // namespace brisk::server
