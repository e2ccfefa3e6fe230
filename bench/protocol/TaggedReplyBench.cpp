// Reading values out of tagged replies of the size the catalogue sends.

#include <benchmark/benchmark.h>

#include <string>

#include "protocol/TaggedReply.h"

namespace {

// About 2 KB: catalogue records of the nine tags, as the server sends them.
std::string CatalogueReply() {
  std::string reply;
  for (int id = 1; reply.size() < 2048; ++id) {
    brisk::protocol::TaggedReplyBuilder record;
    record.Add("ID:", std::to_string(id))
        .Add("CompName:", "Mountain bike " + std::to_string(id))
        .Add("CompEndDate:", "2027-01-15-18-30-00")
        .Add("TicketAmount:", "3")
        .Add("CompDescription:", "A full-suspension bike for trails and town, delivered to your door.")
        .Add("CompQuestion:", "Is a bicycle faster than walking?")
        .Add("CompAnswer:", "true")
        .Add("CompRules:", "One winner drawn at random from all entries.")
        .Add("UILocation:", "bike" + std::to_string(id) + ".png")
        .EndRecord();
    reply += record.Text();
  }
  return reply;
}

// A tag that is absent scans the whole reply: the worst case.
void BM_GetDataValueMissingTag(benchmark::State& state) {
  const std::string reply = CatalogueReply();
  for (auto _ : state) benchmark::DoNotOptimize(brisk::protocol::GetDataValue(reply, "Absent:"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}
BENCHMARK(BM_GetDataValueMissingTag);

void BM_GetDataValueFirstTag(benchmark::State& state) {
  const std::string reply = CatalogueReply();
  for (auto _ : state) benchmark::DoNotOptimize(brisk::protocol::GetDataValue(reply, "CompName:"));
}
BENCHMARK(BM_GetDataValueFirstTag);

void BM_SplitAndReadEveryRecord(benchmark::State& state) {
  const std::string reply = CatalogueReply();
  for (auto _ : state) {
    for (const auto record : brisk::protocol::SplitRecords(reply)) {
      benchmark::DoNotOptimize(brisk::protocol::GetDataValue(record, "UILocation:"));
    }
  }
}
BENCHMARK(BM_SplitAndReadEveryRecord);

}  // namespace
