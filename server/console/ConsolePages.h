#pragma once
// The pages of the console, each a function of the services and one operator's request.

#include <functional>
#include <string>
#include <string_view>

#include "protocol/UrlForm.h"
#include "server/Result.h"
#include "server/console/Console.h"
#include "server/console/Html.h"
#include "server/http/MultipartForm.h"

namespace brisk::server {

// One request of a logged-in operator: its form (the body of a POST, the query of a GET), its
// CSRF token already checked when it changes something.
struct ConsoleRequest {
  const HttpRequest& http;
  const RequestContext& context;
  const protocol::UrlForm& form;
  const std::vector<MultipartPart>& files;  // a multipart form's files
  const ActingOperator& who;
  bool isPost = false;
};

using ConsolePage = std::function<HttpReply(ConsoleServices& services, const ConsoleRequest& request)>;

HttpReply OverviewPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply CompetitionsPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply NewCompetitionPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply AddCompetitionForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply ReplacePictureForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply DrawWinnerForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply DrawRecordPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply PlayersPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply PlayerPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply AdjustWalletForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply EndSessionsForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply ComingSoonPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply HouseAdsPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply AdActiveForm(ConsoleServices& services, const ConsoleRequest& request);
HttpReply NotificationsPage(ConsoleServices& services, const ConsoleRequest& request);
HttpReply AuditPage(ConsoleServices& services, const ConsoleRequest& request);

// The page for a database out of reach: 503, nothing changed.
HttpReply UnavailablePage(const ConsoleRequest& request, const Error& error);
// A whole number from `text`, or nullopt.
std::optional<std::int64_t> WholeNumber(std::string_view text);
// What a form did, for the page its redirect shows: one of a fixed list, so that a link cannot
// make the console show words of its own.
enum class ChangeMade { None, CompetitionAdded, PictureReplaced, WinnerDrawn, WalletAdjusted, SessionsEnded, NotificationSent, ComingSoonAdded, AdAdded, AdSwitched };
// The notice of the "done" the redirect left in `request`'s query, as HTML; empty for none.
std::string DoneNotice(const ConsoleRequest& request);
// 303 to `path` (which may carry a query already) with `change` for its notice.
HttpReply AfterChange(std::string path, ChangeMade change);
// The field `name` without the spaces around it.
std::string_view TrimmedField(const ConsoleRequest& request, std::string_view name);
// The uploaded file of the field `name`, or null.
const MultipartPart* UploadedFile(const ConsoleRequest& request, std::string_view name);
// An error shown beside the field or form it is about.
std::string ProblemNote(std::string_view text);

}  // namespace brisk::server
