#pragma once

#include <string>
#include <string_view>

namespace quillmark::cli {

// utf8 with its control characters made visible, for a terminal that would act on them: C0
// controls (but line feed and tab), a carriage return and DEL as \xHH, C1 controls (U+0080 to
// U+009F) as \u00HH. Everything else is left as it is.
std::string visibleText(std::string_view utf8);

}  // namespace quillmark::cli
