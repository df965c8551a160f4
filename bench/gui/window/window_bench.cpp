// Start-up of the main window against a minimal Qt Widgets program; the time to a preview of
// each kind of 24-megapixel photo against djpeg decoding the same file; and how long the GUI
// thread is kept from its events while a preview is produced.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "exif_fixture.h"
#include "preview/label_preview.h"
#include "preview/preview_loader.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const QSize kPreviewBox(201, 129);

// Runs a program to its end and gives the processor time it used (user and system, in
// seconds); throws when it cannot start or fails.
double run(const std::vector<std::string>& arguments) {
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
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the program once per iteration; the counter child_cpu_ms is the processor time the
// program itself used, which a busy machine disturbs less than the elapsed time.
void runEachIteration(benchmark::State& state, const std::vector<std::string>& arguments) {
    double cpu = 0;
    for (auto _ : state) {
        cpu += run(arguments);
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder for the run: the settings, the single-instance lock and the photos.
class Scratch {
public:
    Scratch() {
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
        makePhoto(photo(), 0, {"-quality", "90"});
        makePhoto(progressivePhoto(), 40, {"-progressive", "-quality", "95"});
        addThumbnail(photo(), photoWithThumbnail());
    }
    ~Scratch() { fs::remove_all(root_); }

    // 6000 x 4000 pixels of smooth gradients with a camera's faint sensor noise, baseline at
    // quality 90: about the entropy of an ordinary photo.
    fs::path photo() const { return root_ / "photo24.jpg"; }
    // The same photo carrying a 320 x 213 EXIF thumbnail.
    fs::path photoWithThumbnail() const { return root_ / "photo24-thumbnail.jpg"; }
    // The gradients under heavy noise, progressive at quality 95: about 16 MB.
    fs::path progressivePhoto() const { return root_ / "photo24-progressive.jpg"; }

private:
    void makePhoto(const fs::path& out, int noiseAmplitude,
                   std::vector<std::string> options) const {
        const int width = 6000;
        const int height = 4000;
        const fs::path ppm = root_ / "photo24.ppm";
        {
            std::ofstream file(ppm, std::ios::binary);
            file << "P6\n" << width << ' ' << height << "\n255\n";
            std::minstd_rand noise(24);
            const auto heavy = [&] {
                return noiseAmplitude == 0
                           ? 0
                           : static_cast<int>(noise() % (2 * noiseAmplitude + 1)) - noiseAmplitude;
            };
            std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int n = static_cast<int>(noise() % 5);
                    const int base[3] = {x * 255 / width, y * 255 / height, (x + y) / 40 % 256};
                    for (int c = 0; c < 3; ++c) {
                        const int value = ((base[c] + n) & 0xFF) + heavy();
                        row[3 * x + c] = static_cast<unsigned char>(std::clamp(value, 0, 255));
                    }
                }
                file.write(reinterpret_cast<const char*>(row.data()),
                           static_cast<std::streamsize>(row.size()));
            }
        }
        std::vector<std::string> command = {"cjpeg"};
        command.insert(command.end(), options.begin(), options.end());
        command.insert(command.end(), {"-outfile", out.string(), ppm.string()});
        run(command);
        fs::remove(ppm);
    }

    // Copies `photo` with an EXIF segment carrying a thumbnail made from its 1/8 scale decode.
    void addThumbnail(const fs::path& photo, const fs::path& out) const {
        const fs::path small = root_ / "small.ppm";
        run({"djpeg", "-scale", "1/8", "-outfile", small.string(), photo.string()});
        const QImage thumbnail =
            QImage(QString::fromStdString(small.string()))
                .scaled(320, 213, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const fs::path thumbnailFile = root_ / "thumbnail.jpg";
        thumbnail.save(QString::fromStdString(thumbnailFile.string()), "JPEG", 85);
        std::string bytes = readFile(photo);
        bytes.insert(2, quillmark::testing::exifSegment(1, readFile(thumbnailFile)));
        std::ofstream(out, std::ios::binary) << bytes;
        fs::remove(small);
        fs::remove(thumbnailFile);
    }

    fs::path root_;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

QApplication& application() {
    scratch();  // sets the platform first
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a QApplication that has shown widgets crashes when it goes with the
    // static objects, after main.
    static auto* instance = new QApplication(argc, argv);
    return *instance;
}

// Start-up: from the program's start until its window is first on screen, where both programs
// end themselves (--exit-after-show); work the window leaves until after its first paint and the
// tear-down are not start-up and are not counted. The two programs take turns, so that a change
// in the machine's load falls on both; the counters are each one's processor time per start and
// their ratio.
void BM_StartupAgainstMinimalQtWindow(benchmark::State& state) {
    scratch();
    double quillmark = 0;
    double minimal = 0;
    for (auto _ : state) {
        quillmark += run({QUILLMARK_EXECUTABLE, "--exit-after-show"});
        minimal += run({MINIMAL_WINDOW_EXECUTABLE, "--exit-after-show"});
    }
    state.counters["quillmark_cpu_ms"] =
        benchmark::Counter(quillmark * 1000, benchmark::Counter::kAvgIterations);
    state.counters["minimal_cpu_ms"] =
        benchmark::Counter(minimal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = minimal > 0 ? quillmark / minimal : 0;
}
BENCHMARK(BM_StartupAgainstMinimalQtWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(6.0);

// What opening a picture costs: from the request to the preview, stretched to the box, back
// on the GUI thread. The processor time counts the worker thread too.
void previewEachIteration(benchmark::State& state, const fs::path& photo) {
    application();
    quillmark::PreviewLoader loader;
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&loader, &quillmark::PreviewLoader::ready, [&] {
        ok = true;
        loop.quit();
    });
    QObject::connect(&loader, &quillmark::PreviewLoader::failed, [&] {
        ok = false;
        loop.quit();
    });
    const QString path = QString::fromStdString(photo.string());
    for (auto _ : state) {
        loader.request(path, kPreviewBox);
        loop.exec();
        if (!ok) {
            state.SkipWithError("preview failed");
            break;
        }
    }
}

void BM_PreviewProgressive16MB(benchmark::State& state) {
    previewEachIteration(state, scratch().progressivePhoto());
}
BENCHMARK(BM_PreviewProgressive16MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DjpegScaledProgressive16MB(benchmark::State& state) {
    runEachIteration(state, {"djpeg", "-scale", "1/8", "-outfile", "/dev/null",
                             scratch().progressivePhoto().string()});
}
BENCHMARK(BM_DjpegScaledProgressive16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewThumbnail24Megapixels(benchmark::State& state) {
    previewEachIteration(state, scratch().photoWithThumbnail());
}
BENCHMARK(BM_PreviewThumbnail24Megapixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DjpegScaledThumbnail24Megapixels(benchmark::State& state) {
    runEachIteration(state, {"djpeg", "-scale", "1/8", "-outfile", "/dev/null",
                             scratch().photoWithThumbnail().string()});
}
BENCHMARK(BM_DjpegScaledThumbnail24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Preview24Megapixels(benchmark::State& state) {
    previewEachIteration(state, scratch().photo());
}
BENCHMARK(BM_Preview24Megapixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DjpegFullDecode24Megapixels(benchmark::State& state) {
    runEachIteration(state, {"djpeg", "-outfile", "/dev/null", scratch().photo().string()});
}
BENCHMARK(BM_DjpegFullDecode24Megapixels)->Unit(benchmark::kMillisecond)->UseRealTime();

// An event-loop latency probe: a 1 ms timer ticks while a label shows the preview of a photo
// (0 baseline, 1 with a thumbnail, 2 progressive), or for 50 ms with no preview at all (3, the
// machine's own lateness); worst_lateness_ms is the longest any tick came late over all
// iterations: the longest the GUI thread was kept from its events.
void BM_GuiThreadLatenessDuringPreview(benchmark::State& state) {
    application();
    const fs::path photos[] = {scratch().photo(), scratch().photoWithThumbnail(),
                               scratch().progressivePhoto()};
    const bool idle = state.range(0) == 3;
    const QString path = idle ? QString() : QString::fromStdString(photos[state.range(0)].string());
    QLabel label;
    label.resize(kPreviewBox);
    label.show();
    quillmark::LabelPreview* preview = quillmark::LabelPreview::of(&label);
    double worst = 0;
    for (auto _ : state) {
        label.clear();
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, static_cast<double>(now - last) / 1e6 - 1.0);
            last = now;
            if (idle ? now > 50'000'000 : !label.pixmap().isNull()) {
                loop.quit();
            }
        });
        if (!idle) {
            QTimer::singleShot(0, [&] { preview->show(path); });
        }
        clock.start();
        tick.start();
        loop.exec();
    }
    state.counters["worst_lateness_ms"] = worst;
}
BENCHMARK(BM_GuiThreadLatenessDuringPreview)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
