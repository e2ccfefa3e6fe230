/*
 * Plays the part of Sign in with Apple inside the process, for one Apple ID. The service and its
 * clients share one State, which records whether the app is authorized or revoked and which
 * outcomes are staged. A client request reads or changes that State at once but only queues its
 * callback, and the client's Update runs what is queued. Revoke changes the State and queues a
 * notice for the clients that still live. MakeDemoAppleSignIn builds a service whose user id comes
 * from its signing key. Nothing is locked, so a service and its clients belong on one thread.
 */
#include "platform/SimulatedAppleSignIn.h"

#include <sodium.h>

#include <chrono>
#include <deque>
#include <utility>
#include <vector>

namespace brisk::platform {
namespace {

constexpr int kCancelledCode = 1001;
constexpr int kFailedCode = 1004;

// One client's queue of callbacks that its Update() delivers.
struct ClientQueue {
  std::deque<std::function<void()>> pending;
  AppleSignInClient::RevokedCallback revoked;
};

}  // namespace

// Held by shared_ptr from the service and each client, so a client goes on working after the
// service is destroyed.
struct SimulatedAppleSignIn::State {
  SimulatedAppleSignInOptions options;
  bool authorized = false;
  bool revoked = false;
  bool detailsShared = false;  // the name and e-mail go out with the first authorization only
  SimulatedLoginOutcome nextLogin = SimulatedLoginOutcome::kAppleIdCredential;
  bool failNextState = false;
  // Weak, so that a destroyed client's queue goes with it; Revoke drops the expired entries.
  std::vector<std::weak_ptr<ClientQueue>> clients;

  std::int64_t Now() const {
    if (options.now) return options.now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // shareDetails governs only the credential's own fields; the token is given the e-mail either
  // way.
  std::shared_ptr<AppleCredential> Credential(bool shareDetails) const {
    auto credential = std::make_shared<AppleCredential>();
    const SimulatedAppleId& id = options.appleId;
    credential->user = id.user;
    if (shareDetails && !id.email.empty()) credential->email = id.email;
    if (shareDetails && !id.name.ToText().empty()) credential->fullName = id.name;
    if (options.signer) {
      const std::int64_t now = Now();
      // The last two values are now and the end of the lifetime: 1000 and 1600 for a lifetime of
      // 600.
      credential->identityToken = options.signer->Sign(
          {options.issuer, options.audience, id.user, id.email, now, now + options.tokenLifetimeSeconds});
    }
    return credential;
  }

  // The staged outcome, or the normal one; a staged outcome is used once.
  SimulatedLoginOutcome TakeOutcome() { return std::exchange(nextLogin, SimulatedLoginOutcome::kAppleIdCredential); }
};

namespace {

class SimulatedClient final : public AppleSignInClient {
 public:
  explicit SimulatedClient(std::shared_ptr<SimulatedAppleSignIn::State> state)
      : state_(std::move(state)), queue_(std::make_shared<ClientQueue>()) {
    state_->clients.push_back(queue_);
  }

  void Update() override {
    // Callbacks may start further requests; those wait for the next Update, as a real service's would.
    auto due = std::exchange(queue_->pending, {});
    for (auto& callback : due) callback();
  }

  void SetCredentialsRevokedCallback(RevokedCallback callback) override { queue_->revoked = std::move(callback); }

  void LoginWithAppleId(AppleLoginScopes scopes, CredentialCallback onSuccess, ErrorCallback onError) override {
    auto& state = *state_;
    const auto outcome = state.TakeOutcome();
    // A staged answer leaves the authorization as it was.
    if (Answered(outcome, onSuccess, onError)) return;
    // Read before the flag is set below, or the first login would share nothing. The flag is set
    // whatever the scopes, so a first login without the e-mail scope also uses up the e-mail.
    const bool share = !state.detailsShared;
    state.authorized = true;
    state.revoked = false;
    state.detailsShared = true;
    auto credential = state.Credential(share);
    if (!scopes.email) credential->email.reset();
    if (!scopes.fullName) credential->fullName.reset();
    Queue([onSuccess, credential] { onSuccess(credential); });
  }

  // Takes a staged outcome just as a full login does. Otherwise it needs an earlier login that
  // still stands, and its credential has no name or e-mail.
  void QuickLogin(CredentialCallback onSuccess, ErrorCallback onError) override {
    auto& state = *state_;
    const auto outcome = state.TakeOutcome();
    if (Answered(outcome, onSuccess, onError)) return;
    if (!state.authorized || state.revoked) {
      Queue([onError] { onError({kCancelledCode, "No credentials are available for quick login"}); });
      return;
    }
    auto credential = state.Credential(false);
    Queue([onSuccess, credential] { onSuccess(credential); });
  }

  void GetCredentialState(const std::string& appleUserId, StateCallback onSuccess, ErrorCallback onError) override {
    if (std::exchange(state_->failNextState, false)) {
      Queue([onError] { onError({kFailedCode, "The credential state could not be read"}); });
      return;
    }
    // Settled at the request, not at delivery: a Revoke before the next Update does not change
    // this answer.
    AppleCredentialState credentialState = StateFor(*state_, appleUserId);
    Queue([onSuccess, credentialState] { onSuccess(credentialState); });
  }

  static AppleCredentialState StateFor(const SimulatedAppleSignIn::State& state, const std::string& user) {
    if (user != state.options.appleId.user) return AppleCredentialState::NotFound;
    // Tested before authorized, which Revoke clears as well; the other order would report NotFound
    // after a revocation.
    if (state.revoked) return AppleCredentialState::Revoked;
    return state.authorized ? AppleCredentialState::Authorized : AppleCredentialState::NotFound;
  }

 private:
  // Answers a staged failure outcome; false for the normal answer, which the caller builds.
  bool Answered(SimulatedLoginOutcome outcome, const CredentialCallback& onSuccess, const ErrorCallback& onError) {
    switch (outcome) {
      case SimulatedLoginOutcome::kAppleIdCredential:
        return false;
      case SimulatedLoginOutcome::kCancelled:
        Queue([onError] { onError({kCancelledCode, "The user canceled the authorization attempt"}); });
        return true;
      case SimulatedLoginOutcome::kNoCredential:
        Queue([onSuccess] { onSuccess(nullptr); });
        return true;
      case SimulatedLoginOutcome::kOtherCredential: {
        auto credential = std::make_shared<AppleCredential>();
        credential->user = state_->options.appleId.user;
        credential->isAppleIdCredential = false;
        Queue([onSuccess, credential] { onSuccess(credential); });
        return true;
      }
    }
    return false;
  }

  void Queue(std::function<void()> callback) { queue_->pending.push_back(std::move(callback)); }

  std::shared_ptr<SimulatedAppleSignIn::State> state_;
  std::shared_ptr<ClientQueue> queue_;
};

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // One extra char holds the terminator that sodium_bin2hex writes, removed below: 16 bytes need
  // 33 chars and give 32 digits.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

}  // namespace

SimulatedAppleSignIn::SimulatedAppleSignIn(SimulatedAppleSignInOptions options)
    : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
}

SimulatedAppleSignIn::~SimulatedAppleSignIn() = default;

std::unique_ptr<AppleSignInClient> SimulatedAppleSignIn::CreateClient() {
  return std::make_unique<SimulatedClient>(state_);
}

void SimulatedAppleSignIn::Revoke() {
  state_->revoked = true;
  state_->authorized = false;
  state_->detailsShared = false;  // a later authorization is a first one again
  auto& clients = state_->clients;
  std::erase_if(clients, [](const std::weak_ptr<ClientQueue>& client) { return client.expired(); });
  for (const auto& weak : clients) {
    auto client = weak.lock();
    if (!client) continue;
    // The queue holds this callback, so a strong pointer back would keep the queue alive in a
    // cycle. The revoked callback is looked up at delivery, so one set after Revoke but before
    // Update still runs.
    client->pending.push_back([queue = std::weak_ptr<ClientQueue>(client)] {
      if (auto live = queue.lock(); live && live->revoked) live->revoked("Credentials revoked by the user");
    });
  }
}

// One slot serves the whole service: the first client to log in, quickly or not, takes it, and
// staging again before that replaces it.
void SimulatedAppleSignIn::StageNextLogin(SimulatedLoginOutcome outcome) { state_->nextLogin = outcome; }

void SimulatedAppleSignIn::FailNextCredentialState() { state_->failNextState = true; }

AppleCredentialState SimulatedAppleSignIn::StateOf(const std::string& appleUserId) const {
  return SimulatedClient::StateFor(*state_, appleUserId);
}

const SimulatedAppleId& SimulatedAppleSignIn::AppleId() const { return state_->options.appleId; }

std::unique_ptr<SimulatedAppleSignIn> MakeDemoAppleSignIn(const std::filesystem::path& dataDirectory,
                                                          std::string& errorText) {
  auto made = IdentityTokenSigner::LoadOrCreate(dataDirectory);
  if (!made.signer) {
    errorText = made.errorText;
    return nullptr;
  }
  // The identifier has the service's shape: a team-scoped number, a 32-digit hex id and a suffix.
  unsigned char digest[crypto_hash_sha256_BYTES];
  const std::string& keyId = made.signer->KeyId();
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(keyId.data()), keyId.size());
  SimulatedAppleSignInOptions options;
  // With first digest bytes 27 and 130 the id starts "00170", since only their last digits count;
  // bytes 2 to 17 give the 32 hex digits, and a byte 18 of 200 gives the suffix 1200.
  options.appleId.user = "001" + std::to_string(digest[0] % 10) + std::to_string(digest[1] % 10) + "." +
                         Hex(digest + 2, 16) + "." + std::to_string(1000 + digest[18] % 9000);
  options.appleId.email = "demo.player@example.com";
  options.appleId.name = {"Demo", "", "Player"};
  options.signer = std::move(made.signer);
  return std::make_unique<SimulatedAppleSignIn>(std::move(options));
}

}  // namespace brisk::platform
