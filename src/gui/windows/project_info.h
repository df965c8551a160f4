#pragma once

// The project's name, version, addresses and credits, shown by the windows and opened by their
// links.
namespace quillmark::project {

// The web site is set once, by the build (QUILLMARK_WEBSITE in src/gui/CMakeLists.txt), which
// also writes it into the help pages.
inline constexpr const char* kWebsite = QUILLMARK_WEBSITE;
inline constexpr const char* kContactAddress = "contact@quillmark.org";
inline constexpr const char* kMaker = "ORVELANE";
inline constexpr const char* kAuthors = "The Quillmark developers";
// The credit strip along the bottom of the main window.
inline constexpr const char* kCreditLine = "Quillmark - written by ORVELANE";
#ifdef QUILLMARK_VERSION
inline constexpr const char* kVersion = QUILLMARK_VERSION;
#else
inline constexpr const char* kVersion = "0.0.0";
#endif
inline constexpr const char* kReleaseMonth = "12/2026";

}  // namespace quillmark::project
