// Hiding into a 50 MB JPEG against cp of the same file, the peak memory of hiding into a picture
// with a 256 MB header against cp's, and show/info at two picture sizes
// (reading only the headers, so their time should not grow with the picture); the same for a
// message hidden for a public key, and the creation of a key pair.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "message/password_pipeline.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace quillmark;

const fs::path kDir = fs::temp_directory_path() / "quillmark-jpeg-bench";

void shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// A real picture of noise, which compresses badly, made once and kept between runs.
fs::path noisePicture(const std::string& name, const std::string& size, int quality) {
    fs::create_directories(kDir);
    const fs::path p = kDir / name;
    if (!fs::exists(p)) {
        shell("/usr/bin/convert -size " + size + " xc: +noise Random ppm:- | cjpeg -quality " +
              std::to_string(quality) + " > " + p.string());
    }
    return p;
}

// About 50 MB.
const fs::path& largePicture() {
    static const fs::path path = noisePicture("large.jpg", "6000x4300", 100);
    return path;
}

const fs::path& smallPicture() {
    static const fs::path path = noisePicture("small.jpg", "320x200", 90);
    return path;
}

// The picture with a hidden message, for show and info.
const fs::path& withMessage(const fs::path& picture) {
    static std::vector<std::pair<fs::path, fs::path>> made;
    for (const auto& [from, to] : made) {
        if (from == picture) return to;
    }
    const fs::path out = kDir / ("message-" + picture.filename().string());
    HideRequest request;
    request.picture = picture;
    request.message = "A message of ordinary length, to be shown back.";
    request.password = "secret1";
    request.destinationName = out.string();
    hidePicture(request);
    made.emplace_back(picture, out);
    return made.back().second;
}

// The data folder of the public-key benchmarks.
const fs::path kKeys = kDir / "keys";

// Runs args and returns the child's peak resident memory in kB.
long runMeasured(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string password = "PW=secret1";
    std::string keys = "QUILLMARK_DATA_DIR=" + kKeys.string();
    std::vector<char*> envp = {password.data(), keys.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) throw std::runtime_error("cannot run " + args[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    return usage.ru_maxrss;
}

void run(std::vector<std::string> args) { runMeasured(std::move(args)); }

const fs::path& pictureFor(const benchmark::State& state) {
    return state.range(0) == 0 ? smallPicture() : largePicture();
}

void setSizeLabel(benchmark::State& state, const fs::path& picture) {
    state.SetLabel(std::to_string(fs::file_size(picture) / 1000) + " kB");
}

void setLabel(benchmark::State& state, const fs::path& picture) {
    setSizeLabel(state, picture);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(picture)));
}

// Each iteration writes a new file, as hiding into a fresh destination does.
void removeBetweenIterations(benchmark::State& state, const fs::path& file) {
    state.PauseTiming();
    fs::remove(file);
    state.ResumeTiming();
}

void BM_Cp(benchmark::State& state) {
    const fs::path& picture = largePicture();
    const fs::path dest = kDir / "cp.jpg";
    for (auto _ : state) {
        removeBetweenIterations(state, dest);
        run({"cp", picture.string(), dest.string()});
    }
    setLabel(state, picture);
}

void BM_CpAndSync(benchmark::State& state) {
    const fs::path& picture = largePicture();
    const std::string dest = (kDir / "cp.jpg").string();
    for (auto _ : state)
        run({"sh", "-c", "cp " + picture.string() + " " + dest + " && sync " + dest});
    setLabel(state, picture);
}

// state.range(0): 0 hides into a new destination, 1 over an existing one (flushed to disk
// before it replaces the old file; compare with BM_CpAndSync).
void BM_HideCli(benchmark::State& state) {
    const fs::path& picture = largePicture();
    const fs::path message = kDir / "message.txt";
    const fs::path dest = kDir / "hidden.jpg";
    shell("echo 'A message of ordinary length.' > " + message.string());
    for (auto _ : state) {
        if (state.range(0) == 0) removeBetweenIterations(state, dest);
        run({QUILLMARK_CLI, "hide", picture.string(), "-o", dest.string(), "--force", "-m",
             message.string(), "--password-env", "PW"});
    }
    setLabel(state, picture);
}

// A picture whose header holds 256 MB of APP1 segments (4 096 of the largest), then the small
// picture's own segments and image data.
const fs::path& headerHeavyPicture() {
    static const fs::path path = [] {
        const fs::path p = kDir / "header-heavy.jpg";
        if (fs::exists(p)) return p;
        std::ifstream in(smallPicture(), std::ios::binary);
        const std::string small{std::istreambuf_iterator<char>(in), {}};
        std::ofstream out(p, std::ios::binary);
        out << "\xFF\xD8";
        const std::string segment = "\xFF\xE1\xFF\xFF" + std::string(65533, 'e');
        for (int i = 0; i < 4096; ++i) out << segment;
        out << small.substr(2);
        return p;
    }();
    return path;
}

// Peak resident memory of hiding into the header-heavy picture, against cp's: it stays bounded
// by buffers whatever the header (counters in MB; the time is the whole run).
void BM_HideHeaderHeavyCli(benchmark::State& state) {
    const fs::path& picture = headerHeavyPicture();
    const fs::path message = kDir / "message.txt";
    const fs::path dest = kDir / "hidden-header-heavy.jpg";
    shell("echo 'A message of ordinary length.' > " + message.string());
    long hidePeak = 0, cpPeak = 0;
    for (auto _ : state) {
        removeBetweenIterations(state, dest);
        hidePeak = std::max(
            hidePeak, runMeasured({QUILLMARK_CLI, "hide", picture.string(), "-o", dest.string(),
                                   "--force", "-m", message.string(), "--password-env", "PW"}));
        state.PauseTiming();
        fs::remove(dest);
        cpPeak = std::max(cpPeak, runMeasured({"cp", picture.string(), dest.string()}));
        state.ResumeTiming();
    }
    state.counters["hide_peak_MB"] = static_cast<double>(hidePeak) / 1024;
    state.counters["cp_peak_MB"] = static_cast<double>(cpPeak) / 1024;
    setLabel(state, picture);
}

// A key pair whose own public key is in its store, made once per run.
void makeKeyFolder() {
    static bool made = false;
    if (made) return;
    fs::remove_all(kKeys);
    run({QUILLMARK_CLI, "key", "create", "--name", "Bench", "--email", "bench@example.org",
         "--password-env", "PW"});
    const fs::path exported = kDir / "bench.pkey";
    fs::remove(exported);
    run({QUILLMARK_CLI, "key", "export", exported.string()});
    run({QUILLMARK_CLI, "key", "import", exported.string()});
    made = true;
}

// The picture with a message hidden for the key pair of makeKeyFolder.
const fs::path& withPublicKeyMessage(const fs::path& picture) {
    static std::vector<std::pair<fs::path, fs::path>> made;
    for (const auto& [from, to] : made) {
        if (from == picture) return to;
    }
    makeKeyFolder();
    const fs::path message = kDir / "message.txt";
    shell("echo 'A message of ordinary length, to be shown back.' > " + message.string());
    const fs::path out = kDir / ("public-key-" + picture.filename().string());
    run({QUILLMARK_CLI, "hide", picture.string(), "-o", out.string(), "--force", "--to", "1", "-m",
         message.string()});
    made.emplace_back(picture, out);
    return made.back().second;
}

// Each iteration creates a key pair in an empty data folder.
void BM_KeyCreateCli(benchmark::State& state) {
    const fs::path folder = kDir / "created-keys";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
        run({"env", "QUILLMARK_DATA_DIR=" + folder.string(), QUILLMARK_CLI, "key", "create",
             "--name", "Bench", "--email", "bench@example.org", "--password-env", "PW"});
    }
}

void BM_HidePublicKeyCli(benchmark::State& state) {
    makeKeyFolder();
    const fs::path& picture = largePicture();
    const fs::path message = kDir / "message.txt";
    const fs::path dest = kDir / "hidden-public-key.jpg";
    shell("echo 'A message of ordinary length.' > " + message.string());
    for (auto _ : state) {
        removeBetweenIterations(state, dest);
        run({QUILLMARK_CLI, "hide", picture.string(), "-o", dest.string(), "--to", "1", "-m",
             message.string()});
    }
    setLabel(state, picture);
}

void BM_ShowPublicKeyCli(benchmark::State& state) {
    const fs::path& picture = withPublicKeyMessage(pictureFor(state));
    for (auto _ : state) run({QUILLMARK_CLI, "show", picture.string(), "--password-env", "PW"});
    setSizeLabel(state, picture);
}

void BM_HideInProcess(benchmark::State& state) {
    const fs::path& picture = largePicture();
    HideRequest request;
    request.picture = picture;
    request.message = "A message of ordinary length.";
    request.password = "secret1";
    request.destinationName = (kDir / "hidden.jpg").string();
    for (auto _ : state) {
        removeBetweenIterations(state, request.destinationName);
        benchmark::DoNotOptimize(hidePicture(request));
    }
    setLabel(state, picture);
}

void BM_ShowCli(benchmark::State& state) {
    const fs::path& picture = withMessage(pictureFor(state));
    for (auto _ : state) run({QUILLMARK_CLI, "show", picture.string(), "--password-env", "PW"});
    setSizeLabel(state, picture);
}

void BM_InfoCli(benchmark::State& state) {
    const fs::path& picture = withMessage(pictureFor(state));
    for (auto _ : state) run({QUILLMARK_CLI, "info", picture.string()});
    setSizeLabel(state, picture);
}

void BM_ShowInProcess(benchmark::State& state) {
    const fs::path& picture = withMessage(pictureFor(state));
    ShowRequest request;
    request.picture = picture;
    request.password = "secret1";
    for (auto _ : state) benchmark::DoNotOptimize(showPicture(request));
    setSizeLabel(state, picture);
}

BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HideCli)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HideInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HideHeaderHeavyCli)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowCli)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InfoCli)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ShowInProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_KeyCreateCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HidePublicKeyCli)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShowPublicKeyCli)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
