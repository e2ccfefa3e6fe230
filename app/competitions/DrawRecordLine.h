#pragma once
// The competition screen's line on its checkable draw, from GetDrawRecord.php asked with the
// player's session: the commitment's first 12 characters and the player's own receipt numbers,
// and once drawn, which entry won and whose it is. A competition added before draws could be
// checked, or a record that cannot be had, leaves the line hidden.

#include <string>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Routine.h"
#include "protocol/ReplyRecords.h"

namespace brisk::app {
class AppContext;
}

namespace brisk::app::competitions {

class DrawRecordLine : public engine::Component {
 public:
  static constexpr std::size_t kCommitmentShown = 12;

  // `context` outlives the line.
  explicit DrawRecordLine(AppContext& context) : context_(context) {}

  // The competition, filled before set-up. Wired by the screen; non-owning, may be null.
  std::string ID;
  engine::Label* DrawRecordText = nullptr;

  // The line for `record`, as the label shows it.
  static std::string TextFor(const protocol::DrawRecordReply& record);

 protected:
  void Start() override;

 private:
  engine::Routine<> Fetch(std::string id);

  AppContext& context_;
};

}  // namespace brisk::app::competitions
