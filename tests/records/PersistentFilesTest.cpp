// The persistent data files: paths, reading, and a replace that keeps the old file whenever it fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/PersistentFiles.h"

namespace gridfall {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives each test an empty directory of its own. The directory setting, the after-save hook and
// the saves-behind switch of PersistentFiles are static and outlive a test, so a test that sets a
// hook or the switch has to reset it.
class PersistentFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::path(testing::TempDir()) / ("files-" + std::to_string(::getpid()));
    // Process ids are reused, so a killed earlier run may have left this directory behind; its
    // files would upset the exact listings in Entries.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override {
    // One test makes the directory read-only, and entries can't be deleted from it until the owner
    // may write again.
    fs::permissions(directory_, fs::perms::owner_all);
    fs::remove_all(directory_);
  }
  std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified; sorted names can be compared with a fixed list.
    // Subdirectories are listed too, so a leftover of either kind shows up.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path directory_;
};

TEST_F(PersistentFilesTest, PathOfJoinsTheDirectoryAndTheName) {
  PersistentFiles::SetDirectory("/data/app");
  EXPECT_EQ(PersistentFiles::Directory(), "/data/app");
  EXPECT_EQ(PersistentFiles::PathOf("progress.gd"), "/data/app/progress.gd");
}

TEST_F(PersistentFilesTest, ReadAllGivesTheBytesOrNone) {
  // The zeros at the start and end would be lost if the content were handled as a C string
  // anywhere on the way.
  const Bytes bytes{0, 1, 2, 255, 0};
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("a"), bytes));
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("a")), bytes);
  EXPECT_FALSE(PersistentFiles::Exists(PathOf("missing")));
  // A missing file gives an empty optional, which differs from the present but empty vector that
  // an empty file gives.
  EXPECT_FALSE(PersistentFiles::ReadAll(PathOf("missing")));
  EXPECT_TRUE(PersistentFiles::Exists(directory_.string()));
  EXPECT_FALSE(PersistentFiles::ReadAll(directory_.string())) << "a directory is not a readable file";
}

TEST_F(PersistentFilesTest, ReadAllRefusesWhatIsNoRegularFileAndSaysWhy) {
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);  // nobody writes it: a blocking open would hang
  // The link leads to a device that never ends, so the type check has to look at the target of the
  // link, and before reading.
  fs::create_symlink("/dev/zero", PathOf("zero"));
  const std::vector<std::pair<std::string, std::string>> cases{
      {PathOf("fifo"), "not a regular file"},
      {PathOf("zero"), "not a regular file"},
      {directory_.string(), "not a regular file"},
      {PathOf("missing"), "No such file or directory"},
  };
  for (const auto& [path, reason] : cases) {
    std::string whyNot;
    EXPECT_FALSE(PersistentFiles::ReadAll(path, &whyNot)) << path;
    EXPECT_EQ(whyNot, reason) << path;
  }
  // The temporary stream is destroyed at the end of the statement, which closes the file before it
  // is resized.
  std::ofstream(PathOf("large")).put('x');
  // Growing the file this way fills it with zeros without writing 4 MiB from the test.
  fs::resize_file(PathOf("large"), PersistentFiles::kMaxFileSize + 1);
  std::string whyNot;
  EXPECT_FALSE(PersistentFiles::ReadAll(PathOf("large"), &whyNot));
  EXPECT_EQ(whyNot, "larger than 4194304 bytes");
  // The limit is inclusive: 4194305 bytes are refused, 4194304 are read in full.
  fs::resize_file(PathOf("large"), PersistentFiles::kMaxFileSize);
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("large")).value_or(Bytes{}).size(), PersistentFiles::kMaxFileSize);
}

// Temporary files of a replace whose process is gone are removed; anything else stays.
TEST_F(PersistentFilesTest, StaleTemporaryFilesAreRemovedAtLaunch) {
  // A child that ends at once yields a process id that was real and is now free. _exit skips the
  // exit handlers and buffered output inherited from the test process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, the ended child stays as a zombie and its id still counts as an
  // existing process.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), own = std::to_string(::getpid());
  // The first two go: the writer of one is dead, and at launch a file bearing our own id can only
  // stem from an earlier process. The others stay: process 1 runs, "progress.gd" has no suffix,
  // "x" is no process id, and "tmp." has no file name before it.
  for (const std::string& name :
       std::vector<std::string>{"progress.gd.tmp." + dead + ".3", "savedGames.gd.tmp." + own + ".1",
                                "progress.gd.tmp.1.2", "progress.gd", "notes.tmp.x.1", "tmp." + dead + ".1"})
    std::ofstream(PathOf(name)).put('x');
  // Its name fits the pattern, but it is a directory and must stay.
  fs::create_directory(PathOf("folder.tmp." + dead + ".1"));

  EXPECT_EQ(PersistentFiles::RemoveStaleTemporaries(directory_.string()), 2);
  // Process 1 is alive, whoever we are; the other names are not ours.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.tmp." + dead + ".1", "notes.tmp.x.1", "progress.gd",
                                                 "progress.gd.tmp.1.2", "tmp." + dead + ".1"}));
  // A directory that does not exist yet counts as nothing to remove, not as an error.
  EXPECT_EQ(PersistentFiles::RemoveStaleTemporaries(PathOf("missing")), 0);
}

TEST_F(PersistentFilesTest, ReplaceCreatesAndReplacesLeavingNoTemporaryFile) {
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes(5000, 7)));
  // Three bytes over 5000: nothing of the longer old content may remain behind the new one.
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{1, 2, 3}));
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("record")), (Bytes{1, 2, 3}));
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{}));
  // Saving no bytes leaves an existing file of length 0; a missing file would give an empty
  // optional and fail here.
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("record")), Bytes{});
  EXPECT_EQ(Entries(), std::vector<std::string>{"record"});
}

TEST_F(PersistentFilesTest, FailureInAMissingDirectoryCreatesNothing) {
  EXPECT_FALSE(PersistentFiles::ReplaceAtomically(PathOf("absent/record"), Bytes{1}));
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PersistentFilesTest, FailureOverADirectoryKeepsItAndRemovesTheTemporaryFile) {
  fs::create_directory(PathOf("record"));
  // A regular file can't take the place of a directory, so the failure comes from the target
  // itself while its parent is writable.
  EXPECT_FALSE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{1}));
  EXPECT_TRUE(fs::is_directory(PathOf("record")));
  EXPECT_EQ(Entries(), std::vector<std::string>{"record"});
}

// A file size limit makes the write itself fail halfway, as a full disk would.
TEST_F(PersistentFilesTest, FailedWriteKeepsTheOldFileAndRemovesTheTemporaryFile) {
  const Bytes old{9, 9, 9};
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), old));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns an
  // error that the replace can handle.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Lowers the soft limit alone; the hard limit stays, so the old value can be restored without
  // privileges. Of the 1000 bytes at most 100 fit.
  limited.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The result is checked after limit and handler are restored, so that a failing check can't
  // leave them in force for later tests.
  const bool replaced = PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes(1000, 1));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("record")), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"record"});
}

TEST_F(PersistentFilesTest, FailureInAReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only directories";
  ASSERT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{4}));
  // Without write permission no entry can be created or renamed, while listing the directory and
  // opening its files still work for the checks below.
  fs::permissions(directory_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{5}));
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("record")), Bytes{4});
  EXPECT_EQ(Entries(), std::vector<std::string>{"record"});
}

// The host flushes its storage after a save: only a replace that took place may tell it so.
TEST_F(PersistentFilesTest, TheAfterSaveHookRunsOnceForEachCompletedReplace) {
  int saves = 0;
  PersistentFiles::SetAfterSave([&saves] { ++saves; });
  EXPECT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{1}));
  EXPECT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{2}));
  EXPECT_FALSE(PersistentFiles::ReplaceAtomically(PathOf("missing-folder/record"), Bytes{3}));
  // The hook refers to a local variable and has to be gone before the test returns. The replace
  // after it also shows that saving works without a hook and leaves the count at 2.
  PersistentFiles::SetAfterSave(nullptr);
  EXPECT_TRUE(PersistentFiles::ReplaceAtomically(PathOf("record"), Bytes{4}));
  EXPECT_EQ(saves, 2);
}

// Saves behind the game are made in order, a save overtaken by a newer one of its file before it
// started is dropped, and a read sees the last of them.
TEST_F(PersistentFilesTest, SavesBehindAreMadeInOrderBeforeAReadSeesTheFile) {
  // Atomic because the hook may run on another thread than the test's.
  std::atomic<int> saves = 0;
  // The counter runs on for the whole process, so the test works with the difference.
  const std::size_t coalescedBefore = PersistentFiles::CoalescedSaves();
  PersistentFiles::SetAfterSave([&saves] { ++saves; });
  PersistentFiles::SetSavesBehind(true);
  for (std::uint8_t i = 0; i < 40; ++i) {
    EXPECT_TRUE(PersistentFiles::ReplaceBehind(PathOf("record"), Bytes{i, i}));
    // Queues a save that must fail amid the good ones, to show that it neither stops the queue nor
    // is counted.
    if (i == 20) PersistentFiles::ReplaceBehind(PathOf("missing-folder/record"), Bytes{i});
  }
  EXPECT_EQ(PersistentFiles::ReadAll(PathOf("record")), (Bytes{39, 39}));
  // How many saves are dropped depends on timing, but the sum is fixed: 10 made and 30 dropped
  // pass as well as 40 made and none dropped.
  EXPECT_EQ(saves + PersistentFiles::CoalescedSaves() - coalescedBefore, 40u)
      << "the failed one tells nobody, a dropped one neither";
  PersistentFiles::ReplaceBehind(PathOf("other"), Bytes{7});
  PersistentFiles::SetSavesBehind(false);  // waits for the queue
  // Taken after the queue has drained, so the save of "other" is included: 40 + 1 = 41.
  const std::size_t made = saves;
  PersistentFiles::SetAfterSave(nullptr);
  EXPECT_EQ(made + PersistentFiles::CoalescedSaves() - coalescedBefore, 41u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"other", "record"}));
}

}  // namespace
}  // namespace gridfall
