// Replays every file of a corpus folder through a fuzz target, for compilers without libFuzzer.
// Replaying nothing proves nothing: a missing, unreadable or empty folder fails the run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Replays one corpus folder; returns the number of inputs replayed, or -1 on a failure (logged).
int ReplayFolder(const char* folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "corpus folder not found: %s\n", folder);
    return -1;
  }
  int files = 0;
  std::filesystem::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read corpus file: %s\n", it->path().c_str());
      return -1;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    ++files;
  }
  if (ec) {
    std::fprintf(stderr, "cannot list corpus folder %s: %s\n", folder, ec.message().c_str());
    return -1;
  }
  if (files == 0) std::fprintf(stderr, "corpus folder holds no input: %s\n", folder);
  return files == 0 ? -1 : files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER...\n", argv[0]);
    return 2;
  }
  int total = 0;
  for (int i = 1; i < argc; ++i) {
    const int files = ReplayFolder(argv[i]);
    if (files < 0) return 1;
    total += files;
  }
  std::printf("replayed %d inputs\n", total);
  return 0;
}
