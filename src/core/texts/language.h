#pragma once

namespace quillmark {

// The language of the texts shown to the user. Front ends convert at their edge: the command
// line from --lang or the locale, the window from its stored setting.
enum class Language { English, French };

}  // namespace quillmark
