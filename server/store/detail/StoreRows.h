#pragma once
// What both stores read alike: the player and competition columns they select, and the readers
// that turn a row into a record, over either connection's row type (anything with Int(column),
// Text(column) and IsNull(column)); and the lease that hands a pooled connection back.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/store/Records.h"

namespace brisk::server::detail {

// The columns ReadPlayer reads.
#define BRISK_PLAYER_SELECT                                                                            \
  "SELECT id, name, surname, email, handle, coalesce(external_id, ''), tickets, coins, catalogue_taken, " \
  "created_at FROM players "

// The player's columns as ReadPlayer reads them, then the session's last use and the catalogue
// version, as ReadSessionWithPlayer reads them.
#define BRISK_SESSION_WITH_PLAYER_SELECT                                                                  \
  "SELECT p.id, p.name, p.surname, p.email, p.handle, coalesce(p.external_id, ''), p.tickets, p.coins, "   \
  "p.catalogue_taken, p.created_at, s.last_used_at, (SELECT version FROM catalogue_state) "                \
  "FROM sessions s JOIN players p ON p.id = s.player_id "

// Competition columns, then the entry count and the winner's handle, as ReadCompetition reads them.
#define BRISK_COMPETITION_SELECT                                                                  \
  "SELECT c.id, c.name, c.end_date, c.ticket_amount, c.description, c.question, c.answer, c.rules, " \
  "c.picture, (SELECT count(*) FROM entries e WHERE e.competition_id = c.id), "                    \
  "(SELECT p.handle FROM entries w JOIN players p ON p.id = w.player_id WHERE w.id = c.winner_entry_id) " \
  "FROM competitions c "

// The columns ReadLedgerEntry reads.
#define BRISK_LEDGER_SELECT \
  "SELECT id, player_id, old_tickets, old_coins, new_tickets, new_coins, changed_at, script, reason, request_id " \
  "FROM wallet_ledger "

template <class Row>
Player ReadPlayer(const Row& r) {
  Player p;
  p.id = r.Int(0);
  p.name = r.Text(1);
  p.surname = r.Text(2);
  p.email = r.Text(3);
  p.handle = r.Text(4);
  p.externalId = r.Text(5);
  p.tickets = r.Int(6);
  p.coins = r.Int(7);
  p.catalogueTaken = r.Int(8);
  p.createdAt = r.Int(9);
  return p;
}

template <class Row>
SessionWithPlayer ReadSessionWithPlayer(const Row& r) {
  return SessionWithPlayer{ReadPlayer(r), r.Int(10), r.Int(11)};
}

template <class Row>
Competition ReadCompetition(const Row& r) {
  Competition c;
  c.id = r.Int(0);
  c.name = r.Text(1);
  c.endDate = r.Text(2);
  c.ticketAmount = r.Int(3);
  c.description = r.Text(4);
  c.question = r.Text(5);
  c.answer = r.Text(6);
  c.rules = r.Text(7);
  c.picture = r.Text(8);
  c.entryCount = r.Int(9);
  if (!r.IsNull(10)) c.winnerHandle = r.Text(10);
  return c;
}

template <class Row>
LedgerEntry ReadLedgerEntry(const Row& r) {
  return LedgerEntry{r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Int(4), r.Int(5), r.Int(6), r.Text(7), r.Text(8), r.Text(9)};
}

template <class Row>
std::int64_t FirstInt(const Row& r) {
  return r.Int(0);
}

template <class Row>
std::string FirstText(const Row& r) {
  return r.Text(0);
}

// Why no winner can be drawn from `found` at `nowLocal` (unknown, not ended, drawn already, no
// entries), or nullopt when one can.
inline std::optional<DrawResult> DrawRefusal(const std::optional<Competition>& found, const std::string& nowLocal) {
  if (!found) return DrawResult{DrawOutcome::UnknownCompetition, {}, 0};
  if (found->winnerHandle) return DrawResult{DrawOutcome::AlreadyDrawn, *found->winnerHandle, found->entryCount};
  if (found->endDate > nowLocal) return DrawResult{DrawOutcome::NotEnded, {}, found->entryCount};
  if (found->entryCount == 0) return DrawResult{DrawOutcome::NoEntries, {}, 0};
  return std::nullopt;
}

// A connection taken from `Pool`, given back by Pool::Release when the lease ends.
template <class Pool, class Connection>
class Lease {
 public:
  Lease(Pool* pool, std::unique_ptr<Connection> connection) : pool_(pool), connection_(std::move(connection)) {}
  Lease(Lease&& other) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  ~Lease() {
    if (connection_) pool_->Release(std::move(connection_));
  }
  Connection& operator*() { return *connection_; }
  Connection* operator->() { return connection_.get(); }

 private:
  Pool* pool_;
  std::unique_ptr<Connection> connection_;
};

}  // namespace brisk::server::detail
