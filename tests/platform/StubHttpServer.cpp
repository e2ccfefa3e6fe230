// Builds the shared stub server into the platform benchmark, which still compiles it from this
// folder; it goes once the benchmark links brisk_test_support. No test builds this file.
#include "../support/StubHttpServer.cpp"
