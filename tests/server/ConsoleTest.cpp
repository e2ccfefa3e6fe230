// The operators' console on its own listener: operators log in with a password the limiter
// guards, the session is an HttpOnly SameSite cookie, every change needs the session's CSRF
// token and goes to the operator log, and neither listener serves the other's paths.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "server/console/KeptDailyFigures.h"
#include "server/domain/Operators.h"
#include "server/http/HttpLimits.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace paths = protocol::endpoints;
namespace fields = protocol::fields;

// SetUp adds this operator, and LogIn falls back on these two values when a test names no one
// else, so a plain LogIn() is this account's session.
constexpr auto kOperator = "ops@example.com";
constexpr auto kPassword = "a long operator password";

// An operator's browser: its session cookie and the CSRF token its pages carry.
struct Browser {
  std::string cookie;  // the token alone
  // LogIn reads this from the first page. Browsers built by hand in the refusal tests leave it
  // empty and put a token into the form themselves.
  std::string csrf;
};

// The server is restarted with a second listener for the console, and two clients talk to it:
// Client() reaches the players' side and console_ the operators'. A test usually logs in to get a
// Browser, sends pages and forms through Get, Submit or SubmitMultipart, and then checks the
// effect from outside, in the store, the operator log or a player's own requests. The cookie is
// carried by hand in each request, so a test can also send one that is stale, foreign or empty.
class ConsoleTest : public ServerTest {
 protected:
  // The order matters. The base SetUp has already started a server, so it is stopped before
  // config_ changes and started again to take the new values. The operator and the client come
  // last, as the client needs the port of the running console.
  void SetUp() override {
    ServerTest::SetUp();
    StopServer();
    // Port 0 lets the system pick a free port, so the real number is known only after StartServer
    // and is asked for with ConsolePort().
    config_.console = ConsoleListener{"127.0.0.1", 0};
    config_.trustedProxies = {"127.0.0.2"};
    StartServer();
    AddOperator(kOperator, kPassword);
    console_ = std::make_unique<TestHttpClient>(ConsolePort());
  }

  // The password goes in by file: the first path of OperatorPassword is a file to read, the
  // second, left empty here, one to be written with a new password. A failed ASSERT leaves only
  // this helper, so the calling test goes on and fails later at its login.
  void AddOperator(const std::string& email, const std::string& password) {
    const auto file = dir_ / (email + ".password");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before AddOperator opens it.
    std::ofstream(file) << password << "\n";
    auto added = Admin().AddOperator(email, OperatorPassword{file, {}});
    ASSERT_TRUE(added.Ok()) << added.ErrorText();
  }

  // Returns the answer unjudged, so a test can expect a refusal. LogIn builds on it and expects
  // success.
  HttpAnswer PostLogin(const std::string& email, const std::string& password) {
    return console_->Post("/login", Form({{"email", email}, {"password", password}}));
  }

  // Logs in and reads the CSRF token off the first page.
  Browser LogIn(const std::string& email = kOperator, const std::string& password = kPassword) {
    const auto answer = PostLogin(email, password);
    EXPECT_EQ(answer.status, 303u) << answer.body;
    std::smatch match;
    // The group stops at the first semicolon: "brisk_console=abc; HttpOnly" gives "abc", without
    // the cookie's attributes.
    std::regex_search(answer.setCookie, match, std::regex("brisk_console=([^;]*)"));
    // With no match the results are empty, so the size is checked before the group is read. A
    // failed login then gives an empty cookie and failed expectations, not a crash.
    Browser browser{match.size() > 1 ? match[1].str() : std::string(), {}};
    // The token is tied to the session, so the page is fetched with the new cookie. The answer is
    // kept in a variable because the match holds iterators into its body.
    const auto page = Get("/", browser);
    std::regex_search(page.body, match, std::regex("name=\"csrf\" value=\"([^\"]*)\""));
    browser.csrf = match.size() > 1 ? match[1].str() : std::string();
    EXPECT_FALSE(browser.csrf.empty()) << page.body;
    return browser;
  }

  HttpAnswer Get(const std::string& target, const Browser& browser) {
    return console_->Send("GET", target, {}, {{"Cookie", "brisk_console=" + browser.cookie}});
  }
  // Posts `form` with the browser's cookie; its CSRF token is added unless the form names one.
  HttpAnswer Submit(const std::string& target, const Browser& browser, protocol::UrlForm form, bool addCsrf = true) {
    // The flag alone decides, the form is not searched: a caller that brings its own token, or
    // wants none sent, passes false. The form is a copy, so the caller's can be used again.
    if (addCsrf) form.Add("csrf", browser.csrf);
    return console_->Send("POST", target, form.Encode(), {{"Cookie", "brisk_console=" + browser.cookie}});
  }

  // Posts a multipart form as a browser does: `fields` as text parts, then each file.
  struct FilePart {
    std::string field;
    std::string fileName;
    std::string bytes;
  };
  // Unlike Submit, nothing is added here: the CSRF token must be among the fields, as a text part
  // like the others. Leaving it out is how a test sends an upload without one.
  HttpAnswer SubmitMultipart(const std::string& target, const Browser& browser,
                             std::vector<std::pair<std::string, std::string>> fields, const std::vector<FilePart>& files) {
    // Each part opens with "--" and this string, and the last line has a further "--" after it. It
    // must not occur inside a value or a file, or the body would be cut there.
    const std::string boundary = "----BrowserBoundary7MA4YWxk";
    std::string body;
    for (const auto& [name, value] : fields) {
      // The empty line ends the part's headers. The line break after the value belongs to the next
      // boundary, so it does not become part of the value.
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    }
    for (const auto& file : files) {
      // Files are announced as plain bytes, whatever they hold, and the name is sent exactly as
      // given, so path steps such as "../" reach the server untouched.
      body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + file.field + "\"; filename=\"" +
              file.fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + file.bytes + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return console_->Send("POST", target, std::move(body),
                          {{"Cookie", "brisk_console=" + browser.cookie},
                           {"Content-Type", "multipart/form-data; boundary=" + boundary}});
  }
  std::string PictureBytes() {
    std::ifstream in(PictureFile(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The token must stay first: the upload test drops it by erasing the first element. The end time
  // is written as a browser's date-and-time field sends it, without seconds.
  std::vector<std::pair<std::string, std::string>> CompetitionFields(const Browser& browser, const std::string& name) {
    return {{"csrf", browser.csrf},       {"name", name},          {"end", "2031-05-01T18:30"},
            {"tickets", "2"},             {"description", "A bike"}, {"question", "Is it red?"},
            {"answer", "True"},           {"rules", "One winner"}};
  }
  // Counts what lies in the pictures directory. Tests compare the number before and after, which
  // shows a stray file left by a refused upload as well as a stored one.
  std::size_t PictureCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(config_.picturesDir)) ++count;
    return count;
  }

  // The newest entry comes first, so at(0) is the latest action. A failed read is recorded as a
  // failure before the empty list is returned, so a check for an empty log cannot hide it.
  std::vector<OperatorLogEntry> OperatorLog() {
    auto log = AdminStore().OperatorLog(100);
    EXPECT_TRUE(log.Ok());
    return log.Ok() ? *log : std::vector<OperatorLogEntry>{};
  }

  std::unique_ptr<TestHttpClient> console_;
};

TEST_P(ConsoleTest, AnOperatorLogsInWithAnHttpOnlyStrictCookieAndOut) {
  EXPECT_EQ(console_->Get("/competitions").status, 303u);
  EXPECT_EQ(console_->Get("/competitions").location, "/login");
  EXPECT_EQ(console_->Get("/login").status, 200u);

  const auto wrong = PostLogin(kOperator, "not the password");
  EXPECT_EQ(wrong.status, 401u);
  EXPECT_TRUE(wrong.setCookie.empty());
  EXPECT_NE(wrong.body.find("do not match"), std::string::npos);
  // An unknown address gets the same status as a wrong password, so the status does not tell which
  // addresses are operators.
  EXPECT_EQ(PostLogin("nobody@example.com", kPassword).status, 401u);

  const auto right = PostLogin(kOperator, kPassword);
  ASSERT_EQ(right.status, 303u);
  EXPECT_NE(right.setCookie.find("HttpOnly"), std::string::npos) << right.setCookie;
  EXPECT_NE(right.setCookie.find("SameSite=Strict"), std::string::npos) << right.setCookie;
  // A browser does not send a Secure cookie back over plain HTTP, so setting it here would lock
  // the operator out straight after the login.
  EXPECT_EQ(right.setCookie.find("Secure"), std::string::npos) << "plain HTTP from no proxy: " << right.setCookie;

  const auto browser = LogIn();
  for (const char* page : {"/", "/competitions", "/players", "/audit"}) {
    const test::TableCase row(page);
    const auto answer = Get(page, browser);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.contentType, "text/html; charset=utf-8");
    EXPECT_NE(answer.body.find(kOperator), std::string::npos);
  }
  const auto out = Submit("/logout", browser, {});
  EXPECT_EQ(out.status, 303u);
  EXPECT_NE(out.setCookie.find("Max-Age=0"), std::string::npos);
  // The old cookie is sent by hand although the browser was told to drop it, so the redirect shows
  // that the session ended on the server too.
  EXPECT_EQ(Get("/competitions", browser).status, 303u) << "the session ended with the logout";
}

TEST_P(ConsoleTest, TheCookieIsSecureOnlyWhenATrustedProxySaysTheRequestCameOverTls) {
  const auto form = Form({{"email", kOperator}, {"password", kPassword}}).Encode();
  const std::vector<std::pair<std::string, std::string>> https = {{"X-Forwarded-Proto", "https"},
                                                                  {"Content-Type", "application/x-www-form-urlencoded"}};
  // The second argument is the address the client connects from. Both requests carry the same
  // header and the same form, so only the sender's address can make the cookies differ.
  const auto viaProxy = TestHttpClient(ConsolePort(), "127.0.0.2").Send("POST", "/login", form, https);
  EXPECT_NE(viaProxy.setCookie.find("; Secure"), std::string::npos) << viaProxy.setCookie;
  const auto claimed = TestHttpClient(ConsolePort(), "127.0.0.1").Send("POST", "/login", form, https);
  EXPECT_EQ(claimed.setCookie.find("Secure"), std::string::npos) << "a client's own header is not believed";
}

TEST_P(ConsoleTest, EachListenerRefusesTheOthersPaths) {
  // The session is a good one, so a 404 below means that the console lacks the path; without a
  // login a redirect could hide that.
  const auto browser = LogIn();
  const std::string pictures = std::string(paths::kPicturesPrefix) + "prize.png";
  for (const std::string& path : {std::string(paths::kGetComps), pictures, std::string("/Brisklane/")}) {
    const test::TableCase row(path);
    EXPECT_EQ(Get(path, browser).status, 404u);
  }
  for (const char* path : {"/login", "/competitions", "/audit", "/console.css"}) {
    const test::TableCase row(path);
    EXPECT_EQ(Client().Get(path).status, 404u);
  }
}

TEST_P(ConsoleTest, AFormWithoutTheSessionsTokenChangesNothing) {
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 1, 10);
  const auto browser = LogIn();
  AddOperator("second@example.com", "the second operator's password");
  const auto second = LogIn("second@example.com", "the second operator's password");
  const auto adjust = Form({{"id", ann.id}, {"coins", "50"}, {"reason", "goodwill"}});
  // Works on a copy, so adjust itself stays without a token and can serve as the "no CSRF token"
  // case.
  const auto withCsrf = [&](const std::string& csrf) {
    auto form = adjust;
    form.Add("csrf", csrf);
    return form;
  };
  struct Case {
    const char* label;
    Browser sender;
    protocol::UrlForm form;
  };
  // Cookie and token are varied separately. The last two rows pair two tokens that are both good,
  // each with the other's session, so a check that the token merely exists would let them through.
  const Case refused[] = {
      {"no cookie", Browser{"", ""}, withCsrf(browser.csrf)},
      {"a cookie no session has", Browser{std::string(43, 'A'), ""}, withCsrf(browser.csrf)},
      {"a player's session token", Browser{ann.token, ""}, withCsrf(browser.csrf)},
      {"no CSRF token", browser, adjust},
      {"a wrong CSRF token", browser, withCsrf(std::string(43, 'x'))},
      {"the second operator's token under the first's cookie", browser, withCsrf(second.csrf)},
      {"the first operator's token under the second's cookie", second, withCsrf(browser.csrf)},
  };
  for (const auto& c : refused) {
    const test::TableCase row(c.label);
    // The last argument keeps Submit from adding the sender's own token, which would spoil the
    // cases about a missing or wrong one.
    EXPECT_EQ(Submit("/player/adjust", c.sender, c.form, false).status, 403u);
  }
  // Reading a page without an operator's session leads to the login with 303, while a change is
  // refused with 403.
  EXPECT_EQ(Get("/player?id=" + ann.id, Browser{ann.token, ""}).status, 303u) << "a player's token opens no page";
  EXPECT_EQ(WalletOf(ann), (protocol::WalletTotals{1, 10}));
  EXPECT_TRUE(OperatorLog().empty());

  // The cookie and the token still belong together here, and Submit adds the right one, so only
  // the session's age can cause the refusal.
  AdvanceClock(kOperatorSessionSeconds);
  EXPECT_EQ(Submit("/player/adjust", browser, adjust).status, 403u) << "an expired session";
  EXPECT_EQ(Get("/", browser).status, 303u);
  EXPECT_EQ(WalletOf(ann), (protocol::WalletTotals{1, 10}));
}

TEST_P(ConsoleTest, AnAdjustmentIsLedgeredAndLoggedWithWhoAndTheTotalsBeforeAndAfter) {
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 1, 10);
  const auto browser = LogIn();
  const auto done = Submit("/player/adjust", browser, Form({{"id", ann.id}, {"coins", "25"}, {"reason", "lost drop"}}));
  ASSERT_EQ(done.status, 303u) << done.body;
  EXPECT_EQ(done.location, "/player?id=" + ann.id + "&done=adjusted");
  // 10 coins and an adjustment of 25 give 35. The form names no tickets, and the one ticket stays.
  EXPECT_EQ(WalletOf(ann), (protocol::WalletTotals{1, 35}));
  EXPECT_EQ(LedgerOf(ann).back().script, "lost drop");

  const auto log = OperatorLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].operatorEmail, kOperator);
  EXPECT_EQ(log[0].before, "player " + ann.id + ": tickets 1, coins 10");
  EXPECT_EQ(log[0].after, "player " + ann.id + ": tickets 1, coins 35");
  const auto audit = Get("/audit", browser).body;
  EXPECT_NE(audit.find("adjust wallet (lost drop)"), std::string::npos);
  EXPECT_NE(audit.find("matches its ledger"), std::string::npos);
  // Follows the redirect as a browser would: the "done" value in the address makes the page show
  // its message.
  EXPECT_NE(Get(done.location, browser).body.find("The wallet is adjusted"), std::string::npos);
}

TEST_P(ConsoleTest, BadInputIsShownBesideItsFieldAndChangesNothing) {
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 1, 10);
  const auto browser = LogIn();
  struct Case {
    const char* label;
    protocol::UrlForm form;
    const char* shown;
  };
  // Submit adds a good token, so each row is refused for its input alone. "1e3" is not taken as
  // 1000, a reason of two spaces counts as none, and -11 on a wallet of 10 coins would leave -1.
  const Case cases[] = {
      {"tickets not a number", Form({{"id", ann.id}, {"tickets", "many"}, {"reason", "x"}}), "whole number of tickets"},
      {"coins not a number", Form({{"id", ann.id}, {"coins", "1e3"}, {"reason", "x"}}), "whole number of coins"},
      {"no reason", Form({{"id", ann.id}, {"coins", "5"}, {"reason", "  "}}), "Say why"},
      {"nothing to change", Form({{"id", ann.id}, {"reason", "x"}}), "a change of nothing"},
      {"a total out of bounds", Form({{"id", ann.id}, {"coins", "-11"}, {"reason", "x"}}), "would leave 0"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    const auto answer = Submit("/player/adjust", browser, c.form);
    EXPECT_EQ(answer.status, 422u);
    EXPECT_NE(answer.body.find(c.shown), std::string::npos) << answer.body;
  }
  // A player who does not exist is a missing page, 404, and not a wrong field, 422.
  EXPECT_EQ(Submit("/player/adjust", browser, Form({{"id", "999"}, {"coins", "5"}, {"reason", "x"}})).status, 404u);
  EXPECT_EQ(WalletOf(ann), (protocol::WalletTotals{1, 10}));
  EXPECT_TRUE(OperatorLog().empty());
}

TEST_P(ConsoleTest, AWinnerIsDrawnFromTheCompetitionsPageOnce) {
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 5, 0);
  const auto id = AddCompetition("Bike", 60);
  const auto entered = Reply(paths::kEnterComp, MoneyForm(ann, {{fields::kUserName, ann.name}, {fields::kCompName, "Bike"},
                                                               {fields::kCompID, id}, {fields::kAnswer, "True"}}));
  ASSERT_NE(entered.find("Entry recorded"), std::string::npos) << entered;
  const auto browser = LogIn();
  // The competition runs for 60 seconds and the clock has not been moved, so this draw comes too
  // soon. Moving it by 120 below puts the end safely in the past.
  const auto early = Submit("/competitions/draw", browser, Form({{"id", id}}));
  EXPECT_EQ(early.status, 422u);
  EXPECT_NE(early.body.find("has not ended yet"), std::string::npos);

  AdvanceClock(120);
  const auto drawn = Submit("/competitions/draw", browser, Form({{"id", id}}));
  ASSERT_EQ(drawn.status, 303u) << drawn.body;
  const auto page = Get("/competitions", browser).body;
  // Ann is the only entrant, so the winner is certain although the draw is random.
  EXPECT_NE(page.find("won by Ann"), std::string::npos) << page;
  const auto again = Submit("/competitions/draw", browser, Form({{"id", id}}));
  EXPECT_NE(again.body.find("already has its winner"), std::string::npos);
  const auto log = OperatorLog();
  // Three draws were asked for and one entry is expected: neither the early try nor the repeated
  // one is logged.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].action, "draw winner");
  EXPECT_NE(log[0].after.find("Ann"), std::string::npos);
}

TEST_P(ConsoleTest, TheDrawRecordShowsTheCommitmentThenTheSeedListAndWinnerEscaped) {
  const auto ann = SignUp("<b>Ann</b>", "ann@example.com");
  SetWallet(ann, 5, 0);
  const auto id = AddCompetition("Bike <i>2</i>", 60);
  // The form says "Bike" while the competition's full name has markup in it. The entry is still
  // expected to be recorded, with the id naming the competition.
  const auto entered = Reply(paths::kEnterComp, MoneyForm(ann, {{fields::kUserName, ann.name}, {fields::kCompName, "Bike"},
                                                               {fields::kCompID, id}, {fields::kAnswer, "True"}}));
  ASSERT_NE(entered.find("Entry recorded"), std::string::npos) << entered;
  const auto browser = LogIn();
  const auto recordPage = "/competitions/draw-record?id=" + id;

  // The record is there from the time the competition is added, before anyone has drawn, so the
  // commitment can be compared with what the page shows. The seed is shown only after the draw.
  const auto committed = AdminStore().FindDrawRecord(std::stoll(id));
  ASSERT_TRUE(committed.Ok() && *committed) << committed.ErrorText();
  const auto before = Get(recordPage, browser);
  EXPECT_EQ(before.status, 200u);
  EXPECT_NE(before.body.find((*committed)->commitment), std::string::npos) << before.body;
  EXPECT_NE(before.body.find("kept secret until the draw"), std::string::npos);
  EXPECT_NE(before.body.find("Bike &lt;i&gt;2&lt;/i&gt;"), std::string::npos);

  AdvanceClock(120);
  ASSERT_EQ(Submit("/competitions/draw", browser, Form({{"id", id}})).status, 303u);
  EXPECT_NE(Get("/competitions", browser).body.find("href=\"" + recordPage + "\""), std::string::npos);
  const auto drawn = AdminStore().FindDrawRecord(std::stoll(id));
  ASSERT_TRUE(drawn.Ok() && *drawn && (*drawn)->drawn);
  const auto after = Get(recordPage, browser).body;
  // The values come from the record read after the draw. The entrants' lines count from 0, so with
  // one entry the winning line is 0. Ann's name must appear escaped, and beside it a link to her
  // page.
  for (const std::string& shown : {(*drawn)->commitment, (*drawn)->seed, (*drawn)->listHash,
                                   std::string("<tr><th>Winning line</th><td>0</td></tr>"),
                                   std::string("&lt;b&gt;Ann&lt;/b&gt;"), "href=\"/player?id=" + ann.id + "\""}) {
    const test::TableCase row(shown);
    EXPECT_NE(after.find(shown), std::string::npos) << after;
  }
  EXPECT_EQ(after.find("<b>Ann"), std::string::npos);

  // An id nobody has, one that is no number and an empty one are answered alike, with 404.
  for (const std::string& unknown : {std::string("999"), std::string("abc"), std::string()}) {
    const test::TableCase row(unknown);
    EXPECT_EQ(Get("/competitions/draw-record?id=" + unknown, browser).status, 404u);
  }
}

TEST_P(ConsoleTest, AnOperatorFindsAPlayerAndEndsTheirSessions) {
  const auto ann = SignUp("<b>Ann</b>", "ann@example.com");
  SignUp("Ben", "ben@example.com");
  const auto browser = LogIn();
  const auto found = Get("/players?q=ANN%40", browser).body;
  EXPECT_NE(found.find("/player?id=" + ann.id), std::string::npos);
  EXPECT_EQ(found.find("ben@example.com"), std::string::npos);
  EXPECT_EQ(found.find("<b>Ann</b>"), std::string::npos) << "names are escaped";
  EXPECT_NE(found.find("&lt;b&gt;Ann&lt;/b&gt;"), std::string::npos);
  // "%25" is an encoded "%", which in an SQL LIKE pattern matches any text. Taken as a wildcard it
  // would list both players; taken as itself it finds none.
  EXPECT_EQ(Get("/players?q=%25", browser).body.find("/player?id="), std::string::npos) << "% is matched as itself";

  // The one open session is the one Ann got by signing up. Her token is tried on the players' side
  // afterwards to show that it really ended.
  EXPECT_NE(Get("/player?id=" + ann.id, browser).body.find("1 open"), std::string::npos);
  EXPECT_EQ(Submit("/player/end-sessions", browser, Form({{"id", ann.id}})).status, 303u);
  EXPECT_EQ(Reply(paths::kLogout, Form({{fields::kToken, ann.token}})), "Error") << "the session is gone";
  EXPECT_EQ(OperatorLog().at(0).action, "end sessions");
}

TEST_P(ConsoleTest, OperatorsPasswordChecksAreLimitedInTheirOwnTables) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PostLogin(kOperator, "wrong guess").status, 401u);
  // The password is right this time, yet the answer is 401: after four failures the wait is still
  // running, and a good password does not cut it short.
  EXPECT_EQ(PostLogin(kOperator, kPassword).status, 401u) << "the address waits before its next check";
  // Ann's login follows at once, while the operators' wait still runs. It would be held up too if
  // both kinds of login shared one table.
  const auto ann = SignUp("Ann", "ann@example.com", "ann pass");
  const auto confirmed = Reply(paths::kConfirmLogin, Form({{fields::kSignUpEmail, ann.email}, {fields::kPassword, ann.password}}));
  EXPECT_NE(confirmed.find("Token:"), std::string::npos) << "a player's checks are not slowed: " << confirmed;
  // The longest wait there is, so the next check is due however far the delay had grown.
  AdvanceClock(kMaxDelaySeconds);
  EXPECT_EQ(PostLogin(kOperator, kPassword).status, 303u);
}

TEST_P(ConsoleTest, OperatorsAreAddedWithAPasswordFileOnlyTheOwnerReadsAndRemovedWithTheirSessions) {
  const auto file = dir_ / "first-operator.password";
  // Here the second path is used: the server makes up a password and writes it to this file, which
  // must not exist yet.
  auto added = Admin().AddOperator("first@example.com", OperatorPassword{{}, file});
  ASSERT_TRUE(added.Ok()) << added.ErrorText();
  EXPECT_NE(added->find(file.string()), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type from the mode. 0600 is read and write for the owner and nothing
  // for the group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string password;
  std::getline(std::ifstream(file), password);
  EXPECT_EQ(added->find(password), std::string::npos) << "the password is never shown";
  EXPECT_FALSE(Admin().AddOperator("other@example.com", OperatorPassword{{}, file}).Ok()) << "an existing file is kept";
  // The file is now read, not written, so its existence is no obstacle. What stands in the way is
  // the address, which counts as the same in capitals.
  EXPECT_FALSE(Admin().AddOperator("FIRST@example.com", OperatorPassword{file, {}}).Ok()) << "the e-mail is taken";

  const auto browser = LogIn("first@example.com", password);
  ASSERT_TRUE(Admin().RemoveOperator("first@example.com").Ok());
  EXPECT_EQ(Get("/", browser).status, 303u);
  EXPECT_EQ(PostLogin("first@example.com", password).status, 401u);
  EXPECT_FALSE(Admin().RemoveOperator("first@example.com").Ok());
}

TEST_P(ConsoleTest, ACompetitionAddedWithAnUploadedPictureReachesThePlayers) {
  const auto browser = LogIn();
  EXPECT_NE(Get("/competitions/new", browser).body.find("enctype=\"multipart/form-data\""), std::string::npos);
  // The file name tries to climb out of the directory and has a space in it. The stored name is
  // expected to start with "red-bike-", with the path steps gone and the space replaced.
  const auto added = SubmitMultipart("/competitions/add", browser, CompetitionFields(browser, "Red Bike"),
                                     {{"picture", "../../red bike.png", PictureBytes()}});
  ASSERT_EQ(added.status, 303u) << added.body;
  const auto comps = Client().Get(paths::kGetComps).body;
  EXPECT_NE(comps.find("Red Bike"), std::string::npos) << comps;
  EXPECT_NE(comps.find("2031-05-01-18-30-00"), std::string::npos) << comps;
  const auto log = OperatorLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].action, "add competition");
  EXPECT_NE(log[0].after.find("red-bike-"), std::string::npos) << "a safe name of its own: " << log[0].after;

  const auto id = AddCompetition("Old picture", 600);
  // Counted after both competitions are in, so the one file more below comes from the replacement.
  // The old picture's file is not removed, or the number would stay the same.
  const auto pictures = PictureCount();
  const auto replaced = SubmitMultipart("/competitions/picture", browser, {{"csrf", browser.csrf}, {"id", id}},
                                        {{"picture", "new.png", PictureBytes()}});
  EXPECT_EQ(replaced.status, 303u) << replaced.body;
  EXPECT_EQ(PictureCount(), pictures + 1);
  EXPECT_EQ(OperatorLog().at(0).action, "replace picture");
}

TEST_P(ConsoleTest, AnUploadIsRefusedBeforeItIsStored) {
  const auto browser = LogIn();
  const auto pictures = PictureCount();
  struct Case {
    const char* label;
    std::string name;
    std::vector<FilePart> files;
    unsigned status;
    const char* shown;
  };
  // The picture in the last row is by itself as long as the whole body may be, so the other fields
  // and the part headers push the body over the limit. The rest are small enough to be read and
  // are refused for what they hold.
  const Case cases[] = {
      {"not a picture", "Bike", {{"picture", "bike.png", "#!/bin/sh\nnot a picture"}}, 422, "is not a PNG or JPEG"},
      {"no picture", "Bike", {}, 422, "Choose the competition"},
      {"an empty name", " ", {{"picture", "bike.png", PictureBytes()}}, 422, "the name must not be empty"},
      {"a name with a separator", "Bike|Car", {{"picture", "bike.png", PictureBytes()}}, 422, "the name"},
      {"over the console's body limit", "Bike", {{"picture", "big.png", std::string(kMaxConsoleBodyBytes, 'x')}}, 413, "too large"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.label);
    const auto answer = SubmitMultipart("/competitions/add", browser, CompetitionFields(browser, c.name), c.files);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_NE(answer.body.find(c.shown), std::string::npos) << answer.body;
  }
  auto withoutCsrf = CompetitionFields(browser, "Bike");
  // Removes the token, which CompetitionFields puts first. The name and the picture are good, so
  // the 403 is about the token alone.
  withoutCsrf.erase(withoutCsrf.begin());
  EXPECT_EQ(SubmitMultipart("/competitions/add", browser, withoutCsrf, {{"picture", "b.png", PictureBytes()}}).status, 403u);
  EXPECT_EQ(PictureCount(), pictures);
  EXPECT_EQ(Client().Get(paths::kGetComps).body.find("Bike"), std::string::npos);
  EXPECT_TRUE(OperatorLog().empty());
}

TEST_P(ConsoleTest, TheOverviewChartsTheLastThirtyDaysFromTheirRows) {
  const auto ann = SignUp("Ann", "ann@example.com");
  // Signing up gave 10 coins. Going to 40 earns 30 and going on to 15 spends 25, so the day shows
  // 40 earned and 25 spent, not just the net change of 5.
  SetWallet(ann, 3, 40);
  SetWallet(ann, 3, 15);
  auto figures = AdminStore().DailyFigures(Now() - 60, Now() + 60, 0);
  ASSERT_TRUE(figures.Ok()) << figures.ErrorText();
  ASSERT_EQ(figures->size(), 1u);
  // Days are numbered from the Unix epoch in whole days of 86400 seconds, with an offset of 0
  // here.
  EXPECT_EQ((*figures)[0].day, Now() / (24 * 60 * 60));
  EXPECT_EQ((*figures)[0].newPlayers, 1);
  EXPECT_EQ((*figures)[0].coinsEarned, 10 + 30) << "the sign-up's 10 and the first adjustment's 30";
  EXPECT_EQ((*figures)[0].coinsSpent, 25);
  // One range begins after the rows were written and the other ends before, so each end of the
  // range is tested by itself.
  for (const auto& [since, until] : {std::pair{Now() + 60, Now() + 120}, std::pair{Now() - 120, Now() - 60}}) {
    const test::TableCase row("rows from " + std::to_string(since - Now()) + " s to " + std::to_string(until - Now()));
    auto outside = AdminStore().DailyFigures(since, until, 0);
    ASSERT_TRUE(outside.Ok()) << outside.ErrorText();
    EXPECT_TRUE(outside->empty()) << "rows outside the range are not counted";
  }

  const auto page = Get("/", LogIn()).body;
  for (const char* chart : {"New players", "Entries", "Coins", "Ad views"}) {
    const test::TableCase row(chart);
    EXPECT_NE(page.find(std::string("aria-label=\"") + chart + ":"), std::string::npos) << page;
  }
  EXPECT_NE(page.find("New players: 1 in 30 days"), std::string::npos);
}

// The kept days against the rows counted afresh, as days pass: late writes stamped before a
// midnight, a new time zone offset and a clock set back all leave the figures the rows give.
TEST_P(ConsoleTest, TheKeptDaysGiveTheFiguresTheirRowsGive) {
  constexpr std::int64_t kDay = 24 * 60 * 60;
  // One object serves all the steps, because the test is about days it kept from earlier reads. A
  // new one for each step would have nothing out of date to give.
  KeptDailyFigures kept(AdminStore());
  // The days the rows give.
  const auto sameAsTheRows = [&](const std::string& label, std::int64_t now, std::int64_t offset = 0) -> std::size_t {
    const test::TableCase row(label);
    // The start of the day 29 days before today, so today is the thirtieth. The offset is added to
    // find the local day and taken off again to get the moment it began. At 20:00 on day 100 with
    // an offset of 5:30 it is already day 101 there, so the range starts with day 72, which is
    // 18:30 on day 71.
    const std::int64_t since = ((now + offset) / kDay - 29) * kDay - offset;
    auto fromKept = kept.Since(since, offset, now);
    // The range has no upper end, so rows stamped later than `now` count too. That matters once
    // the clock is set back, when Cy's sign-up lies ahead of it.
    auto fromRows = AdminStore().DailyFigures(since, std::numeric_limits<std::int64_t>::max(), offset);
    if (!fromKept.Ok() || !fromRows.Ok()) {
      ADD_FAILURE() << fromKept.ErrorText() << fromRows.ErrorText();
      return 0;
    }
    EXPECT_EQ(*fromKept, *fromRows);
    return fromRows->size();
  };
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 3, 40);
  sameAsTheRows("the first day", Now());
  AdvanceClock(kDay);
  SetWallet(ann, 3, 15);
  SignUp("Bob", "bob@example.com");
  sameAsTheRows("a day later", Now());
  // Nothing was written since the last read, so this one must give the same again. The two days
  // are the one Ann signed up on and the next one.
  EXPECT_EQ(sameAsTheRows("a day later, again", Now()), 2u);

  // Read just after the next midnight, then a write stamped before it lands.
  const std::int64_t midnight = (Now() / kDay + 1) * kDay;
  sameAsTheRows("just after midnight", midnight + 30);
  SetWallet(ann, 3, 70);
  sameAsTheRows("a late write", midnight + 60);
  // The settling time after midnight is over, so the day may now be kept for good, and it must
  // include the late write.
  sameAsTheRows("the day settled", midnight + kDaySettlingSeconds + 60);
  AdvanceClock(3 * kDay);
  SignUp("Cy", "cy@example.com");
  sameAsTheRows("days later", Now());
  // At 5 hours 30 minutes the days are cut at other moments, so figures kept for offset 0 cannot
  // stand in for these.
  sameAsTheRows("another offset", Now(), 5 * 60 * 60 + 30 * 60);
  // Going back two days from Cy's sign-up puts Di on a day that earlier reads had already counted
  // as past and empty. Kept figures for that day would miss her.
  AdvanceClock(-2 * kDay);
  SignUp("Di", "di@example.com");
  sameAsTheRows("the clock set back", Now());
  AdvanceClock(40 * kDay);
  // The range now starts after the last sign-up, so no day has rows and old kept days must not
  // show up either.
  EXPECT_EQ(sameAsTheRows("past the 30 days", Now()), 0u);
}

TEST_P(ConsoleTest, ANotificationIsPreviewedThenQueuedForOnePlayerOrAll) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto browser = LogIn();
  const auto preview = Submit("/notifications", browser,
                              Form({{"title", "Winner <drawn>"}, {"body", "See who won"}, {"action", "preview"}}));
  EXPECT_EQ(preview.status, 200u);
  EXPECT_NE(preview.body.find("<p class=\"title\">Winner &lt;drawn&gt;</p>"), std::string::npos) << preview.body;
  auto queued = AdminStore().LatestPushMessageId();
  ASSERT_TRUE(queued.Ok());
  // An id of 0 means that nothing was ever queued, which serves as the starting point for the
  // refused forms as well.
  EXPECT_EQ(*queued, 0) << "a preview sends nothing";

  struct Case {
    const char* label;
    protocol::UrlForm form;
    const char* shown;
  };
  const Case refused[] = {
      {"no title", Form({{"title", " "}, {"action", "send"}}), "the title must not be empty"},
      {"a separator in the body", Form({{"title", "Hi"}, {"body", "a|b"}, {"action", "send"}}), "the body"},
      {"an unknown player", Form({{"title", "Hi"}, {"player", "999"}, {"action", "send"}}), "no player has the id 999"},
      {"a player id that is no number", Form({{"title", "Hi"}, {"player", "ann"}, {"action", "send"}}), "Give a player"},
      {"an unknown competition", Form({{"title", "Hi"}, {"competition", "999"}, {"action", "send"}}),
       "no competition has the id 999"},
      {"a competition id that is no number", Form({{"title", "Hi"}, {"competition", "bike"}, {"action", "send"}}),
       "Give a competition"},
  };
  for (const auto& c : refused) {
    const test::TableCase row(c.label);
    const auto answer = Submit("/notifications", browser, c.form);
    EXPECT_EQ(answer.status, 422u);
    EXPECT_NE(answer.body.find(c.shown), std::string::npos) << answer.body;
  }
  EXPECT_EQ(*AdminStore().LatestPushMessageId(), 0);

  EXPECT_EQ(Submit("/notifications", browser, Form({{"title", "Just you"}, {"player", ann.id}, {"action", "send"}})).status,
            303u);
  const auto bike = AddCompetition("Bike", 60);
  EXPECT_EQ(Submit("/notifications", browser, Form({{"title", "New: Bike"}, {"competition", bike}, {"action", "send"}})).status,
            303u);
  auto messages = AdminStore().PushMessagesAfter(0, 10);
  ASSERT_TRUE(messages.Ok());
  // The preview and the refused forms left nothing behind, so these are the two that were sent,
  // oldest first. One without a competition has no value there, not a 0.
  ASSERT_EQ(messages->size(), 2u);
  EXPECT_EQ((*messages)[0].title, "Just you");
  EXPECT_EQ((*messages)[0].competition, std::nullopt);
  EXPECT_EQ((*messages)[1].competition, std::optional<CompetitionId>(std::stoll(bike)));
  EXPECT_EQ(OperatorLog().at(0).action, "send notification");
}

TEST_P(ConsoleTest, AComingSoonCompetitionIsAddedWithItsVotesShown) {
  const auto browser = LogIn();
  EXPECT_EQ(Submit("/coming-soon", browser, Form({{"name", "Tablet"}, {"votes", "7"}})).status, 303u);
  const auto page = Get("/coming-soon", browser).body;
  EXPECT_NE(page.find("<td>Tablet</td><td class=\"number\">7</td>"), std::string::npos) << page;
  struct Case {
    const char* label;
    protocol::UrlForm form;
  };
  const Case refused[] = {
      {"the name taken", Form({{"name", "Tablet"}})},
      {"no name", Form({{"name", ""}})},
      {"votes not a number", Form({{"name", "Phone"}, {"votes", "lots"}})},
  };
  for (const auto& c : refused) {
    const test::TableCase row(c.label);
    EXPECT_EQ(Submit("/coming-soon", browser, c.form).status, 422u);
  }
  // One entry for the accepted addition; the three refused forms are not logged.
  EXPECT_EQ(OperatorLog().size(), 1u);
}

TEST_P(ConsoleTest, AHouseAdIsAddedWithItsUploadSwitchedAndItsViewsShown) {
  const auto browser = LogIn();
  const auto pictures = PictureCount();
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string file;
    const char* shown;
  };
  const Case refused[] = {
      {"a rewarded still without seconds", {{"placement", "Rewarded_Android"}, {"name", "Spot"}}, PictureBytes(), "needs --seconds"},
      {"not a picture", {{"placement", "Banner_Android"}, {"name", "Spot"}}, "text, not a picture", "not a PNG or JPEG"},
      {"an unknown placement", {{"placement", "Popup"}, {"name", "Spot"}}, PictureBytes(), "the placement must be"},
  };
  for (const auto& c : refused) {
    const test::TableCase row(c.label);
    // A copy, since the cases are const and the token has to be added. It goes last here, so its
    // place among the parts does not matter to the server.
    auto fields = c.fields;
    fields.emplace_back("csrf", browser.csrf);
    const auto answer = SubmitMultipart("/ads", browser, fields, {{"file", "spot.png", c.file}});
    EXPECT_EQ(answer.status, 422u);
    EXPECT_NE(answer.body.find(c.shown), std::string::npos) << answer.body;
  }
  // Some of the refused forms carried a good picture, so an unchanged count shows that no file is
  // left behind when another field is wrong.
  EXPECT_EQ(PictureCount(), pictures);

  const auto added = SubmitMultipart("/ads", browser,
                                     {{"csrf", browser.csrf}, {"placement", "Banner_Android"}, {"name", "Sponsor"}},
                                     {{"file", "../sponsor.png", PictureBytes()}});
  ASSERT_EQ(added.status, 303u) << added.body;
  EXPECT_EQ(PictureCount(), pictures + 1);
  auto creatives = AdminStore().ListAdCreatives(std::nullopt);
  ASSERT_TRUE(creatives.Ok());
  ASSERT_EQ(creatives->size(), 1u);
  const auto id = std::to_string(creatives->front().id);
  EXPECT_EQ(Submit("/ads/active", browser, Form({{"id", id}, {"active", "0"}})).status, 303u);
  // Read from the store again, as the list fetched above still holds the state before the switch.
  EXPECT_FALSE(AdminStore().ListAdCreatives(std::nullopt)->front().active);
  EXPECT_NE(Get("/ads", browser).body.find("disabled"), std::string::npos);
  EXPECT_EQ(OperatorLog().at(0).action, "disable house ad");
}

BRISK_ON_EVERY_STORE(ConsoleTest);

}  // namespace
}  // namespace brisk::server::testing
