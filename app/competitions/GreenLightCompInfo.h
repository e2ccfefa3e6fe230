#pragma once
// One coming-soon tile: a competition known only by its name, set on the screen, with its vote
// total from the server. Its vote control opens the vote panel for it.

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

class GreenLightCompInfo : public engine::Component {
 public:
  // `context` outlives the tile.
  explicit GreenLightCompInfo(AppContext& context) : context_(context) {}

  // Set by the screen.
  std::string CompName;
  // The vote panel, which carries GreenLightManager. Non-owning.
  engine::GameObject* GLGB = nullptr;
  // The last reply and the last total received (shown as received).
  std::string wwwText;
  std::string VoteTotal;
  // Shows VoteTotal. Non-owning; may be null.
  engine::Label* VoteTotalTXT = nullptr;

  // The vote control's action: shows the vote panel for this tile's competition.
  void VoteThisComp();
  // Asks GetAllComingSoonComps.php for the total again. A failed request, or "No Data", keeps the
  // label as it is.
  void GetCompTotal();
  // Takes the total out of a reply and shows it.
  void GetName(const std::string& wwtext);

 protected:
  void Start() override { GetCompTotal(); }

 private:
  engine::Routine<> Vote(std::string CompName);

  AppContext& context_;
};

}  // namespace brisk::app::competitions
