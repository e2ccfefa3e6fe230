#pragma once
// The vote panel of the coming-soon tiles, on the panel object itself. Its send button casts one
// vote for `CompName`: it reads the competition's total from the server and writes the total plus
// one back; the server counts the vote and takes its coin in one step, and its reply ends with the
// player's totals, which are stored and shown. Then "Done." shows, the three tiles refresh and the
// panel closes. A vote needs a coin total above 0.
//
// A vote that is refused, or whose answer is lost, says so and makes the send button usable again.
// A lost one keeps its request id and its total: the next press (after a Close too) sends the same
// vote again, which the server counts once.

#include <optional>
#include <string>
#include <string_view>

#include "app/core/OperationId.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Routine.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

// The panel's message texts.
inline constexpr std::string_view kNotEnoughCoins = "Not Enought Coins";
inline constexpr std::string_view kSendingMessage = "Sending...";
inline constexpr std::string_view kVoteDone = "Done.";
inline constexpr std::string_view kEmptyReplyMessage = "Error Try Again";

class GreenLightManager : public engine::Component {
 public:
  // "Not Enought Coins" shows this long (game seconds); "Done." shows kDoneSeconds.
  static constexpr float kResetSeconds = 1.5f;
  static constexpr float kDoneSeconds = 1.0f;

  // `context` outlives the panel.
  explicit GreenLightManager(AppContext& context) : context_(context) {}

  // The logged-in player, read at set-up.
  std::string UserID, Name, Surname, Email;
  // The totals as decimal text, read afresh by each vote.
  std::string tickettotal, cointotal;
  // Set by the tile that opened the panel; replaced by the name in the server's reply.
  std::string CompName;
  // The total read from the server before the vote.
  std::string VoteTotal;
  // Wired by the screen; all non-owning.
  engine::GameObject* ThisGB = nullptr;  // the panel itself
  engine::Button* SendButton = nullptr;
  engine::Label* NameText = nullptr;
  engine::Label* ErrorText = nullptr;
  engine::GameObject* Comp1 = nullptr;  // the three tiles, each with a GreenLightCompInfo
  engine::GameObject* Comp2 = nullptr;
  engine::GameObject* Comp3 = nullptr;
  // The last reply.
  std::string wwwText;

  // The send button's action.
  void SendVote();
  // The close control's action: back to idle, and hidden.
  void Close();
  // Takes the name and total out of a reply and writes the total plus one.
  void GetName(const std::string& wwtext);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine<> Reset();
  engine::Routine<> Vote(std::string CompName);
  engine::Routine<> UpdateVote(std::string CompName, std::string vottat);
  engine::Routine<> FinishVote();
  void FailStep(std::string message);
  void SetSendable(bool sendable);
  void ShowMessage(std::string_view text, bool isSuccess = false);
  void RefreshTiles();

  AppContext& context_;
  // The vote whose answer was lost: the tile it was cast from, and what was sent.
  struct PendingVote {
    std::string tileName;
    std::string compName;
    std::string total;
  };
  std::optional<PendingVote> pendingVote_;
  std::string votingTile_;  // the tile's name at the press under way
  OperationId voteOperation_;
  engine::RoutineHandle vote_;
};

}  // namespace brisk::app::competitions
