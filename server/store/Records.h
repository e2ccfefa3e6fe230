#pragma once
// The rows the storage hands to the domain. Times are seconds since the Unix epoch (UTC);
// end dates are the catalogue's local "YYYY-MM-DD-hh-mm-ss" text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisk::server {

using PlayerId = std::int64_t;
using CompetitionId = std::int64_t;

struct NewPlayer {
  std::string name;
  std::string surname;
  std::string email;       // as the player typed it, trimmed
  std::string emailKey;    // the e-mail as accounts are compared: trimmed and lower case
  std::string cell;
  std::string referralCode;
  std::string externalId;  // empty for an e-mail account
  std::string passwordVerifier;
  std::string handle;      // the public name shown as a winner
  std::int64_t tickets = 0;
  std::int64_t coins = 0;
};

struct Player {
  PlayerId id = 0;
  std::string name;
  std::string surname;
  std::string email;
  std::string handle;
  std::string externalId;
  std::int64_t tickets = 0;
  std::int64_t coins = 0;
  std::int64_t catalogueTaken = 0;  // the catalogue version the player last reported taking
  std::int64_t createdAt = 0;
};

struct LedgerEntry {
  std::int64_t id = 0;
  PlayerId player = 0;
  std::int64_t oldTickets = 0;
  std::int64_t oldCoins = 0;
  std::int64_t newTickets = 0;
  std::int64_t newCoins = 0;
  std::int64_t changedAt = 0;
  std::string script;
  std::string reason;     // a LedgerReason's stored name
  std::string requestId;  // the request that made the change; empty for the operator's and the sign-up's
  std::string detail;     // what the change was for, beside its reason: a competition, the steps; empty for none
};

// The key under which a request that moves value acts once: the player, the request id the app
// made for the operation, the script, and a fingerprint of the request's other fields.
struct RequestKey {
  PlayerId player = 0;
  std::string requestId;
  std::string script;
  std::string fingerprint;
};

// How a request that moves value was answered: this call acted (Fresh) and `reply` is its answer,
// or an earlier one with the same key did (Repeat) and `reply` is the answer it gave, or the id
// was used before with other fields (OtherFields) and nothing was done.
enum class OnceKind { Fresh, Repeat, OtherFields };
struct OnceReply {
  OnceKind kind = OnceKind::Fresh;
  std::string reply;
};

struct NewCompetition {
  std::string name;
  std::string endDate;
  std::int64_t ticketAmount = 0;
  std::string description;
  std::string question;
  std::string answer;
  std::string rules;
  std::string picture;  // file name inside the pictures directory
  std::string drawSeed;        // hex of the draw's 32 random bytes; secret until the draw
  std::string drawCommitment;  // hex(SHA-256(seed)), published at once
};

struct Competition {
  CompetitionId id = 0;
  std::string name;
  std::string endDate;
  std::int64_t ticketAmount = 0;
  std::string description;
  std::string question;
  std::string answer;
  std::string rules;
  std::string picture;
  std::optional<std::string> winnerHandle;
  // Drawn: it has its winner, or it ended with no entries (drawn and no winner).
  bool drawn = false;
  std::string drawCommitment;  // empty for a competition added before draws could be checked
};

// What a draw is derived from: the competition's seed (hex; empty for one added before draws
// could be checked) and its entrants, one per entry, in entry order.
struct DrawEntrants {
  CompetitionId competition = 0;
  std::string seed;
  std::vector<PlayerId> players;
};

// What the derivation gives: the winning line (from 0) and the hex hash of the fixed list
// (empty without a seed).
struct DerivedDraw {
  std::int64_t line = 0;
  std::string listHash;
};

// A competition's draw record: its commitment; once drawn, its seed, the list's hash, the winning
// line and the winner; and its entrants in entry order.
struct DrawRecord {
  std::string commitment;
  bool drawn = false;
  std::string seed;
  std::string listHash;
  std::optional<std::int64_t> winningLine;
  std::optional<std::string> winnerHandle;
  std::vector<PlayerId> entrants;
};

// A competition as the admin listing shows it, with its entries counted.
struct ListedCompetition {
  Competition competition;
  std::int64_t entryCount = 0;
};

struct ComingSoon {
  std::string name;
  std::int64_t voteTotal = 0;
};

// A house ad as the operator adds it: a video or a still picture for one placement.
struct NewAdCreative {
  std::string placement;  // "Rewarded_Android" or "Banner_Android"
  std::string name;       // the operator's name for it
  std::string file;       // file name inside the pictures directory
  std::int64_t seconds = 0;  // how long a rewarded still is shown; a video plays its own length
  std::string link;       // may be empty
  std::int64_t watchSeconds = 0;  // how long a view must last before "finished" counts: the still's or the video's
};

using AdCreativeId = std::int64_t;

struct AdCreative {
  AdCreativeId id = 0;
  std::string placement;
  std::string name;
  std::string file;
  std::int64_t seconds = 0;
  std::string link;
  bool active = true;
};

// How often a creative's shows ended one way ("started", "finished", "skipped", "failed").
struct AdViewCount {
  AdCreativeId creative = 0;
  std::string result;
  std::int64_t count = 0;
};

// Sessions that ended, told to every server so that each closes their push channels: the session
// whose token hashes to `sessionHash`, or with `allOfPlayer` every session of the event's player
// but that one (every one when `sessionHash` is empty).
struct EndedSessions {
  bool allOfPlayer = false;
  std::string sessionHash;
};

// One event of the push outbox: a notification the operator queued, or ended sessions. Ids grow
// with each event and commit in their order, on every store.
struct PushMessage {
  std::int64_t id = 0;
  std::optional<PlayerId> player;  // nullopt: every player
  std::string title;
  std::string body;
  std::int64_t createdAt = 0;
  std::optional<CompetitionId> competition = std::nullopt;  // the competition it announces, when it names one
  std::optional<EndedSessions> endedSessions;  // set: not a notification, and never sent to a phone
};

struct SessionRecord {
  PlayerId player = 0;
  std::int64_t lastUsedAt = 0;  // when it was last used, to the domain's precision
};

// A session with its player and the catalogue version, as one look-up reads them.
struct SessionWithPlayer {
  Player player;
  std::int64_t lastUsedAt = 0;
  std::int64_t catalogueVersion = 0;
  std::int64_t catalogueTaken = 0;  // the catalogue version this session last reported taking
};

// An operator of the console. Operators are no players: their own table, sessions and checks.
using OperatorId = std::int64_t;
struct OperatorRecord {
  OperatorId id = 0;
  std::string email;
  std::string passwordVerifier;
  std::int64_t createdAt = 0;
};
struct OperatorSession {
  OperatorId operatorId = 0;
  std::string email;
  std::int64_t createdAt = 0;
};
// One change an operator made: who, when, what, and the fields before and after it.
struct OperatorLogEntry {
  std::int64_t id = 0;
  std::string operatorEmail;
  std::int64_t actedAt = 0;
  std::string action;
  std::string before;
  std::string after;
};

// One day's figures for the console's overview: the day counted from the epoch in the time zone
// asked for, and what happened in it.
struct DayFigures {
  std::int64_t day = 0;
  std::int64_t newPlayers = 0;
  std::int64_t entries = 0;
  std::int64_t coinsEarned = 0;  // what the ledger's rows gave
  std::int64_t coinsSpent = 0;   // what they took
  std::int64_t adViews = 0;      // rewarded views started

  friend bool operator==(const DayFigures&, const DayFigures&) = default;
};

// Whose password is checked: a player's or an operator's, each counted in tables of its own so
// that a guesser at one kind of account never slows the other down.
enum class AccountKind { Player, Operator };
struct CheckedAccount {
  AccountKind kind = AccountKind::Player;
  std::int64_t id = 0;
};

// Where the password checks of one account from one peer address stand.
struct PasswordCheckState {
  std::int64_t addressFailures = 0;  // wrong passwords from this address in the window asked for
  std::int64_t nextCheckAt = 0;      // no check from this address before this time
  bool addressSucceeded = false;     // the right password came from this address before
};

// A check of one account's password from one address claiming its turn, counted as failed until
// its success is recorded.
struct PasswordCheckClaim {
  CheckedAccount account;
  std::string address;
  std::int64_t expectedNextCheckAt = 0;  // the address's next-check time as PasswordChecks read it
  std::int64_t nextCheckAt = 0;          // its next-check time once this check has claimed the turn
  std::int64_t at = 0;                   // when the check runs
  // When set, the claim is refused once the account's addresses that never had the right password
  // have this many failures after `since`, the claim's own failure included.
  std::optional<std::int64_t> newAddressBound;
  std::int64_t since = 0;
};

enum class PasswordClaimOutcome { Claimed, TurnTaken, OverNewAddressBound };

// Where the password checks made with one device key stand. A key belongs to one player; its
// failures count only against itself.
struct DeviceKeyState {
  PlayerId player = 0;
  std::int64_t failures = 0;      // wrong passwords with this key since its last right one
  std::int64_t lastFailedAt = 0;  // when the last of them came
  std::int64_t nextCheckAt = 0;   // no check with this key before this time
};

// A request for a password reset code from `address` at `at`, for the account of `player` when the
// address named one. Every request counts against its address; only codes issued count against
// the account. Both bounds count the requests after `since`.
struct ResetCodeRequest {
  std::optional<PlayerId> player;
  std::string address;
  std::string codeHash;  // the salted hash of the code to mail (ResetCodes.h)
  std::int64_t at = 0;
  std::int64_t since = 0;
  std::int64_t codesPerAccount = 0;
  std::int64_t requestsPerAddress = 0;
};

enum class ResetCodeOutcome { Issued, AccountBound, AddressBound, NoAccount };

// A player's newest reset code.
struct ResetCodeState {
  std::int64_t id = 0;
  std::string codeHash;
  std::int64_t tries = 0;  // wrong codes entered against it
  bool used = false;
};

enum class CreatePlayerOutcome { Created, EmailTaken, ExternalIdTaken };
enum class EntryOutcome { Recorded, UnknownOrClosed, NotEnoughTickets };
enum class VoteOutcome { Counted, UnknownName, TotalTooHigh, NoCoins };
enum class DrawOutcome { Drawn, UnknownCompetition, NotEnded, AlreadyDrawn, NoEntries };

struct CreatedPlayer {
  CreatePlayerOutcome outcome = CreatePlayerOutcome::Created;
  PlayerId id = 0;  // set when created
};

struct DrawResult {
  DrawOutcome outcome = DrawOutcome::Drawn;
  std::string winnerHandle;  // set when drawn, or the earlier winner when already drawn
  std::int64_t entryCount = 0;
  PlayerId winner = 0;       // set when drawn now with a winner
  bool drewNow = false;      // this call made the draw (a winner, or "No entries"); false when refused
  bool winnerTold = false;   // the winner's push notification was queued with the draw
};

}  // namespace brisk::server
