#include "server/store/detail/Answerers.h"

#include <algorithm>
#include <iterator>

namespace brisk::server::detail {

Answerers::Answerers(std::size_t threads) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) boxes_.push_back(std::make_unique<Mailbox>());
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->thread = std::thread([this, i] { Loop(i); });
}

// The first thread ends first: it is the only one that hands answers to the others.
Answerers::~Answerers() {
  for (auto& box : boxes_) Stop(*box);
}

void Answerers::Hand(std::vector<Answer>& answers) { Put(*boxes_.front(), answers); }

void Answerers::Put(Mailbox& box, std::vector<Answer>& answers) {
  if (answers.empty()) return;
  bool wasEmpty = false;
  {
    std::lock_guard lock(box.mutex);
    wasEmpty = box.waiting.empty();
    box.waiting.insert(box.waiting.end(), std::make_move_iterator(answers.begin()),
                       std::make_move_iterator(answers.end()));
  }
  answers.clear();
  // A thread with answers waiting has been woken already, or looks again before it sleeps.
  if (wasEmpty) box.handed.notify_one();
}

void Answerers::Stop(Mailbox& box) {
  {
    std::lock_guard lock(box.mutex);
    box.stopping = true;
  }
  box.handed.notify_one();
  box.thread.join();
}

void Answerers::Loop(std::size_t index) {
  Mailbox& box = *boxes_[index];
  std::vector<Answer> giving;
  std::unique_lock lock(box.mutex);
  for (;;) {
    box.handed.wait(lock, [&] { return box.stopping || !box.waiting.empty(); });
    if (box.waiting.empty()) return;  // stopping, and everything given
    giving.swap(box.waiting);
    lock.unlock();
    if (index == 0) ShareOut(giving);
    for (auto& [promise, outcome] : giving) promise.set_value(std::move(outcome));
    giving.clear();
    lock.lock();
  }
}

// Leaves the first thread its share of `giving` and hands each other thread one of its own.
void Answerers::ShareOut(std::vector<Answer>& giving) {
  const std::size_t share = (giving.size() + boxes_.size() - 1) / boxes_.size();
  std::vector<Answer> handed;
  for (std::size_t i = 1; i < boxes_.size() && giving.size() > share; ++i) {
    const auto from = giving.end() - static_cast<std::ptrdiff_t>(std::min(share, giving.size() - share));
    handed.assign(std::make_move_iterator(from), std::make_move_iterator(giving.end()));
    giving.erase(from, giving.end());
    Put(*boxes_[i], handed);
  }
}

}  // namespace brisk::server::detail
