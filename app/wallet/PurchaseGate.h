#pragma once
// One purchase at a time on the exchange screen. Two purchases that overlap would both start
// from the same stored totals, and the one that completed last would silently undo the other; so
// the screen's offers share one gate, an offer holds it from sending its purchase until its row is
// back at rest, and the other offers are not pressable meanwhile.

#include <memory>

namespace brisk::app::wallet {

class PurchaseGate : public std::enable_shared_from_this<PurchaseGate> {
 public:
  // Releases the gate when destroyed (for a routine, also when it is ended from outside).
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept : gate_(std::move(other.gate_)) {}
    Hold& operator=(Hold&& other) noexcept {
      Release();
      gate_ = std::move(other.gate_);
      return *this;
    }
    ~Hold() { Release(); }
    explicit operator bool() const { return gate_ != nullptr; }

   private:
    friend class PurchaseGate;
    explicit Hold(std::shared_ptr<PurchaseGate> gate) : gate_(std::move(gate)) {}
    void Release() {
      if (gate_ != nullptr) gate_->holder_ = nullptr;
      gate_.reset();
    }
    std::shared_ptr<PurchaseGate> gate_;
  };

  // Make gates with std::make_shared: a hold keeps its gate alive.
  // A hold for `offer`, or an empty hold while the gate is held (by any offer).
  Hold Take(const void* offer) {
    if (holder_ != nullptr) return {};
    holder_ = offer;
    return Hold(shared_from_this());
  }
  // Whether some offer is purchasing.
  bool Busy() const { return holder_ != nullptr; }
  // Whether an offer other than `offer` is purchasing.
  bool HeldByOther(const void* offer) const { return holder_ != nullptr && holder_ != offer; }

 private:
  const void* holder_ = nullptr;
};

}  // namespace brisk::app::wallet
