// The recording's reader on any bytes: a recording is either taken whole or refused with a
// reason, and what it takes, written again, reads back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pc/recording_format.h"

using namespace pc::recording;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ParsedRecording parsed = parseRecording(std::span(data, size));
    if (!parsed.recording) {
        if (parsed.error.empty()) std::abort();
        return 0;
    }
    const Recording& recording = *parsed.recording;
    const ParsedRecording again = parseRecording(encodeRecording(recording));
    if (!again.recording || again.recording->header != recording.header ||
        again.recording->entries != recording.entries || again.recording->trailer != recording.trailer) {
        std::abort();
    }
    return 0;
}
