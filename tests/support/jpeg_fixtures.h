#pragma once

// Test helpers: byte files, shell commands, and JPEG pictures of real-world structure made with
// ImageMagick, cjpeg and jpegtran.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::testing {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline std::string quoted(const std::filesystem::path& path) {
    std::string result = "'";
    for (char c : path.string()) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output only
};

// Runs a shell command, capturing its standard output.
inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, got);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// A fresh directory, removed with its content at the end of the scope.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view label = "quillmark") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / std::string(label)).string();
        pattern += "-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / std::string(name);
    }

private:
    std::filesystem::path path_;
};

// How many entries a directory holds.
inline std::size_t fileCount(const std::filesystem::path& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The kinds of picture the tests walk through.
enum class JpegKind {
    Baseline,  // colour, two quantisation and four Huffman tables
    Grayscale,
    Progressive,    // SOF2, many scans
    Restart,        // restart markers in the entropy-coded data
    Arithmetic,     // SOF9 with a DAC segment
    Optimized,      // Huffman tables fitted to the picture
    ExifThumbnail,  // APP1 Exif carrying a whole JPEG thumbnail (its own FF D8 ... FF D9)
    IccProfile,     // APP2 ICC_PROFILE
};

inline const char* kindName(JpegKind kind) {
    switch (kind) {
    case JpegKind::Baseline: return "Baseline";
    case JpegKind::Grayscale: return "Grayscale";
    case JpegKind::Progressive: return "Progressive";
    case JpegKind::Restart: return "Restart";
    case JpegKind::Arithmetic: return "Arithmetic";
    case JpegKind::Optimized: return "Optimized";
    case JpegKind::ExifThumbnail: return "ExifThumbnail";
    case JpegKind::IccProfile: return "IccProfile";
    }
    return "?";
}

inline constexpr const char* kImageMagick = "/usr/bin/convert";

// A width x height picture of a gradient with a pattern, encoded by cjpeg with options.
inline void makeJpegWithCjpeg(const std::filesystem::path& out, const std::string& options,
                              int width = 96, int height = 64, bool gray = false) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string command = std::string(kImageMagick) + " -size " + size +
                                " gradient:navy-orange -fill white -draw 'circle 30,30 40,40'" +
                                (gray ? " -colorspace Gray pgm:-" : " ppm:-") + " | cjpeg " +
                                options + " > " + quoted(out);
    if (runCommand(command).exitCode != 0) throw std::runtime_error("failed: " + command);
}

inline void putBigEndian16(std::string& out, std::size_t value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// An APP1 Exif segment whose second IFD points at a complete JPEG thumbnail.
inline std::string exifSegmentWithThumbnail(const std::string& thumbnail) {
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char(v >> 8 & 0xFF);
    };
    auto u32 = [&](std::string& s, unsigned v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    std::string tiff = "II*";
    tiff += '\0';
    u32(tiff, 8);   // IFD0 at 8
    u16(tiff, 0);   // no entries
    u32(tiff, 14);  // IFD1 at 14
    u16(tiff, 2);   // two entries
    const unsigned thumbnailOffset = 14 + 2 + 2 * 12 + 4;
    u16(tiff, 0x0201);
    u16(tiff, 4);
    u32(tiff, 1);
    u32(tiff, thumbnailOffset);
    u16(tiff, 0x0202);
    u16(tiff, 4);
    u32(tiff, 1);
    u32(tiff, static_cast<unsigned>(thumbnail.size()));
    u32(tiff, 0);  // no further IFD
    tiff += thumbnail;
    std::string data = std::string("Exif\0\0", 6) + tiff;
    std::string segment = "\xFF\xE1";
    putBigEndian16(segment, data.size() + 2);
    return segment + data;
}

// Inserts raw segments right after the start-of-image marker.
inline void insertAfterStart(const std::filesystem::path& file, const std::string& segments) {
    std::string bytes = readBytes(file);
    bytes.insert(2, segments);
    writeBytes(file, bytes);
}

inline void makeJpeg(const std::filesystem::path& out, JpegKind kind, int width = 96,
                     int height = 64) {
    switch (kind) {
    case JpegKind::Baseline: return makeJpegWithCjpeg(out, "-quality 85", width, height);
    case JpegKind::Grayscale: return makeJpegWithCjpeg(out, "-quality 85", width, height, true);
    case JpegKind::Progressive: return makeJpegWithCjpeg(out, "-progressive", width, height);
    case JpegKind::Restart: return makeJpegWithCjpeg(out, "-restart 1", width, height);
    case JpegKind::Arithmetic: return makeJpegWithCjpeg(out, "-arithmetic", width, height);
    case JpegKind::Optimized: return makeJpegWithCjpeg(out, "-optimize -quality 60", width, height);
    case JpegKind::ExifThumbnail: {
        const std::filesystem::path thumbnail = out.string() + ".thumb.jpg";
        makeJpegWithCjpeg(thumbnail, "-quality 50", 16, 12);
        makeJpegWithCjpeg(out, "-quality 85", width, height);
        insertAfterStart(out, exifSegmentWithThumbnail(readBytes(thumbnail)));
        std::filesystem::remove(thumbnail);
        return;
    }
    case JpegKind::IccProfile: {
        const std::filesystem::path plain = out.string() + ".plain.jpg";
        const std::filesystem::path profile = out.string() + ".icc";
        makeJpegWithCjpeg(plain, "-quality 85", width, height);
        std::string bytes(3000, '\0');
        std::mt19937 random(7);
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        writeBytes(profile, bytes);
        const std::string command = "jpegtran -copy all -icc " + quoted(profile) + " " +
                                    quoted(plain) + " > " + quoted(out);
        const bool ok = runCommand(command).exitCode == 0;
        std::filesystem::remove(plain);
        std::filesystem::remove(profile);
        if (!ok) throw std::runtime_error("failed: " + command);
        return;
    }
    }
}

inline constexpr JpegKind kAllJpegKinds[] = {
    JpegKind::Baseline,   JpegKind::Grayscale, JpegKind::Progressive,   JpegKind::Restart,
    JpegKind::Arithmetic, JpegKind::Optimized, JpegKind::ExifThumbnail, JpegKind::IccProfile,
};

// The decoded pixels of a picture, as djpeg gives them (PPM/PGM bytes).
inline std::string decodedPixels(const std::filesystem::path& picture) {
    const CommandResult result = runCommand("djpeg " + quoted(picture) + " 2>/dev/null");
    if (result.exitCode != 0) throw std::runtime_error("djpeg failed on " + picture.string());
    return result.output;
}

// The comments rdjpgcom prints, raw.
inline std::string rdjpgcomOutput(const std::filesystem::path& picture) {
    return runCommand("rdjpgcom -raw " + quoted(picture)).output;
}

inline bool jpeginfoAccepts(const std::filesystem::path& picture) {
    const CommandResult result = runCommand("jpeginfo -c " + quoted(picture));
    return result.exitCode == 0 && result.output.find(" OK") != std::string::npos;
}

}  // namespace quillmark::testing
