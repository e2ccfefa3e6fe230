// Several game servers on one PostgreSQL database: a player's requests spread over two servers,
// directly or through nginx with the repository's load-balancer config, end exactly as on one
// server; push notifications reach a player through nginx whichever server they reconnect to,
// missing none and repeating none, and a session ended on one server closes its channel on the
// other; and a winner is drawn once however many operators ask at the same moment, or however
// many servers find the end time at once.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <set>
#include <thread>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "server/admin/DemoCatalogue.h"
#include "server/domain/EndDate.h"
#include "support/PushChannelReader.h"
#include "support/TableCase.h"
#include "support/TestServer.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;
using protocol::GetDataValue;

// Returns the whole file, byte for byte. A file that cannot be opened gives an empty string, which
// the Nginx destructor relies on when there is no pid file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binds a loopback socket to port 0, so that the system picks a free port, and reads the choice
// back with getsockname. The socket is closed again before returning, because nginx has to bind
// the same port itself.
std::uint16_t FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  close(s);
  return ntohs(address.sin_port);
}

// nginx started by hand with server/deploy/nginx-two-servers.conf, its placeholders filled in.
class Nginx {
 public:
  // Writes a filled-in copy of the config into its own folder and starts nginx on it. The two
  // servers must be running already, since their real ports go into the text.
  Nginx(const std::filesystem::path& dir, std::uint16_t listen, std::uint16_t first, std::uint16_t second) : dir_(dir) {
    std::filesystem::create_directories(dir_ / "tmp");
    std::filesystem::permissions(dir_, std::filesystem::perms(0755));  // workers may run as another user
    auto config = ReadFile(std::filesystem::path(BRISK_SOURCE_DIR) / "server/deploy/nginx-two-servers.conf");
    const auto fill = [&](const std::string& placeholder, std::uint16_t port) {
      for (auto at = config.find(placeholder); at != std::string::npos; at = config.find(placeholder)) {
        config.replace(at, placeholder.size(), "127.0.0.1:" + std::to_string(port));
      }
    };
    fill("@LISTEN@", listen);
    fill("@SERVER_1@", first);
    fill("@SERVER_2@", second);
    std::ofstream(dir_ / "nginx.conf") << config;
    // -p makes the folder nginx's prefix, so the relative names of the config and the error log
    // are resolved inside it.
    const auto command = "nginx -p '" + dir_.string() + "' -c nginx.conf -e error.log";
    // A zero exit status counts as started. The tests still poll through the new port before they
    // use it, as the first answers may take a moment.
    started_ = std::system(command.c_str()) == 0;
  }
  ~Nginx() {
    const auto pid = std::atoi(ReadFile(dir_ / "nginx.pid").c_str());
    // An absent or empty pid file reads as 0. Going on with that would be harmful: kill with pid 0
    // signals the whole process group, this test included.
    if (pid <= 0) return;
    // SIGQUIT asks nginx for a graceful stop, in which the workers finish the requests they have.
    kill(pid, SIGQUIT);
    // Signal 0 sends nothing and only tells whether the process still exists. The wait lasts at
    // most 200 times 10 ms, two seconds, so that nginx is normally gone before TearDown removes
    // its folder.
    for (int i = 0; i < 200 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  bool Started() const { return started_; }
  std::string ErrorLog() const { return ReadFile(dir_ / "error.log"); }

 private:
  std::filesystem::path dir_;
  bool started_ = false;
};

// Each test has a folder of its own for pictures, logs and nginx, and calls Deploy for as many
// servers as it needs. PlayScenario turns a fixed run of requests into a text, so two deployments
// can be compared by comparing two strings. Without a PostgreSQL to use, the tests are skipped.
class TwoServersTest : public ::testing::Test {
 protected:
  // Game servers on one fresh database, sharing one pictures folder.
  struct Deployment {
    // Declared first and so destroyed last: the clients, the servers, the console commands and the
    // operator's store are gone before the database they work on.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Store> operatorStore;
    // Built on a reference to *operatorStore. Both are held by pointer, so the reference stays
    // good when the Deployment is moved out of Deploy.
    std::unique_ptr<AdminCommands> admin;
    std::vector<std::unique_ptr<GameServer>> servers;
    std::vector<std::unique_ptr<TestHttpClient>> clients;
    // servers, clients and ports run in step: index i means the same server in all three.
    std::vector<std::uint16_t> ports;
  };

  void SetUp() override {
    if (auto skip = PostgresSkipReason()) GTEST_SKIP() << *skip;
    // mkdtemp writes the chosen name over the X's, so this has to be an array that can be changed,
    // not a pointer to a literal.
    char name[] = "/tmp/brisk-two-servers-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    // One picture on disk serves the competitions of every test here.
    std::ofstream(dir_ / "prize.png", std::ios::binary) << DemoPicturePng(5);
  }
  void TearDown() override {
    // With the error_code overload a failed removal does not throw. After a skip dir_ is still
    // empty, and there is nothing to remove.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // `adjust`, when given, changes each server's settings before it starts.
  Deployment Deploy(int servers, const std::string& label, const std::function<void(ServerConfig&)>& adjust = {}) {
    Deployment d;
    auto database = TestDatabase::Create(StoreKind::Postgres, dir_);
    // EXPECT and not ASSERT, in this function and in PlayScenario: ASSERT returns without a value,
    // which a function with a result cannot do.
    EXPECT_TRUE(database.Ok()) << database.ErrorText();
    d.database = std::move(*database);
    for (int i = 0; i < servers; ++i) {
      ServerConfig config;
      config.port = 0;
      config.database = d.database->Location();
      config.storage.poolSize = 4;
      // The servers and the console commands share this folder, so a picture added from the
      // console can be fetched from whichever server gets the request.
      config.picturesDir = dir_ / "pictures";
      // The tests build the same names to read the logs back, such as "two-server-0.log" for label
      // "two", so a change here has to be made there too.
      config.logPath = dir_ / (label + "-server-" + std::to_string(i) + ".log");
      config.networkThreads = 4;
      config.heavyWorkers = 2;
      config.passwordCost = PasswordCost::TestOnly;
      // nginx runs on this machine and reaches the servers from the loopback address, so that is
      // the proxy address to list.
      config.trustedProxies = {"127.0.0.1"};
      // Runs after the settings above, so it can replace any of them, and before the server is
      // built from them. It is called once for each server.
      if (adjust) adjust(config);
      d.servers.push_back(std::make_unique<GameServer>(config));
      auto port = d.servers.back()->Start();
      EXPECT_TRUE(port.Ok()) << port.ErrorText();
      // A server that failed to start still takes a place, with port 0, so that the indexes stay
      // in step.
      d.ports.push_back(port.Ok() ? *port : 0);
      d.clients.push_back(std::make_unique<TestHttpClient>(d.ports.back()));
    }
    // The operator works through a store of its own on the same database, as a console on another
    // machine would; the servers learn of its changes through what they share, not by a call in
    // this process.
    auto store = OpenStore(d.database->Location(), 2);
    EXPECT_TRUE(store.Ok()) << store.ErrorText();
    d.operatorStore = std::move(*store);
    d.admin = std::make_unique<AdminCommands>(*d.operatorStore, clock_, dir_ / "pictures");
    return d;
  }

  // The pointers are borrowed from d.clients, so the Deployment has to outlive the route.
  static std::vector<const TestHttpClient*> Route(const Deployment& d) {
    std::vector<const TestHttpClient*> route;
    for (const auto& client : d.clients) route.push_back(client.get());
    return route;
  }

  // A day of two players, each request sent to the next server of `route` in turn, and what it
  // leaves behind; tokens and picture names (random) are left out.
  std::string PlayScenario(AdminCommands& admin, Store& store, const std::vector<const TestHttpClient*>& route) {
    // Requests go round the route in order: with two clients, requests 0, 2, 4 go to the first and
    // 1, 3, 5 to the second; with one client they all go to it. The steps are the same either way,
    // and only the spread differs.
    std::size_t turn = 0;
    const auto next = [&]() -> const TestHttpClient& { return *route[turn++ % route.size()]; };
    // The transcript is compared as a whole between deployments, so whatever is noted must come
    // out the same on every run. Random values are used below but not written here.
    std::string seen;
    const auto note = [&](const std::string& what, const std::string& reply) { seen += what + " -> " + reply + "\n"; };

    // The end is an hour away, so the competition stays open for the whole scenario.
    CompetitionInput competition{"Bike", EndDateAfter(clock_.Now(), 3600), "1", "A bike", "Is it red?", "Yes",
                                 "Rules", dir_ / "prize.png", std::nullopt};
    EXPECT_TRUE(admin.AddCompetition(competition).Ok());
    // The votes start from 41; with the twenty cast below the total has to reach 61.
    EXPECT_TRUE(admin.AddComingSoon("Scooter", "41").Ok());

    const auto signUp = [&](const std::string& name, const std::string& email) {
      const auto reply = next().Post(paths::kSignUp, Form({{fields::kSignUpName, name}, {fields::kSignUpSurname, "Lee"},
                                                          {fields::kSignUpEmail, email}, {fields::kSignUpCell, "1"},
                                                          {fields::kPassword, name + " pass"}}))
                             .body;
      // The id can be noted because each deployment has a fresh database, where the numbering
      // starts again: Ann is player 1 in each of them.
      note("sign-up " + name, GetDataValue(reply, "UserID:"));
      return TestPlayer{GetDataValue(reply, "UserID:"), name, email, name + " pass", GetDataValue(reply, "Token:")};
    };
    auto ann = signUp("Ann", "ann@example.com");
    auto ben = signUp("Ben", "ben@example.com");
    note("login record", next().Post(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, ann.email}})).body);
    const auto confirm = [&](const TestPlayer& p, const std::string& password) {
      return next().Post(paths::kConfirmLogin, Form({{fields::kSignUpEmail, p.email}, {fields::kPassword, password}})).body;
    };
    // On two servers these three tries do not all reach the same one, so a reply that depended on
    // a count kept inside one server would differ from the run on a single server.
    for (int i = 0; i < 3; ++i) note("wrong password", confirm(ben, "nope"));
    // Ann now has two sessions, the one from her sign-up and this one. The steps below use both
    // tokens.
    const auto annLogin = GetDataValue(confirm(ann, ann.password), "Token:");
    // The token is random, so the transcript records just whether there was one.
    note("confirmed", annLogin.empty() ? "no token" : "token");
    const auto playerForm = [](const TestPlayer& p, const std::string& token) {
      return Form({{fields::kId, p.id}, {fields::kEmail, p.email}, {fields::kName, p.name}, {fields::kToken, token}});
    };
    // The three steps depend on their order: one session asks, the other reports the news as
    // taken, and then that other session asks. On two servers, consecutive steps reach different
    // ones.
    note("new content, new session", next().Post(paths::kCheckNewContent, playerForm(ann, annLogin)).body);
    note("taken", next().Post(paths::kUpdateCompUI, playerForm(ann, ann.token)).body);
    note("new content, old session", next().Post(paths::kCheckNewContent, playerForm(ann, ann.token)).body);
    // The picture's name is random too, so it goes into the next request and only the status of
    // that request is noted.
    const auto picture = GetDataValue(next().Post(paths::kGetNewCompName, Form({{fields::kId, "1"}})).body, "UILocation:");
    note("picture", std::to_string(next().Get(std::string(paths::kPicturesPrefix) + picture).status));

    // The operator's gift, so that Ann can pay for two entries, an exchange and her votes.
    EXPECT_TRUE(admin.AdjustWallet(std::stoll(ann.id), 4, 11, "scenario").Ok());
    // The six posts alternate between Ann's two tokens and claim balances of 1 to 6 tickets and 11
    // to 16 coins. Those claims leave no mark on her final balance, which adds up from the gift,
    // the entries, the exchange and the votes alone.
    for (int i = 1; i <= 6; ++i) {
      note("currency", next().Post(paths::kUpdateCurrency, Form({{fields::kUserID, ann.id}, {fields::kUserEmail, ann.email},
                                                                 {fields::kTickets, std::to_string(i)},
                                                                 {fields::kCoins, std::to_string(10 + i)},
                                                                 {fields::kToken, i % 2 ? ann.token : annLogin}}))
                               .body);
    }
    // Ann enters twice and Ben once. Each pass builds a new form, so Ann's second entry is an
    // operation of its own and not a repeat of her first.
    for (const auto* p : {&ann, &ben, &ann}) {
      note("entry", next().Post(paths::kEnterComp, MoneyForm(*p, {{fields::kUserName, p->name},
                                                                 {fields::kCompName, "Bike"},
                                                                 {fields::kCompID, "1"},
                                                                 {fields::kAnswer, "True"}}))
                        .body);
    }
    // One operation sent to every server, as a phone retrying through the load balancer: it acts once.
    const auto exchange = MoneyForm(ann, {{fields::kOffer, "1"}});
    // The form was built once, above the loop, so both copies carry the same request id. With two
    // servers, consecutive turns send them to different ones.
    for (int copy = 0; copy < 2; ++copy) note("one exchange, sent twice", next().Post(paths::kExchangeTickets, exchange).body);

    // Twenty players' votes at once, split over the servers, each sending the total it read plus one.
    std::atomic<int> counted{0};
    std::vector<std::thread> voters;
    for (int v = 0; v < 20; ++v) {
      // v is captured by value because the loop goes on changing it. The client is chosen from v
      // and not with next(), whose plain counter must not be shared between threads.
      voters.emplace_back([&, v] {
        const auto& client = *route[static_cast<std::size_t>(v) % route.size()];
        // Voters may read the same total before any of them writes. If two both read 41, both send
        // 42, and the total still has to end at 43: a vote counts as one more, whatever number
        // came with it.
        const auto total = GetDataValue(
            client.Post(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Scooter"}})).body, "VoteTotal:");
        const auto reply = client.Post(paths::kUpdateComingSoonComps,
                                       Form({{fields::kComingSoonName, "Scooter"},
                                             {fields::kVoteTotal, std::to_string(std::stoll(total) + 1)},
                                             {fields::kRequestId, NewTestRequestId()},
                                             {fields::kToken, v % 2 ? ann.token : ben.token}}));
        // The replies come in no fixed order, so they are counted here and not noted one by one.
        if (protocol::MoneyReply::Read(reply.body).text == "Record updated successfully") ++counted;
      });
    }
    // All votes have to be in before the total and the records are read; the transcript would
    // otherwise depend on timing.
    for (auto& voter : voters) voter.join();
    note("votes counted", std::to_string(counted.load()));

    note("vote total", next().Post(paths::kGetAllComingSoonComps, Form({{fields::kComingSoonName, "Scooter"}})).body);
    for (const auto* p : {&ann, &ben}) {
      note("record " + p->name, next().Post(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, p->email}})).body);
      // The ledger shows how each balance came about, step by step, so two runs that reach the
      // same totals by different changes still differ in the transcript.
      auto ledger = store.Ledger(std::stoll(p->id));
      EXPECT_TRUE(ledger.Ok());
      for (const auto& e : *ledger) {
        note("ledger " + p->name, e.script + " " + std::to_string(e.oldTickets) + "/" + std::to_string(e.oldCoins) +
                                      " -> " + std::to_string(e.newTickets) + "/" + std::to_string(e.newCoins));
      }
    }
    auto listed = store.ListCompetitions();
    EXPECT_TRUE(listed.Ok() && !listed->empty());
    note("entries", std::to_string(listed->front().entryCount));
    return seen;
  }

  std::filesystem::path dir_;
  Clock clock_;
};

// The same scenario runs on one server and then on two, each deployment with its own database, and
// the two transcripts have to match to the letter.
TEST_F(TwoServersTest, RequestsSpreadOverTwoServersEndAsOnOne) {
  auto one = Deploy(1, "one");
  const auto onOne = PlayScenario(*one.admin, *one.operatorStore, Route(one));
  auto two = Deploy(2, "two");
  const auto onTwo = PlayScenario(*two.admin, *two.operatorStore, Route(two));
  EXPECT_EQ(onTwo, onOne);
  // Matching transcripts could still share a mistake, so fixed figures are checked as well. Votes:
  // 41 and 20 make 61. Ann's coins: 10 at sign-up and 11 from the gift make 21, less 5 for the
  // exchange and 10 for her votes leaves 6.
  EXPECT_NE(onOne.find("votes counted -> 20\nvote total -> VoteTotal:61\n"), std::string::npos) << onOne;
  // Five tickets, less one for each of her two entries, and one bought.
  EXPECT_NE(onOne.find("record Ann -> Done:Success|UserID:1|Name:Ann|Surname:Lee|Email:ann@example.com|Tickets:4|Coins:6"),
            std::string::npos)
      << "each of Ann's ten votes took a coin\n" << onOne;
}

TEST_F(TwoServersTest, NginxWithTheRepositoryConfigSpreadsThePlayerOverBothServers) {
  // The run on one server, without nginx, is the yardstick for the run through the balancer.
  auto one = Deploy(1, "one");
  const auto onOne = PlayScenario(*one.admin, *one.operatorStore, Route(one));
  auto two = Deploy(2, "two");
  const auto listen = FreePort();
  // Declared after the servers, so it is stopped before they are destroyed.
  Nginx nginx(dir_ / "nginx", listen, two.ports[0], two.ports[1]);
  ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
  TestHttpClient balancer(listen);
  // Waits until a page comes through nginx, for at most 100 pauses of 20 ms, so that the
  // scenario's first request does not fail on a start still under way.
  for (int i = 0; i < 100 && balancer.Get("/").status != 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The route has a single client here, the balancer, so it is nginx and not the test that spreads
  // the requests.
  EXPECT_EQ(PlayScenario(*two.admin, *two.operatorStore, {&balancer}), onOne);
  EXPECT_EQ(balancer.Get("/metrics").status, 403) << "the servers' figures are not shown on the public name";
  EXPECT_EQ(TestHttpClient(two.ports[0]).Get("/metrics").status, 200) << "but on each server's own address";

  // Stopping the servers first lets them finish their logs before the files are read.
  for (auto& server : two.servers) server->Stop();
  for (int i = 0; i < 2; ++i) {
    const auto log = ReadFile(dir_ / ("two-server-" + std::to_string(i) + ".log"));
    // Without this check the test would also pass if nginx had sent every request to one server.
    EXPECT_NE(log.find("POST \"/Brisklane/ServerPHP/"), std::string::npos) << "server " << i << " had no requests";
  }
}

// Through nginx with the repository's config: a notification reaches the player whichever server
// holds the channel; a phone that comes back with the last id it saw, to either server, is sent what
// it missed and nothing it saw; and the sends of two operators' machines at once reach a channel on
// each server, every one once and in id order.
TEST_F(TwoServersTest, PushThroughNginxReachesThePlayerAcrossReconnectsToEitherServer) {
  auto d = Deploy(2, "push");
  const auto listen = FreePort();
  Nginx nginx(dir_ / "nginx", listen, d.ports[0], d.ports[1]);
  ASSERT_TRUE(nginx.Started()) << nginx.ErrorLog();
  TestHttpClient balancer(listen);
  for (int i = 0; i < 100 && balancer.Get("/").status != 200; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto reply = balancer.Post(paths::kSignUp, Form({{fields::kSignUpName, "Ann"}, {fields::kSignUpSurname, "Lee"},
                                                          {fields::kSignUpEmail, "ann@example.com"},
                                                          {fields::kSignUpCell, "1"}, {fields::kPassword, "pw"}}));
  const TestPlayer ann{GetDataValue(reply.body, "UserID:"), "Ann", "ann@example.com", "pw",
                       GetDataValue(reply.body, "Token:")};
  // Two operators' machines, each with a store of its own.
  std::vector<std::unique_ptr<Store>> stores;
  // Each AdminCommands refers to its store, so stores is declared first and destroyed last. The
  // stores are held by pointer, so a growing vector does not move them.
  std::vector<std::unique_ptr<AdminCommands>> machines;
  for (int m = 0; m < 2; ++m) {
    auto store = OpenStore(d.database->Location(), 2);
    ASSERT_TRUE(store.Ok()) << store.ErrorText();
    stores.push_back(std::move(*store));
    machines.push_back(std::make_unique<AdminCommands>(*stores.back(), clock_, dir_ / "pictures"));
  }
  const auto send = [&](std::size_t machine, const std::string& title) {
    // The remainder lets callers pass a running number, so the reconnect loop can hand over 0 to 4
    // and still alternate between the two machines.
    EXPECT_TRUE(machines[machine % 2]->SendNotification({title, "", std::nullopt}).Ok()) << title;
  };

  // The channel is open before the first notification is sent, so that one arrives live and gives
  // the id to resume from.
  auto channel = OpenPushChannel(listen, ann);
  send(0, "First");
  auto first = NextPushEvent(*channel);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->title, "First");
  std::int64_t lastSeen = first->id;
  // nginx takes turns: the reconnects alternate between the servers.
  for (std::size_t reconnect = 0; reconnect < 4; ++reconnect) {
    // The channel is closed before the next notification goes out; sent any earlier, it would not
    // be one the phone has missed.
    channel.reset();
    const std::string missed = "Missed " + std::to_string(reconnect);
    send(reconnect, missed);
    // Resumes from the last id seen. In the first round that is the id of "First", so "Missed 0"
    // has to be the next event; in the second it is the id of "Live 0", and "Missed 1" has to
    // follow.
    channel = OpenPushChannel(listen, ann, std::to_string(lastSeen));
    const auto replayed = NextPushEvent(*channel);
    ASSERT_TRUE(replayed.has_value()) << "reconnect " << reconnect;
    EXPECT_EQ(replayed->title, missed) << "the one missed, and not the one seen before it";
    const std::string live = "Live " + std::to_string(reconnect);
    // Sent from the other machine than the missed one, to check that the resumed channel also
    // carries what is new.
    send(reconnect + 1, live);
    const auto arrived = NextPushEvent(*channel);
    ASSERT_TRUE(arrived.has_value()) << "reconnect " << reconnect;
    EXPECT_EQ(arrived->title, live);
    // The live notification was sent after the missed one and has the higher id, so remembering it
    // covers both.
    lastSeen = arrived->id;
  }

  std::vector<std::unique_ptr<RawConnection>> channels;
  channels.push_back(std::move(channel));
  // The channel through nginx sits on a server the test does not choose, so one more is opened
  // straight to each server. All three are open before the burst starts, since they have to
  // receive the whole of it.
  for (const auto port : d.ports) channels.push_back(OpenPushChannel(port, ann));
  constexpr int kEach = 20;
  std::vector<std::thread> senders;
  for (std::size_t m = 0; m < 2; ++m) {
    // m is captured by value, so each thread keeps its own machine; kEach is a constant and needs
    // no capture.
    senders.emplace_back([&, m] {
      for (int i = 0; i < kEach; ++i) send(m, "Burst " + std::to_string(m) + "." + std::to_string(i));
    });
  }
  // The channels are read one after another while the senders may still be at work; what comes for
  // a later channel waits on its connection until its turn.
  for (std::size_t c = 0; c < channels.size(); ++c) {
    std::set<std::string> titles;
    // Starts from the last id seen before the burst, so an older notification sent again would
    // fail on the first comparison.
    std::int64_t previous = lastSeen;
    for (int i = 0; i < 2 * kEach; ++i) {
      const auto event = NextPushEvent(*channels[c]);
      ASSERT_TRUE(event.has_value()) << "channel " << c << ", event " << i;
      // Ids that strictly rise rule out repeats and wrong order. With 40 events read and 40
      // different titles below, nothing from either machine is lost.
      EXPECT_GT(event->id, previous) << "channel " << c << ": in id order, none twice";
      previous = event->id;
      titles.insert(event->title);
    }
    EXPECT_EQ(titles.size(), 2u * kEach) << "channel " << c;
  }
  for (auto& sender : senders) sender.join();

  for (auto& server : d.servers) server->Stop();
  for (int i = 0; i < 2; ++i) {
    const auto log = ReadFile(dir_ / ("push-server-" + std::to_string(i) + ".log"));
    EXPECT_NE(log.find(std::string(paths::kPushChannel)), std::string::npos) << "server " << i << " held no channel";
  }
}

// A session ended on one server closes its channel on the other, which is told through the event
// path alone; the player's other channels, and other players', stay open.
TEST_F(TwoServersTest, ASessionEndedOnOneServerClosesItsChannelOnTheOther) {
  auto d = Deploy(2, "ended");
  // Each case is a way to end all or one of a player's sessions, run against the same pair of
  // channels. The functions refer to d, which is declared before them and outlives them.
  struct Case {
    const char* what;
    std::function<void(const TestPlayer&)> end;
  };
  // The first case goes through a server by HTTP. The second writes through the operator's store
  // and calls no server, so the one holding the channel has to learn of it from the database's
  // side.
  const Case cases[] = {
      {"logout on the first server",
       [&](const TestPlayer& p) {
         EXPECT_EQ(d.clients[0]->Post(paths::kLogout, Form({{fields::kToken, p.token}})).body, "Logged out");
       }},
      {"every session ended from the console",
       [&](const TestPlayer& p) { EXPECT_TRUE(d.operatorStore->EndPlayerSessions(std::stoll(p.id), clock_.Now()).Ok()); }},
  };
  int account = 0;
  const auto signUp = [&](const std::string& name) {
    // The counter runs on across the cases, giving Ann1, Ben2, Ann3 and Ben4, so no sign-up meets
    // an address already taken.
    const auto email = name + std::to_string(++account) + "@example.com";
    const auto reply = d.clients[0]->Post(paths::kSignUp, Form({{fields::kSignUpName, name}, {fields::kSignUpSurname, "Lee"},
                                                                 {fields::kSignUpEmail, email}, {fields::kSignUpCell, "1"},
                                                                 {fields::kPassword, "pw"}}));
    return TestPlayer{GetDataValue(reply.body, "UserID:"), name, email, "pw", GetDataValue(reply.body, "Token:")};
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    const auto ann = signUp("Ann");
    const auto ben = signUp("Ben");
    // Both channels are on the second server, while the logout goes to the first.
    auto annsChannel = OpenPushChannel(d.ports[1], ann);
    auto bensChannel = OpenPushChannel(d.ports[1], ben);
    c.end(ann);
    // The close is awaited before the next notification is sent, so that one goes out when Ann's
    // session has already ended.
    EXPECT_TRUE(annsChannel->WaitForClose());
    ASSERT_TRUE(d.admin->SendNotification({std::string("Still here after ") + c.what, "", std::nullopt}).Ok());
    // Ben's channel is on the same server as Ann's was. That it still delivers shows that the
    // close picked out her channel and did not drop them all.
    const auto event = NextPushEvent(*bensChannel);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->title, std::string("Still here after ") + c.what);
  }
}

// A phone that resends an operation through the load balancer can reach two servers at the same
// moment: the copies queue on the request id's row, and the operation acts once.
TEST_F(TwoServersTest, CopiesOfOneRequestAtOnceOnTwoServersActOnce) {
  auto d = Deploy(2, "copies");
  const auto reply = d.clients[0]->Post(paths::kSignUp, Form({{fields::kSignUpName, "Ann"}, {fields::kSignUpSurname, "Lee"},
                                                               {fields::kSignUpEmail, "ann@example.com"},
                                                               {fields::kSignUpCell, "1"}, {fields::kPassword, "pw"}}));
  const TestPlayer ann{GetDataValue(reply.body, "UserID:"), "Ann", "ann@example.com", "pw",
                       GetDataValue(reply.body, "Token:")};
  // Added to the 10 coins from sign-up, this makes 1010, far more than five exchanges cost, so no
  // copy can be refused for lack of coins.
  ASSERT_TRUE(d.admin->AdjustWallet(std::stoll(ann.id), 0, 1000, "test wallet").Ok());
  for (int operation = 0; operation < 5; ++operation) {
    // Built once per operation: its eight copies share one request id, and the next round's form
    // is a new operation.
    const auto form = MoneyForm(ann, {{fields::kOffer, "1"}});
    std::vector<std::future<std::string>> answers;
    for (int copy = 0; copy < 8; ++copy) {
      // std::launch::async gives each copy a thread of its own; the default policy could put the
      // calls off until get() and run them one by one. The form is captured by reference, which
      // holds because every answer is collected before the round ends.
      answers.push_back(std::async(std::launch::async, [&d, &form, copy] {
        // Each copy has its own client, with even copies going to the first server and odd ones to
        // the second, four to each.
        TestHttpClient own(d.ports[static_cast<std::size_t>(copy % 2)]);
        return own.Post(paths::kExchangeTickets, form).body;
      }));
    }
    std::vector<std::string> bodies;
    for (auto& answer : answers) bodies.push_back(answer.get());
    // A copy that comes late has to give the answer of the one that acted, not an error or a newer
    // balance, so all eight bodies are equal.
    for (const auto& body : bodies) EXPECT_EQ(body, bodies.front()) << "operation " << operation;
  }
  auto ledger = d.operatorStore->Ledger(std::stoll(ann.id));
  ASSERT_TRUE(ledger.Ok());
  // Forty requests were sent, but they are five operations, so five ledger entries are expected.
  EXPECT_EQ(std::count_if(ledger->begin(), ledger->end(), [](const LedgerEntry& e) { return e.reason == "exchange"; }), 5);
  auto player = d.operatorStore->FindPlayer(std::stoll(ann.id));
  ASSERT_TRUE(player.Found());
  // At 5 coins an exchange, the five take 25 and leave 985. A copy that acted twice would show
  // here as another 5 gone.
  EXPECT_EQ(player.Record().coins, 1010 - 5 * 5);
}

TEST_F(TwoServersTest, AWinnerIsDrawnOnceWhoeverAsks) {
  auto d = Deploy(1, "draw");
  // The end is a few seconds ahead, which leaves time for the entries; the draws below use a later
  // clock and do not wait for it.
  CompetitionInput competition{"Bike", EndDateAfter(clock_.Now(), 5), "1", "A bike", "Is it red?", "Yes", "Rules",
                               dir_ / "prize.png"};
  ASSERT_TRUE(d.admin->AddCompetition(competition).Ok());
  for (const char* email : {"a@example.com", "b@example.com", "c@example.com"}) {
    const auto reply = d.clients[0]->Post(paths::kSignUp, Form({{fields::kSignUpName, "P"}, {fields::kSignUpSurname, "Q"},
                                                                 {fields::kSignUpEmail, email}, {fields::kSignUpCell, "1"},
                                                                 {fields::kPassword, "pw"}}));
    // The full reply is compared, which also fixes the price: the one ticket from sign-up is spent
    // and the 10 coins are untouched.
    ASSERT_EQ(d.clients[0]->Post(paths::kEnterComp, Form({{fields::kUserID, GetDataValue(reply.body, "UserID:")},
                                                          {fields::kUserName, "P"}, {fields::kUserEmail, email},
                                                          {fields::kCompName, "Bike"}, {fields::kCompID, "1"},
                                                          {fields::kAnswer, "True"},
                                                          {fields::kRequestId, NewTestRequestId()},
                                                          {fields::kToken, GetDataValue(reply.body, "Token:")}}))
                  .body,
              "Entry recorded|Tickets:0|Coins:10");
  }
  // Eight operators at once, after the end, each with a store of its own as on eight machines.
  const Clock later([] {
    // Runs a minute ahead of the system clock, so for the operators the end, set 5 seconds away,
    // has passed.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
           60;
  });
  std::atomic<int> drawn{0}, already{0};
  std::vector<std::thread> operators;
  for (int i = 0; i < 8; ++i) {
    operators.emplace_back([&] {
      auto store = OpenStore(d.database->Location(), 1);
      ASSERT_TRUE(store.Ok());
      // All eight ask for the same competition, number 1, the first in a fresh database. With
      // separate stores, what keeps them to one draw has to be in the database and not in this
      // process.
      auto result = AdminCommands(**store, later, dir_ / "pictures").DrawWinner(1);
      if (result.Ok()) ++drawn;
      // Counts only this refusal. An operator that failed for another reason would be in neither
      // count, and the totals of 1 and 7 would not be met.
      if (!result.Ok() && result.ErrorText().find("already has its winner") != std::string::npos) ++already;
    });
  }
  for (auto& thread : operators) thread.join();
  EXPECT_EQ(drawn.load(), 1);
  EXPECT_EQ(already.load(), 7);
}

// Both servers look for ended competitions every few milliseconds; at the end time each finds the
// competition due, and the first draw holds its row so that the other finds it drawn.
TEST_F(TwoServersTest, AtTheEndTimeTwoServersDrawOneWinnerOnce) {
  // Moves the servers' time forward on demand. It is atomic because the servers' threads read it
  // while the test writes it, and it is declared before the deployment because they refer to it
  // for as long as they run.
  std::atomic<std::int64_t> offset{0};
  const Clock::Source source = [&offset] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() +
           offset.load();
  };
  // Both servers get the same clock, so they reach the end time together, and a 5 ms interval
  // makes their looks at the database likely to collide.
  auto d = Deploy(2, "scheduled", [&](ServerConfig& config) {
    config.clock = source;
    config.drawInterval = std::chrono::milliseconds(5);
  });
  // The end is set by the shifted clock, 60 seconds ahead, and real time alone should not reach it
  // while the players enter. Entry costs nothing here.
  CompetitionInput competition{"Bike", EndDateAfter(Clock(source).Now(), 60), "0", "A bike", "Is it red?", "Yes", "Rules",
                               dir_ / "prize.png"};
  ASSERT_TRUE(d.admin->AddCompetition(competition).Ok());
  // The players sign up on the second server and enter on the first, so the entry also relies on a
  // session made elsewhere.
  for (const char* email : {"a@example.com", "b@example.com", "c@example.com", "d@example.com"}) {
    const auto reply = d.clients[1]->Post(paths::kSignUp, Form({{fields::kSignUpName, "P"}, {fields::kSignUpSurname, "Q"},
                                                                 {fields::kSignUpEmail, email}, {fields::kSignUpCell, "1"},
                                                                 {fields::kPassword, "pw"}}));
    ASSERT_EQ(protocol::MoneyReply::Read(
                  d.clients[0]->Post(paths::kEnterComp, Form({{fields::kUserID, GetDataValue(reply.body, "UserID:")},
                                                              {fields::kUserName, "P"}, {fields::kUserEmail, email},
                                                              {fields::kCompName, "Bike"}, {fields::kCompID, "1"},
                                                              {fields::kAnswer, "True"},
                                                              {fields::kRequestId, NewTestRequestId()},
                                                              {fields::kToken, GetDataValue(reply.body, "Token:")}}))
                      .body)
                  .text,
              "Entry recorded");
  }
  // Read after the last entry and before the clock moves, so that the difference measured later
  // comes from the draw.
  const auto versionBefore = d.operatorStore->CatalogueVersion();
  ASSERT_TRUE(versionBefore.Ok());

  // One second past the end, which was set 60 seconds ahead: from here on the competition is due
  // on both servers.
  offset = 61;
  bool drawn = false;
  // Nobody asks for the draw; the test just watches the database for it, for at most 1000 pauses
  // of 10 ms.
  for (int i = 0; i < 1000 && !drawn; ++i) {
    auto found = d.operatorStore->FindCompetition(1);
    // The lookup may fail or find nothing, so both layers are checked before the flag is read;
    // either way the loop tries again.
    drawn = found.Ok() && *found && (*found)->drawn;
    if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(drawn);
  // At 5 ms an interval this leaves room for about twenty more looks, in which a second draw would
  // show.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // every server has looked again since
  // One draw raises the version by one, so a second would leave it at two above the number read
  // before.
  EXPECT_EQ(*d.operatorStore->CatalogueVersion(), *versionBefore + 1) << "one draw";
  const auto first = d.clients[0]->Post(paths::kGetWinnerForEndComps, Form({{fields::kId, "1"}})).body;
  EXPECT_TRUE(first.starts_with("Winner:P")) << first;
  // All four players are called P, so the name alone does not tell who won; the servers have to
  // agree on the whole reply.
  EXPECT_EQ(d.clients[1]->Post(paths::kGetWinnerForEndComps, Form({{fields::kId, "1"}})).body, first);
  for (auto& server : d.servers) server->Stop();
  for (int i = 0; i < 2; ++i) {
    const auto log = ReadFile(dir_ / ("scheduled-server-" + std::to_string(i) + ".log"));
    // Finding the competition already drawn is the normal outcome for the server that comes
    // second, and it must not be logged as a failed draw.
    EXPECT_EQ(log.find("was not drawn"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace brisk::server::testing
