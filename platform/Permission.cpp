/*
 * Answers from the kept word when there is one, and otherwise queues responses behind a single
 * dialog. The queue doubles as the sign that a dialog is up, so whatever empties it also allows
 * the next dialog. A file that is missing or holds another word counts as no answer.
 */
#include "platform/Permission.h"

#include <cstdint>
#include <fstream>
#include <span>
#include <utility>

#include "platform/Log.h"
#include "platform/detail/AtomicFile.h"

namespace brisk::platform {
namespace {

constexpr char kGranted[] = "granted";
constexpr char kDenied[] = "denied";

std::optional<bool> ReadAnswer(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  std::ifstream in(file);
  std::string word;
  if (!(in >> word)) return std::nullopt;
  if (word == kGranted) return true;
  if (word == kDenied) return false;
  return std::nullopt;
}

}  // namespace

Permission::Permission(std::string name, std::filesystem::path file, Logger& log)
    : name_(std::move(name)), file_(std::move(file)), log_(log), answer_(ReadAnswer(file_)) {}

Permission::~Permission() { *alive_ = false; }

void Permission::Request(const Dialog& dialog, Response response) {
  if (answer_) {
    if (response) response(*answer_);
    return;
  }
  if (!dialog) {
    if (response) response(false);
    return;
  }
  const bool dialogUp = !waiting_.empty();
  // An empty response still needs an entry, because an empty waiting_ would mean that no dialog is
  // up.
  waiting_.push_back(response ? std::move(response) : [](bool) {});
  if (dialogUp) return;
  dialog([alive = std::weak_ptr<bool>(alive_), this](bool granted) {
    // The weak pointer expires with the permission, so a late answer never touches a destroyed
    // object; a second answer is ignored.
    if (alive.expired() || answer_) return;
    Keep(granted);
    // The answer is kept and the queue emptied first, so a response may call Request again without
    // changing the list being walked.
    for (Response& waiting : std::exchange(waiting_, {})) waiting(granted);
  });
}

void Permission::Keep(bool granted) {
  answer_ = granted;
  const std::string word = granted ? kGranted : kDenied;
  log_.Log(name_ + ": " + word);
  if (file_.empty()) return;
  const std::string error = detail::ReplaceFileAtomically(
      file_, std::span(reinterpret_cast<const std::uint8_t*>(word.data()), word.size()));
  if (!error.empty()) log_.Warning("Cannot keep the " + name_ + ": " + error);
}

}  // namespace brisk::platform
