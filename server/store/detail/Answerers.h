#pragma once
// Fulfils promises on threads of their own. Waking a waiting thread costs the thread that wakes it
// a system call and a scheduler's round, several microseconds each; handing a batch of answers
// here leaves that cost to these threads, and the thread that made the answers goes on with its
// own work at once. The first thread takes each batch and shares it out, so that the hand-over
// costs its maker one wake at most.

#include <condition_variable>
#include <cstddef>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "server/Result.h"

namespace brisk::server::detail {

class Answerers {
 public:
  // A promise and the answer it is to be given.
  using Answer = std::pair<std::promise<Status>, Status>;

  explicit Answerers(std::size_t threads);
  // Gives every answer handed so far, then ends the threads.
  ~Answerers();
  Answerers(const Answerers&) = delete;
  Answerers& operator=(const Answerers&) = delete;

  // Takes the answers (and leaves `answers` empty) and returns at once; they are given soon after.
  void Hand(std::vector<Answer>& answers);

 private:
  struct Mailbox {
    std::mutex mutex;
    std::condition_variable handed;
    std::vector<Answer> waiting;
    bool stopping = false;
    std::thread thread;
  };
  static void Put(Mailbox& box, std::vector<Answer>& answers);
  static void Stop(Mailbox& box);
  void Loop(std::size_t index);
  void ShareOut(std::vector<Answer>& giving);

  std::vector<std::unique_ptr<Mailbox>> boxes_;
};

}  // namespace brisk::server::detail
