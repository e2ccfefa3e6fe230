// The HTTP front from raw bytes: a connection's worth of bytes goes through the request reader
// with its limits, every whole request through the real router and scripts over a temporary
// SQLite file, and every answer is framed as the connection frames it. Properties: nothing
// crashes or trips a sanitizer, every answer has a valid status, and an answer to HEAD carries
// no body.

#include <utility>  // before Asio: Boost 1.74 needs it with C++20

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

#include "fuzz/Property.h"
#include "server/GameServer.h"
#include "server/http/RequestHandler.h"
#include "server/http/RequestReader.h"
#include "support/TempDir.h"

namespace {

// Removed when the run ends.
const std::filesystem::path& TempDirectory() {
  static const brisk::test::TempDir dir;
  return dir.Path();
}

using namespace brisk::server;
namespace http = boost::beast::http;

const RequestHandler& Requests() {
  static GameServer* server = [] {
    const auto& dir = TempDirectory();
    ServerConfig config;
    config.database = (dir / "server.db").string();
    config.picturesDir = dir / "pictures";
    config.logPath = dir / "server.log";
    config.passwordCost = PasswordCost::TestOnly;
    config.clock = [] { return std::int64_t{1'900'000'000}; };
    auto* made = new GameServer(config);  // lives for the whole run
    if (auto opened = made->Open(); !opened) {
      std::fprintf(stderr, "cannot open the server: %s\n", opened.ErrorText().c_str());
      std::abort();
    }
    std::ofstream(config.picturesDir / "prize.png") << "\x89PNG picture";
    return made;
  }();
  return server->Requests();
}

using brisk::fuzz::Check;

void CheckResponse(const HttpResponse& response, http::verb method) {
  Check(response.result_int() >= 100 && response.result_int() <= 599, "an answer has a valid status");
  if (method == http::verb::head) Check(response.body().empty(), "an answer to HEAD carries no body");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& requests = Requests();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // A third of the inputs arrive a few bytes at a time, as from a slow client.
  const std::size_t step = size % 3 == 0 ? 1 + size % 7 : size + 1;
  RequestReader reader;
  auto progress = reader.Parse();
  for (int requestsLeft = 64; requestsLeft > 0;) {
    switch (progress) {
      case RequestReader::Progress::NeedMore: {
        if (input.empty()) {
          progress = reader.EndOfStream();
          break;
        }
        const auto room = reader.Room();
        const std::size_t bytes = std::min({room.size(), step, input.size()});
        std::memcpy(room.data(), input.data(), bytes);
        reader.Commit(bytes);
        input.remove_prefix(bytes);
        progress = reader.Parse();
        break;
      }
      case RequestReader::Progress::HeaderDone:
        progress = reader.Parse();
        break;
      case RequestReader::Progress::RequestDone: {
        const auto& request = reader.Request();
        const auto response = Frame(requests.Handle(request, RequestContext{"127.0.0.1"}), request.method(),
                                    request.keep_alive());
        CheckResponse(response, request.method());
        if (!response.keep_alive()) return 0;
        --requestsLeft;
        reader.StartRequest();
        progress = reader.Parse();
        break;
      }
      case RequestReader::Progress::Failed:
        if (auto refusal = reader.Refusal()) {
          const auto response = Frame(std::move(*refusal), http::verb::unknown, false);
          CheckResponse(response, http::verb::unknown);
          Check(response.result_int() >= 400, "a refusal is an error status");
        }
        return 0;
    }
  }
  return 0;
}
