// The form codec, the text rules and the tagged reply together. Properties: a decoded form
// encodes and decodes to the same fields; any bytes escape and unescape to themselves; and every
// value the server accepts for a reply reads back unchanged through the app's look-up
// (GetDataValue, the record split), in the account record, the catalogue record and the
// coming-soon record.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/Property.h"
#include "protocol/ReplyRecords.h"
#include "protocol/ReplyTags.h"
#include "protocol/TaggedReply.h"
#include "protocol/UrlForm.h"
#include "server/domain/Catalogue.h"
#include "server/domain/TextRules.h"

namespace {

using namespace brisk;
namespace tags = protocol::tags;

using brisk::fuzz::Check;

// The form's values in order, padded with `fallback` to `count`.
std::vector<std::string> Values(const protocol::UrlForm& form, std::size_t count, const std::string& fallback) {
  std::vector<std::string> values;
  for (const auto& field : form.Fields()) values.push_back(field.second);
  values.resize(std::max(values.size(), count), fallback);
  return values;
}

bool Accepted(std::string_view value, std::span<const std::string_view> order, std::string_view tag,
              std::size_t maxLength = 100) {
  return server::FieldProblem("value", value, maxLength, server::TagsAfter(order, tag)).empty();
}

void CheckAccountRecord(const std::vector<std::string>& v) {
  // The e-mail must also be an address; a name the sign-up refuses is never sent back.
  protocol::AccountRecord record{"Success", "42", v[0], v[1], server::IsEmailAddress(v[2]) ? v[2] : "a@b.example",
                                 "3", "7", "token-0123456789"};
  if (!Accepted(record.name, tags::kAccountRecord, tags::kName) ||
      !Accepted(record.surname, tags::kAccountRecord, tags::kSurname) ||
      !Accepted(record.email, tags::kAccountRecord, tags::kEmail, 254)) {
    return;
  }
  for (const bool withTotals : {false, true}) {
    const auto read = protocol::AccountRecord::Read(protocol::ReplyOf(record, withTotals));
    Check(read.name == record.name && read.surname == record.surname && read.email == record.email,
          "an accepted account value reads back unchanged");
    Check(read.userID == record.userID && read.token == record.token, "the values after it read back unchanged");
    if (withTotals) Check(read.tickets == "3" && read.coins == "7", "the totals read back unchanged");
  }
}

void CheckCatalogueRecord(const std::vector<std::string>& v) {
  server::NewCompetition competition{v[0], "2030-01-31-18-00-00", 1, v[1], v[2], "True", v[3], "prize.png", "", ""};
  if (!server::CompetitionProblem(competition).empty()) return;
  const protocol::CatalogueRecord record{"9", competition.name, competition.endDate, "1", competition.description,
                                         competition.question, competition.answer, competition.rules,
                                         competition.picture};
  protocol::TaggedReplyBuilder reply;
  record.AppendTo(reply);
  record.AppendTo(reply);
  const auto pieces = protocol::SplitRecords(reply.Text());
  Check(pieces.size() == 2, "two catalogue records split into two");
  for (const auto piece : pieces) {
    const auto read = protocol::CatalogueRecord::Read(piece);
    Check(read.id == "9" && read.compName == record.compName && read.compDescription == record.compDescription &&
              read.compQuestion == record.compQuestion && read.compRules == record.compRules &&
              read.uiLocation == record.uiLocation && read.compEndDate == record.compEndDate,
          "an accepted catalogue value reads back unchanged");
  }
}

void CheckComingSoonRecord(const std::vector<std::string>& v) {
  if (!server::ComingSoonNameProblem(v[0]).empty()) return;
  const protocol::VoteTotalRecord record{v[0], "12"};
  const auto read = protocol::VoteTotalRecord::Read(protocol::ReplyOf(record));
  Check(read && read->compName == v[0] && read->voteTotal == "12", "an accepted coming-soon name reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(protocol::FormUnescape(protocol::FormEscape(bytes)) == std::string(bytes), "escaping undoes itself");
  const auto form = protocol::UrlForm::Decode(bytes);
  if (!form) return 0;
  const auto again = protocol::UrlForm::Decode(form->Encode());
  Check(again && again->Fields() == form->Fields(), "a decoded form encodes and decodes to the same fields");
  const auto values = Values(*form, 4, "x");
  CheckAccountRecord(values);
  CheckCatalogueRecord(values);
  CheckComingSoonRecord(values);
  return 0;
}
