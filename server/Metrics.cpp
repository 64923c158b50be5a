// Counters kept under one lock; printing sums the latency buckets into Prometheus's cumulative form.
#include "server/Metrics.h"

#include <cstdio>

namespace gridfall::server {

namespace {

// Collects request counts, latencies and failure totals in memory and prints them as one
// Prometheus page. Recording files a request under its route and status and puts its duration into
// at most one bucket; printing turns those separate buckets into running totals. Recording and
// printing take the same mutex, so a page never shows a half-recorded request.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

void Metrics::Record(const std::string& route, int status, double seconds) {
  std::lock_guard lock(mutex_);
  // The first request of a route and status creates its series here, with zeroed counters.
  Series& series = series_[{route, status}];
  ++series.count;
  series.sum += seconds;
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    // Bounds are inclusive and ascending, so the first match is the tightest: 0.003 seconds goes
    // into the 0.005 bucket. A request slower than 5 seconds matches none and shows only in count
    // and sum.
    if (seconds <= kBuckets[i]) {
      ++series.buckets[i];
      break;
    }
  }
  if (status == 429) ++rateLimited_;
}

void Metrics::CountStoreError() {
  std::lock_guard lock(mutex_);
  ++storeErrors_;
}

std::string Metrics::Text() const {
  std::lock_guard lock(mutex_);
  std::string text =
      "# HELP gridfall_http_requests_total Requests answered, by route and status.\n"
      "# TYPE gridfall_http_requests_total counter\n";
  auto labels = [](const std::pair<std::string, int>& key) {
    return "route=\"" + key.first + "\",status=\"" + std::to_string(key.second) + "\"";
  };
  for (const auto& [key, series] : series_) {
    text += "gridfall_http_requests_total{" + labels(key) + "} " + std::to_string(series.count) + "\n";
  }
  text +=
      "# HELP gridfall_http_request_duration_seconds Time from the request line to the answer.\n"
      "# TYPE gridfall_http_request_duration_seconds histogram\n";
  // A second pass over the series keeps the lines of each metric together under their own HELP and
  // TYPE header, as the text format expects.
  for (const auto& [key, series] : series_) {
    const std::string name = "gridfall_http_request_duration_seconds";
    // Restarts for each series. Stored buckets of 2, 1 and 0 are printed as 2, 3 and 3.
    std::uint64_t below = 0;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      below += series.buckets[i];
      text += name + "_bucket{" + labels(key) + ",le=\"" + Number(kBuckets[i]) + "\"} " + std::to_string(below) + "\n";
    }
    // Uses count and not the running total, so requests slower than the last bound are included
    // and this line equals _count.
    text += name + "_bucket{" + labels(key) + ",le=\"+Inf\"} " + std::to_string(series.count) + "\n";
    text += name + "_sum{" + labels(key) + "} " + Number(series.sum) + "\n";
    text += name + "_count{" + labels(key) + "} " + std::to_string(series.count) + "\n";
  }
  text +=
      "# HELP gridfall_rate_limited_total Requests turned away by a rate limit (429).\n"
      "# TYPE gridfall_rate_limited_total counter\n"
      "gridfall_rate_limited_total " +
      std::to_string(rateLimited_) +
      "\n"
      "# HELP gridfall_store_errors_total Store calls that failed (each answered 503).\n"
      "# TYPE gridfall_store_errors_total counter\n"
      "gridfall_store_errors_total " +
      std::to_string(storeErrors_) + "\n";
  return text;
}

}  // namespace gridfall::server
