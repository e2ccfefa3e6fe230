// The operator's commands over the console's operators.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "server/admin/AdminCommands.h"
#include "server/domain/Operators.h"
#include "server/domain/SessionTokens.h"

namespace brisk::server {
namespace {

// Writes `password` to a new file that only its owner may read; an existing file is never
// overwritten, so a password file cannot be swapped under a link.
Status WriteOwnerOnly(const std::filesystem::path& file, const std::string& password) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Error{"cannot create " + file.string() + ": " + std::strerror(errno)};
  const std::string line = password + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return Error{"cannot write " + file.string()};
  return Done{};
}

Result<std::string> ReadPasswordLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string password;
  if (!in || !std::getline(in, password)) return Error{"cannot read a password from " + file.string()};
  return password;
}

}  // namespace

Result<std::string> AdminCommands::AddOperator(const std::string& email, const OperatorPassword& password) {
  const PasswordHasher hasher;
  Operators operators(store_, clock_, hasher);
  if (!password.from.empty()) {
    const auto chosen = BRISK_TRY(ReadPasswordLine(password.from));
    BRISK_TRY(operators.Add(email, chosen));
    return "added operator " + email;
  }
  // The generated password goes to its file first, so that an operator is never made whose
  // password no one was told.
  const auto generated = NewSessionToken();
  BRISK_TRY(WriteOwnerOnly(password.to, generated));
  if (auto added = operators.Add(email, generated); !added) {
    std::filesystem::remove(password.to);
    return added.Failure();
  }
  return "added operator " + email + "; the password is in " + password.to.string();
}

Result<std::string> AdminCommands::RemoveOperator(const std::string& email) {
  const PasswordHasher hasher;
  Operators operators(store_, clock_, hasher);
  BRISK_TRY(operators.Remove(email));
  return "removed operator " + email + " and ended their sessions";
}

Result<std::string> AdminCommands::ListOperators() {
  const auto operators = BRISK_TRY(store_.ListOperators());
  std::string text;
  for (const auto& record : operators) text += std::to_string(record.id) + " " + record.email + "\n";
  return text;
}

}  // namespace brisk::server
