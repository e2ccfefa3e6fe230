// Text inputs: focus, typing, limits, end of edit, and password masking in what is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/Application.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

// Drives two text inputs through a whole application with simulated typing and key presses, then
// checks their text, callbacks and drawn strings. Typing and key presses are followed by RunFrame
// before the checks, while SetText and DisplayText are checked at once. The callbacks set in SetUp
// cover email alone, so changes and ends say nothing about password.
struct TextInputFixture : ::testing::Test {
  std::vector<std::string> drawn;
  std::vector<std::string> changes;  // these outlive the app, which ends the edit as it closes
  std::vector<std::string> ends;
  Application app{ApplicationOptions{}, std::make_unique<testing::RecordingRenderer>(drawn)};
  GameObject& form = app.CreateObject("Form");
  // MakeInput uses form, so form has to be declared first. The boxes span y 100 to 250 and 400 to
  // 550.
  TextInput& email = MakeInput("email", 100);
  TextInput& password = MakeInput("password", 400);

  TextInput& MakeInput(const char* name, float y) {
    TextInput& input = ui::AddTextInput(form, name, std::string("Enter ") + name);
    input.Rect().Place(anchors::kTopLeft, {100, y}, {900, 150});
    return input;
  }

  void SetUp() override {
    password.password = true;
    email.onValueChanged = [this](const std::string& text) { changes.push_back(text); };
    email.onEndEdit = [this](const std::string& text) { ends.push_back(text); };
  }
};

TEST_F(TextInputFixture, TypingGoesToTheFocusedInputAndEndsWhenFocusMoves) {
  app.GetInput().TypeInto(email.Object(), "ab");
  app.RunFrame();
  EXPECT_TRUE(email.IsFocused());
  EXPECT_EQ(email.Text(), "ab");
  // From "ab", backspace leaves "a" and c gives "ac"; the newline adds nothing to the text or to
  // changes.
  app.GetInput().PushKey(Key::kBackspace);
  app.GetInput().PushText("c\n");
  app.RunFrame();
  EXPECT_EQ(email.Text(), "ac");
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a", "ac"}));

  app.GetInput().TypeInto(password.Object(), "pw");
  app.RunFrame();
  // One entry after both the newline and the focus move: the end of the edit is reported once.
  EXPECT_EQ(ends, (std::vector<std::string>{"ac"}));
  EXPECT_EQ(password.Text(), "pw");
  EXPECT_EQ(email.Text(), "ac");
  app.GetInput().PushKey(Key::kEnter);
  app.RunFrame();
  EXPECT_EQ(app.GetInput().Focused(), nullptr);
}

TEST_F(TextInputFixture, MaxLengthCountsCharactersNotBytes) {
  email.maxLength = 3;
  // Each é takes two bytes, so the limit of 3 keeps five bytes and drops the x.
  app.GetInput().TypeInto(email.Object(), "\xC3\xA9t\xC3\xA9" "x");  // "été" then x
  app.RunFrame();
  EXPECT_EQ(email.Text(), "\xC3\xA9t\xC3\xA9");
  // Backspace has to remove both bytes of the last é.
  app.GetInput().PushKey(Key::kBackspace);
  app.RunFrame();
  EXPECT_EQ(email.Text(), "\xC3\xA9t");
  email.SetText("abcdef");
  EXPECT_EQ(email.Text(), "abc");
}

TEST_F(TextInputFixture, APasswordIsDrawnAndDumpedMaskedOnly) {
  app.GetInput().TypeInto(password.Object(), "s3cr\xC3\xA9t");
  app.RunFrame();
  EXPECT_EQ(password.Text(), "s3cr\xC3\xA9t");
  // Six bullets of three bytes each, one per character: é counts once, though the password has
  // seven bytes.
  const std::string bullets = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), bullets), drawn.end());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Enter email"), drawn.end());  // placeholder
  for (const auto& text : drawn) EXPECT_EQ(text.find("s3cr"), std::string::npos) << text;
  EXPECT_EQ(app.DumpTree().find("s3cr"), std::string::npos);

  password.maskCharacter = "*";
  EXPECT_EQ(password.DisplayText(), "******");
}

}  // namespace
}  // namespace brisk::engine
