// Static files: paths resolved to real paths and kept inside the folder, precompressed copies chosen by
// Accept-Encoding, and ETags so that a "no-cache" file is only sent again when it changed.
#include "server/StaticFiles.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace gridfall::server {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsHexSegment(const std::string& segment) {
  return segment.size() >= 8 &&
         std::all_of(segment.begin(), segment.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool IsInside(const fs::path& root, const fs::path& path) {
  const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return rootEnd == root.end();
}

std::string ETagOf(const fs::path& file, std::uintmax_t size, const std::string& coding) {
  std::error_code error;
  const auto written = fs::last_write_time(file, error).time_since_epoch();
  const auto stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(written).count();
  // The file clock's epoch is not the Unix one, so the stamp may be negative: printed as unsigned hex.
  char text[48];
  std::snprintf(text, sizeof text, "\"%jx-%llx", static_cast<std::uintmax_t>(size),
                static_cast<unsigned long long>(stamp));
  return text + (coding.empty() ? "" : "-" + coding) + "\"";
}

}  // namespace

StaticFiles::StaticFiles(const std::string& folder) {
  std::error_code error;
  root_ = fs::canonical(folder, error);
  if (error || !fs::is_directory(root_)) throw std::runtime_error("no directory '" + folder + "' to serve");
}

bool StaticFiles::Accepts(const std::string& acceptEncoding, const std::string& coding) {
  // Each coding with its quality; a quality of 0 refuses it, and a coding not named takes that of "*".
  std::map<std::string, double> qualities;
  std::size_t start = 0;
  while (start < acceptEncoding.size()) {
    const auto end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
    const std::string item = acceptEncoding.substr(start, end - start);
    start = end + 1;
    const auto semicolon = item.find(';');
    double quality = 1;
    if (semicolon != std::string::npos) {
      const std::string parameter = Lower(Trimmed(item.substr(semicolon + 1)));
      if (parameter.rfind("q=", 0) == 0) quality = std::atof(parameter.c_str() + 2);
    }
    qualities[Lower(Trimmed(item.substr(0, semicolon)))] = quality;
  }
  auto found = qualities.find(coding);
  if (found == qualities.end()) found = qualities.find("*");
  return found != qualities.end() && found->second > 0;
}

std::string StaticFiles::CacheControlOf(const std::string& fileName) {
  // "gridfall.3fa2c1d9.wasm": a segment of eight or more hex digits is the content's hash.
  std::size_t start = 0;
  for (std::size_t dot = fileName.find('.'); dot != std::string::npos; dot = fileName.find('.', start)) {
    if (start > 0 && IsHexSegment(fileName.substr(start, dot - start))) {
      return "public, max-age=31536000, immutable";
    }
    start = dot + 1;
  }
  return "no-cache";
}

std::string StaticFiles::ContentTypeOf(const std::string& fileName) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".txt", "text/plain; charset=utf-8"},
  };
  const auto found = types.find(Lower(fs::path(fileName).extension().string()));
  return found == types.end() ? "application/octet-stream" : found->second;
}

std::optional<fs::path> StaticFiles::Resolve(const fs::path& candidate) const {
  std::error_code error;
  const fs::path real = fs::canonical(candidate, error);
  if (error || !IsInside(root_, real) || !fs::is_regular_file(real, error)) return std::nullopt;
  return real;
}

std::optional<ApiResponse> StaticFiles::Serve(const ApiRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") return std::nullopt;
  if (request.path.empty() || request.path[0] != '/' || request.path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  fs::path wanted = root_ / fs::path(request.path.substr(1)).lexically_normal();
  std::error_code error;
  if (request.path.back() == '/' || fs::is_directory(wanted, error)) wanted /= "index.html";
  const auto file = Resolve(wanted);
  if (!file) return std::nullopt;

  ApiResponse response;
  response.contentType = ContentTypeOf(file->filename().string());
  response.headers = {{"Cache-Control", CacheControlOf(file->filename().string())},
                      {"X-Content-Type-Options", "nosniff"}};
  response.file = file->string();
  std::string coding;
  const std::string acceptEncoding = request.Header("accept-encoding");
  for (const auto& [name, suffix] : {std::pair<std::string, std::string>{"br", ".br"}, {"gzip", ".gz"}}) {
    if (!Accepts(acceptEncoding, name)) continue;
    // The copy must itself be a real file inside the folder (a symlink out of it is no copy), and
    // not older than the file, which would make it a stale copy of an earlier build. brotli keeps
    // the file's time in whole seconds only, hence the second's grace.
    const auto packed = Resolve(file->string() + suffix);
    if (packed && fs::last_write_time(*packed, error) + std::chrono::seconds(1) > fs::last_write_time(*file, error)) {
      response.file = packed->string();
      coding = name;
      break;
    }
  }
  // Caches must keep the encodings apart whenever there is a copy to choose.
  if (!coding.empty() || Resolve(file->string() + ".br") || Resolve(file->string() + ".gz")) {
    response.headers.emplace_back("Vary", "Accept-Encoding");
  }
  if (!coding.empty()) response.headers.emplace_back("Content-Encoding", coding);
  response.fileSize = fs::file_size(response.file, error);
  if (error) return std::nullopt;
  const std::string etag = ETagOf(response.file, response.fileSize, coding);
  response.headers.emplace_back("ETag", etag);
  if (request.Header("if-none-match") == etag) {
    response.status = 304;
    response.file.clear();
    response.fileSize = 0;
  }
  return response;
}

}  // namespace gridfall::server
