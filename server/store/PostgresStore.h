#pragma once
// The PostgreSQL implementation of the storage interface, for several game servers on one
// database: a bounded pool of connections, the schema created and migrated on open (one server at
// a time, under an advisory lock), and each call one statement where it can be, so one round trip.
// A connection the database dropped is replaced on the next call, so the store recovers by itself
// once the database is back.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/SqlStore.h"
#include "server/store/detail/StoreRows.h"

namespace brisk::server {
namespace detail {
class PostgresConnection;
}

class PostgresStore final : public SqlStore {
 public:
  // Connects to `url` (postgresql://...) and brings the schema to the current version. At most
  // `poolSize` connections are open at once; a call waits for a free one up to five seconds.
  static Result<std::unique_ptr<PostgresStore>> Open(const std::string& url, unsigned poolSize);
  ~PostgresStore() override;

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

  using Lease = detail::Lease<PostgresStore, detail::PostgresConnection>;
  friend Lease;
  class Fill;
  PostgresStore(std::string url, unsigned poolSize);
  Result<Lease> Acquire();
  void Release(std::unique_ptr<detail::PostgresConnection> connection);

  std::string url_;
  unsigned poolSize_;
  std::mutex poolMutex_;
  std::condition_variable released_;
  unsigned open_ = 0;  // connections handed out or idle
  // After a failed connect, calls fail at once with its error until the next attempt is due, so
  // a database that is unreachable costs one connect timeout at a time rather than one a call.
  std::chrono::steady_clock::time_point nextConnect_;
  std::string connectError_;
  std::vector<std::unique_ptr<detail::PostgresConnection>> idle_;
};

}  // namespace brisk::server
