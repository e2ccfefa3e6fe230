// The Brisklane app: builds the device services and the engine, registers the screens, opens the
// start screen and runs the main loop, or plays a scripted session without a person.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/AppScreens.h"
#include "app/core/AppContext.h"
#include "app/core/EngineLog.h"
#include "app/core/AdOverlay.h"
#include "app/core/NoInternetOverlay.h"
#include "app/core/ScreenNames.h"
#include "app/core/TextSize.h"
#include "app/core/Theme.h"
#include "app/core/session/SessionRunner.h"
#include "app/core/session/SessionScript.h"
#include "app/menus/PushPresentation.h"
#include "app/wallet/StepManagerScript.h"
#include "engine/Application.h"
#include "engine/SdlMixerSound.h"
#include "engine/SdlRenderer.h"
#include "platform/LogSinks.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/SimulatedWalker.h"

namespace {

using namespace brisk;

// Returned for wrong options, a script that cannot be read or parsed, and a screenshot folder that
// cannot be made, all before the platform starts. A failed start returns 1 instead.
constexpr int kExitUsage = 2;
constexpr int kExitStartFailed = 1;

// What the command line asked of the app itself. An empty optional means that the option was not
// given or its value was refused; `errors` gathers a sentence for each refusal, so that parsing
// can go on to the end.
struct AppOptions {
  bool help = false;
  bool headless = false;
  bool sound = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshots;
  std::optional<int> textSize;
  std::vector<std::string> errors;
};

std::string Usage() {
  return "Usage: brisklane [--headless] [--sound] [--script FILE] [--screenshots DIR] [--text-size PERCENT]\n"
         "                 [platform options]\n"
         "\n"
         "Opens the Brisklane app on its start screen.\n"
         "\n"
         "App options:\n"
         "  --headless            run without a window or drawing (scripted sessions, tests)\n"
         "  --sound               play the game's sounds under SDL's offscreen driver too (a window\n"
         "                        plays them unless the player turned them off; headless is silent)\n"
         "  --script FILE         play the scripted session in FILE instead of waiting for a person;\n"
         "                        exits 0 when every step passed, 1 with a message when one failed\n"
         "  --screenshots DIR     where the script's screenshot steps write NAME.png (created)\n"
         "  --text-size PERCENT   stores the text size, as the settings screen does: 100, 125 or 150\n"
         "  --help                show this text\n"
         "\n"
         "Without a display, set SDL_VIDEODRIVER=offscreen (and SDL_RENDER_DRIVER=software) to draw\n"
         "into memory, so that screenshots still work.\n"
         "\n"
         "Session scripts: one step a line, \"#\" starts a comment.\n"
         "  open SCREEN | press TARGET | type TARGET TEXT | frames N | seconds S\n"
         "  wait-shown TARGET | wait-hidden TARGET | wait-text TARGET TEXT | wait-log TEXT\n"
         "  wait-screen SCREEN | expect-screen SCREEN | expect-text TARGET TEXT | timeout S\n"
         "  dump FILE | screenshot NAME | walk N | scroll TARGET N | quit\n"
         "  scroll turns the wheel N notches over TARGET (a list or what is in it), down when N > 0.\n"
         "  TARGET is an object name or a path \"Parent/Child\", with \"#N\" to pick the N-th match.\n"
         "  ${NAME} stands for the environment variable NAME.\n"
         "  Waits run frames (1/60 s of app time each) until they hold, up to the timeout in real\n"
         "  seconds (default 20).\n"
         "\n" +
         platform::PlatformConfigHelp();
}

// Walks the arguments the platform's parser did not take. A wrong one does not stop it: the
// problem goes into `errors`, and main refuses to start when that list is not empty.
AppOptions ParseAppOptions(const std::vector<std::string>& args) {
  AppOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the argument after the option and moves `i` onto it, so that the loop's own step then
    // passes it by: for "--script a.txt" at index 0 it reads index 1, and the loop goes on at 2.
    // With nothing or an empty argument next, it records an error and leaves `i` alone.
    auto value = [&](std::string_view option) -> std::optional<std::filesystem::path> {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        options.errors.push_back(std::string(option) + " needs a value.");
        return std::nullopt;
      }
      return std::filesystem::path(args[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--sound") {
      options.sound = true;
    } else if (arg == "--script") {
      options.script = value(arg);
    } else if (arg == "--screenshots") {
      options.screenshots = value(arg);
    } else if (arg == "--text-size") {
      const std::optional<std::filesystem::path> percent = value(arg);
      if (percent) {
        const std::string text = percent->string();
        // std::stoi throws on text without digits and on numbers too large for an int, so only
        // digits, three at the most, reach it; `value` has already refused empty text. "125" gives
        // 125, while "12a" and "1250" give 0, which is not a size on offer and ends in the error
        // below.
        const int parsed = text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 3 ? std::stoi(text) : 0;
        if (app::IsTextSize(parsed)) {
          options.textSize = parsed;
        } else {
          options.errors.push_back("--text-size takes 100, 125 or 150, not \"" + text + "\".");
        }
      }
    } else {
      options.errors.push_back("Unknown option \"" + arg + "\".");
    }
  }
  return options;
}

// Looks at the raw arguments ahead of both parsers, so that the help appears even when other
// options are wrong.
bool WantsHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are. A file that opens but holds nothing gives an empty
  // text; nullopt stands for a file that cannot be opened.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The device's sound when there is someone to hear it: a window of its own, or an offscreen run
// that asked for it. Without an audio device the app plays on silently.
std::unique_ptr<engine::Sound> OpenSound(const AppOptions& options, platform::Logger& log) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // getenv gives null for an unset variable, and a string_view must not be made from null, so the
  // pointer is tested first.
  const bool offscreen = driver != nullptr && std::string_view(driver) == "offscreen";
  // Headless wins over --sound. Under the offscreen driver sound opens only with --sound; with
  // another driver, or none named, it opens without being asked.
  if (options.headless || (offscreen && !options.sound)) return nullptr;
  std::string error;
  std::unique_ptr<engine::Sound> sound = engine::CreateSdlMixerSound(error);
  if (sound == nullptr) log.Warning("No sound: " + error);
  return sound;
}

int Fail(int code, const std::string& message) {
  std::cerr << "brisklane: " << message << '\n';
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (WantsHelp(argc, argv)) {
    std::cout << Usage();
    return 0;
  }

  // The platform's parser takes its own options out, and the app's parser sees only the rest. The
  // errors of both are printed together, so that one run shows them all.
  platform::PlatformConfigParse parse = platform::ParsePlatformConfig(argc, argv, platform::ProcessEnvironment());
  AppOptions options = ParseAppOptions(parse.remainingArgs);
  std::vector<std::string> errors = parse.errors;
  errors.insert(errors.end(), options.errors.begin(), options.errors.end());
  if (!errors.empty()) {
    for (const std::string& error : errors) std::cerr << "brisklane: " << error << '\n';
    std::cerr << "Run \"brisklane --help\" for the options.\n";
    return kExitUsage;
  }

  // A bad script is reported before anything starts.
  std::vector<app::session::Step> steps;
  if (options.script) {
    const std::optional<std::string> text = ReadFile(*options.script);
    if (!text) return Fail(kExitUsage, "cannot read the script " + options.script->string() + ".");
    app::session::ParseResult script = app::session::ParseSessionScript(*text, platform::ProcessVariable);
    if (!script.error.empty()) return Fail(kExitUsage, options.script->string() + ": " + script.error);
    steps = std::move(script.steps);
  }
  if (options.screenshots) {
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, and a folder that exists
    // already is no error.
    std::filesystem::create_directories(*options.screenshots, error);
    if (error) {
      return Fail(kExitUsage, "cannot create the screenshot folder " + options.screenshots->string() + ": " +
                                  error.message() + ".");
    }
  }

  platform::DesktopPlatformResult started = platform::MakeDesktopPlatform(parse.config);
  if (started.platform == nullptr) return Fail(kExitStartFailed, "cannot start: " + started.errorText);
  // `started` owns the platform; the context and the walk step below reach it through this
  // reference. It is declared before the engine and the context, so it is destroyed after them.
  platform::Platform& device = *started.platform;
  std::shared_ptr<platform::MemoryLogSink> capturedLog;
  // Only a script needs the log in memory, for its wait-log steps. The sink is added before the
  // engine exists, so that lines from the engine's own start can be caught too.
  if (options.script) {
    capturedLog = std::make_shared<platform::MemoryLogSink>();
    device.log->AddSink(capturedLog);
  }

  engine::ApplicationOptions engineOptions;
  engineOptions.background = app::theme::kBackground;
  engineOptions.logSink = app::EngineLogTo(*device.log);
  // A person's run follows the real clock; a scripted one advances a fixed 1/60 s per frame.
  const bool scripted = options.script.has_value();
  // With the fixed step, "frames 120" passes 2 seconds of app time, however long the machine takes
  // to run them.
  engineOptions.fixedFrameTime = scripted ? 1.0f / 60.0f : 0.0f;
  engineOptions.targetFps = scripted ? 0 : 60;

  std::unique_ptr<engine::Renderer> renderer;
  if (!options.headless) {
    engine::SdlRendererOptions window;
    window.fontPath = app::theme::kFontPath;
    window.boldFontPath = app::theme::kBoldFontPath;
    std::string error;
    renderer = engine::CreateSdlRenderer(window, error);
    if (renderer == nullptr) {
      return Fail(kExitStartFailed, "cannot open the window: " + error +
                                        " (use --headless, or SDL_VIDEODRIVER=offscreen without a display)");
    }
  }

  engine::Application engine(std::move(engineOptions), std::move(renderer));
  engine.SetSound(OpenSound(options, *device.log));
  app::AppContext context(device, engine);
  context.PumpPlatformEachFrame();
  app::RegisterAppScreens(context);
  // Stored before the start screen is built, so that its first build can already use the new size.
  if (options.textSize) app::SetTextSize(context, *options.textSize);
  // The push service's hooks are set before the first screen loads, so that they are in place if
  // one of its components starts the service.
  app::menus::InstallPushPresentation(context);
  if (!engine.LoadScreen(app::screens::LandingScreen)) return Fail(kExitStartFailed, "cannot build the start screen.");
  app::AddNoInternetOverlay(context);
  app::AddAdOverlay(context);
  app::wallet::ResumeStepCounting(context);

  if (!scripted) return engine.Run();

  app::session::SessionOptions sessionOptions;
  if (options.screenshots) sessionOptions.screenshotDirectory = *options.screenshots;
  // Non-owning: `capturedLog` keeps the sink until main ends. It is set by now, because only a
  // scripted run gets this far.
  sessionOptions.log = capturedLog.get();
  sessionOptions.layoutTextScales = app::TextScales();
  sessionOptions.minFontSize = app::theme::kSmallestTextSize;
  sessionOptions.progress = &std::cout;
  // Answers a walk step with an error text, or with an empty one once the steps are walked. A null
  // walker means that the step counter in use is not a simulated one, so the message names the one
  // found and the option that changes it.
  sessionOptions.walk = [&device](int count) -> std::string {
    platform::SimulatedWalker* walker = device.stepCounter->Walker();
    if (walker == nullptr) {
      return "expected a simulated step counter to walk, found the " + device.stepCounter->Source().Description() +
             " (start the app with --step-counter simulated)";
    }
    walker->Walk(count);
    return {};
  };
  app::session::SessionRunner runner(engine, sessionOptions);
  const app::session::SessionResult result = runner.Run(steps);
  if (!result.passed) {
    std::cerr << "brisklane: session failed at " << options.script->string() << " " << result.message << '\n';
  } else {
    std::cout << "session: passed (" << steps.size() << " steps)\n";
  }
  return result.ExitCode();
}
