#pragma once
// The SQLite implementation of the storage interface: one database file in WAL mode, a small pool
// of connections (one per thread at a time), the schema created and migrated on open.

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/SqlStore.h"
#include "server/store/detail/StoreRows.h"

namespace brisk::server {
namespace detail {
class SqliteConnection;
class SqliteGroupCommit;
}

class SqliteStore final : public SqlStore {
 public:
  // Opens or creates the database and brings its schema to the current version.
  static Result<std::unique_ptr<SqliteStore>> Open(const std::filesystem::path& file);
  ~SqliteStore() override;

  // The schema version this build writes.
  static int SchemaVersion();

  Result<CreatedPlayer> CreatePlayer(const NewPlayer& player, std::int64_t at, const std::string& script) override;
  Result<std::optional<Player>> FindPlayer(PlayerId id) override;
  Result<std::optional<Player>> FindPlayerByEmailKey(const std::string& emailKey) override;
  Result<std::optional<Player>> FindPlayerByExternalId(const std::string& externalId) override;
  Result<std::optional<std::string>> PasswordVerifier(PlayerId id) override;
  Status SetPasswordVerifier(PlayerId id, const std::string& verifier) override;
  Result<std::vector<Player>> ListPlayers() override;

  Result<PasswordCheckState> PasswordChecks(PlayerId player, const std::string& address, std::int64_t since) override;
  Result<bool> ClaimPasswordCheck(PlayerId player, const std::string& address, std::int64_t expected,
                                  std::int64_t nextCheckAt) override;
  Status RecordPasswordFailure(PlayerId player, const std::string& address, std::int64_t at,
                               std::int64_t forgetBefore) override;
  Status RecordPasswordSuccess(PlayerId player, const std::string& address, std::int64_t at) override;

  Status AddSession(const std::string& tokenHash, PlayerId player, std::int64_t at) override;
  Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash) override;
  Result<std::optional<SessionWithPlayer>> FindSessionWithPlayer(const std::string& tokenHash) override;
  Status TouchSession(const std::string& tokenHash, std::int64_t at) override;
  Result<bool> EndSession(const std::string& tokenHash) override;
  Status EndOtherSessions(PlayerId player, const std::string& keptTokenHash) override;

  Result<std::vector<LedgerEntry>> Ledger(PlayerId id) override;

  Result<CompetitionId> AddCompetition(const NewCompetition& competition, std::int64_t at) override;
  Result<bool> SetPicture(CompetitionId id, const std::string& picture) override;
  Result<std::vector<Competition>> CatalogueCompetitions(const std::string& nowLocal) override;
  Result<std::vector<Competition>> ListCompetitions() override;
  Result<std::optional<Competition>> FindCompetition(CompetitionId id) override;
  Result<std::int64_t> CatalogueVersion() override;
  Result<bool> MarkCatalogueTaken(PlayerId id) override;

  Result<DrawResult> DrawWinner(CompetitionId competition, const std::string& nowLocal,
                                const UniformPick& pick) override;

  Result<AdCreativeId> AddAdCreative(const NewAdCreative& creative, std::int64_t at) override;
  Result<std::vector<AdCreative>> ListAdCreatives(const std::optional<std::string>& activePlacement) override;
  Result<bool> SetAdActive(AdCreativeId id, bool active) override;
  Result<bool> RecordAdView(AdCreativeId creative, PlayerId player, const std::string& result,
                            std::int64_t at) override;
  Result<std::vector<AdViewCount>> AdViewCounts() override;
  Result<bool> AddComingSoon(const std::string& name, std::int64_t voteTotal) override;
  Result<std::vector<ComingSoon>> ListComingSoon() override;
  Result<std::optional<std::int64_t>> VoteTotal(const std::string& name) override;

  Result<std::int64_t> AddPushMessage(std::optional<PlayerId> player, const std::string& title, const std::string& body,
                                      std::int64_t at) override;
  Result<std::vector<PushMessage>> PushMessagesAfter(std::int64_t afterId, int limit) override;
  Result<std::int64_t> LatestPushMessageId() override;

  Result<bool> IsEmpty() override;

  Status ReadAllRows(const RowVisitor& visit) override;
  Result<std::unique_ptr<StoreFill>> BeginFill() override;

 private:
  Status Write(rules::Refuses refuses, const RuleWrite& write) override;
  Status Read(const RuleRead& read) override;

  using Lease = detail::Lease<SqliteStore, detail::SqliteConnection>;
  friend Lease;
  class Fill;
  explicit SqliteStore(std::filesystem::path file);
  Result<Lease> Acquire();
  void Release(std::unique_ptr<detail::SqliteConnection> connection);

  std::filesystem::path file_;
  std::mutex poolMutex_;
  // SQLite lets one writer in at a time; writers of this process queue here instead of meeting
  // SQLITE_BUSY and sleeping in its busy handler. Other processes (the admin commands) still
  // wait through the busy timeout.
  std::mutex writeMutex_;
  std::vector<std::unique_ptr<detail::SqliteConnection>> idle_;
  // Wallet, entry and vote writes, the ones players make all day, are committed in groups.
  std::unique_ptr<detail::SqliteGroupCommit> groupCommit_;
};

}  // namespace brisk::server
