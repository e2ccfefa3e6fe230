#pragma once
// A value or the text of what went wrong: the server's way of passing errors that input,
// files or the database cause. Programmer errors are assertions instead.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace brisk::server {

struct Error {
  std::string text;
};

template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : error_(std::move(error.text)) {}  // NOLINT: implicit by design

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  T& Value() { assert(Ok()); return *value_; }
  const T& Value() const { assert(Ok()); return *value_; }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  // Empty when the result holds a value.
  const std::string& ErrorText() const { return error_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

// Success without a value.
struct Done {};
using Status = Result<Done>;

}  // namespace brisk::server

// Returns the error of `expr` (a Status or any Result) from the calling function.
#define BRISK_TRY(expr)                                                      \
  do {                                                                       \
    if (auto tried_ = (expr); !tried_) return ::brisk::server::Error{tried_.ErrorText()}; \
  } while (false)

// Declares `name` as the value of `expr`, or returns its error from the calling function.
#define BRISK_TRY_ASSIGN(name, expr)                                   \
  auto name##Result_ = (expr);                                         \
  if (!name##Result_) return ::brisk::server::Error{name##Result_.ErrorText()}; \
  auto& name = *name##Result_
