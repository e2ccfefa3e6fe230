// The settings screen's link buttons: each hands its URL to the platform's opener, and the mail
// URL writes every space of its subject and body as "%20".

#include <gtest/gtest.h>

#include <string>

#include "app/core/ScreenNames.h"
#include "app/menus/SendMail.h"
#include "platform/UrlOpener.h"
#include "support/TableCase.h"
#include "support/app/AppHarness.h"

namespace brisk::app::menus {
namespace {

// A plus sign in the text becomes "%2B", so it cannot be mistaken for a space. Escaping goes byte
// by byte: the accented letter is two bytes in UTF-8 and gives "%C3%A9". Empty text stays empty.
TEST(MyEscapeURLTest, EscapesAsAFormValueWithSpacesAsPercentTwenty) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"Brisklane Prize Giveaway", "Brisklane%20Prize%20Giveaway"},
      {"a+b c", "a%2Bb%20c"},
      {"50% & more?", "50%25%20%26%20more%3F"},
      {"caf\xc3\xa9", "caf%C3%A9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const test::TableCase row(c.text);
    EXPECT_EQ(SendMail::MyEscapeURL(c.text), c.escaped);
  }
}

class ExternalLinksTest : public test::AppTest {
 protected:
  // The plain pointer is taken before the move, because the platform owns the fake afterwards. It
  // is valid only while that opener stays installed.
  ExternalLinksTest() {
    auto fake = std::make_unique<platform::FakeUrlOpener>();
    opener = fake.get();
    Platform().urlOpener = std::move(fake);
  }
  platform::FakeUrlOpener* opener = nullptr;
};

TEST_F(ExternalLinksTest, EachButtonHandsItsUrlToTheOpener) {
  // The addresses are set before the screen opens, so they are in place whenever its buttons read
  // them.
  Platform().config.websiteUrl = "https://prizes.example.org";
  Platform().config.supportEmail = "help@prizes.example.org";
  Open(screens::SettingsScene);
  Press("TermsButton");
  Press("WebsiteButton");
  Press("EmailUsButton");
  const std::vector<std::string> expected = {
      "https://prizes.example.org/privacy-policy-and-terms-and-conditions",
      "https://prizes.example.org",
      "mailto:help@prizes.example.org?subject=Brisklane%20Prize%20Giveaway&body=Please%20Enter%20your%20message%20here",
  };
  // Comparing the whole list also checks the order and that each press opened exactly one URL.
  EXPECT_EQ(opener->opened, expected);
  EXPECT_EQ(App().CurrentScreen(), screens::SettingsScene) << "the app stays where it is";
}

TEST(SimulatedUrlOpenerTest, LogsTheUrlItWasHanded) {
  platform::Logger log;
  // The sink is shared with the logger, so the test can still read its lines after handing it
  // over.
  auto lines = std::make_shared<platform::MemoryLogSink>();
  log.AddSink(lines);
  platform::SimulatedUrlOpener opener(log);
  EXPECT_TRUE(opener.Open("mailto:a@b.c?subject=x"));
  EXPECT_TRUE(lines->HasLine("Opened URL mailto:a@b.c?subject=x"));
}

}  // namespace
}  // namespace brisk::app::menus
