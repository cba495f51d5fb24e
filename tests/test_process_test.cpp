// The tests' own way of starting a program (test_process.h), where its callers would not see
// a fault: the program found on its own PATH, its folder, a large input and output at
// once, a program that hangs, one that cannot start, and the shell quoting.
#include "test_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(TestProcess, FindsTheProgramOnItsOwnPathAndStartsInItsFolder) {
  const fs::path dir = fs::temp_directory_path() / ("quib-test-process-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  {
    std::vector<std::string> env{"PATH=" + (dir / "bin").string() + ":/usr/bin:/bin"};
    // A program by that name in the test's own PATH would answer otherwise.
    const fs::path program = dir / "bin" / "whoami";
    std::ofstream(program) << "#!/bin/sh\necho \"mine in $(pwd) with $WHO\"\necho oops >&2\nexit 3\n";
    fs::permissions(program, fs::perms::owner_all);
    test_process::set_variable(env, "WHO", "nobody");
    test_process::set_variable(env, "WHO", "me");
    EXPECT_EQ(env.size(), 2U);
    const test_process::Finished ran = test_process::run({.argv = {"whoami"}, .env = env, .cwd = dir});
    EXPECT_EQ(ran.out, "mine in " + fs::canonical(dir).string() + " with me\n");
    EXPECT_EQ(ran.err, "oops\n");
    EXPECT_EQ(ran.status, 3);
    EXPECT_FALSE(ran.timed_out);
  }
  EXPECT_THROW(
      test_process::run({.argv = {"no-such-program"}, .env = std::vector<std::string>{"PATH=" + dir.string()}}),
      std::system_error);
  EXPECT_THROW(test_process::run({.argv = {"/bin/true"}, .cwd = dir / "missing"}), std::system_error);
  fs::remove_all(dir);
}

TEST(TestProcess, FeedsAndReadsMoreThanAPipeHoldsAtOnce) {
  // cat writes back what it reads while the test is still writing: 4 MiB each way, and a
  // copy on standard error too, would fill every pipe if either side waited on the other.
  const std::string input(4 << 20, 'x');
  const test_process::Finished ran =
      test_process::run({.argv = {"/bin/sh", "-c", "tee /dev/stderr"}, .in = test_process::In::Text, .input = input});
  EXPECT_EQ(ran.out.size(), input.size());
  EXPECT_EQ(ran.err.size(), input.size());
  EXPECT_EQ(ran.status, 0);
}

TEST(TestProcess, EndsAProgramThatHangsAndSaysSo) {
  const auto start = std::chrono::steady_clock::now();
  const test_process::Finished ran =
      test_process::run({.argv = {"/bin/sleep", "60"}, .timeout = std::chrono::seconds(1)});
  EXPECT_TRUE(ran.timed_out);
  EXPECT_EQ(ran.status, 128 + 9);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(TestProcess, StreamsGoWhereTheyAreSent) {
  struct Row {
    const char* name;
    test_process::Command command;
    std::string out;
    std::string err;
    int status;
  };
  const std::vector<Row> rows{
      {"standard error with standard output",
       {.argv = {"/bin/sh", "-c", "echo a; echo b >&2; echo c"}, .err = test_process::Out::WithOut},
       "a\nb\nc\n",
       "",
       0},
      {"a full device",
       {.argv = {"/bin/sh", "-c", "echo a 2>/dev/null || exit 7"}, .out = test_process::Out::DevFull},
       "",
       "",
       7},
      {"a pipe whose reader has gone: SIGPIPE at its default",
       {.argv = {"/bin/sh", "-c", "trap - PIPE; while :; do echo a; done"}, .out = test_process::Out::ClosedPipe},
       "",
       "",
       128 + 13},
      {"a terminal of the given width",
       {.argv = {"/bin/sh", "-c", "stty size; test -t 0 && test -t 1 && test -t 2 && echo all"},
        .in = test_process::In::Terminal,
        .out = test_process::Out::Terminal,
        .err = test_process::Out::Terminal,
        .columns = 63,
        .rows = 21},
       "21 63\r\nall\r\n",
       "",
       0},
      {"the shell quoting a word",
       {.argv = {"/bin/sh", "-c", "printf '%s' " + test_process::single_quoted("it's $x")}},
       "it's $x",
       "",
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test_process::Finished ran = test_process::run(row.command);
    EXPECT_EQ(ran.out, row.out);
    EXPECT_EQ(ran.err, row.err);
    EXPECT_EQ(ran.status, row.status);
  }
}

}  // namespace
