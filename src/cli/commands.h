#pragma once

#include <span>

namespace quillmark::cli {

// Each verb takes the arguments after its name and the language flag (1 English, else French)
// and returns the exit status. Errors escape as exceptions, mapped to exit codes by main.
int runHide(std::span<char* const> args, int language);
int runShow(std::span<char* const> args, int language);
int runInfo(std::span<char* const> args, int language);

}  // namespace quillmark::cli
