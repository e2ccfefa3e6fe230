#pragma once
// The operators' console: the pages served on its own listener (`serve --console-listen`).
// Every page but the login needs an operator's session cookie; every form that changes
// something carries the session's CSRF token; every change goes to the operator log.

#include "server/admin/AdminCommands.h"
#include "server/domain/Operators.h"
#include "server/console/KeptDailyFigures.h"
#include "server/domain/PushHub.h"
#include "server/http/Router.h"
#include "server/store/Store.h"

namespace brisk::server {

struct ConsoleServices {
  Operators& operators;
  Store& store;
  AdminCommands& admin;  // the same checks as the operator's commands
  const Clock& clock;
  PushHub& push;  // told when the console ends a player's sessions, so their channels close
  KeptDailyFigures& dailyFigures;  // the overview's charts
};

// Registers every page of the console on `router`; `services` must outlive it.
void RegisterConsole(Router& router, ConsoleServices services);

}  // namespace brisk::server
