// Adding a competition with its picture uploaded from the browser, and replacing a picture:
// the same checks as `admin add-competition` and `admin set-picture`, each message shown beside
// the field it is about, and nothing stored unless every check passes.

#include <array>

#include "server/console/ConsolePages.h"

namespace brisk::server {
namespace {

// A default-constructed one has an empty field, which matches no form field, so no note is shown.
struct FieldProblem {
  std::string field;
  std::string text;
};

struct CompetitionField {
  std::string_view name;
  std::string_view label;
  std::string_view type;  // an input's type, or "textarea", or "answer"
  std::string_view messagePrefix;  // how the checks' messages about this field begin
};

// The table drives both the form, in this order, and the placing of messages. A prefix must match
// the start of the checks' wording exactly, case included; if that wording changes, the message
// moves to the picture field.
constexpr std::array kFields = {
    CompetitionField{"name", "Name", "text", "the name"},
    CompetitionField{"end", "Ends (the server's time zone)", "datetime-local", "the end date"},
    CompetitionField{"tickets", "Tickets to enter", "number", "the ticket amount"},
    CompetitionField{"description", "Description", "textarea", "the description"},
    CompetitionField{"question", "Question", "text", "the question"},
    CompetitionField{"answer", "The right answer", "answer", "the answer"},
    CompetitionField{"rules", "Rules", "textarea", "the rules"},
};

// The field a check's message is about; the picture's when it names none of the others.
std::string FieldOf(const std::string& message) {
  // The first match wins, so no prefix may be the beginning of a later one.
  for (const auto& field : kFields) {
    if (message.starts_with(field.messagePrefix)) return std::string(field.name);
  }
  return "picture";
}

// A browser's datetime-local "2030-01-31T18:00" (or with seconds) as the catalogue's end date;
// any other text is passed on for the checks to name.
std::string EndDateOf(std::string_view text) {
  // The length test comes first because the next line reads positions up to 16.
  if (text.size() != 16 && text.size() != 19) return std::string(text);
  if (text[10] != 'T' || text[13] != ':' || (text.size() == 19 && text[16] != ':')) return std::string(text);
  // "2030-01-31T18:00" becomes "2030-01-31-18-00-00", and "2030-01-31T18:00:30" becomes
  // "2030-01-31-18-00-30".
  std::string date(text);
  date[10] = date[13] = '-';
  if (date.size() == 19) date[16] = '-';
  else date += "-00";
  return date;
}

std::string Input(const CompetitionField& field, std::string_view value) {
  const std::string id(field.name);
  if (field.type == "textarea") {
    return "<textarea id=\"" + id + "\" name=\"" + id + "\" rows=\"3\">" + HtmlEscape(value) + "</textarea>";
  }
  if (field.type == "answer") {
    std::string html = "<select id=\"" + id + "\" name=\"" + id + "\">";
    // The options have no value attribute, so the browser posts their text, and the same text
    // selects the option again after a refusal. On a first visit neither is marked and the browser
    // shows True.
    for (const char* answer : {"True", "False"}) {
      html += std::string("<option") + (value == answer ? " selected" : "") + ">" + answer + "</option>";
    }
    return html + "</select>";
  }
  // A step of 1 lets the browser accept seconds, which is how the longer form of the date reaches
  // EndDateOf.
  return "<input id=\"" + id + "\" name=\"" + id + "\" type=\"" + std::string(field.type) + "\"" +
         (field.type == "datetime-local" ? " step=\"1\"" : "") + (field.type == "number" ? " min=\"0\"" : "") +
         " value=\"" + HtmlEscape(value) + "\">";
}

// Draws the form for a first visit and for a refusal alike; noteFor puts the message beside the
// one field that the problem names.
HttpReply RenderNewCompetition(const ConsoleRequest& request, unsigned status, const FieldProblem& problem) {
  const auto noteFor = [&](std::string_view field) {
    return problem.field == field ? ProblemNote(problem.text) : std::string();
  };
  std::string html = "<section class=\"card\"><form method=\"post\" action=\"/competitions/add\" "
                     "enctype=\"multipart/form-data\">" + CsrfField(request.who);
  for (const auto& field : kFields) {
    // On a post the submitted text is shown even when it is blank; the default of 1 ticket is for
    // a first visit only. The end date goes back as the browser sent it, not as EndDateOf rewrote
    // it, so that the date field can show it.
    const auto value = request.isPost ? request.form.Get(field.name)
                                      : (field.name == "tickets" ? std::string_view("1") : std::string_view());
    html += "<label for=\"" + std::string(field.name) + "\">" + std::string(field.label) + "</label>" +
            Input(field, value) + noteFor(field.name);
  }
  // Browsers do not let a page preset a file input, so after a refusal the picture has to be
  // chosen again.
  html += "<label for=\"picture\">Picture (PNG or JPEG, at most 4096 × 4096)</label>"
          "<input id=\"picture\" name=\"picture\" type=\"file\" accept=\"image/png,image/jpeg\">" + noteFor("picture") +
          "<button type=\"submit\">Add the competition</button></form></section>";
  return HtmlReply(status, RenderPage(PageFrame{"Add a competition", ConsoleSection::Competitions, &request.who}, html));
}

}  // namespace

HttpReply NewCompetitionPage(ConsoleServices&, const ConsoleRequest& request) {
  return RenderNewCompetition(request, 200, {});
}

// Checks only that a picture was sent; AddCompetition judges the rest. Its error text decides both
// the message and, through FieldOf, where the message goes.
HttpReply AddCompetitionForm(ConsoleServices& services, const ConsoleRequest& request) {
  const MultipartPart* picture = UploadedFile(request, "picture");
  // An empty upload counts as no choice, since a browser sends an empty part when no file was
  // picked.
  if (!picture || picture->bytes.empty()) {
    return RenderNewCompetition(request, 422, {"picture", "Choose the competition's picture."});
  }
  CompetitionInput input;
  input.name = request.form.Get("name");
  input.endDate = EndDateOf(request.form.Get("end"));
  input.ticketAmount = request.form.Get("tickets");
  input.description = request.form.Get("description");
  input.question = request.form.Get("question");
  input.answer = request.form.Get("answer");
  input.rules = request.form.Get("rules");
  input.picture = picture->fileName;
  input.uploadedPicture = picture->bytes;
  auto added = services.admin.AddCompetition(input);
  if (!added) {
    // A failing store says nothing about the fields, so it must not reach FieldOf, which would
    // blame the picture.
    if (added.Code() == ErrorCode::Unavailable) return UnavailablePage(request, added.Failure());
    return RenderNewCompetition(request, 422, {FieldOf(added.ErrorText()), added.ErrorText()});
  }
  if (auto logged = services.operators.Record(request.who, "add competition", "-", *added); !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/competitions", ChangeMade::CompetitionAdded);
}

// Answers a refusal with a small page of its own and a link back, because the form that posts here
// is not drawn by this function.
HttpReply ReplacePictureForm(ConsoleServices& services, const ConsoleRequest& request) {
  const auto id = WholeNumber(request.form.Get("id"));
  const MultipartPart* picture = UploadedFile(request, "picture");
  const auto refused = [&](const std::string& why) {
    return HtmlReply(422, RenderPage(PageFrame{"Replace a picture", ConsoleSection::Competitions, &request.who},
                                     ProblemNote(why) + "<p><a href=\"/competitions\">Back to the competitions</a></p>"));
  };
  // Covers text that is not a whole number as well as zero and negative ids, before the store is
  // asked.
  if (!id || *id <= 0) return refused("Choose a competition.");
  if (!picture || picture->bytes.empty()) return refused("Choose the new picture.");
  // Read before the replacement, because the log needs the old picture's name and it could not be
  // read afterwards.
  auto before = services.store.FindCompetition(*id);
  if (!before) return UnavailablePage(request, before.Failure());
  auto replaced = services.admin.SetUploadedPicture(*id, picture->bytes, picture->fileName);
  if (!replaced) {
    if (replaced.Code() == ErrorCode::Unavailable) return UnavailablePage(request, replaced.Failure());
    return refused(replaced.ErrorText());
  }
  const std::string which = "competition " + std::to_string(*id) + ": ";
  // The log's "before" names the competition and its old picture, as in "competition 7: old.png",
  // with a dash when the lookup found no competition.
  if (auto logged = services.operators.Record(request.who, "replace picture",
                                              which + (*before ? (*before)->picture : std::string("-")), *replaced);
      !logged) {
    return UnavailablePage(request, logged.Failure());
  }
  return AfterChange("/competitions", ChangeMade::PictureReplaced);
}

}  // namespace brisk::server
