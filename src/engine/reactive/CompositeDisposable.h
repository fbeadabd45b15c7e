#pragma once

#include <cstddef>
#include <vector>

#include "engine/reactive/Disposable.h"

namespace sw {

// Owns many disposables and ends them together (on Dispose, Clear or destruction).
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    // Once this is disposed, anything added is disposed at once.
    void Add(Disposable disposable);
    // Ends everything held; stays usable.
    void Clear();
    // Ends everything held, now and later.
    void Dispose();
    bool isDisposed() const { return disposed_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace sw
