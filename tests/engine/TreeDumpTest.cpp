// The JSON dump of the object tree that scripted sessions read.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/UiBuilder.h"

namespace brisk::engine {
namespace {

// Builds a screen, parses the dump of its object tree and checks that names, texts, component
// types and control states match what was built; the empty LoginManager gives the dump a component
// class defined in the test to name.
class LoginManager : public Component {};

TEST(TreeDump, ShowsNamesStatesComponentsTextsAndControls) {
  Application app;
  app.RegisterScreen("Login", [](Application& a) {
    GameObject& canvas = a.CreateObject("Canvas");
    canvas.AddComponent<LoginManager>();
    ui::AddLabel(canvas, "ErrorText", "Error Please Try Again");
    Button& submit = ui::AddButton(canvas, "SubmitButton", "Log in");
    submit.interactable = false;
    ui::AddToggle(canvas, "Terms", "Terms", true);
    // An inactive object stays in the dump with shown set to false, so it counts among the four
    // children.
    ui::AddPanel(canvas, "TermMenu", colours::kGrey).Object().SetActive(false);
  });
  ASSERT_TRUE(app.LoadScreen("Login"));
  const auto tree = nlohmann::json::parse(app.DumpTree());
  EXPECT_EQ(tree["screen"], "Login");
  const auto& canvas = tree["objects"][0];
  EXPECT_EQ(canvas["name"], "Canvas");
  EXPECT_EQ(canvas["components"], nlohmann::json::array({"LoginManager"}));
  const auto& children = canvas["children"];
  // Stops on a wrong count, since indexing a const JSON array past its end is undefined.
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0]["text"], "Error Please Try Again");
  EXPECT_EQ(children[1]["interactable"], false);
  EXPECT_EQ(children[1]["children"][0]["text"], "Log in");
  EXPECT_EQ(children[2]["isOn"], true);
  EXPECT_EQ(children[3]["shown"], false);
  EXPECT_EQ(children[3]["components"], nlohmann::json::array({"Panel"}));
}

}  // namespace
}  // namespace brisk::engine
