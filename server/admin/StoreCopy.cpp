/*
 * Copies every row of one store into an empty one through a single fill, and commits only after
 * reading the rows back and comparing them. CopyStore hashes each source row on its way to the
 * fill's Insert, then SumAll hashes what the same fill returns, so both sides go through TableSum
 * and compare table by table. The sums depend on row order, so both stores must visit a table's
 * rows in the same order.
 */
#include "server/admin/StoreCopy.h"

#include <sodium.h>

#include <map>

namespace brisk::server {
namespace {

// A table's row count and a BLAKE2b checksum over its rows in key order, each value with its
// length, so that no two different tables of rows sum alike by accident.
class TableSum {
 public:
  TableSum() { crypto_generichash_init(&state_, nullptr, 0, kBytes); }
  void Add(const RowValues& row) {
    for (const auto& value : row) {
      // A null adds a single 0 byte, while an empty string adds a 1 and a zero length, so the two
      // hash differently.
      const unsigned char present = value ? 1 : 0;
      crypto_generichash_update(&state_, &present, 1);
      if (!value) continue;
      // The length keeps neighbouring values apart: "ab", "c" and "a", "bc" hold the same
      // characters but hash differently.
      const std::uint64_t size = value->size();
      crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(&size), sizeof size);
      crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(value->data()), value->size());
    }
    ++rows_;
  }
  // The row count and the checksum in hex.
  std::pair<std::int64_t, std::string> Finish() {
    unsigned char digest[kBytes];
    // This ends the hash state, so Finish is called once per table and no row may be added after
    // it.
    crypto_generichash_final(&state_, digest, kBytes);
    char hex[kBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, kBytes);
    return {rows_, hex};
  }

 private:
  static constexpr std::size_t kBytes = 32;
  crypto_generichash_state state_;
  std::int64_t rows_ = 0;
};

using Sums = std::map<std::string, std::pair<std::int64_t, std::string>>;

Result<Sums> SumAll(const std::function<Status(const RowVisitor&)>& read) {
  std::map<std::string, TableSum> sums;
  // Creates a sum for each table up front, so that one without rows still gets the digest of no
  // input, equal to what CopyStore computes for an empty source table.
  for (const auto& table : StoreTables()) sums[table.name];
  auto status = read([&](const Table& table, const RowValues& row) {
    sums[table.name].Add(row);
    return Status(Done{});
  });
  if (!status) return Error{status.ErrorText()};
  Sums finished;
  for (auto& [name, sum] : sums) finished[name] = sum.Finish();
  return finished;
}

}  // namespace

Result<std::string> CopyStore(Store& from, Store& to) {
  auto empty = to.IsEmpty();
  if (!empty) return Error{empty.ErrorText()};
  if (!*empty) return Error{"the target database is not empty: copy-store fills only a new, empty database"};
  auto fill = to.BeginFill();
  if (!fill) return Error{fill.ErrorText()};

  std::map<std::string, TableSum> sourceSums;
  auto copied = from.ReadAllRows([&](const Table& table, const RowValues& row) {
    sourceSums[table.name].Add(row);
    return (*fill)->Insert(table, row);
  });
  if (!copied) return Error{"copying failed, the target is left as it was: " + copied.ErrorText()};
  auto targetSums = SumAll([&](const RowVisitor& visit) { return (*fill)->ReadAllRows(visit); });
  if (!targetSums) return Error{"reading the copy back failed, the target is left as it was: " + targetSums.ErrorText()};

  std::string report;
  for (const auto& table : StoreTables()) {
    const auto source = sourceSums[table.name].Finish();
    const auto& target = (*targetSums)[table.name];
    if (source != target) {
      return Error{table.name + " differs after the copy (" + std::to_string(source.first) + " rows, checksum " +
                   source.second.substr(0, 16) + " in the source; " + std::to_string(target.first) + " rows, checksum " +
                   target.second.substr(0, 16) + " in the target); the target is left as it was"};
    }
    report += table.name + "\trows " + std::to_string(source.first) + "\tchecksum " + source.second.substr(0, 16) + "\n";
  }
  // Reached only when every table matched; each earlier return leaves the fill uncommitted.
  BRISK_TRY((*fill)->Commit());
  return report + "copied and checked every table\n";
}

}  // namespace brisk::server
