#pragma once
// Forwards to the shared test support for the platform benchmark, which still takes the stub
// server from this folder; it goes once the benchmark links brisk_test_support.
#include "../support/TempDir.h"
