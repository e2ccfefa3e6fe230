#pragma once
// The coin-drop game's exchanges with the server, which decides what a drop costs and pays:
// StartCoinDrop.php charges the drop before the coin falls and answers the drop's id, its board's
// version and its seed; ClaimCoinDrop.php replays the drop from where the coin was let go and pays
// the slot its replay reaches. Every answer that carries the server's totals has them stored and
// shown here, refusals too.
//
// Each of the two operations keeps its request id until the server gave it a definite answer, so
// that a press after a lost answer repeats the first request and the server acts once.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/core/OperationId.h"
#include "engine/Component.h"
#include "protocol/MoneyReply.h"
#include "protocol/UrlForm.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::wallet {

class CurrencyManagerScript;

// How the server answered one of the game's requests.
struct CoinDropAnswer {
  enum class Outcome {
    Lost,            // no answer (network error, timeout, an HTTP error page, empty text): try again
    SessionRefused,  // the session is no longer the player's
    Refused,         // the server said no ("Error: ..."); nothing was charged or paid
    Done,            // the server acted
  };
  Outcome outcome = Outcome::Lost;
  // Lost: the error line ("Request Timeout Please Try Again" or "Error Please Try Again");
  // Refused: the server's text, or "Error Please Try Again" for a reply this script never gives.
  std::string message;
  protocol::MoneyReply reply;
};

class DropCoinManager : public engine::Component {
 public:
  // `context` outlives the controller.
  explicit DropCoinManager(AppContext& context) : context_(context) {}

  // The totals last stored: parsed from the settings store at set-up, then the server's.
  std::int32_t tickettotal = 0;
  std::int32_t cointotal = 0;
  // Wired by the screen; may be null. Non-owning.
  CurrencyManagerScript* CMS = nullptr;
  // The last reply text.
  std::string wwwText;
  // The player, read at the first set-up step.
  std::string UserID, Name, Surname, Email;

  // StartCoinDrop.php: the server charges the drop. Done answers carry "DropID:", "BoardVersion:"
  // and "Seed:".
  engine::Routine<CoinDropAnswer> StartCoinDrop();
  // ClaimCoinDrop.php for drop `drop`, let go at `releaseX` on the slide, with `view` (empty, or
  // the watched "coindrop" ad's view id for one more). Done answers carry "Slot:".
  engine::Routine<CoinDropAnswer> ClaimCoinDrop(std::string drop, std::int32_t releaseX, std::string view);

 protected:
  void Awake() override;

 private:
  engine::Routine<CoinDropAnswer> Send(std::string_view path, protocol::UrlForm form, OperationId& operation);
  // The server's totals, stored by the exchange, read back and shown.
  void ShowTotals();
  protocol::UrlForm PlayerForm() const;

  AppContext& context_;
  OperationId startOperation_;
  OperationId claimOperation_;
};

}  // namespace brisk::app::wallet
