#include "postproc/read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kit/input_file.h"
#include "kit/kit.h"
#include "postproc/report_plan.h"
#include "tests/kit/test_folder.h"
#include "tests/postproc/risk_report_text.h"

namespace torva::postproc {
namespace {

namespace fs = std::filesystem;
using kit::test::TemporaryCurrentFolder;
using kit::test::write_file;
using test::count_marker;
using test::coverage;
using test::data_marker;
constexpr auto rows = test::numbered_rows;

std::string chemicals(int count, int years, int missing = 0) {
  return count_marker(count) + coverage("1961", std::to_string(1960 + years)) + data_marker(count) +
         rows(1, years - missing, 14 * count);
}

ReportPlan plan_now(const std::string& name) {
  kit::InputFile file = kit::InputFile::open(name, kit::InputFile::Open::kLikeFopen);
  return ReportPlanner().plan(name, file);
}

// Gives the workers time to make their plans ahead. The tests hold without
// it; with it they also pass through the plans made ahead, and the changes
// after it come after the reading ahead.
void let_workers_run() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// Whatever the number of workers, each plan is the one made in turn: every
// outcome of the reading, in listing order, a missing name included. With
// workers, every file that was read ahead and did not change gives the plan
// made ahead.
TEST(ReadAhead, PlansEqualThoseMadeInTurn) {
  TemporaryCurrentFolder folder;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.rzk", chemicals(1, 3)},          {"b.rzk", chemicals(3, 12)},
      {"c.rzk", chemicals(1, 3, 1)},        // last row missing
      {"d.rzk", coverage("1961", "1962")},  // no data marker
      {"e.rzk", chemicals(2, 61)},          // too many years
      {"f.rzk", chemicals(2, 12, 2)},       // rows missing: a stop
      {"g.rzk", chemicals(2, 20)},
  };
  std::vector<std::string> names;
  for (const auto& [name, text] : files) {
    write_file(name, text);
    names.push_back(name);
  }
  names.insert(names.begin() + 3, "missing.rzk");
  std::vector<ReportPlan> expected;
  for (const std::string& name : names) expected.push_back(plan_now(name));
  ASSERT_TRUE(expected[1].trace.has_value());
  ASSERT_EQ(expected[3].front.kind, ReaderStep::Kind::kEndOfRun);

  for (const int workers : {0, 1, 3, 16}) {
    ReadAhead ahead(names, workers);
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(ahead.take(), expected[i]) << names[i] << " with " << workers << " workers";
    }
    EXPECT_EQ(ahead.plans_made_ahead(), workers == 0 ? 0u : files.size()) << workers;
  }
}

// A risk report removed or written to after its plan was made ahead, and
// before its turn, is read again in its turn, whatever its name's script;
// one that could not be read ahead (here: not there yet) is read in its
// turn. Taking fewer plans than there are names leaves the workers to stop.
TEST(ReadAhead, ChangesBeforeTheTurnShow) {
  TemporaryCurrentFolder folder;
  const std::string changed = reinterpret_cast<const char*>(u8"ж 中 é.rzk");
  const std::vector<std::string> names = {"a.rzk", "b.rzk", changed, "late.rzk", "e.rzk"};
  for (const std::string& name : names) {
    if (name != "late.rzk") write_file(kit::file_path(name), chemicals(1, 12));
  }
  ReadAhead ahead(names, 2);
  EXPECT_EQ(ahead.take(), plan_now("a.rzk"));
  let_workers_run();
  fs::remove("b.rzk");
  write_file(kit::file_path(changed), chemicals(2, 5));
  write_file("late.rzk", chemicals(3, 12));
  const ReportPlan gone = ahead.take();
  EXPECT_EQ(gone.front.kind, ReaderStep::Kind::kEndOfRun);
  EXPECT_EQ(gone.front.message.rfind("kaldo: cannot open risk report b.rzk: ", 0), 0u)
      << gone.front.message;
  EXPECT_EQ(ahead.take(), plan_now(changed));
  EXPECT_EQ(ahead.take(), plan_now("late.rzk"));
  EXPECT_EQ(ahead.plans_made_ahead(), 1u);  // a.rzk's
}

// Only the bytes that the reading ahead took decide. Each risk report below
// is changed after its plan was made ahead and before its turn; every plan
// taken is the one its bytes in the turn give. A plan made ahead is used
// where the file still starts with the bytes read ahead: written again with
// the same bytes, or grown after its last data row. One whose reading met
// the end of the file, grown since, is planned again, as is one changed
// within or cut short. A line longer than the reader's buffer, read in
// pieces, makes no difference.
TEST(ReadAhead, BytesReadAheadDecide) {
  TemporaryCurrentFolder folder;
  const std::string long_header(300 << 10, 'x');
  const struct {
    const char* name;
    std::string before, after;
    bool ahead_used;
  } cases[] = {
      {"a.rzk", chemicals(2, 12), chemicals(2, 12), true},
      {"b.rzk", chemicals(2, 12), chemicals(2, 12) + "tail\n", true},
      {"c.rzk", chemicals(1, 12, 1), chemicals(1, 12), false},  // met the end, then the row came
      {"d.rzk", chemicals(3, 12), chemicals(3, 11) + rows(13, 13, 42), false},
      {"e.rzk", chemicals(3, 12), chemicals(3, 12).substr(0, 700), false},
      {"f.rzk", long_header + "\n" + chemicals(1, 2), long_header + "\n" + chemicals(1, 2), true},
  };
  std::vector<std::string> names;
  std::size_t used = 0;
  for (const auto& c : cases) {
    write_file(c.name, c.before);
    names.push_back(c.name);
    used += c.ahead_used ? 1 : 0;
  }
  ReadAhead ahead(names, 2);
  let_workers_run();
  for (const auto& c : cases) write_file(c.name, c.after);
  for (const std::string& name : names) EXPECT_EQ(ahead.take(), plan_now(name)) << name;
  // A worker late to a risk report planned its changed bytes, which are used.
  EXPECT_GE(ahead.plans_made_ahead(), used);
}

// Stopped at any point, the reading ahead leaves every later risk report to
// its turn; stopping twice does nothing more.
TEST(ReadAhead, StopLeavesTheRestToTheirTurn) {
  TemporaryCurrentFolder folder;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    names.push_back(std::to_string(10 + i) + ".rzk");
    write_file(names.back(), chemicals(1 + i % 3, 5 + i));
  }
  for (const std::size_t stop_after : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
    ReadAhead ahead(names, 3);
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i == stop_after) {
        EXPECT_TRUE(ahead.stop());
        EXPECT_FALSE(ahead.stop());
      }
      EXPECT_EQ(ahead.take(), plan_now(names[i])) << names[i] << " stopped after " << stop_after;
    }
    EXPECT_LE(ahead.plans_made_ahead(), stop_after);
  }
}

#ifndef _WIN32
// A change made through another name of the file, of the same size and
// with the time of writing set back: the risk report's bytes tell.
TEST(ReadAhead, RiskReportWithAnotherNameIsReadInItsTurn) {
  TemporaryCurrentFolder folder;
  write_file("a.rzk", chemicals(1, 12));
  write_file("b.rzk", chemicals(1, 12));
  fs::create_hard_link("b.rzk", "other name");
  const auto written = fs::last_write_time("b.rzk");
  const std::vector<std::string> names = {"a.rzk", "b.rzk"};
  ReadAhead ahead(names, 1);
  EXPECT_EQ(ahead.take(), plan_now("a.rzk"));
  let_workers_run();
  std::string same_size = chemicals(1, 12);
  same_size.replace(same_size.find("1961"), 4, "1971");  // 2 years covered, not 12
  write_file("other name", same_size);
  fs::last_write_time("b.rzk", written);
  EXPECT_EQ(ahead.take(), plan_now("b.rzk"));
  EXPECT_EQ(ahead.plans_made_ahead(), 1u);  // a.rzk's
}
#endif

}  // namespace
}  // namespace torva::postproc
