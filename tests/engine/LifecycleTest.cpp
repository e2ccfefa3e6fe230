// Objects and components: hook order, find-by-name, destruction and templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"

namespace brisk::engine {
namespace {

// Writes each lifecycle hook into a shared log as tag and hook name, so that one comparison checks
// both which hooks ran and in what order. The tests create, hide, show, destroy and instantiate
// objects, running frames in between, because some hooks run within the call and others wait for a
// frame. The lookup tests need no log and compare addresses of objects in small trees. The log is
// held by reference and must outlive the recorders.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
  std::string field;  // filled by whoever made the object, read in Start

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  // The field's value at this moment becomes part of the entry; left empty, the entry is "Start "
  // with a trailing space.
  void Start() override { Note("Start " + field); }
  void Update() override {
    // Logs the first update alone, so the expected log does not depend on how many frames ran.
    if (updates_++ == 0) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const std::string& what) { log_.push_back(tag_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string tag_;
  int updates_ = 0;
};

using Log = std::vector<std::string>;

TEST(Lifecycle, HooksRunInOrderAndStartSeesTheFieldsFilledAfterCreation) {
  Log log;  // outlives the app, whose objects write to it until they are gone
  Application app;
  Recorder& recorder = app.CreateObject("Thing").AddComponent<Recorder>(log, "r");
  recorder.field = "filled";
  // Both hooks ran inside the call that added the component, before the field was filled; Start is
  // the first hook that can see it.
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable"}));
  app.RunFrames(2);
  // Hiding and showing again repeats OnDisable and OnEnable, but not Awake or Start.
  recorder.Object().SetActive(false);
  recorder.Object().SetActive(true);
  app.Destroy(recorder.Object());
  EXPECT_EQ(log.back(), "r:OnDisable");  // at once
  app.RunFrame();                        // freed at the end of the frame
  EXPECT_EQ(log, (Log{"r:Awake", "r:OnEnable", "r:Start filled", "r:Update", "r:OnDisable", "r:OnEnable",
                      "r:OnDisable", "r:OnDestroy"}));
}

TEST(Lifecycle, AnObjectMadeInactiveWakesWhenFirstShownAndQuitReachesEveryone) {
  Log log;  // outlives the app, whose objects write to it until they are gone
  Application app;
  GameObject& parent = app.CreateObject("Parent");
  parent.SetActive(false);
  // Under an inactive parent not even Awake runs, so the log stays empty until the parent is
  // shown.
  parent.AddChild("Child").AddComponent<Recorder>(log, "c");
  app.RunFrames(2);
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  app.RunFrame();
  // The frame after the quit sends the quit hook and then tears the objects down, all while the
  // application itself still exists.
  app.Quit();
  app.RunFrame();
  EXPECT_EQ(log, (Log{"c:Awake", "c:OnEnable", "c:Start ", "c:Update", "c:OnApplicationQuit", "c:OnDisable",
                      "c:OnDestroy"}));
}

TEST(Lifecycle, FindSkipsInactiveAndDestroyedObjectsAtOnce) {
  Application app;
  GameObject& manager = app.CreateObject("Manager");
  GameObject& panel = manager.AddChild("Panel");
  GameObject& button = panel.AddChild("SubmitButton");
  EXPECT_EQ(app.Find("SubmitButton"), &button);
  // A path may begin at any depth, here at a child of the root object, but each further part must
  // be a direct child of the one before.
  EXPECT_EQ(app.Find("Panel/SubmitButton"), &button);
  EXPECT_EQ(app.Find("Manager/Panel/SubmitButton"), &button);
  EXPECT_EQ(app.Find("Manager/SubmitButton"), nullptr);  // not a direct child
  EXPECT_EQ(manager.FindChild("SubmitButton"), &button);

  panel.SetActive(false);
  EXPECT_EQ(app.Find("SubmitButton"), nullptr);
  EXPECT_EQ(manager.FindChild("SubmitButton"), nullptr);
  // The second argument includes inactive objects in the search.
  EXPECT_EQ(manager.FindChild("SubmitButton", true), &button);
  panel.SetActive(true);

  // Destroying the panel hides its whole subtree from lookups and takes it off its parent's child
  // list, before any frame has run.
  app.Destroy(panel);
  EXPECT_EQ(app.Find("SubmitButton"), nullptr);  // same frame
  EXPECT_EQ(app.Find("Panel"), nullptr);
  EXPECT_EQ(manager.ChildCount(), 0u);
  EXPECT_EQ(app.Find("Manager"), &manager);
}

TEST(Lifecycle, FindAllListsSameNamedObjectsInTreeOrder) {
  Application app;
  GameObject& list = app.CreateObject("List");
  GameObject& first = list.AddChild("Row");
  // This row's own flag is on, so it is the inactive parent that keeps it out of the results.
  list.AddChild("Hidden").AddChild("Row").SetActive(true);
  list.FindChild("Hidden")->SetActive(false);
  GameObject& second = list.AddChild("Row");
  EXPECT_EQ(app.FindAll("Row"), (std::vector<GameObject*>{&first, &second}));
}

TEST(Lifecycle, InstantiateNamesTheCloneAndWakesTheTreeAfterTheBuild) {
  Log log;  // outlives the app, whose objects write to it until they are gone
  Application app;
  GameObject& content = app.CreateObject("Content");
  // Hooks are held back while the builder runs, which is why "built" comes first. Then the tree
  // wakes from the root down, each component getting Awake and OnEnable before the next one.
  const Template card{"CompCard", [&log](GameObject& root) {
                        root.AddComponent<Recorder>(log, "root");
                        root.AddChild("Title").AddComponent<Recorder>(log, "title");
                        log.push_back("built");
                      }};
  GameObject& clone = app.Instantiate(card, &content);
  EXPECT_EQ(clone.Name(), "CompCard(Clone)");
  EXPECT_EQ(clone.Parent(), &content);
  EXPECT_EQ(app.Find("CompCard(Clone)/Title"), clone.FindChild("Title"));
  EXPECT_EQ(log, (Log{"built", "root:Awake", "root:OnEnable", "title:Awake", "title:OnEnable"}));
  GameObject& second = app.Instantiate(card, &content);
  EXPECT_EQ(content.Child(1), &second);
}

TEST(Lifecycle, ObjectsMadeDuringAFrameStartInTheNextFrameBeforeTheirFirstUpdate) {
  // Creates an object from inside an update. The new object wakes at once, but its Start and first
  // update wait for the next frame. The flag keeps later updates from making more.
  struct Spawner : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override {
      if (spawned) return;
      spawned = true;
      App().CreateObject("Spawned").AddComponent<Recorder>(*log, "s");
    }
    bool spawned = false;
  };
  Log log;  // outlives the app, whose objects write to it until they are gone
  Application app;
  // The log pointer is filled after creation, in time for the first update, which is the first to
  // use it.
  app.CreateObject("Spawner").AddComponent<Spawner>().log = &log;
  app.RunFrame();
  EXPECT_EQ(log, (Log{"s:Awake", "s:OnEnable"}));
  app.RunFrame();
  EXPECT_EQ(log, (Log{"s:Awake", "s:OnEnable", "s:Start ", "s:Update"}));
}

}  // namespace
}  // namespace brisk::engine
