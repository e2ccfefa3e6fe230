// EnterComp records entries in open competitions only, for the right answer and the ticket amount,
// which it takes from the player's total with a ledger row; the server draws each competition at
// its end time, once, also across restarts; GetWinnerForEndComps shows drawn winners (or "No
// entries"), and drawn competitions stay in the catalogue.

#include <chrono>
#include <thread>

#include "protocol/Endpoints.h"
#include "protocol/FormFields.h"
#include "protocol/MoneyReply.h"
#include "protocol/TaggedReply.h"
#include "support/TableCase.h"
#include "support/TestServer.h"
#include "support/VerifyDrawTool.h"

namespace brisk::server::testing {
namespace {

namespace fields = protocol::fields;
namespace paths = protocol::endpoints;

// Follows competitions from entry to draw through the public endpoints, the admin commands and the
// store. Enter and Winner send what a phone sends, while EntryCount, LedgerText, Notifications and
// CatalogueVersion look behind the replies to see what was really recorded. Tests move the
// server's clock past a competition's end with AdvanceClock, then either wait for the server's own
// draw with DrawnByTheServer or draw by hand through Admin().DrawWinner. A draw is refused before
// the end time, so the clock has to move first.
class EntriesAndWinnersTest : public ServerTest {
 protected:
  // The reply's text; its totals are the wallet's tests' concern.
  std::string Enter(const TestPlayer& player, const std::string& competition, const std::string& token,
                    const std::string& answer = "True") {
    // Only the token is replaced; the id and email stay the player's own, which lets a test send
    // one player's details with another's session. The competition name sent is "Prize" whatever
    // the title, so the id alone picks the competition.
    TestPlayer sender = player;
    sender.token = token;
    return protocol::MoneyReply::Read(Reply(paths::kEnterComp, MoneyForm(sender, {{fields::kUserName, player.name},
                                                                                 {fields::kCompName, "Prize"},
                                                                                 {fields::kCompID, competition},
                                                                                 {fields::kAnswer, answer}})))
        .text;
  }
  std::string Tickets(const TestPlayer& player) {
    return protocol::GetDataValue(Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, player.email}})),
                                  "Tickets:");
  }
  std::string LedgerText(const TestPlayer& player) {
    auto ledger = Admin().PlayerLedger(std::stoll(player.id));
    EXPECT_TRUE(ledger.Ok()) << ledger.ErrorText();
    // EXPECT_TRUE does not stop the function, so a failed read must not be dereferenced; the test
    // goes on with an empty text.
    return ledger.Ok() ? *ledger : std::string();
  }
  std::int64_t EntryCount(const std::string& competition) {
    auto list = Admin().ListCompetitions();
    EXPECT_TRUE(list.Ok());
    // "<id>\t<ends>\t<state>\t<entries>\t..."
    const auto line = list->find("\n" + competition + "\t");
    EXPECT_NE(line, std::string::npos) << *list;
    std::size_t at = line + 1;
    // Each turn moves to just after the next tab: from the id to the end time, then the state,
    // then the entries. stoll then reads the digits and stops at the following tab.
    for (int tab = 0; tab < 3; ++tab) at = list->find('\t', at) + 1;
    return std::stoll(list->substr(at));
  }
  std::string Winner(const std::string& competition) {
    // The whole reply is returned, since "No Data" and "No entries" come without a Winner tag.
    return Reply(paths::kGetWinnerForEndComps, Form({{fields::kId, competition}, {fields::kWinnerCompName, "Prize"}}));
  }
  // Waits (a few seconds at most) for the server's own draw of `competition`.
  bool DrawnByTheServer(const std::string& competition) {
    // This is real time, which AdvanceClock does not move. The loop returns as soon as the draw is
    // seen, so the full ten seconds pass only when the test is about to fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      auto found = AdminStore().FindCompetition(std::stoll(competition));
      // Three things must hold in this order: the read worked, the competition exists, and it is
      // marked as drawn.
      if (found.Ok() && *found && (*found)->drawn) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The notifications queued so far.
  std::vector<PushMessage> Notifications() {
    auto told = AdminStore().PushMessagesAfter(0, 10);
    EXPECT_TRUE(told.Ok()) << told.ErrorText();
    return told.Ok() ? *told : std::vector<PushMessage>{};
  }
  std::int64_t CatalogueVersion() {
    auto version = AdminStore().CatalogueVersion();
    EXPECT_TRUE(version.Ok()) << version.ErrorText();
    // A failed read gives -1, so that it is not taken for a real version.
    return version.Ok() ? *version : -1;
  }
};

// Nobody runs a command: within its interval after the end the server draws the winner, and a
// competition nobody entered ends as "No entries". A draw that falls while no server runs happens
// at the next start, and a later start draws nothing again.
TEST_P(EntriesAndWinnersTest, TheServerDrawsAtTheEndTimeOnceAcrossRestarts) {
  // Set before the restart so that the new server looks for ended competitions every 20
  // milliseconds and the waits below stay short.
  config_.drawInterval = std::chrono::milliseconds(20);
  StopServer();
  StartServer();
  const auto ann = SignUp("Ann", "ann@example.com");
  // The ends lie 30 and 90 seconds ahead. Moving the clock by 31 ends only this one; 60 more, with
  // the server stopped, makes 91 and ends the other two.
  const auto whileServing = AddCompetition("While serving", 30);
  const auto whileDown = AddCompetition("While down", 90);
  const auto nobody = AddCompetition("Nobody", 90);
  EXPECT_EQ(Enter(ann, whileServing, ann.token), "Entry recorded");
  // Gives Ann a ticket for her second entry, whatever the first one left her.
  SetWallet(ann, 1, 10);
  EXPECT_EQ(Enter(ann, whileDown, ann.token), "Entry recorded");

  AdvanceClock(31);
  ASSERT_TRUE(DrawnByTheServer(whileServing));
  // Only the start is compared, because the handle goes on with digits after the name.
  EXPECT_EQ(protocol::GetDataValue(Winner(whileServing), "Winner:").substr(0, 3), "Ann");
  EXPECT_EQ(Winner(whileDown), "No Data") << "not ended yet";
  const auto told = Notifications();
  ASSERT_EQ(told.size(), 1u) << "the winner's notification commits with the draw, so it is there once the draw is";
  EXPECT_EQ(told.front().player, std::optional<PlayerId>(std::stoll(ann.id)));
  EXPECT_EQ(told.front().title, "You won While serving!");
  EXPECT_EQ(told.front().competition, std::optional<CompetitionId>(std::stoll(whileServing)))
      << "the win push names the competition, so that tapping it opens it";

  StopServer();
  AdvanceClock(60);
  // Read while no server runs, so neither of the two waiting draws can slip in before the count is
  // taken.
  const auto versionBefore = CatalogueVersion();
  StartServer();
  ASSERT_TRUE(DrawnByTheServer(whileDown));
  // Both draws must be waited for before the version is compared; after only one it would stand at
  // one more, not two.
  ASSERT_TRUE(DrawnByTheServer(nobody));
  EXPECT_EQ(protocol::GetDataValue(Winner(whileDown), "Winner:").substr(0, 3), "Ann");
  EXPECT_EQ(Winner(nobody), "No entries");
  EXPECT_EQ(CatalogueVersion(), versionBefore + 2) << "each draw moves the catalogue on once";
  EXPECT_EQ(Notifications().size(), 2u) << "one more winner told; nobody to tell for none";
  const auto catalogue = Client().Get(paths::kGetComps).body;
  EXPECT_NE(catalogue.find("ID:" + nobody + "|"), std::string::npos) << "players learn it ended: " << catalogue;

  StopServer();
  StartServer();
  // At 20 milliseconds per interval this leaves time for about five rounds, enough for a repeated
  // draw to show in the version.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(CatalogueVersion(), versionBefore + 2) << "nothing is drawn twice";
  // Drawing by hand is refused as well, and the error tells a competition that has its winner from
  // one that ended without entries.
  EXPECT_NE(Admin().DrawWinner(std::stoll(whileDown)).ErrorText().find("already has its winner"), std::string::npos);
  EXPECT_NE(Admin().DrawWinner(std::stoll(nobody)).ErrorText().find("no entries"), std::string::npos);
}

TEST_P(EntriesAndWinnersTest, EntriesAreRecordedOnlyForOpenCompetitionsAndOwnSessions) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  // A price of "0" keeps tickets out of this test: no row can be refused for want of them, and Ann
  // can enter twice.
  const auto open = AddCompetition("Open", 3600, "0");
  const auto closed = AddCompetition("Closed", -1, "0");
  struct Case {
    const char* what;
    std::string competition, token, reply;
  };
  // Entering twice is allowed and counts twice. The row that is not a number begins with a 1, so a
  // parser that stopped at the first character that is no digit would take it for competition 1.
  const Case cases[] = {
      {"open", open, ann.token, "Entry recorded"},
      {"open again", open, ann.token, "Entry recorded"},
      {"closed", closed, ann.token, "Error: this competition is not open"},
      {"unknown", "4242", ann.token, "Error: this competition is not open"},
      {"not a number", "1; DROP TABLE entries", ann.token, "Error: this competition is not open"},
      {"another player's token", open, ben.token, "Error: session"},
      {"no token", open, "", "Error: session"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    // Ann's id and email go with every token, so Ben's valid token fails only because it is not
    // hers.
    EXPECT_EQ(Enter(ann, c.competition, c.token), c.reply);
  }
  EXPECT_EQ(EntryCount(open), 2);
  EXPECT_EQ(EntryCount(closed), 0);
  // Written out by hand because Enter always sends the names. The session, answer and request id
  // are all good, so the refusal comes from what is left out.
  EXPECT_EQ(Reply(paths::kEnterComp, Form({{fields::kUserID, ann.id}, {fields::kUserEmail, ann.email},
                                           {fields::kCompID, open}, {fields::kAnswer, "True"},
                                           {fields::kRequestId, NewTestRequestId()}, {fields::kToken, ann.token}})),
            "Error")
      << "missing name field";
  EXPECT_EQ(EntryCount(open), 2);
}

TEST_P(EntriesAndWinnersTest, WinnerIsNoDataUntilDrawnThenAHandleWithoutEmailOrSurname) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto id = AddCompetition("Soon over", 60);
  EXPECT_EQ(Enter(ann, id, ann.token), "Entry recorded");
  // A competition that is not drawn yet and an id that does not exist get the same answer.
  EXPECT_EQ(Winner(id), "No Data");
  EXPECT_EQ(Winner("999"), "No Data");
  // The end time binds the admin command just as it binds the server's own draw.
  EXPECT_FALSE(Admin().DrawWinner(std::stoll(id)).Ok()) << "not ended yet";
  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(id)).Ok());
  const auto reply = Winner(id);
  const auto handle = protocol::GetDataValue(reply, "Winner:");
  EXPECT_TRUE(reply.starts_with("Winner:Ann")) << reply;
  EXPECT_EQ(handle.find("Tester"), std::string::npos);
  // An @ would mean that part of an email address had reached the public reply.
  EXPECT_EQ(handle.find('@'), std::string::npos);
  EXPECT_EQ(Enter(ann, id, ann.token), "Error: this competition is not open") << "ended";
  // Drawn, the competition stays in the catalogue so that players learn who won.
  EXPECT_NE(Client().Get(paths::kGetComps).body.find("ID:" + id + "|"), std::string::npos);
}

// The server checks what the phone checks: a wrong answer, too few tickets or an ended competition
// is refused with nothing changed; an accepted entry takes the ticket amount with a ledger row.
TEST_P(EntriesAndWinnersTest, AnEntryNeedsTheRightAnswerAndTakesItsTickets) {
  const auto ann = SignUp("Ann", "ann@example.com");
  SetWallet(ann, 5, 10);
  const auto yesPrize = AddCompetition("Three tickets", 3600, "3");  // its answer is "Yes"
  const auto ended = AddCompetition("Ended", -1, "1");
  struct Case {
    const char* what;
    std::string competition, answer, reply, ticketsAfter;
  };
  // The rows share one wallet, so their order matters. The refusals come first and leave 5
  // tickets, the right answer takes 3 and leaves 2, and the last row then fails because 2 is less
  // than the price of 3. The stored answer is "Yes", but the phone sends "True" for it, so the
  // stored word itself is refused.
  const Case cases[] = {
      {"wrong answer", yesPrize, "False", "Error: that is not the right answer", "5"},
      {"no answer", yesPrize, "", "Error: that is not the right answer", "5"},
      {"the stored word, not an answer value", yesPrize, "Yes", "Error: that is not the right answer", "5"},
      {"ended", ended, "True", "Error: this competition is not open", "5"},
      {"right answer", yesPrize, "True", "Entry recorded", "2"},
      {"too few tickets", yesPrize, "True", "Error: not enough tickets", "2"},
  };
  for (const auto& c : cases) {
    const test::TableCase row(c.what);
    EXPECT_EQ(Enter(ann, c.competition, ann.token, c.answer), c.reply);
    EXPECT_EQ(Tickets(ann), c.ticketsAfter);
  }
  EXPECT_EQ(EntryCount(yesPrize), 1);
  EXPECT_EQ(EntryCount(ended), 0);
  const std::string ledger = LedgerText(ann);
  // The first pair is the tickets before and after, the second the coins, which an entry does not
  // touch.
  EXPECT_NE(ledger.find("entry\tEnterComp.php\t5 -> 2\t10 -> 10"), std::string::npos) << ledger;
  // Searches again from just after the first match; finding nothing means that the refused entries
  // left no row.
  EXPECT_EQ(ledger.find("EnterComp.php", ledger.find("EnterComp.php") + 1), std::string::npos)
      << "one ledger row for one entry: " << ledger;
}

TEST_P(EntriesAndWinnersTest, ALongGreekGivenNameIsCutOnCharactersInTheWinnersHandle) {
  std::string givenName;
  // Forty letters make 80 bytes, more than the handle keeps. With two bytes to a letter, a cut at
  // an odd byte would leave half a character.
  for (int i = 0; i < 40; ++i) givenName += "\xCE\xB1";  // α, two bytes each
  const auto alpha = SignUp(givenName + " Beta", "alpha@example.com");
  const auto id = AddCompetition("Greek", 60);
  EXPECT_EQ(Enter(alpha, id, alpha.token), "Entry recorded");
  AdvanceClock(61);
  const auto drawn = Admin().DrawWinner(std::stoll(id));
  ASSERT_TRUE(drawn.Ok()) << drawn.ErrorText();
  const auto handle = protocol::GetDataValue(Winner(id), "Winner:");
  // Thirty letters of two bytes give 60, and four digits follow them. The surname Beta has no
  // place in the handle.
  ASSERT_EQ(handle.size(), 60u + 4u) << handle;
  EXPECT_EQ(handle.substr(0, 60), givenName.substr(0, 60)) << "thirty whole letters";
  EXPECT_EQ(handle.substr(60).find_first_not_of("0123456789"), std::string::npos) << handle;
  // The text the admin gets back names the winner by the same handle that players see.
  EXPECT_NE(drawn->find(handle), std::string::npos) << *drawn;
}

TEST_P(EntriesAndWinnersTest, DirectionControlsStoredBeforeTheyWereRefusedAreNotShown) {
  const auto ann = SignUp("Ann", "ann@example.com");
  // This character makes what follows it display from right to left, so the name stored below
  // would look like Annexe.jpg while it really ends in gpj.exe.
  const std::string override = "\xE2\x80\xAE";  // U+202E
  // Written straight into the table because, as the test's name says, such characters are now
  // refused on the way in. The control stands in the middle of one value and at the front of the
  // other two, so both positions are covered.
  ASSERT_TRUE(database_
                  ->ExecuteDirectly("UPDATE players SET name = 'Ann" + override + "gpj.exe', surname = '" + override +
                                    "Lee', handle = '" + override + "Ann1234' WHERE id = " + ann.id)
                  .Ok());
  const auto id = AddCompetition("Mirror", 60);
  EXPECT_EQ(Enter(ann, id, ann.token), "Entry recorded");
  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(id)).Ok());
  // Only the control character disappears; the letters and digits around it stay in their stored
  // order.
  EXPECT_EQ(protocol::GetDataValue(Winner(id), "Winner:"), "Ann1234");
  const auto record = Reply(paths::kUserLoginEmail, Form({{fields::kSignUpEmail, "ann@example.com"}}));
  EXPECT_EQ(protocol::GetDataValue(record, "Name:"), "Anngpj.exe");
  EXPECT_EQ(protocol::GetDataValue(record, "Surname:"), "Lee");
}

// The record anyone may ask for: the commitment at once, each entry's number and pseudonym, and
// after the draw the seed, which tools/verify-draw checks against everything else; a player who
// sends their session is also told their own pseudonym.
TEST_P(EntriesAndWinnersTest, TheDrawRecordChecksOutWithVerifyDraw) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto ben = SignUp("Ben", "ben@example.com");
  // Ann enters twice below and needs a ticket for each entry.
  SetWallet(ann, 2, 10);
  const auto id = AddCompetition("Checked", 60);
  // The order fixes the numbers in the record: Ann has 1 and 3, Ben has 2.
  for (const auto* player : {&ann, &ben, &ann}) EXPECT_EQ(Enter(*player, id, player->token), "Entry recorded");
  const auto record = [&] { return Reply(paths::kGetDrawRecord, Form({{fields::kId, id}})); };

  const auto before = record();
  const auto commitment = protocol::GetDataValue(before, "Commitment:");
  EXPECT_EQ(commitment.size(), 64u) << before;
  EXPECT_EQ(before.find("Seed:"), std::string::npos) << "the seed stays secret until the draw: " << before;
  const auto pseudonym = [](const std::string& text, int number) {
    // The bar after the number ends it, so looking for entry 1 cannot find entry 10. The value is
    // cut to the 16 characters of the pseudonym, leaving out what follows it in the record.
    return protocol::GetDataValue(text, "Number:" + std::to_string(number) + "|Pseudonym:").substr(0, 16);
  };
  EXPECT_EQ(pseudonym(before, 1), pseudonym(before, 3)) << "one player, one pseudonym per competition";
  EXPECT_NE(pseudonym(before, 1), pseudonym(before, 2));
  EXPECT_EQ(VerifyDraw(before).status, 0) << "only the commitment stands yet";

  // With a session the record also names the asker's own pseudonym, and only with one that holds.
  const auto yours = [](const std::string& text) {
    // Only the part before the first semicolon is searched, so nothing in the list of entries can
    // be taken for the asker's own pseudonym.
    return protocol::GetDataValue(text.substr(0, text.find(';')), "Yours:");
  };
  const auto asked = [&](const TestPlayer& player, const std::string& token) {
    return Reply(paths::kGetDrawRecord, Form({{fields::kId, id}, {fields::kUserID, player.id},
                                              {fields::kUserEmail, player.email}, {fields::kToken, token}}));
  };
  EXPECT_EQ(yours(asked(ann, ann.token)), pseudonym(before, 1));
  EXPECT_EQ(yours(asked(ben, ben.token)), pseudonym(before, 2));
  // The reply must equal the anonymous one exactly: no error and no pseudonym, so asking with a
  // wrong token tells the sender nothing more.
  EXPECT_EQ(asked(ben, ann.token), before) << "another player's session is answered as anyone";
  EXPECT_EQ(VerifyDraw(asked(ann, ann.token)).status, 0) << "the tool reads a record asked with a session";

  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(id)).Ok());
  const auto after = record();
  // The commitment must be the one published before the draw; if it could change, the seed could
  // be picked after the entries were known.
  EXPECT_EQ(protocol::GetDataValue(after, "Commitment:"), commitment);
  const auto run = VerifyDraw(after);
  EXPECT_EQ(run.status, 0) << after << "\n" << run.output;
  // The tool also ends with status 0 on a record that is not drawn yet, as seen above, so this
  // text is what shows that the draw itself was checked.
  EXPECT_NE(run.output.find("the draw checks out"), std::string::npos) << run.output;
  const auto header = after.substr(0, after.find(';'));
  // The record and the winner endpoint must name the same handle, or a player could verify one
  // winner and be shown another.
  EXPECT_EQ(protocol::GetDataValue(header, "Winner:"), protocol::GetDataValue(Winner(id), "Winner:"));
  EXPECT_EQ(Reply(paths::kGetDrawRecord, Form({{fields::kId, "999"}})), "No Data");
}

// A competition added before draws could be checked has no record, and is drawn as before.
TEST_P(EntriesAndWinnersTest, ACompetitionWithoutASeedSaysItHasNoRecord) {
  const auto ann = SignUp("Ann", "ann@example.com");
  const auto id = AddCompetition("Older", 60);
  // Clears the seed and commitment of every row; the test has added just this one competition, so
  // no WHERE is needed.
  ASSERT_TRUE(database_->ExecuteDirectly("UPDATE competitions SET draw_seed = NULL, draw_commitment = NULL").Ok());
  EXPECT_EQ(Enter(ann, id, ann.token), "Entry recorded");
  // "No record" means that the competition exists but cannot be checked, while an unknown id is
  // answered with "No Data".
  EXPECT_EQ(Reply(paths::kGetDrawRecord, Form({{fields::kId, id}})), "No record");
  AdvanceClock(61);
  ASSERT_TRUE(Admin().DrawWinner(std::stoll(id)).Ok());
  EXPECT_TRUE(Winner(id).starts_with("Winner:Ann")) << Winner(id);
  // The draw does not create a seed or commitment afterwards, since one made after the entries
  // closed would prove nothing.
  EXPECT_EQ(Reply(paths::kGetDrawRecord, Form({{fields::kId, id}})), "No record");
}

// Runs each test above once for every store kind; a TEST_P without such a line would not run.
BRISK_ON_EVERY_STORE(EntriesAndWinnersTest);

}  // namespace
}  // namespace brisk::server::testing
