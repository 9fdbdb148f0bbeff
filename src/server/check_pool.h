// A bounded pool of run checks: a fixed number of workers, each running one check (one child
// process) at a time, and a queue of bounded length before them. A check that finds the queue
// full is not taken: the server answers that it is busy rather than piling up children.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/run_check.h"

namespace scores {

class CheckPool {
public:
    CheckPool(size_t workers, size_t queueLength);
    ~CheckPool();
    CheckPool(const CheckPool&) = delete;
    CheckPool& operator=(const CheckPool&) = delete;

    // The check's result to come, or none when the queue is full.
    std::optional<std::future<CheckResult>> submit(std::function<CheckResult()> check);

private:
    void work();

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::packaged_task<CheckResult()>> queue_;
    size_t queueLength_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace scores
