#pragma once
// The password verifier kept under "Pass": an Argon2id string (libsodium, interactive limits) that
// holds a fresh random salt and the hash together. The clear password is never stored.

#include <string>
#include <string_view>

#include "engine/BackgroundJob.h"

namespace brisk::app::accounts {

// A fresh verifier of `password` (a new salt every call). Costs one Argon2id hash, about 70 ms
// and 64 MiB. Empty only when hashing fails for lack of memory; an empty verifier matches nothing.
std::string MakePasswordVerifier(std::string_view password);

// True when `password` (exact bytes: case and spaces count) matches `verifier`. An empty,
// malformed or clear-text verifier matches no password.
bool PasswordMatches(std::string_view password, std::string_view verifier);

// The same two, run on `pool` so that the hash never stalls a frame; await the job on the main loop.
engine::BackgroundJob<std::string> MakePasswordVerifierInBackground(engine::WorkerPool& pool, std::string password);
engine::BackgroundJob<bool> PasswordMatchesInBackground(engine::WorkerPool& pool, std::string password,
                                                        std::string verifier);

}  // namespace brisk::app::accounts
