// Desktop notifications over a real session bus: a dbus-daemon of the test's own with a small
// notification service on it that records each Notify call and reports a click.

#include "platform/DbusNotificationDisplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/LogSinks.h"
#include "support/PrivateSessionBus.h"

namespace brisk::platform {
namespace {

// Pumps `display` until `done` holds; false after two seconds.
template <class Condition>
bool PumpUntil(DbusNotificationDisplay& display, Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    display.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(DbusNotificationDisplayTest, ShowsThroughTheNotificationServiceAndReportsAClick) {
  test::PrivateSessionBus bus;
  ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
  test::RecordingNotificationServer service(bus.Address());
  ASSERT_TRUE(service.Ready());
  Logger log;
  DbusNotificationDisplay display("Brisklane", log, bus.Address());

  ASSERT_TRUE(display.Available());
  ASSERT_TRUE(display.Show({"41", "New prize", "A bike | 1 ticket"}));
  ASSERT_TRUE(PumpUntil(display, [&] { return service.Calls().size() == 1; }));
  const test::RecordedNotify call = service.Calls()[0];
  EXPECT_EQ(call.appName, "Brisklane");
  EXPECT_EQ(call.summary, "New prize");
  EXPECT_EQ(call.body, "A bike | 1 ticket");
  EXPECT_EQ(call.actions, (std::vector<std::string>{"default", "Open"}));

  // The display learns the service's id from the reply before the click can name it.
  display.Pump();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  display.Pump();
  service.Click(call.id);
  std::vector<std::string> opened;
  ASSERT_TRUE(PumpUntil(display, [&] {
    for (std::string& id : display.TakeOpened()) opened.push_back(id);
    return !opened.empty();
  }));
  EXPECT_EQ(opened, std::vector<std::string>{"41"});
}

TEST(DbusNotificationDisplayTest, IsNotAvailableWithoutANotificationServiceOrABus) {
  test::PrivateSessionBus bus;
  ASSERT_FALSE(bus.Address().empty());
  Logger log;
  auto lines = std::make_shared<MemoryLogSink>();
  log.AddSink(lines);
  DbusNotificationDisplay noService("Brisklane", log, bus.Address());
  EXPECT_FALSE(noService.Available());
  EXPECT_FALSE(noService.Show({"1", "t", "b"}));
  DbusNotificationDisplay noBus("Brisklane", log, "unix:path=/nonexistent/bus");
  EXPECT_FALSE(noBus.Available());
  EXPECT_TRUE(lines->Contains("show inside the app"));
}

}  // namespace
}  // namespace brisk::platform
