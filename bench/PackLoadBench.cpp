// Loading a 50 MB pack through the pack manager (read, decrypt in place, open, one frame)
// against reading the same file, decrypting it with OpenSSL into a second buffer and opening
// the archive with libzip directly.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "BenchRatio.h"
#include "engine/core/Engine.h"
#include "engine/input/HeadlessInput.h"
#include "engine/log/Log.h"
#include "engine/time/ManualClock.h"
#include "host/VelGlobal.h"
#include "resources/AssetBundleManager.h"
#include "resources/PackBuilder.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kAssets = 50;
constexpr std::size_t kAssetSize = 1 << 20;

// A project with one 50 MB pack of incompressible assets, built once per run.
struct BigPack {
  // The process id keeps runs going on at the same time in separate folders. The members below are
  // initialized in declaration order, so out can build on root.
  fs::path root = fs::temp_directory_path() / ("velhost-bench-pack-" + std::to_string(::getpid()));
  fs::path out = root / "out";
  std::string key = host::VelGlobal::AssetBundlesSecret();
  std::size_t fileSize = 0;

  BigPack() {
    // The fixed seed gives the same bytes in each run.
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i < kAssets; ++i) {
      const fs::path file = root / "project/client/Assets/Big" / (std::to_string(i) + ".bytes");
      fs::create_directories(file.parent_path());
      // 131072 words of 8 bytes make exactly the kAssetSize bytes written below.
      std::vector<std::uint64_t> words(kAssetSize / 8);
      for (auto& w : words) w = random();
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(words.data()), kAssetSize);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Build reads it.
    std::ofstream(root / "project/packs.json")
        << R"({"packs": [{"name": "big", "folders": ["Assets/Big"]}]})";
    const auto result = resources::PackBuilder::Build(
        {root / "project", out, host::VelGlobal::platformName, key, std::nullopt});
    if (!result.ok()) throw std::runtime_error(result.error);
    fileSize = fs::file_size(out / "big");
  }
  ~BigPack() { fs::remove_all(root); }
};

// The pack is built on the first call, outside the timed work, and its folder is removed when the
// static is destroyed at program exit.
BigPack& Pack() {
  static BigPack pack;
  return pack;
}

// Read whole, decrypt into a second buffer, open.
void Baseline(const BigPack& pack) {
  const int fd = ::open((pack.out / "big").c_str(), O_RDONLY);
  struct stat st {};
  ::fstat(fd, &st);
  std::vector<unsigned char> cipher(static_cast<std::size_t>(st.st_size));
  // A single read may return fewer bytes than asked for, so reading goes on from the offset
  // reached until the buffer is full.
  for (std::size_t got = 0; got < cipher.size();)
    got += ::read(fd, cipher.data() + got, cipher.size() - got);
  ::close(fd);
  // OpenSSL may write up to one cipher block beyond the input length while decrypting, hence the
  // 16 extra bytes.
  std::vector<unsigned char> plain(cipher.size() + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // ECB chains nothing between blocks, so no initialization vector is passed. The key pointer must
  // give at least 16 bytes.
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr,
                     reinterpret_cast<const unsigned char*>(pack.key.data()), nullptr);
  int n = 0;
  int last = 0;
  EVP_DecryptUpdate(ctx, plain.data(), &n, cipher.data(), static_cast<int>(cipher.size()));
  // Padding is on by default, so the last block is held back until this call, which strips the
  // padding. The archive is therefore n + last bytes long, less than the cipher text.
  EVP_DecryptFinal_ex(ctx, plain.data() + n, &last);
  EVP_CIPHER_CTX_free(ctx);
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the buffer, so plain has to outlive the archive.
  zip_source_t* source = zip_source_buffer_create(plain.data(), n + last, 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  benchmark::DoNotOptimize(zip_get_num_entries(archive, 0));
  // Discarding closes the archive without writing changes and also releases the source it was
  // opened from.
  zip_discard(archive);
  zip_error_fini(&error);
}

void BM_PackLoadVsOpenSsl(benchmark::State& state) {
  BigPack& pack = Pack();
  // Log output is swallowed while the bench runs; the sink is set back to an empty one at the end,
  // after the engine has shut down.
  engine::Log::SetSink([](engine::LogType, std::string_view, std::string_view) {});
  engine::Engine engine(std::make_unique<engine::ManualClock>(),
                        std::make_unique<engine::HeadlessInput>());
  auto& manager = resources::AssetBundleManager::GetInstance(engine);
  // Initialization is a task that advances with engine steps, so it is driven to completion here,
  // before anything is timed.
  auto init = manager.StartTask(
      manager.Initialize(pack.out.string() + "/", host::ResourceMode::Internet, false, "hd"));
  while (!init.IsDone()) engine.Step();
  bench::CompareWithBaseline(
      state,
      [&] {
        // The step between request and check gives the load its one frame. Unloading afterwards
        // ends the pass, so the next one has to ask for the pack again.
        manager.LoadAssetBundle("big");
        engine.Step();
        if (!manager.GetLoadedAssetBundle("big")) state.SkipWithError("the pack did not load");
        manager.UnloadAssetBundle("big");
      },
      [&] { Baseline(pack); });
  // Bytes / 1e6 are megabytes, and 1e9 / nanoseconds are passes per second: 52.4 MB in 20 ms (2e7
  // ns) gives about 2620. The system_ns counter has to be filled first, so this follows the
  // comparison.
  state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(pack.fileSize) / 1e6 * 1e9 /
                                                  state.counters["system_ns"]);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pack.fileSize));
  engine.Shutdown();
  engine::Log::SetSink({});
}
BENCHMARK(BM_PackLoadVsOpenSsl)->Unit(benchmark::kMillisecond);

}  // namespace
