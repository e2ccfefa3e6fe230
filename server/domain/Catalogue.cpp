/*
 * Checks the texts of new competitions, serves the open ones as ready-made text, and answers
 * look-ups of pictures, winners and draws. The text is kept twice: in a view of each thread, read
 * without the store, and in kept_, shared between threads. OpenAs tries its thread's view, then
 * asks the store for the version, and ListingOf builds a new text only when the shared one doesn't
 * fit. A shared listing is never altered, only replaced, so a reply can go on using an older one.
 */
#include "server/domain/Catalogue.h"

#include <algorithm>
#include <iterator>

#include "protocol/ReplyTags.h"
#include "server/domain/EndDate.h"
#include "server/domain/SessionTokens.h"
#include "server/domain/TextRules.h"
#include "server/domain/Winners.h"
#include "server/store/CatalogueStamp.h"

namespace brisk::server {

// Gives the first problem found, or empty text when the competition can be stored.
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
  // The comparison is exact, so "TRUE" or " True" is refused although the earlier checks allow it.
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

namespace {

// Identities start at 1, so the 0 of a fresh ThreadView matches no catalogue. An address would not
// do instead, since a later catalogue may be placed where an earlier one stood.
std::atomic<std::uint64_t> catalogueIdentities{0};

}  // namespace

// What one thread answered last, and what it last checked.
struct Catalogue::ThreadView {
  std::uint64_t catalogue = 0;  // the identity of the catalogue it belongs to
  std::uint64_t stamp = 0;
  std::chrono::steady_clock::time_point recheckAt;
  std::int64_t second = 0;  // the clock's second of nowLocal
  std::string nowLocal;
  // Shared ownership keeps the text alive for this thread after another has replaced the shared
  // listing.
  std::shared_ptr<const KeptListing> listing;
};

Catalogue::Catalogue(Store& store, const Clock& clock)
    : store_(store), clock_(clock), identity_(catalogueIdentities.fetch_add(1) + 1) {}

// The kept text is matched by version and time, not by format, so callers of one catalogue must
// all pass a format that gives the same text.
Result<std::shared_ptr<const std::string>> Catalogue::OpenAs(const CatalogueFormat& format) {
  thread_local ThreadView view;
  // The view belongs to the thread, not to the object, so a thread that turns to another catalogue
  // starts afresh instead of answering with the previous one's text.
  if (view.catalogue != identity_) view = ThreadView{identity_};
  // The stamp is read before the version, so a change between the two is seen next time.
  const auto stamp = CatalogueStamp();
  // A steady clock times the rechecks, so setting the system's time neither delays nor hastens
  // them.
  const auto now = std::chrono::steady_clock::now();
  // The local time text changes once a second; formatting it costs more than the rest.
  if (const auto second = clock_.Now(); second != view.second || view.nowLocal.empty()) {
    view.second = second;
    view.nowLocal = Clock::LocalText(second);
  }
  // The way without the store: nothing has moved the stamp, the recheck isn't due, and the listing
  // still fits the local time.
  if (view.listing && view.stamp == stamp && now < view.recheckAt && view.listing->HoldsAt(view.nowLocal)) {
    return view.listing->text;
  }

  const auto version = BRISK_TRY(store_.CatalogueVersion());
  view.stamp = stamp;
  view.recheckAt = now + kVersionRecheck;
  // With an unchanged version the same text stays in use, and only the stamp and the recheck time
  // move on.
  if (!view.listing || view.listing->version != version || !view.listing->HoldsAt(view.nowLocal)) {
    view.listing = BRISK_TRY(ListingOf(version, view.nowLocal, format));
  }
  return view.listing->text;
}

Result<std::shared_ptr<const Catalogue::KeptListing>> Catalogue::ListingOf(std::int64_t version,
                                                                         const std::string& nowLocal,
                                                                         const CatalogueFormat& format) {
  // Another thread may already have built this version. Threads that miss together each build
  // their own, and the last one stored stays.
  if (auto kept = kept_.load(); kept && kept->version == version && kept->HoldsAt(nowLocal)) return kept;
  // The version was read before these rows. A change in between puts newer rows under the older
  // number, and the next version read then leads to a rebuild.
  auto open = BRISK_TRY(store_.CatalogueCompetitions(nowLocal));
  auto listing = std::make_shared<KeptListing>();
  listing->version = version;
  // Finds the earliest end among the competitions not yet won: with ends at 18:00 and 12:00 of one
  // day, endsAt is 12:00. It stays empty when there are none.
  for (const auto& c : open) {
    // End dates are fixed-width local times: text order is time order. A drawn competition stays.
    if (!c.winnerHandle && (listing->endsAt.empty() || c.endDate < listing->endsAt)) listing->endsAt = c.endDate;
  }
  listing->text = std::make_shared<const std::string>(format(open));
  std::shared_ptr<const KeptListing> made = std::move(listing);
  kept_.store(made);
  return made;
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
  // Drawn without a winner is an answer of its own, unlike the empty one for an unknown id or a
  // draw still to come.
  if (!competition->winnerHandle) return Answer(protocol::WinnerRecord{{}, true});
  // A handle begins with what the player typed as a name, so it may hold characters that would
  // reorder the text shown around it.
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
  // Must come before the return, which moves the record and its entrants away.
  auto pseudonyms = BRISK_TRY(EntrantPseudonyms(store_, *parsed, record->entrants));
  std::string askers;
  // Made by the same function as the list, so the asker can look for this pseudonym in it. One id
  // goes in, and front() takes the one that comes out; without an asker the text stays empty.
  if (asker) askers = BRISK_TRY(EntrantPseudonyms(store_, *parsed, {*asker})).front();
  return Answer(PublishedDraw{std::move(*record), std::move(pseudonyms), std::move(askers)});
}

}  // namespace brisk::server
