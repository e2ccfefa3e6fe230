// A permission as a phone's permission service keeps it: asked once with the app's dialog, then
// answered from the kept answer at once, in this run and the next.

#include "platform/Permission.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/Log.h"
#include "platform/LogSinks.h"
#include "support/TempDir.h"

namespace brisk::platform {
namespace {

class PermissionTest : public ::testing::Test {
 protected:
  PermissionTest() { log.AddSink(lines); }

  // The app's dialog: counts how often it is shown and holds its answer until the test gives it.
  Permission::Dialog Dialog() {
    return [this](Permission::Response answer) {
      ++dialogs;
      pending = std::move(answer);
    };
  }
  Permission::Response Record() {
    return [this](bool granted) { answers.push_back(granted); };
  }

  test::TempDir dir;
  Logger log;
  std::shared_ptr<MemoryLogSink> lines = std::make_shared<MemoryLogSink>();
  int dialogs = 0;
  Permission::Response pending;
  std::vector<bool> answers;
};

TEST_F(PermissionTest, AskedTwiceShowsOneDialogAndTheSecondAskHasTheAnswerAtOnce) {
  Permission tracking("Tracking permission", dir / "tracking.txt", log);
  tracking.Request(Dialog(), Record());
  tracking.Request(Dialog(), Record());  // while the dialog is up: waits for the same answer
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(answers.empty());
  pending(true);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_TRUE(lines->HasLine("Tracking permission: granted"));

  tracking.Request(Dialog(), Record());
  EXPECT_EQ(dialogs, 1) << "an answered permission shows no dialog";
  EXPECT_EQ(answers.size(), 3u) << "and answers at once";
  EXPECT_TRUE(answers.back());
}

TEST_F(PermissionTest, TheAnswerIsKeptForTheNextRun) {
  {
    Permission tracking("Tracking permission", dir / "tracking.txt", log);
    tracking.Request(Dialog(), {});
    pending(false);
  }
  Permission again("Tracking permission", dir / "tracking.txt", log);
  EXPECT_EQ(again.Answer(), std::optional<bool>(false));
  again.Request(Dialog(), Record());
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

// A dialog that went with its screen leaves the question open: the next ask shows one again, and a
// late answer from the gone dialog changes nothing.
TEST_F(PermissionTest, ADialogClosedUnansweredIsShownAgainOnTheNextAsk) {
  Permission tracking("Tracking permission", {}, log);
  tracking.Request(Dialog(), Record());
  Permission::Response gone = std::move(pending);
  tracking.DialogClosed();
  EXPECT_FALSE(tracking.Asking());
  tracking.Request(Dialog(), Record());
  EXPECT_EQ(dialogs, 2);
  pending(false);
  gone(true);
  EXPECT_EQ(tracking.Answer(), std::optional<bool>(false));
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(PermissionTest, WithoutADialogTheAnswerIsNoAndNothingIsKept) {
  Permission tracking("Tracking permission", dir / "tracking.txt", log);
  tracking.Request({}, Record());
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(tracking.Answer(), std::nullopt);
}

}  // namespace
}  // namespace brisk::platform
