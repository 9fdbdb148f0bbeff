// The headless program run in the fuzzer's own process on its input, as `tangleroo --headless`
// runs it: the input written to a file in a directory of this process's own, which holds a
// title picture and nothing that an earlier input's run left there (so each input decides its
// run alone), for at most kFuzzedPcMs of PC time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Long enough for a game to start and play a while; short enough that a run stays a fraction
// of a second under the sanitizers.
constexpr int kFuzzedPcMs = 20000;

struct HeadlessRun {
    int status = 0;
    std::string errors;  // what the host said
};

// Writes the input to `inputName` in the run's directory and runs the program with
// `arguments` (the input's name among them) and --max-ms.
HeadlessRun runHeadless(const uint8_t* data, size_t size, const std::string& inputName,
                        const std::vector<std::string>& arguments);

}  // namespace fuzz
