#pragma once
// What the benches print beside their figures: the machine's load, and a figure as the median of
// its repetitions with the lowest and the highest beside it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench_figures {

// The load average over 1, 5 and 15 minutes.
inline std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  if (!(file >> one >> five >> fifteen)) return "unknown";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// "median [lowest - highest]", each number in the printf format given ("%.2f"); "-" for none.
inline std::string Spread(const std::vector<double>& values, const char* number) {
  if (values.empty()) return "-";
  char format[64], text[128];
  std::snprintf(format, sizeof format, "%s [%s - %s]", number, number, number);
  std::snprintf(text, sizeof text, format, Median(values), *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

}  // namespace bench_figures
