// The water model stand-in, run in a temporary folder: its record line, and a
// risk report that the post-processor can read (markers and fields in their
// columns, every column ranked in descending order, dates in covered years).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/standin_run.h"

namespace torva::tools {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, std::string_view text) {
  // The temporary stream is flushed and closed at the end of this statement.
  std::ofstream(path, std::ios::binary) << text;
}

// Columns first..last (1-based, inclusive) of a line, blank-padded.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  // substr stops at the end of the line, and resize pads with blanks; for example, columns("ab",
  // 2, 4) gives "b  ".
  std::string field = first <= line.size() ? line.substr(first - 1, last - first + 1) : "";
  field.resize(last - first + 1, ' ');
  return field;
}

int whole_number(std::string text) {
  // Only leading blanks are stripped, so a field with trailing blanks fails the check below.
  text.erase(0, text.find_first_not_of(' '));
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed; on failure the test is marked failed and -1 is returned.
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "[" << text << "]";
  return value;
}

class WaterModelStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder name includes the test name, and anything left there by an earlier run is removed
    // first.
    folder_ = fs::temp_directory_path() / (std::string("torva_standin_") + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    start_folder_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The working folder is restored before the test folder is deleted, so that folder is not the
    // current one while it is removed.
    fs::current_path(start_folder_);
    fs::remove_all(folder_);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder_;
  fs::path start_folder_;
};

// Checks the whole layout of a risk report of `chemicals` chemicals over `years` years.
void expect_well_formed_risk_report(const std::string& text, int chemicals, int years) {
  // Each line, including the last, must end in CR LF; a missing ending stops the check.
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = text.find("\r\n", begin);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  // Header: count marker and count line, coverage line, then the data marker.
  std::size_t i = 0;
  int count = -1, first_year = 0, last_year = 0;
  // The marker number is 1 + 28 * chemicals: 29, 57 or 85.
  const std::string data_marker = "Field " + std::to_string(1 + 28 * chemicals) + ":";
  for (; i < lines.size(); ++i) {
    if (columns(lines[i], 3, 17) == "Event Durations") {
      ASSERT_LT(i + 1, lines.size());
      // The count line directly follows the "Event Durations" line, with its number in columns 24
      // to 31.
      count = whole_number(columns(lines[++i], 24, 31));
    } else if (columns(lines[i], 6, 34) == "Meteorological data coverage:") {
      first_year = whole_number(columns(lines[i], 36, 39));
      last_year = whole_number(columns(lines[i], 44, 47));
    } else if (columns(lines[i], 3, 11) == data_marker) {
      break;
    }
  }
  EXPECT_EQ(count, chemicals);
  EXPECT_EQ(last_year - first_year + 1, years);
  // After the marker at index i come one skipped line and then one row per year.
  ASSERT_EQ(lines.size(), i + 2 + static_cast<std::size_t>(years))
      << "marker, skipped line and one row per year";

  // A 6-column label plus 21 columns for each of the 14 groups per chemical; one chemical gives
  // 300 columns.
  const std::size_t width = 6 + 21 * 14 * static_cast<std::size_t>(chemicals);
  // Starting at 1e30 lets the first row take any positive value; each later row must be no larger.
  std::vector<float> previous(14 * static_cast<std::size_t>(chemicals), 1e30f);
  std::vector<std::set<int>> years_seen(previous.size());
  for (int r = 1; r <= years; ++r) {
    const std::string& row = lines[i + 1 + static_cast<std::size_t>(r)];
    ASSERT_EQ(row.size(), width) << "row " << r;
    EXPECT_EQ(whole_number(columns(row, 1, 6)), r);
    for (std::size_t g = 0; g < previous.size(); ++g) {
      // Group g starts at column 7 + 21 * g: a 10-column value, 3 blanks, then the year, month and
      // day in two columns each, separated by single blanks.
      const std::size_t s = 7 + 21 * g;
      const std::string value = columns(row, s, s + 9);
      // A value such as "  0.12E-03" has "  0." first and 'E' at index 6.
      ASSERT_EQ(value.substr(0, 4), "  0.") << value;
      ASSERT_EQ(value[6], 'E') << value;
      float number = 0;
      // Parsing starts at index 2, past the two leading blanks.
      std::from_chars(value.data() + 2, value.data() + value.size(), number);
      EXPECT_GT(number, 0.0f) << value;
      EXPECT_LE(number, previous[g]) << "row " << r << " group " << g + 1 << " not descending";
      previous[g] = number;
      EXPECT_EQ(columns(row, s + 10, s + 12), "   ");
      const int year = 1900 + whole_number(columns(row, s + 13, s + 14));
      const int month = whole_number(columns(row, s + 16, s + 17));
      const int day = whole_number(columns(row, s + 19, s + 20));
      EXPECT_TRUE(year >= first_year && year <= last_year) << year;
      EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31) << month << "/" << day;
      // Within one group, no two rows may carry the same year.
      EXPECT_TRUE(years_seen[g].insert(year).second) << "one event per covered year";
    }
  }
}

TEST_F(WaterModelStandinTest, RecordsItsStartAndWritesWellFormedReports) {
  struct Case {
    int chemicals, years;
  };
  // The third shape reaches 60 years, the most the reader accepts.
  for (const Case c : {Case{1, 9}, Case{2, 30}, Case{3, 60}}) {
    SCOPED_TRACE(testing::Message() << c.chemicals << " chemicals, " << c.years << " years");
    // Removing the log first leaves it holding exactly this case's line.
    fs::remove("toolrun.log");
    // The control text mixes a comment line, CR LF and LF line ends, both letter cases of the name
    // and a line for another name, and the report must still take the requested shape.
    write_file("toolctl.txt", "# shape of the risk report\nVELMO chemicals " +
                                  std::to_string(c.chemicals) + "\r\nvelmo years " +
                                  std::to_string(c.years) + "\nSOLVARN years 5\n");
    // R6 "AB CD " reaches the model as more than two words.
    const std::vector<std::string> args = {"AB", "CD", ".vlq", "AB", "CD", ".tqv"};
    EXPECT_EQ(run_standin("VELMO", args), 0);

    // u8string gives the path's bytes in UTF-8 for comparison with the log.
    const std::u8string here = fs::current_path().u8string();
    EXPECT_EQ(read_file("toolrun.log"), "VELMO [AB] [CD] [.vlq] [AB] [CD] [.tqv] in [" +
                                            std::string(here.begin(), here.end()) + "]\n");
    // Exactly three reports appear beside the control file and the log.
    EXPECT_EQ(files(), (std::vector<std::string>{"ecoriskc.qzk", "ecotoxc.qzk", "report.qzk",
                                                 "toolctl.txt", "toolrun.log"}));
    expect_well_formed_risk_report(read_file("ecoriskc.qzk"), c.chemicals, c.years);
  }
}

TEST_F(WaterModelStandinTest, ReportsFollowFromTheRunName) {
  // Six words give the run name "AB CD ", blank included; two words give the shared stem "ABC.RU".
  EXPECT_EQ(water_model_run_name({"AB", "CD", ".vlq", "AB", "CD", ".tqv"}), "AB CD ");
  EXPECT_EQ(water_model_run_name({"ABC.RU.vlq", "ABC.RU.tqv"}), "ABC.RU");

  run_standin("VELMO", {"RUN001.vlq", "RUN001.tqv"});
  const std::string first = read_file("ecoriskc.qzk");
  run_standin("VELMO", {"RUN001.vlq", "RUN001.tqv"});
  // The same run name produces the same bytes, and a different name produces different bytes.
  EXPECT_EQ(read_file("ecoriskc.qzk"), first);
  run_standin("VELMO", {"RUN002.vlq", "RUN002.tqv"});
  EXPECT_NE(read_file("ecoriskc.qzk"), first);
}

TEST_F(WaterModelStandinTest, ControlFileMakesItFailThenWriteInUpperCase) {
  write_file("toolctl.txt", "VELMO fail 2\nVELMO case upper\n");
  // With "fail 2" the first two runs return 1, and no report is left after them.
  EXPECT_EQ(run_standin("VELMO", {"R1.vlq", "R1.tqv"}), 1);
  EXPECT_EQ(run_standin("VELMO", {"R1.vlq", "R1.tqv"}), 1);
  EXPECT_EQ(files(), (std::vector<std::string>{"toolctl.txt", "toolrun.log"}));
  EXPECT_EQ(run_standin("VELMO", {"R1.vlq", "R1.tqv"}), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"ECORISKC.QZK", "ECOTOXC.QZK", "REPORT.QZK",
                                               "toolctl.txt", "toolrun.log"}));

  // A report left in other letter case is replaced under its own name.
  write_file("toolctl.txt", "VELMO case lower\n");
  // With "case lower" the reports are rewritten under the upper-case names already present, and no
  // second set appears.
  EXPECT_EQ(run_standin("VELMO", {"R1.vlq", "R1.tqv"}), 0);
  EXPECT_EQ(files(), (std::vector<std::string>{"ECORISKC.QZK", "ECOTOXC.QZK", "REPORT.QZK",
                                               "toolctl.txt", "toolrun.log"}));
}

}  // namespace
}  // namespace torva::tools
