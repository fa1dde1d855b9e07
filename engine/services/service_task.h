#pragma once
// How an asynchronous service call ended, handed to its completion on the main thread.

#include <string>

namespace snip {

enum class TaskStatus { Completed, Faulted, Canceled };

/// Read like a finished task: every delivered result IsCompleted(), so test IsCanceled() and
/// IsFaulted() first.
struct TaskResult {
    TaskStatus status = TaskStatus::Completed;
    /// Empty unless faulted.
    std::string error;
    bool IsCanceled() const { return status == TaskStatus::Canceled; }
    bool IsFaulted() const { return status == TaskStatus::Faulted; }
    bool IsCompleted() const { return true; }
    bool IsCompletedSuccessfully() const { return status == TaskStatus::Completed; }
};

}  // namespace snip
