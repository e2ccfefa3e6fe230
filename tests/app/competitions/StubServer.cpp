// The loopback stub server the platform tests use, built into these tests as well.
#include "platform/StubHttpServer.cpp"
