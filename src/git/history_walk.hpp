#pragma once
// One `git log` of a repository's whole history in graph order, read while git
// writes it and kept compact (git/graph_records.hpp), so that every page of the
// history is a slice of one walk instead of a git run that skips ever more
// commits. The walk belongs to one state of the repository's references
// (git/history_state.hpp); whoever holds it checks that state before using it.
//
// git runs on a thread of its own. It reads ahead of the furthest page asked for
// by a bounded number of commits and then waits (git blocks on its full pipe),
// so a walk of a huge history costs only what has been asked for.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "git/graph_records.hpp"

namespace quorvane::platform {
class CancelSignal;
}

namespace quorvane::git {

class HistoryWalk {
public:
    // Commits read beyond the furthest one asked for before git is left waiting:
    // four times as many as have been asked for, within these bounds. A user
    // waiting at the end of the list asks for pages of four times what is loaded,
    // so the next such page is read by the time it is asked for.
    static constexpr std::size_t least_read_ahead = 1000;
    static constexpr std::size_t read_ahead = 10000;

    // git starts with the first page or read asked for, so a page that git's own
    // skip reads quicker (a jump far ahead) is not walked twice at once while the
    // user waits. `use_tag_reduction`: in place of `--tags`, name only
    // the tags no branch or HEAD reaches, where that is known to give the same history.
    HistoryWalk(std::string repo, std::string stamp, bool use_tag_reduction = true);
    ~HistoryWalk();  // stops git and waits for the thread
    HistoryWalk(const HistoryWalk&) = delete;
    HistoryWalk& operator=(const HistoryWalk&) = delete;

    const std::string& stamp() const { return stamp_; }

    // The lines git wrote for commits [skip, skip + limit), each ended by "\n",
    // once the walk has read that far or has ended. nullopt when the walk
    // cannot give them (git could not start, failed or was stopped): the page is
    // then to be read by a git run of its own, which reports what went wrong.
    std::optional<std::string> page_lines(std::uint32_t skip, std::uint32_t limit);

    // Lets the walk read on towards record `end` without waiting for it (starting git).
    void read_towards(std::uint64_t end);

    // Ends git; later pages get nullopt unless the walk had already ended.
    void stop();
    // git still runs (reading or waiting for a page further on).
    bool running() const;
    // Whether the walk read the whole history.
    bool complete() const;
    // The bytes the walk holds in memory: bounded, however long the history (git/graph_records.hpp).
    std::size_t memory_bytes() const;
    // How many commits have been read so far.
    std::size_t records_read() const;

private:
    enum class State { running, complete, failed, stopped };
    void run(bool use_tag_reduction);
    bool walk(bool include_head, bool use_tag_reduction);
    void take(std::string_view chunk);

    const std::string repo_;
    const std::string stamp_;
    std::shared_ptr<platform::CancelSignal> cancel_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    GraphRecords records_;
    std::string partial_line_;
    std::uint64_t wanted_ = 0;  // records asked for so far (the furthest page's end)
    State state_ = State::running;
    const bool use_tag_reduction_;
    std::thread thread_;  // started by the first read_towards
};

}  // namespace quorvane::git
