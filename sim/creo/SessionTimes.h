// Wall time the simulated session spent on its costly steps since it was
// reset: what the session tool's --timings shows besides its own clocks.
#pragma once

#include <chrono>

namespace sim {

struct SessionTimes {
  double stepRead = 0;        // OpenCASCADE reading STEP files, in seconds
  double massProperties = 0;  // ProSolidMassPropertyGet
};

// Adds the wall time of its scope to a total in seconds.
class ScopeTime {
 public:
  explicit ScopeTime(double& total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~ScopeTime() { total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
  ScopeTime(const ScopeTime&) = delete;
  ScopeTime& operator=(const ScopeTime&) = delete;

 private:
  double& total_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace sim
