#pragma once
// GET /metrics: what the server counted, in the Prometheus text format (version 0.0.4). Every
// name is listed in server/README.md.

#include <cstdint>
#include <string>

#include "server/http/HttpServer.h"
#include "server/http/RequestMetrics.h"
#include "server/store/StoreMetrics.h"

namespace brisk::server {

struct MetricsSources {
  const RequestMetrics& requests;
  const StoreMetrics& store;
  HttpStats http;
  std::uint64_t drawsDone = 0;
  bool databaseAnswering = false;
  bool draining = false;
};

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

std::string MetricsText(const MetricsSources& sources);

}  // namespace brisk::server
