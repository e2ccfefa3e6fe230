#pragma once
// A value or what went wrong: the server's way of passing errors that input, files or the
// database cause. Programmer errors are assertions instead.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace brisk::server {

// What kind of failure an error is, for callers that answer each kind their own way.
enum class ErrorCode {
  NotFound,     // what was asked for is not there
  Refused,      // a rule turned the request down
  Conflict,     // it clashes with what is stored (a taken key)
  Unavailable,  // the database, a file or a peer failed; another try may succeed
  Invalid,      // the input or a stored file is malformed
};

struct Error {
  Error(std::string what) : text(std::move(what)) {}  // NOLINT: implicit by design
  Error(const char* what) : text(what) {}             // NOLINT
  Error(ErrorCode kind, std::string what) : code(kind), text(std::move(what)) {}

  ErrorCode code = ErrorCode::Unavailable;
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}       // NOLINT: implicit by design
  Result(Error error) : held_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit by design

  bool Ok() const { return held_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() { assert(Ok()); return std::get<0>(held_); }
  const T& Value() const { assert(Ok()); return std::get<0>(held_); }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  // The error of a failed result.
  const Error& Failure() const { assert(!Ok()); return std::get<1>(held_); }
  ErrorCode Code() const { return Failure().code; }
  // Empty when the result holds a value.
  const std::string& ErrorText() const {
    static const std::string kNone;
    return Ok() ? kNone : Failure().text;
  }

 private:
  std::variant<T, Error> held_;
};

// Success without a value.
struct Done {};
using Status = Result<Done>;

// Passes a failed result on: evaluates `expression` (a Result) and returns its error from the
// calling function, which returns a Result of any type; otherwise the expression's value is the
// value of the whole, as in `auto db = BRISK_TRY(Acquire());`.
// (A statement expression, which GCC and Clang both give.)
#define BRISK_TRY(expression)                                                           \
  __extension__({                                                                       \
    auto brisk_try_result_ = (expression);                                              \
    if (!brisk_try_result_) return ::brisk::server::Error(brisk_try_result_.Failure()); \
    std::move(*brisk_try_result_);                                                      \
  })

}  // namespace brisk::server
