// The static folder that --web serves on the API's origin: never a file outside it (symlinks included),
// the gzip or brotli copy made at build time when the client takes it, and cache lifetimes by file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/ApiRequest.h"
#include "server/ApiResponse.h"

namespace gridfall::server {

class StaticFiles {
 public:
  // Throws std::runtime_error when `folder` is not a directory.
  explicit StaticFiles(const std::string& folder);

  // The file for a GET or HEAD, or none when there is no such file inside the folder.
  std::optional<ApiResponse> Serve(const ApiRequest& request) const;

  // The encodings the client takes, from its Accept-Encoding; "br" is preferred to "gzip".
  static bool Accepts(const std::string& acceptEncoding, const std::string& coding);
  // The Cache-Control of a file by its name: a name that carries a content hash never changes,
  // the page, the manifest and the service worker must be checked at every visit.
  static std::string CacheControlOf(const std::string& fileName);
  static std::string ContentTypeOf(const std::string& fileName);

 private:
  // The file's real path when it is a regular file inside the folder.
  std::optional<std::filesystem::path> Resolve(const std::filesystem::path& candidate) const;

  std::filesystem::path root_;
};

}  // namespace gridfall::server
