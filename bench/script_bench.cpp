// The headless script's reading: a script of 100,000 and of 1,000,000 `key a` lines, in lines a
// second; each line costs the same however many come before it.
#include <benchmark/benchmark.h>

#include <string>

#include "host/headless/script.h"

namespace {

void parseKeyLines(benchmark::State& state)
{
    const auto lines = static_cast<size_t>(state.range(0));
    std::string text;
    text.reserve(lines * 6);
    for (size_t i = 0; i < lines; ++i) text += "key a\n";
    for (auto _ : state) {
        const host::headless::ParsedScript parsed = host::headless::parseScript(text);
        if (!parsed.script) {
            state.SkipWithError(parsed.error.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(parsed.script->commands.data());
    }
    state.counters["linesPerSecond"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(parseKeyLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
