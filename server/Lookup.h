#pragma once
// What looking one record up came to: the record, no such record, or a failure to look (the
// database was unreachable). The three are told apart by name, never by the nesting of an
// optional inside a Result.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "server/Result.h"

namespace brisk::server {

template <class T>
class [[nodiscard]] Lookup {
 public:
  Lookup(T found) : held_(std::in_place_index<0>, std::move(found)) {}      // NOLINT: implicit by design
  Lookup(Error failure) : held_(std::in_place_index<2>, std::move(failure)) {}  // NOLINT: implicit by design
  // A read that answers nullopt for no row.
  Lookup(Result<std::optional<T>> read)  // NOLINT: implicit by design
      : held_(!read ? Held(std::in_place_index<2>, read.Failure())
                    : *read ? Held(std::in_place_index<0>, std::move(**read)) : Held(std::in_place_index<1>)) {}
  static Lookup NotFound() { return Lookup(Held(std::in_place_index<1>)); }

  bool Found() const { return held_.index() == 0; }
  bool IsNotFound() const { return held_.index() == 1; }
  bool Failed() const { return held_.index() == 2; }

  const T& Record() const { assert(Found()); return std::get<0>(held_); }
  T& Record() { assert(Found()); return std::get<0>(held_); }
  const Error& Failure() const { assert(Failed()); return std::get<2>(held_); }
  const std::string& ErrorText() const { return Failure().text; }

 private:
  using Held = std::variant<T, std::monostate, Error>;
  explicit Lookup(Held held) : held_(std::move(held)) {}
  Held held_;
};

}  // namespace brisk::server
