#include "git/history_walk.hpp"

#include <algorithm>

#include "git/log.hpp"
#include "git/read_time_limit.hpp"
#include "git/unreached_tags.hpp"
#include "platform/cancel_signal.hpp"

namespace quorvane::git {

HistoryWalk::HistoryWalk(std::string repo, std::string stamp, bool use_tag_reduction)
    : repo_(std::move(repo)),
      stamp_(std::move(stamp)),
      cancel_(std::make_shared<platform::CancelSignal>()),
      use_tag_reduction_(use_tag_reduction) {}

HistoryWalk::~HistoryWalk() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void HistoryWalk::run(bool use_tag_reduction) {
    // A HEAD without a commit fails the walk before it prints anything; the
    // other references' history is then walked, as a page would list it.
    if (walk(true, use_tag_reduction)) walk(false, false);
    std::lock_guard lock(mutex_);
    if (state_ == State::running) state_ = State::failed;
    changed_.notify_all();
}

bool HistoryWalk::walk(bool include_head, bool use_tag_reduction) {
    HistoryTips tips{include_head, std::nullopt};
    if (use_tag_reduction) tips.tags = tags_no_tip_reaches(repo_);
    GitRunOptions options = graph_log_options();
    options.on_stdout = [this](std::string_view chunk) { take(chunk); };
    options.cancel = cancel_;
    options.read_time_limit = false;  // waits on its full pipe until the page reads on
    // git that prints nothing for the read limit waits on a file of the repository
    // (a named pipe at a ref, say); the page then reads through the timed log, which says so.
    options.silence_limit = read_time_limit();
    auto child = run_git_child(repo_, graph_walk_args(tips), options);

    std::unique_lock lock(mutex_);
    if (state_ != State::running) return false;
    if (!child || child->cancelled) return false;
    if (!partial_line_.empty()) {
        records_.append(partial_line_);
        partial_line_.clear();
    }
    if (child->accepted) {
        state_ = State::complete;
        return false;
    }
    const bool nothing_read = records_.size() == 0;
    lock.unlock();
    return include_head && nothing_read && head_is_unborn(repo_);
}

void HistoryWalk::take(std::string_view chunk) {
    std::unique_lock lock(mutex_);
    for (std::size_t at = 0;;) {
        const std::size_t end = chunk.find('\n', at);
        if (end == std::string_view::npos) {
            partial_line_.append(chunk.substr(at));
            break;
        }
        if (partial_line_.empty()) {
            records_.append(chunk.substr(at, end - at));
        } else {
            partial_line_.append(chunk.substr(at, end - at));
            records_.append(partial_line_);
            partial_line_.clear();
        }
        at = end + 1;
    }
    changed_.notify_all();
    // Far enough ahead: git waits on its full pipe until a page further on is asked for.
    const std::uint64_t ahead = std::clamp<std::uint64_t>(4 * wanted_, least_read_ahead, read_ahead);
    changed_.wait(lock, [&] { return state_ != State::running || records_.size() < wanted_ + ahead; });
}

void HistoryWalk::read_towards(std::uint64_t end) {
    std::lock_guard lock(mutex_);
    if (state_ == State::running && !thread_.joinable())
        thread_ = std::thread([this, reduce = use_tag_reduction_] { run(reduce); });
    if (end <= wanted_) return;
    wanted_ = end;
    changed_.notify_all();
}

std::optional<std::string> HistoryWalk::page_lines(std::uint32_t skip, std::uint32_t limit) {
    const std::uint64_t end = std::uint64_t{skip} + limit;
    read_towards(end);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return state_ != State::running || records_.size() >= end; });
    if (records_.size() < end && state_ != State::complete) return std::nullopt;
    std::string lines;
    // A block that cannot be read back from its file: the page is read by git itself.
    if (!records_.write_lines(skip, limit, lines)) return std::nullopt;
    return lines;
}

void HistoryWalk::stop() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::running) return;
        state_ = State::stopped;
        changed_.notify_all();
    }
    cancel_->cancel();
}

bool HistoryWalk::running() const {
    std::lock_guard lock(mutex_);
    return state_ == State::running && thread_.joinable();
}

bool HistoryWalk::complete() const {
    std::lock_guard lock(mutex_);
    return state_ == State::complete;
}

std::size_t HistoryWalk::memory_bytes() const {
    std::lock_guard lock(mutex_);
    return records_.memory_bytes() + partial_line_.capacity();
}

}  // namespace quorvane::git

namespace quorvane::git {

std::size_t HistoryWalk::records_read() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

}  // namespace quorvane::git
