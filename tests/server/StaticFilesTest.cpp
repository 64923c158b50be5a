// The static folder: nothing outside it is served, symlinks included; encodings and cache lifetimes by file.
#include "server/StaticFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/ScratchDirectory.h"

namespace gridfall::server {
namespace {

namespace fs = std::filesystem;

// Serves files from a small site folder and checks which file, headers and status come back for a
// path and its Accept-Encoding. The constructor writes the site with a gzip copy of the page, and
// puts a secret file beside the folder as bait for paths and links that lead out. Get builds a
// request by hand and passes it to a new StaticFiles, so no HTTP server runs and changes a test
// makes to the folder count from its next call.
class StaticFilesTest : public ::testing::Test {
 protected:
  StaticFilesTest() : scratch("gridfall-static") {
    fs::create_directories(site() / "icons");
    Write(site() / "index.html", "<p>Gridfall</p>");
    Write(site() / "index.html.gz", "gz page");
    Write(site() / "icons" / "icon-192.png", "png");
    Write(scratch.path() / "secret.txt", "not for the web");
  }
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  fs::path site() const { return scratch.path() / "site"; }
  std::optional<ApiResponse> Get(const std::string& path, const std::string& acceptEncoding = "") {
    ApiRequest request{"GET", path, {}, {}, "", "127.0.0.1"};
    // The header name is stored in lower case, and an empty argument leaves the header out
    // altogether instead of sending it empty.
    if (!acceptEncoding.empty()) request.headers["accept-encoding"] = acceptEncoding;
    return StaticFiles(site().string()).Serve(request);
  }

  // The constructor body calls site(), which reads this member, so it has to be made in the
  // initialiser list.
  ScratchDirectory scratch;
};

TEST_F(StaticFilesTest, NothingOutsideTheFolderIsServed) {
  fs::create_symlink(scratch.path() / "secret.txt", site() / "escape.txt");
  fs::create_directory_symlink(scratch.path(), site() / "up");
  fs::create_symlink(site() / "index.html", site() / "alias.html");
  // These paths try links that lead out, parent steps, a second slash that would make the rest an
  // absolute path, a folder, a missing file and a path without its leading slash.
  for (const char* path : {"/escape.txt", "/up/secret.txt", "/../secret.txt", "/icons/../../secret.txt", "//etc/passwd",
                           "/icons", "/missing.html", "relative.html"}) {
    EXPECT_FALSE(Get(path)) << path;
  }
  ASSERT_TRUE(Get("/alias.html")) << "a symlink that stays inside the folder is served";
  // The reply names the resolved target and not the link, which is why the expected path goes
  // through canonical as well.
  EXPECT_EQ(Get("/alias.html")->file, fs::canonical(site() / "index.html").string());
  EXPECT_EQ(Get("/")->file, fs::canonical(site() / "index.html").string());
  EXPECT_EQ(Get("/icons/icon-192.png")->contentType, "image/png");

  // A precompressed copy that is a symlink out of the folder is no copy.
  fs::create_symlink(scratch.path() / "secret.txt", site() / "icons" / "icon-192.png.br");
  // The image itself is fine to serve, so the reply falls back to it without an encoding instead
  // of failing.
  const auto icon = Get("/icons/icon-192.png", "br");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Header("Content-Encoding"), "");
  EXPECT_EQ(icon->file, fs::canonical(site() / "icons" / "icon-192.png").string());
}

TEST_F(StaticFilesTest, PrecompressedCopiesFollowAcceptEncoding) {
  // The fixture wrote only the gzip copy; with this one both codings exist and the header alone
  // decides between them.
  Write(site() / "index.html.br", "br page");
  // Brotli wins when both are accepted, and q=0 rules a coding out. For "*, br;q=0" the star would
  // allow both, the explicit zero removes br, and gzip is left. Names match in any case.
  const std::pair<const char*, const char*> cases[] = {
      {"gzip, deflate, br", "br"},
      {"gzip", "gzip"},
      {"br;q=0, gzip", "gzip"},
      {"*", "br"},
      {"*, br;q=0", "gzip"},
      {"identity", ""},
      {"", ""},
      {"gzip;q=0, br;q=0", ""},
      {"BR", "br"},
  };
  for (const auto& [accept, coding] : cases) {
    SCOPED_TRACE(accept);
    const auto page = Get("/index.html", accept);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Header("Content-Encoding"), coding);
    // Expected on the plain replies too: a cache must know that another Accept-Encoding could have
    // brought a different body.
    EXPECT_EQ(page->Header("Vary"), "Accept-Encoding");
    // Both sides are compared as std::string because coding is a plain pointer, and comparing
    // pointers would compare addresses.
    EXPECT_EQ(page->file, fs::canonical(site() / (std::string("index.html") + (coding == std::string("br")     ? ".br"
                                                                               : coding == std::string("gzip") ? ".gz"
                                                                                                               : "")))
                              .string());
    EXPECT_EQ(page->contentType, "text/html; charset=utf-8");
  }
  EXPECT_EQ(Get("/icons/icon-192.png", "br")->Header("Vary"), "") << "no copy, nothing to vary";
  // A copy older than its file is left over from an earlier build.
  fs::last_write_time(site() / "index.html.gz", fs::last_write_time(site() / "index.html") - std::chrono::hours(1));
  EXPECT_EQ(Get("/index.html", "gzip")->Header("Content-Encoding"), "");
}

TEST_F(StaticFilesTest, CacheLifetimesByFileAndRevalidation) {
  // A name is cached for a year (365 * 86400 = 31536000 seconds) only with a hash between its stem
  // and its extension. Eight hex digits are enough, the four of "cafe" are not, and a hash with no
  // stem before it does not count.
  const std::pair<const char*, const char*> cases[] = {
      {"index.html", "no-cache"},
      {"sw.js", "no-cache"},
      {"manifest.webmanifest", "no-cache"},
      {"gridfall.js", "no-cache"},
      {"gridfall.3fa2c1d9e0b4a7f6.wasm", "public, max-age=31536000, immutable"},
      {"gridfall.3fa2c1d9.js", "public, max-age=31536000, immutable"},
      {"3fa2c1d9e0.js", "no-cache"},
      {"gridfall.cafe.js", "no-cache"},
  };
  for (const auto& [name, cacheControl] : cases) EXPECT_EQ(StaticFiles::CacheControlOf(name), cacheControl) << name;

  const auto first = Get("/index.html");
  ASSERT_TRUE(first);
  const std::string etag = first->Header("ETag");
  ASSERT_FALSE(etag.empty());
  // Sends the tag back as a browser does when it revalidates; the file has not changed, so the
  // answer is 304 with no file to send.
  ApiRequest again{"GET", "/index.html", {}, {{"if-none-match", etag}}, "", "127.0.0.1"};
  const auto unchanged = StaticFiles(site().string()).Serve(again);
  EXPECT_EQ(unchanged->status, 304);
  EXPECT_TRUE(unchanged->file.empty());
  EXPECT_NE(Get("/index.html", "gzip")->Header("ETag"), etag) << "each encoding is its own entity";
}

}  // namespace
}  // namespace gridfall::server
