#include "engine/reactive/CompositeDisposable.h"

#include <utility>

namespace sw {

void CompositeDisposable::Add(Disposable disposable) {
    if (disposed_) {
        disposable.Dispose();
        return;
    }
    if (!disposable.isDisposed()) items_.push_back(std::move(disposable));
}

void CompositeDisposable::Clear() {
    // Taken out first: ending one may add to or clear this group.
    std::vector<Disposable> items = std::exchange(items_, {});
    for (Disposable& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

}  // namespace sw
