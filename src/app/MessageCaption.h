#pragma once

namespace kelmo {

// The message-box caption of every question and failure.
inline const char* const kMessageCaption = "KELMO - kELMO";

}  // namespace kelmo
