#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "engine/services/service_record.h"
#include "tests/engine/services/service_fixture.h"

namespace snip::test {
namespace {

// A cap on the size of every file the process writes stands in for a full disk: a write that would
// pass it stops short and the next one fails, as on a disk that fills up, without filling a disk.
class FullDisk {
  public:
    explicit FullDisk(std::uintmax_t room) {
        ::getrlimit(RLIMIT_FSIZE, &saved);
        previous = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process dying
        rlimit cap = saved;
        cap.rlim_cur = static_cast<rlim_t>(room);
        ::setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        ::signal(SIGXFSZ, previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved{};
    sighandler_t previous = SIG_DFL;
};

using ServiceRecordTest = ServiceTest;

TEST_F(ServiceRecordTest, LinesAFullDiskRefusesAreHeldAndWrittenWholeWhenItHasRoomAgain) {
    JsonLinesFile file("events.jsonl");
    ASSERT_TRUE(file.Append({{"n", 0}}));
    const std::filesystem::path path = dataDir / "events.jsonl";
    const std::uintmax_t before = std::filesystem::file_size(path);
    {
        FullDisk full(before + 5);  // room for a piece of the next line only
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(file.Append({{"n", n}, {"pad", std::string(20, 'x')}}));
        EXPECT_EQ(file.Held(), 3u);
        EXPECT_EQ(std::filesystem::file_size(path), before) << "no piece of a line is left in the file";
        EXPECT_EQ(log.Count("Cannot append to"), 1) << "one warning per run of failures: " << log.Text();
        EXPECT_TRUE(log.Contains(LogLevel::Warning, path.string())) << log.Text();
    }
    EXPECT_TRUE(file.Append({{"n", 4}}));
    EXPECT_EQ(file.Held(), 0u);
    const auto lines = ReadJsonLines("events.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(lines[static_cast<size_t>(n)]["n"], n) << "every line, in order";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "3 held-back line(s) have now been written")) << log.Text();

    {
        FullDisk full(0);
        EXPECT_FALSE(file.Append({{"n", 5}}));
    }
    file.Close();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 line(s) could not be written and are lost")) << log.Text();
}

TEST_F(ServiceRecordTest, AStateFileAFullDiskRefusesKeepsThePreviousOneAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteJsonStateFile("state.json", {{"n", 1}}));
    {
        FullDisk full(0);
        EXPECT_FALSE(WriteJsonStateFile("state.json", {{"n", 2}}));
    }
    EXPECT_EQ(ReadJson("state.json")["n"], 1) << "the previous state is kept";
    EXPECT_FALSE(std::filesystem::exists(dataDir / "state.json.tmp")) << "no temporary file is left";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "state.json")) << log.Text();
    EXPECT_TRUE(WriteJsonStateFile("state.json", {{"n", 3}}));
    EXPECT_EQ(ReadJson("state.json")["n"], 3);
}

}  // namespace
}  // namespace snip::test
