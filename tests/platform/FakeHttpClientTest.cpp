/*
 * Checks the scripted HTTP client, which answers from replies set per URL, from a handler that
 * sees the whole call, or from local files. Requests are recorded when they are made and completed
 * by Pump, unless Hold keeps them in flight.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "support/TestImages.h"
#include "platform/FakeHttpClient.h"

namespace brisk::platform {
namespace {

TEST(FakeHttpClient, ScriptedRepliesCompleteOnTheNextPump) {
  FakeHttpClient http;
  http.SetReply("http://s/GetComps.php", MakeHttpReply("No Data"));
  http.SetHandler([](const FakeHttpCall& call) -> std::optional<HttpOutcome> {
    // Only user 7 gets an answer. Returning nullopt declines the call: the catalogue request then
    // gets the reply set for its URL, and user 8, with no such reply, ends in a network error.
    if (call.form.Get("userIDstring") == "7") return MakeHttpReply("Coins:12|Tickets:3");
    return std::nullopt;
  });

  const auto catalogue = http.Get("http://s/GetComps.php", 10);
  const auto check = http.PostForm("http://s/CheckNewContent.php", protocol::UrlForm().Add("userIDstring", "7"), 10);
  const auto other = http.PostForm("http://s/CheckNewContent.php", protocol::UrlForm().Add("userIDstring", "8"), 10);
  http.Hold(true);
  // While held, a pump leaves all three requests in flight; the same pump completes them once the
  // hold is lifted.
  http.Pump();
  EXPECT_FALSE(catalogue->IsDone());
  EXPECT_EQ(http.InFlight(), 3u);
  http.Hold(false);
  http.Pump();

  ASSERT_TRUE(catalogue->IsDone() && check->IsDone() && other->IsDone());
  EXPECT_EQ(catalogue->Outcome().text, "No Data");
  EXPECT_EQ(check->Outcome().text, "Coins:12|Tickets:3");
  EXPECT_TRUE(other->Outcome().networkError) << "unscripted requests find no server";
  ASSERT_EQ(http.CallsTo("http://s/CheckNewContent.php").size(), 2u);
  // Calls are kept in the order they were made, so index 1 is the form post for user 7.
  EXPECT_EQ(http.Calls().at(1).timeoutSeconds, 10);
}

TEST(FakeHttpClient, ImageGetsDecodeScriptedBytesAndLocalFiles) {
  test::TempDir dir;
  const std::vector<std::uint8_t> png = test::TwoByTwoPng();
  std::ofstream(dir / "a.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  FakeHttpClient http;
  http.SetReply("http://s/a.png", MakeHttpBytesReply(png));
  http.SetReply("http://s/b.png", MakeHttpReply("not an image"));

  const auto scripted = http.GetImage("http://s/a.png");
  // No reply is scripted for this URL; the picture is read from disk.
  const auto local = http.GetImage("file://" + (dir / "a.png").string());
  const auto broken = http.GetImage("http://s/b.png");
  http.Pump();
  ASSERT_TRUE(scripted->Outcome().image);
  EXPECT_EQ(scripted->Outcome().image->rgba, test::TwoByTwoRgba());
  ASSERT_TRUE(local->Outcome().image);
  // The reply itself arrives, so text that is no image is a decode error and not a network error.
  EXPECT_TRUE(broken->Outcome().decodeError);
}

}  // namespace
}  // namespace brisk::platform
