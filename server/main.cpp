// brisklane-server: the game server (`serve`) and the operator's commands (`admin ...`).

#include <sodium.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "server/GameServer.h"
#include "server/admin/AdminCommands.h"
#include "server/admin/StoreCopy.h"
#include "server/store/OpenStore.h"

namespace {

using namespace brisk::server;

struct ListenAddress {
  std::string host;
  std::uint16_t port = 0;
};

std::optional<ListenAddress> ParseListen(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  const auto portText = text.substr(colon + 1);
  // Checked before stol, which throws on empty text and takes signs and leading blanks. Five
  // digits at most also keep it from overflowing: 99999 still parses and is refused by the 65535
  // bound below.
  if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const long port = std::stol(portText);
  if (port > 65535) return std::nullopt;
  return ListenAddress{text.substr(0, colon), static_cast<std::uint16_t>(port)};
}

// Every connection takes a descriptor, and the usual soft limit (1024) is below the connection
// cap; the hard limit is the operator's to set.
void RaiseOpenFileLimit() {
  rlimit files{};
  // Needs no privilege, as a process may raise its soft limit up to the hard one. A failure is
  // ignored and leaves the old limit in force.
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
}

// A setting in milliseconds (0 turns a timeout off), bound to what `target` points at.
struct MillisecondSetting {
  const char* name;
  std::chrono::milliseconds* target;
  const char* help;
};

void AddMilliseconds(CLI::App* command, const MillisecondSetting& setting) {
  // The lambda keeps this pointer and not the setting, since it runs later, during the parse; what
  // it points at must still exist then.
  auto* target = setting.target;
  // The number is read as an integer and turned into a duration in the callback. Without the
  // option the callback does not run, so the target keeps its default, which is also what the help
  // shows; a negative number is refused.
  command
      ->add_option_function<std::int64_t>(
          setting.name, [target](std::int64_t milliseconds) { *target = std::chrono::milliseconds(milliseconds); },
          setting.help)
      ->check(CLI::NonNegativeNumber)
      ->default_str(std::to_string(target->count()));
}

int Fail(const std::string& text) {
  std::cerr << "brisklane-server: " << text << "\n";
  return 1;
}

// Checks the addresses, then runs the server until a signal ends it; the result is the process's
// exit status. The order matters: signals are blocked and the descriptor limit is raised before
// GameServer exists, so that its threads and connections start out with both.
int Serve(ServerConfig config, const std::string& listen, const std::string& consoleListen, const std::string& cost) {
  const auto address = ParseListen(listen);
  if (!address) return Fail("--listen wants HOST:PORT, for example 127.0.0.1:8080 (port 0 picks a free one)");
  config.address = address->host;
  config.port = address->port;
  if (!consoleListen.empty()) {
    const auto console = ParseListen(consoleListen);
    if (!console) return Fail("--console-listen wants HOST:PORT, for example 127.0.0.1:8081");
    config.console = ConsoleListener{console->host, console->port};
  }
  // The option's check lets two words through, so what is left here is interactive, and config
  // keeps the cost it came with.
  if (cost == "moderate") config.passwordCost = PasswordCost::Moderate;

  // Signals are taken by sigwait below, so every thread must have them blocked from the start.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  // New threads inherit this mask. A signal that arrives while the server is still starting stays
  // pending until the sigwait below takes it, instead of ending the process halfway through.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  RaiseOpenFileLimit();
  GameServer server(config);
  auto port = server.Start();
  if (!port) return Fail(port.ErrorText());
  // The port is the one Start returns, as --listen may have asked for port 0. endl flushes, so a
  // process reading this through a pipe sees the line at once.
  std::cout << "listening on " << config.address << ":" << *port << std::endl;
  if (config.console) {
    std::cout << "console on http://" << config.console->address << ":" << server.ConsolePort() << "/" << std::endl;
  }
  // SIGHUP reopens the log (after log rotation); SIGTERM drains, SIGINT too.
  for (;;) {
    int received = 0;
    sigwait(&signals, &received);
    // SIGHUP is the one signal that leads back to sigwait. A log that cannot be reopened is
    // reported and the server runs on.
    if (received != SIGHUP) break;
    if (auto reopened = server.ReopenLog(); !reopened) std::cerr << "brisklane-server: " << reopened.ErrorText() << "\n";
  }
  std::cout << "draining" << std::endl;
  // The signals are still blocked here, so a second SIGTERM just stays pending. The exit status is
  // 0 even when requests were left unanswered; the last line printed tells the difference.
  const bool answered = server.Drain();
  std::cout << (answered ? "stopped" : "stopped with requests unanswered") << std::endl;
  return 0;
}

// Options every admin command takes.
struct AdminOptions {
  std::string db;
  std::string pictures;
};

void AddAdminOptions(CLI::App* command, AdminOptions& options, bool needsPictures) {
  command->fallthrough();  // --time-zone may follow the command
  command->add_option("--db", options.db, "the server's database: a SQLite file or a postgresql:// URL")->required();
  auto* pictures = command->add_option("--pictures", options.pictures, "the server's pictures directory");
  if (needsPictures) pictures->required();
}

// Opens the database, runs the one command the parse chose and turns its Result into output and
// exit status: text on stdout with 0, or an Error on stderr with 1. The store and the clock are
// declared before `admin`, so they are destroyed after it.
int RunAdmin(const AdminOptions& options, const std::function<Result<std::string>(AdminCommands&)>& command) {
  auto store = OpenStore(options.db, 2);
  if (!store) return Fail(store.ErrorText());
  Clock clock;
  AdminCommands admin(**store, clock, options.pictures);
  auto result = command(admin);
  if (!result) return Fail(result.ErrorText());
  std::cout << *result;
  if (!result->empty() && result->back() != '\n') std::cout << "\n";
  return 0;
}

// Both databases are opened before anything is copied, so a target that cannot be opened fails
// early.
int RunCopy(const std::string& from, const std::string& to) {
  auto source = OpenStore(from, 1);
  if (!source) return Fail(source.ErrorText());
  auto target = OpenStore(to, 1);
  if (!target) return Fail(target.ErrorText());
  auto report = CopyStore(**source, **target);
  if (!report) return Fail(report.ErrorText());
  std::cout << *report;
  return 0;
}

}  // namespace

// Options and commands are declared first, bound to local variables that hold the defaults;
// CLI11_PARSE then fills those in, and the code after it picks Serve, RunCopy or RunAdmin. The
// callbacks of the admin commands do not do the work: they put a function into `chosen`, which
// RunAdmin calls once the time zone is set and the database is open. Variables bound by reference
// therefore have to be locals of main that live to its end.
int main(int argc, char** argv) {
  // Comes before any other use of libsodium. sodium_init gives 1 when it has run already, which is
  // no failure, hence the test for less than 0.
  if (sodium_init() < 0) return Fail("libsodium could not start");
  CLI::App app{"Brisklane game server: serves the app's scripts and pictures, and the operator's commands."};
  app.require_subcommand(1);
  std::string timeZone;
  app.add_option("--time-zone", timeZone,
                 "IANA time zone of competition end dates, e.g. Europe/London (default: the machine's local zone)");

  // Many options below write straight into this object, and capture_default_str copies the value
  // it holds at that moment into the help text, so a default must be in place before its option is
  // added.
  ServerConfig config;
  std::string listen = "127.0.0.1:8080", db, pictures, log, jwks, cost = "interactive";
  auto* serve = app.add_subcommand(
      "serve", "Serve the game over HTTP until SIGTERM (or SIGINT), which drains it; SIGHUP reopens the log");
  // Lets --time-zone and --config, which belong to `app`, stand after `serve` on the command line
  // as well.
  serve->fallthrough();
  // The package's unit reads /etc/brisklane/server.conf: under "[serve]", one `option = value` a
  // line, the options' names without their dashes; an option on the command line wins over the file.
  app.set_config("--config", "", "read serve's options from this file: a [serve] section of name = value lines");
  app.allow_config_extras(CLI::config_extras_mode::error);  // a misspelt setting is refused, not ignored
  serve->add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free port")->capture_default_str();
  std::string consoleListen;
  serve->add_option("--console-listen", consoleListen,
                    "HOST:PORT of the operators' console, a listener of its own (keep it off the players' network)");
  serve->add_option("--db", db,
                    "SQLite database file, or a postgresql:// URL for several servers on one database "
                    "(the schema is created or brought up to date on start)")
      ->required();
  // A reference, as the options keep the addresses of its fields: bound to a copy, they would
  // leave config unchanged. The earning limits below are bound the same way.
  StoreSettings& storage = config.storage;
  serve->add_option("--db-pool", storage.poolSize,
                    "PostgreSQL connections this server opens at most (the push event path holds its own outside it)")
      ->capture_default_str();
  // Each row ties an option to a duration inside config, through a pointer that stays valid as
  // config lives to the end of main. --lock-timeout 250 thus sets storage.lockTimeout to 250 ms. A
  // new timeout needs a row here and no parsing code of its own.
  const MillisecondSetting timeouts[] = {
      {"--db-pool-wait", &storage.poolWait,
       "milliseconds a request waits for a free pooled connection before it is answered 503"},
      {"--statement-timeout", &storage.statementTimeout, "PostgreSQL statement_timeout in milliseconds (0: none)"},
      {"--lock-timeout", &storage.lockTimeout,
       "PostgreSQL lock_timeout in milliseconds: a request that waits longer for a row lock is answered 503 and "
       "changes nothing (0: none)"},
      {"--idle-transaction-timeout", &storage.idleInTransactionTimeout,
       "PostgreSQL idle_in_transaction_session_timeout in milliseconds (0: none)"},
      {"--busy-timeout", &storage.busyTimeout,
       "SQLite: milliseconds a write waits for another process (an admin command) holding the file"},
      {"--request-deadline", &config.requestDeadline,
       "milliseconds after its header past which a write request still waiting for a thread is answered 503 "
       "without running (keep it below the load balancer's proxy_read_timeout; 0: none)"},
      {"--drain-deadline", &config.drainDeadline,
       "milliseconds SIGTERM waits for the requests in flight before the server stops"},
  };
  for (const auto& setting : timeouts) AddMilliseconds(serve, setting);
  serve->add_option("--pictures", pictures, "directory of competition pictures (served under /Brisklane/CompetitionsUI/)")
      ->required();
  serve->add_option("--log", log, "access and problem log file (appended); default: problems to stderr only");
  serve->add_option("--threads", config.networkThreads, "network threads (default: one per core)");
  serve->add_option("--max-connections", config.maxConnections,
                    "connections served at once; more are answered 503 (lowered to what the open-file limit allows)")
      ->capture_default_str();
  serve->add_option("--hash-workers", config.heavyWorkers,
                    "threads that hash passwords, 64 MiB each at the interactive cost (default: up to 4)");
  serve->add_option("--password-cost", cost, "Argon2id limits for new verifiers: interactive or moderate")
      ->check(CLI::IsMember({"interactive", "moderate"}))
      ->capture_default_str();
  serve->add_option("--push-app-id", config.pushAppId, "the push application id the app's push channel must name")
      ->capture_default_str();
  serve->add_option("--trusted-proxy", config.trustedProxies,
                    "address of a load balancer whose X-Forwarded-For names the client (repeatable); "
                    "the failed-password limiter then counts the real clients");
  EarningLimits& limits = config.earningLimits;
  serve->add_option("--step-pace", limits.stepsPerMinute,
                    "steps a minute a claim may pay at most since the player's last claim; 0 bounds nothing (a demo's "
                    "simulated walker)")
      ->capture_default_str();
  serve->add_option("--steps-per-day", limits.stepsPerDay, "steps a player may claim in one day of --time-zone")
      ->capture_default_str();
  serve->add_option("--coin-drop-coins-per-day", limits.coinDropCoinsPerDay,
                    "coins the coin drop pays a player in one day at most")
      ->capture_default_str();
  serve->add_option("--coin-drop-tickets-per-day", limits.coinDropTicketsPerDay,
                    "tickets the coin drop pays a player in one day at most")
      ->capture_default_str();
  serve->add_option("--coin-drop-seed", config.coinDropSeed,
                    "give every coin drop this seed instead of a random one, so that a demo's drop falls the same "
                    "way on every run (never for real play)");
  serve->add_option("--apple-jwks", jwks, "JWKS file of the external sign-in provider's keys (none: external sign-in refused)");
  serve->add_option("--apple-issuer", config.identityProvider.issuer, "expected issuer of identity tokens")
      ->capture_default_str();
  serve->add_option("--apple-audience", config.identityProvider.audience,
                    "expected audience of identity tokens (the app's client id); required with --apple-jwks");

  // Goes into config.smtp after the parse, and only when `url` is set, so a --mail-from alone does
  // not switch mail on.
  SmtpSettings smtp;
  std::string smtpCredentials;
  serve->add_option("--smtp-url", smtp.url,
                    "the mail relay that password reset codes go through, smtp://HOST:PORT or smtps://HOST:PORT "
                    "(none: no code can be mailed, and the app says so)");
  serve->add_option("--smtp-credentials", smtpCredentials,
                    "file holding the relay's user on its first line and password on its second (never on the "
                    "command line); none: the relay takes mail without a login");
  serve->add_option("--mail-from", smtp.from, "the sender of the server's mails")->capture_default_str();

  auto* admin = app.add_subcommand("admin", "Operator's commands on the server's database");
  admin->require_subcommand(1);
  // An option the command does not know climbs one level at a time, to `admin` and then to `app`.
  // Without this, --time-zone after an admin command would stop here and be refused.
  admin->fallthrough();
  // One set serves the admin commands together, which is enough because a run names exactly one of
  // them. Variables such as `id` and `operatorEmail` are shared between commands for the same
  // reason.
  AdminOptions options;
  // Set by the callback of the parsed command. It stays empty for copy-store, which has no
  // callback, and an empty std::function throws when called.
  std::function<Result<std::string>(AdminCommands&)> chosen;

  auto* seed = admin->add_subcommand("seed-demo", "Fill an empty database with the demo catalogue and pictures");
  AddAdminOptions(seed, options, true);
  seed->callback([&] { chosen = [](AdminCommands& a) { return a.SeedDemo(); }; });

  CompetitionInput competition;
  auto* add = admin->add_subcommand("add-competition", "Add a competition; its picture is copied under a safe name");
  AddAdminOptions(add, options, true);
  add->add_option("--name", competition.name, "name")->required();
  add->add_option("--end-date", competition.endDate, "end, YYYY-MM-DD-hh-mm-ss in the server's time zone")->required();
  add->add_option("--tickets", competition.ticketAmount, "tickets one entry costs")->required();
  add->add_option("--description", competition.description, "description")->required();
  add->add_option("--question", competition.question, "the true/false question")->required();
  add->add_option("--answer", competition.answer, "the right answer: True, False, Yes or No")->required();
  add->add_option("--rules", competition.rules, "rules")->required();
  add->add_option("--picture", competition.picture, "PNG, JPEG, GIF or WebP file")->required();
  // Both lambdas take `competition` by reference, so the inner one still refers to main's variable
  // after the callback has returned, and sees the values the parse put in.
  add->callback([&] { chosen = [&](AdminCommands& a) { return a.AddCompetition(competition); }; });

  CompetitionId id = 0;
  std::string picture;
  auto* setPicture = admin->add_subcommand("set-picture", "Replace a competition's picture");
  AddAdminOptions(setPicture, options, true);
  setPicture->add_option("--id", id, "competition id")->required();
  setPicture->add_option("--picture", picture, "PNG, JPEG, GIF or WebP file")->required();
  setPicture->callback([&] { chosen = [&](AdminCommands& a) { return a.SetPicture(id, picture); }; });

  auto* listCompetitions = admin->add_subcommand("list-competitions", "List competitions with their entry counts");
  AddAdminOptions(listCompetitions, options, false);
  listCompetitions->callback([&] { chosen = [](AdminCommands& a) { return a.ListCompetitions(); }; });

  auto* draw = admin->add_subcommand(
      "draw-winner", "Draw an ended competition now, as the server does at its end time (the checkable draw)");
  AddAdminOptions(draw, options, false);
  draw->add_option("--id", id, "competition id")->required();
  draw->callback([&] { chosen = [&](AdminCommands& a) { return a.DrawWinner(id); }; });

  // `votes` is text, so a left-out --votes reaches AddComingSoon as an empty string and not as a
  // number.
  std::string name, votes;
  auto* addSoon = admin->add_subcommand("add-coming-soon", "Add a coming-soon competition");
  AddAdminOptions(addSoon, options, false);
  addSoon->add_option("--name", name, "name, as the app's tiles show it")->required();
  addSoon->add_option("--votes", votes, "starting vote total (default 0)");
  addSoon->callback([&] { chosen = [&](AdminCommands& a) { return a.AddComingSoon(name, votes); }; });

  auto* listSoon = admin->add_subcommand("list-coming-soon", "List coming-soon competitions with their vote totals");
  AddAdminOptions(listSoon, options, false);
  listSoon->callback([&] { chosen = [](AdminCommands& a) { return a.ListComingSoon(); }; });

  AdCreativeInput adInput;
  auto* addAd = admin->add_subcommand("add-ad", "Add a house ad; its file is copied under a safe name");
  AddAdminOptions(addAd, options, true);
  addAd->add_option("--placement", adInput.placement, "Rewarded_Android or Banner_Android")->required();
  addAd->add_option("--name", adInput.name, "the operator's name for it")->required();
  addAd->add_option("--file", adInput.file, "a video (MP4, WebM, MKV, AVI) or a picture")->required();
  addAd->add_option("--seconds", adInput.seconds, "how long a rewarded still shows");
  addAd->add_option("--link", adInput.link, "the sponsor's page");
  addAd->callback([&] { chosen = [&](AdminCommands& a) { return a.AddAdCreative(adInput); }; });

  auto* listAds = admin->add_subcommand("list-ads", "List house ads, active and disabled");
  AddAdminOptions(listAds, options, false);
  listAds->callback([&] { chosen = [](AdminCommands& a) { return a.ListAdCreatives(); }; });

  AdCreativeId adId = 0;
  // Makes two commands from one body. `active` is copied into both lambdas, because the loop
  // variable is gone when the parse runs them, while `adId` is taken by reference, because the
  // parse has yet to fill it. disable-ad 7 ends in SetAdActive(7, false).
  for (const bool active : {true, false}) {
    auto* toggle = admin->add_subcommand(active ? "enable-ad" : "disable-ad",
                                         active ? "Serve a house ad again" : "Stop serving a house ad");
    AddAdminOptions(toggle, options, false);
    toggle->add_option("id", adId, "the creative's id")->required();
    toggle->callback([&, active] { chosen = [&, active](AdminCommands& a) { return a.SetAdActive(adId, active); }; });
  }

  auto* adViews = admin->add_subcommand("ad-views", "Show how often each house ad was started, finished, skipped or failed");
  AddAdminOptions(adViews, options, false);
  adViews->callback([&] { chosen = [](AdminCommands& a) { return a.AdViews(); }; });

  auto* players = admin->add_subcommand("list-players", "List players with their totals");
  AddAdminOptions(players, options, false);
  players->callback([&] { chosen = [](AdminCommands& a) { return a.ListPlayers(); }; });

  PlayerId player = 0;
  auto* ledger = admin->add_subcommand("ledger", "Show a player's wallet ledger");
  AddAdminOptions(ledger, options, false);
  ledger->add_option("--player", player, "player id")->required();
  ledger->callback([&] { chosen = [&](AdminCommands& a) { return a.PlayerLedger(player); }; });

  auto* audit = admin->add_subcommand(
      "audit", "Recompute every wallet from its ledger; list each difference and each row without a known reason "
               "(exit status 1 when there is one)");
  AddAdminOptions(audit, options, false);
  // The exit status the help speaks of comes from RunAdmin, which returns 1 when the command gives
  // an Error.
  audit->callback([&] { chosen = [](AdminCommands& a) { return a.AuditLedger(); }; });

  PlayerId adjustPlayer = 0;
  // Signed, with 0 for an amount left out: --tickets -5 alone calls AdjustWallet with -5 tickets
  // and 0 coins.
  std::int64_t adjustTickets = 0, adjustCoins = 0;
  std::string adjustReason;
  auto* adjust = admin->add_subcommand(
      "adjust", "Correct a player's wallet (a goodwill gift, a refund) with a ledger row that keeps the reason");
  AddAdminOptions(adjust, options, false);
  adjust->add_option("--player", adjustPlayer, "player id")->required();
  adjust->add_option("--tickets", adjustTickets, "tickets to add (negative: to take)")->capture_default_str();
  adjust->add_option("--coins", adjustCoins, "coins to add (negative: to take)")->capture_default_str();
  adjust->add_option("--reason", adjustReason, "why, as the ledger keeps it")->required();
  adjust->callback([&] {
    chosen = [&](AdminCommands& a) { return a.AdjustWallet(adjustPlayer, adjustTickets, adjustCoins, adjustReason); };
  });

  NotificationInput notification;
  PlayerId notifyPlayer = 0;
  auto* notify = admin->add_subcommand(
      "send-notification",
      "Send a push notification to one player or to all: it is written to the database's push outbox, from which "
      "every running server on that database hands it to the channels open at that moment");
  AddAdminOptions(notify, options, false);
  notify->add_option("--title", notification.title, "the notification's title")->required();
  notify->add_option("--body", notification.body, "its text");
  // The Option pointers are kept so that the callback can ask whether an option was given; the
  // number alone cannot tell, as 0 is also its starting value.
  auto* toPlayer = notify->add_option("--player", notifyPlayer, "the player's id");
  CompetitionId notifyCompetition = 0;
  auto* naming = notify->add_option("--competition", notifyCompetition, "the competition it announces (tapping opens it)");
  bool everyone = false;
  auto* toAll = notify->add_flag("--all", everyone, "every player");
  // Refuses --player together with --all. The callback refuses a run that has neither, so exactly
  // one of them gets through.
  toPlayer->excludes(toAll);
  notify->callback([&, toPlayer, naming] {
    // Thrown inside the parse, so CLI11_PARSE reports it as a usage error and no database is
    // opened.
    if (!toPlayer->count() && !everyone) throw CLI::ValidationError("send-notification", "give --player ID or --all");
    // Copied only when given: with --all, notification.player keeps its initial value, and so does
    // notification.competition without --competition.
    if (toPlayer->count()) notification.player = notifyPlayer;
    if (naming->count()) notification.competition = notifyCompetition;
    chosen = [&](AdminCommands& a) { return a.SendNotification(notification); };
  });

  std::string operatorEmail;
  OperatorPassword operatorPassword;
  auto* addOperator = admin->add_subcommand(
      "add-operator", "Add an operator of the console; the password is read from a file or generated into one");
  AddAdminOptions(addOperator, options, false);
  addOperator->add_option("--email", operatorEmail, "the operator's e-mail, which they log in with")->required();
  auto* passwordFrom = addOperator->add_option("--password-from", operatorPassword.from,
                                               "a file whose first line is the password (never on the command line)");
  auto* passwordTo = addOperator->add_option(
      "--password-to", operatorPassword.to, "a new file, readable by its owner only, to write a generated password to");
  // Allows at most one source for the password; the callback below asks for at least one.
  passwordFrom->excludes(passwordTo);
  addOperator->callback([&, passwordFrom, passwordTo] {
    if (!passwordFrom->count() && !passwordTo->count()) {
      throw CLI::ValidationError("add-operator", "give --password-from FILE or --password-to FILE");
    }
    chosen = [&](AdminCommands& a) { return a.AddOperator(operatorEmail, operatorPassword); };
  });

  auto* removeOperator = admin->add_subcommand("remove-operator", "Remove an operator and end their sessions");
  AddAdminOptions(removeOperator, options, false);
  removeOperator->add_option("--email", operatorEmail, "the operator's e-mail")->required();
  removeOperator->callback([&] { chosen = [&](AdminCommands& a) { return a.RemoveOperator(operatorEmail); }; });

  auto* listOperators = admin->add_subcommand("list-operators", "List the console's operators");
  AddAdminOptions(listOperators, options, false);
  listOperators->callback([&] { chosen = [](AdminCommands& a) { return a.ListOperators(); }; });

  std::string copyFrom, copyTo;
  auto* copy = admin->add_subcommand(
      "copy-store", "Copy every table into a new, empty database (SQLite to PostgreSQL or back), checked by row counts "
                    "and checksums; pictures stay in their folder");
  // This command names two databases, so it does without AddAdminOptions and its --db, and has to
  // ask for fallthrough itself.
  copy->fallthrough();
  copy->add_option("--from", copyFrom, "the database to copy: a SQLite file or a postgresql:// URL")->required();
  copy->add_option("--to", copyTo, "the empty database to fill: a SQLite file or a postgresql:// URL")->required();

  // The macro returns from main on --help or a bad command line, with the status CLI11 gives for
  // it, so the code below sees a complete parse. The callbacks have run by then.
  CLI11_PARSE(app, argc, argv);

  // Set before serving or any admin command starts, as end dates and daily limits go by this zone.
  // An empty text means that it worked.
  if (auto problem = UseTimeZone(timeZone); !problem.empty()) return Fail(problem);
  if (serve->parsed()) {
    config.database = db;
    config.picturesDir = pictures;
    config.logPath = log;
    config.identityProvider.jwksFile = jwks;
    // Refused instead of ignored: a login without a relay would otherwise start a server that
    // sends no mail, without a word about it.
    if (!smtpCredentials.empty() && smtp.url.empty()) return Fail("--smtp-credentials needs --smtp-url");
    if (!smtpCredentials.empty()) {
      // `smtp` goes in with its url and sender and comes back with user and password added, so the
      // result can replace it whole.
      auto withLogin = ReadSmtpCredentials(smtpCredentials, smtp);
      if (!withLogin) return Fail(withLogin.ErrorText());
      smtp = *withLogin;
    }
    // Checked here, so that a wrong scheme stops the start instead of failing with the first mail.
    // An empty url passes, as it stands for no relay.
    if (!smtp.url.empty() && !smtp.url.starts_with("smtp://") && !smtp.url.starts_with("smtps://")) {
      return Fail("--smtp-url wants smtp://HOST:PORT or smtps://HOST:PORT");
    }
    if (!smtp.url.empty()) config.smtp = smtp;
    return Serve(config, listen, consoleListen, cost);
  }
  // Has to come before RunAdmin, since copy-store leaves `chosen` empty and has no --db.
  if (copy->parsed()) return RunCopy(copyFrom, copyTo);
  return RunAdmin(options, chosen);
}
