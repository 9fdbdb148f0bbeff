/*
 * Runs checks on worker threads that take them from one locked queue, oldest first, and hands each
 * result back through a future. The destructor sets stopping_, wakes the workers and joins them
 * once the queue is drained.
 */
#include "server/check_pool.h"

namespace scores {

CheckPool::CheckPool(size_t workers, size_t queueLength) : queueLength_(queueLength)
{
    for (size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { work(); });
}

CheckPool::~CheckPool()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

std::optional<std::future<CheckResult>> CheckPool::submit(std::function<CheckResult()> check)
{
    std::packaged_task<CheckResult()> task(std::move(check));
    std::future<CheckResult> result = task.get_future();
    {
        std::lock_guard guard(lock_);
        if (queue_.size() >= queueLength_) return std::nullopt;
        queue_.push_back(std::move(task));
    }
    ready_.notify_one();
    return result;
}

void CheckPool::work()
{
    for (;;) {
        std::packaged_task<CheckResult()> task;
        {
            std::unique_lock guard(lock_);
            ready_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
            // Empty here means stopping; checks still queued are run first, so their futures get
            // results.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Outside the lock, so that submit and the other workers can go on.
        task();
    }
}

}  // namespace scores
