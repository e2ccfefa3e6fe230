#!/usr/bin/python3
"""Reads a /metrics page with Debian's Prometheus client, as a scraper would, and checks that the
traffic the test made is counted: exit 1 with the reason otherwise."""

import sys

from prometheus_client.parser import text_string_to_metric_families

EXPECTED = {
    "brisk_requests": "counter",
    "brisk_request_duration_seconds": "histogram",
    "brisk_requests_in_flight": "gauge",
    "brisk_connections_open": "gauge",
    "brisk_push_streams_open": "gauge",
    "brisk_db_pool_waits": "counter",
    "brisk_db_pool_wait_seconds": "counter",
    "brisk_db_pool_timeouts": "counter",
    "brisk_group_commit_size": "histogram",
    "brisk_draws": "counter",
    "brisk_database_up": "gauge",
    "brisk_draining": "gauge",
}


def main():
    path = sys.argv[1]
    group_commits = "--group-commits" in sys.argv[2:]
    with open(path, encoding="utf-8") as page:
        families = {family.name: family for family in text_string_to_metric_families(page.read())}
    problems = []
    for name, kind in EXPECTED.items():
        if name not in families:
            problems.append(f"{name} is missing")
        elif families[name].type != kind:
            problems.append(f"{name} is a {families[name].type}, not a {kind}")
    if problems:
        sys.exit("; ".join(problems))

    def value(family, sample_name, **labels):
        for sample in families[family].samples:
            if sample.name == sample_name and all(sample.labels.get(k) == v for k, v in labels.items()):
                return sample.value
        return None

    checks = [
        (value("brisk_requests", "brisk_requests_total", script="ExchangeTickets.php", status="200") == 3,
         "three exchanges answered 200"),
        (value("brisk_requests", "brisk_requests_total", script="pictures", status="404") == 1,
         "one missing picture answered 404"),
        (value("brisk_requests", "brisk_requests_total", script="health", status="200") == 1, "one health check"),
        (value("brisk_request_duration_seconds", "brisk_request_duration_seconds_count",
               script="ExchangeTickets.php") == 3, "three exchanges timed"),
        (value("brisk_request_duration_seconds", "brisk_request_duration_seconds_bucket",
               script="ExchangeTickets.php", le="+Inf") == 3, "the +Inf bucket holds every exchange"),
        (value("brisk_database_up", "brisk_database_up") == 1, "the database answers"),
        (value("brisk_requests_in_flight", "brisk_requests_in_flight") >= 1, "this request is in flight"),
    ]
    if group_commits:
        checks.append((value("brisk_group_commit_size", "brisk_group_commit_size_sum") >= 3,
                       "the exchanges were committed by the group commit"))
    failed = [what for ok, what in checks if not ok]
    if failed:
        sys.exit("not counted: " + "; ".join(failed))


if __name__ == "__main__":
    main()
