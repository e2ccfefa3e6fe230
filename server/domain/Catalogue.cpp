#include "server/domain/Catalogue.h"

#include <algorithm>
#include <iterator>

#include "protocol/ReplyTags.h"
#include "server/domain/EndDate.h"
#include "server/domain/SessionTokens.h"
#include "server/domain/TextRules.h"
#include "server/domain/Winners.h"

namespace brisk::server {

std::string CompetitionProblem(const NewCompetition& c) {
  using namespace protocol::tags;
  struct Check {
    std::string_view label, value;
    std::size_t maxLength;
    std::string_view tag;
  };
  const Check checks[] = {
      {"the name", c.name, 100, kCompName},
      {"the description", c.description, 2000, kCompDescription},
      {"the question", c.question, 500, kCompQuestion},
      {"the answer", c.answer, 20, kCompAnswer},
      {"the rules", c.rules, 4000, kCompRules},
  };
  for (const auto& check : checks) {
    if (TrimSpaces(check.value).empty()) return std::string(check.label) + " must not be empty";
    if (auto problem = FieldProblem(check.label, check.value, check.maxLength, TagsAfter(kCatalogueRecord, check.tag));
        !problem.empty()) {
      return problem;
    }
  }
  // The app recognises exactly these answers; any other text would make every entry wrong.
  constexpr std::string_view kAnswers[] = {"True", "true", "False", "false", "Yes", "yes", "No", "no"};
  if (std::find(std::begin(kAnswers), std::end(kAnswers), c.answer) == std::end(kAnswers)) {
    return "the answer must be True, False, Yes or No (or the same in lower case)";
  }
  if (auto problem = EndDateProblem(c.endDate); !problem.empty()) return problem;
  if (c.ticketAmount < 0 || c.ticketAmount > kMaxTotal) return "the ticket amount must be 0 to 2147483647";
  return {};
}

std::string ComingSoonNameProblem(std::string_view name) {
  if (TrimSpaces(name).empty()) return "the name must not be empty";
  return FieldProblem("the name", name, 100, TagsAfter(protocol::tags::kComingSoonRecord, protocol::tags::kCompName));
}

Result<std::shared_ptr<const std::string>> Catalogue::OpenAs(const CatalogueFormat& format) {
  // The version is read before the listing, so a change between the two is seen next time.
  auto version = BRISK_TRY(store_.CatalogueVersion());
  const auto nowLocal = clock_.NowLocal();
  auto kept = kept_.load();
  if (kept && kept->version == version && (kept->endsAt.empty() || nowLocal < kept->endsAt)) return kept->text;

  auto open = BRISK_TRY(store_.CatalogueCompetitions(nowLocal));
  auto listing = std::make_shared<KeptListing>();
  listing->version = version;
  for (const auto& c : open) {
    // End dates are fixed-width local times: text order is time order. A drawn competition stays.
    if (!c.winnerHandle && (listing->endsAt.empty() || c.endDate < listing->endsAt)) listing->endsAt = c.endDate;
  }
  listing->text = std::make_shared<const std::string>(format(open));
  kept_.store(listing);
  return listing->text;
}

Result<bool> Catalogue::MarkTaken(std::string_view sessionToken) {
  return store_.MarkCatalogueTaken(SessionTokenHash(sessionToken));
}

Result<std::optional<std::string>> Catalogue::PictureOf(std::string_view id) {
  const auto parsed = ParseId(id);
  if (!parsed) return std::optional<std::string>();
  auto competition = BRISK_TRY(store_.FindCompetition(*parsed));
  if (!competition) return std::optional<std::string>();
  return std::optional<std::string>(competition->picture);
}

Result<std::optional<protocol::WinnerRecord>> Catalogue::WinnerOf(std::string_view id) {
  using Answer = std::optional<protocol::WinnerRecord>;
  const auto parsed = ParseId(id);
  if (!parsed) return Answer();
  auto competition = BRISK_TRY(store_.FindCompetition(*parsed));
  if (!competition || !competition->drawn) return Answer();
  if (!competition->winnerHandle) return Answer(protocol::WinnerRecord{{}, true});
  return Answer(protocol::WinnerRecord{WithoutDirectionControls(*competition->winnerHandle)});
}

Result<std::optional<Catalogue::PublishedDraw>> Catalogue::DrawRecordOf(std::string_view id,
                                                                       std::optional<PlayerId> asker) {
  using Answer = std::optional<PublishedDraw>;
  const auto parsed = ParseId(id);
  if (!parsed) return Answer();
  auto record = BRISK_TRY(store_.FindDrawRecord(*parsed));
  if (!record) return Answer();
  if (record->winnerHandle) record->winnerHandle = WithoutDirectionControls(*record->winnerHandle);
  auto pseudonyms = BRISK_TRY(EntrantPseudonyms(store_, *parsed, record->entrants));
  std::string askers;
  if (asker) askers = BRISK_TRY(EntrantPseudonyms(store_, *parsed, {*asker})).front();
  return Answer(PublishedDraw{std::move(*record), std::move(pseudonyms), std::move(askers)});
}

}  // namespace brisk::server
