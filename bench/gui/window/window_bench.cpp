// Start-up of the main window against a minimal Qt Widgets program, and the preview of a
// 24-megapixel photo against djpeg's full decode of it.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QImage>

#include "preview/jpeg_preview.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end and gives the processor time it used (user and system, in
// seconds); throws when it cannot start or fails.
double run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments.front() + " failed");
    }
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the program once per iteration; the counter child_cpu_ms is the processor time the
// program itself used, which a busy machine disturbs less than the elapsed time.
void runEachIteration(benchmark::State& state, const std::vector<std::string>& arguments)
{
    double cpu = 0;
    for (auto _ : state) {
        cpu += run(arguments);
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

// A scratch folder for the run: the settings, the single-instance lock and the photo.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/window_bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        root_ = pattern;
        fs::create_directories(root_ / "runtime");
        fs::permissions(root_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(root_ / "config");
        setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        makePhoto();
    }
    ~Scratch() { fs::remove_all(root_); }

    fs::path photo() const { return root_ / "photo24.jpg"; }

private:
    // 6000 x 4000 pixels of smooth gradients with a camera's faint sensor noise, compressed by
    // cjpeg at quality 90: about the entropy of an ordinary photo.
    void makePhoto() const
    {
        const int width = 6000;
        const int height = 4000;
        const fs::path ppm = root_ / "photo24.ppm";
        {
            std::ofstream out(ppm, std::ios::binary);
            out << "P6\n" << width << ' ' << height << "\n255\n";
            std::minstd_rand noise(24);
            std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int n = static_cast<int>(noise() % 5);
                    row[3 * x] = static_cast<unsigned char>((x * 255 / width + n) & 0xFF);
                    row[3 * x + 1] = static_cast<unsigned char>((y * 255 / height + n) & 0xFF);
                    row[3 * x + 2] = static_cast<unsigned char>(((x + y) / 40 % 256 + n) & 0xFF);
                }
                out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
            }
        }
        run({"cjpeg", "-quality", "90", "-outfile", photo().string(), ppm.string()});
        fs::remove(ppm);
    }

    fs::path root_;
};

Scratch& scratch()
{
    static Scratch instance;
    return instance;
}

void BM_StartupQuillmark(benchmark::State& state)
{
    scratch();
    runEachIteration(state, {QUILLMARK_EXECUTABLE, "--exit-after-show"});
}
BENCHMARK(BM_StartupQuillmark)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_StartupMinimalQtWindow(benchmark::State& state)
{
    scratch();
    runEachIteration(state, {MINIMAL_WINDOW_EXECUTABLE, "--exit-after-show"});
}
BENCHMARK(BM_StartupMinimalQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// What opening a picture costs the window: decode at about the preview's size, then stretch.
void BM_Preview24Megapixels(benchmark::State& state)
{
    const QString photo = QString::fromStdString(scratch().photo().string());
    const QSize target(201, 129);
    for (auto _ : state) {
        const QImage preview = quillmark::decodeJpegPreview(photo, target)
                                   .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (preview.size() != target) {
            state.SkipWithError("preview failed");
        }
        benchmark::DoNotOptimize(preview.constBits());
    }
}
BENCHMARK(BM_Preview24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DjpegFullDecode24Megapixels(benchmark::State& state)
{
    runEachIteration(state, {"djpeg", "-outfile", "/dev/null", scratch().photo().string()});
}
BENCHMARK(BM_DjpegFullDecode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
