// Every answer of the tool functions (enum PellandoToolsResult) in words,
// for pellando_error_text().
#pragma once

namespace answers {

// Static text: a count above 0 is a success; an unknown code says so.
const char* ResultWords(int result);

}  // namespace answers
