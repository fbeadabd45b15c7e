#pragma once

#include <utility>

namespace sw::test {

// Puts a process-wide value (a debug option, a setting) back as it was when the scope ends,
// whatever the test set it to meanwhile.
template <typename T>
class Restore {
public:
    explicit Restore(T& value) : value_(value), saved_(value) {}
    Restore(T& value, T now) : value_(value), saved_(value) { value_ = std::move(now); }
    ~Restore() { value_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& value_;
    T saved_;
};

}  // namespace sw::test
