// random_programs [--quick] FIRST COUNT [JOBS]
//
// Tries the random programs of COUNT seeds, from FIRST on. With --quick one C compiler is enough.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/fuzz/programs/trial.h"
#include "tests/support/sandbox.h"

namespace {

constexpr int batch_size = 25;

int count_failures(int first, int count, int jobs, const std::vector<std::string>& compilers) {
  const int end = first + count;
  std::atomic<int> next = first;
  std::atomic<int> failures = 0;
  std::vector<std::thread> workers;
  while (std::ssize(workers) < jobs)
    workers.emplace_back([&] {
      for (int seed; (seed = next.fetch_add(batch_size)) < end;)
        failures += oracle::try_batch(seed, std::min(batch_size, end - seed), compilers);
    });
  for (std::thread& worker : workers) worker.join();
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::vector<std::string> compilers = test::c_compilers();
  std::erase(compilers, "clang -O0");  // It would show nothing that the others do not.
  if (std::erase(arguments, "--quick")) compilers.resize(1);
  // A warning of -Wall or -Wextra is then a fault of the C too.
  if (std::erase(arguments, "--warnings"))
    for (std::string& compiler : compilers) compiler += test::warnings_as_errors();
  if (arguments.size() == 2) arguments.push_back("1");
  if (arguments.size() != 3) {
    std::fputs("usage: random_programs [--quick] [--warnings] FIRST COUNT [JOBS]\n", stderr);
    return EXIT_FAILURE;
  }
  const int count = std::stoi(arguments[1]);
  const int failures =
      count_failures(std::stoi(arguments[0]), count, std::stoi(arguments[2]), compilers);
  std::printf("%d of %d programs agree\n", count - failures, count);
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
