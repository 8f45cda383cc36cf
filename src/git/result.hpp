#pragma once
// Result<T>: a value, or one user-facing failure message.
//
//   git::Result<std::string> out = git::run_git(repo, {"status", "--porcelain"});
//   if (!out) return out.error();           // look at the message
//   use(out.value());                        // value() throws GitError(message) on failure
//
// value() of a failed result throws GitError, a std::runtime_error whose what()
// is the message, so a command may simply call value() and let the dispatcher
// reply the message.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace quorvane::git {

class GitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Failure {
    std::string message;
};

inline Failure fail(std::string message) { return Failure{std::move(message)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        if (!ok()) throw GitError(error());
        return std::get<0>(state_);
    }
    const T& value() const& {
        if (!ok()) throw GitError(error());
        return std::get<0>(state_);
    }
    T&& value() && {
        if (!ok()) throw GitError(error());
        return std::get<0>(std::move(state_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // The failure message; empty for a success.
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

// A check or action with no value: success, or a failure message.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // Throws GitError with the message when this is a failure.
    void value() const {
        if (error_) throw GitError(*error_);
    }
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

private:
    std::optional<std::string> error_;
};

using Status = Result<void>;

}  // namespace quorvane::git
