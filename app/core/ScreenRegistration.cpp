/*
 * Adapts a builder that takes the app context to the engine's callback, keeping the context by
 * reference and owning the builder.
 */
#include "app/core/ScreenRegistration.h"

#include <string>
#include <utility>

namespace brisk::app {

void RegisterAppScreen(AppContext& context, std::string_view name, AppScreenBuilder builder) {
  context.Engine().RegisterScreen(std::string(name),
                                  [&context, builder = std::move(builder)](engine::Application&) { builder(context); });
}

}  // namespace brisk::app
