#pragma once
// The console's HTML: escaping, the frame every page shares (one stylesheet, the sections, who is
// logged in) and the replies pages answer with. Pages are plain server-rendered HTML that works
// without JavaScript.

#include <string>
#include <string_view>

#include "server/http/RequestHandler.h"

namespace brisk::server {

struct ActingOperator;

// `text` with &, <, >, " and ' escaped, safe inside an element and inside a quoted attribute.
std::string HtmlEscape(std::string_view text);

// The sections of the console, in the order the menu shows them.
enum class ConsoleSection { None, Overview, Competitions, Players, ComingSoon, HouseAds, Notifications, Audit };

struct PageFrame {
  std::string_view title;
  ConsoleSection section = ConsoleSection::None;
  const ActingOperator* who = nullptr;  // null: logged out (the login page)
};

// A whole page: `body` (already HTML) inside the frame.
std::string RenderPage(const PageFrame& frame, std::string_view body);
// The hidden field every form that changes something carries.
std::string CsrfField(const ActingOperator& who);

// An HTML answer that no cache keeps and no other site frames.
HttpReply HtmlReply(unsigned status, std::string html);
// 303 to `location` (a path of the console), after a form's change or for a logged-out visitor.
HttpReply SeeOther(std::string location);
// The console's one stylesheet.
HttpReply StylesheetReply();

}  // namespace brisk::server
