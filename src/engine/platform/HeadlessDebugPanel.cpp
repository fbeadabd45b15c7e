/*
 * Holds debug options and visibility listeners without drawing anything. Adding or removing
 * options ends in Reorder, so options_ stays sorted and categories_ names each category once in
 * display order. Open and Close go through SetOpen, which calls the listeners; notifying_ counts
 * the rounds in progress, so that a listener can be removed from inside a callback without
 * shifting the list being walked.
 */
#include "engine/platform/HeadlessDebugPanel.h"

#include <algorithm>
#include <unordered_map>

namespace sw {

DebugOptionToken HeadlessDebugPanel::Add(const void* owner, DebugOptionInfo info,
                                         DebugAccess access) {
    const DebugOptionToken token = nextToken_++;
    options_.push_back({token, owner, std::move(info), std::move(access)});
    Reorder();
    return token;
}

bool HeadlessDebugPanel::Remove(DebugOptionToken token) {
    const size_t removed =
        std::erase_if(options_, [&](const DebugOption& o) { return o.token == token; });
    if (removed) Reorder();
    return removed != 0;
}

size_t HeadlessDebugPanel::RemoveOwner(const void* owner) {
    const size_t removed =
        std::erase_if(options_, [&](const DebugOption& o) { return o.owner == owner; });
    if (removed) Reorder();
    return removed;
}

// Ranks each category by its lowest sort order, sorts the options, then rebuilds the category
// names. If A holds orders 5 and 1 and B holds 3, A ranks 1 and B ranks 3, so both options of A
// come before B's.
void HeadlessDebugPanel::Reorder() {
    // Keyed by copies: sorting moves the options' own strings.
    std::unordered_map<std::string, int> rank;
    for (const DebugOption& o : options_) {
        auto [it, inserted] = rank.try_emplace(o.info.category, o.info.sortOrder);
        if (!inserted) it->second = std::min(it->second, o.info.sortOrder);
    }
    std::sort(options_.begin(), options_.end(), [&](const DebugOption& a, const DebugOption& b) {
        if (a.info.category != b.info.category) {
            const int ra = rank.at(a.info.category), rb = rank.at(b.info.category);
            if (ra != rb) return ra < rb;
            return a.info.category < b.info.category;
        }
        if (a.info.sortOrder != b.info.sortOrder) return a.info.sortOrder < b.info.sortOrder;
        // Tokens grow with each Add, so this last tie-break gives registration order even though
        // std::sort is not stable.
        return a.token < b.token;
    });
    categories_.clear();
    // Equal categories are adjacent after the sort, so comparing with the last name is enough to
    // avoid duplicates.
    for (const DebugOption& o : options_)
        if (categories_.empty() || categories_.back() != o.info.category)
            categories_.push_back(o.info.category);
}

std::vector<const DebugOption*> HeadlessDebugPanel::OptionsIn(std::string_view category) const {
    std::vector<const DebugOption*> result;
    for (const DebugOption& o : options_)
        if (o.info.category == category) result.push_back(&o);
    return result;
}

const DebugOption* HeadlessDebugPanel::Find(DebugOptionToken token) const {
    for (const DebugOption& o : options_)
        if (o.token == token) return &o;
    return nullptr;
}

const DebugOption* HeadlessDebugPanel::Find(std::string_view category,
                                            std::string_view label) const {
    for (const DebugOption& o : options_)
        if (o.info.category == category && o.info.label == label) return &o;
    return nullptr;
}

bool HeadlessDebugPanel::Invoke(DebugOptionToken token) {
    const DebugOption* option = Find(token);
    if (!option) return false;
    const auto* action = std::get_if<DebugAction>(&option->access);
    if (!action || !*action) return false;
    DebugAction copy = *action;
    copy();
    return true;
}

IDebugPanel::ListenerToken HeadlessDebugPanel::AddVisibilityListener(
    std::function<void(bool open)> listener) {
    const ListenerToken token = nextListener_++;
    listeners_.push_back({token, std::move(listener)});
    return token;
}

void HeadlessDebugPanel::RemoveVisibilityListener(ListenerToken token) {
    // The entry is only blanked at first: erasing it during a notification would shift the entries
    // under SetOpen's index.
    for (Listener& l : listeners_)
        if (l.token == token) l.fn = nullptr;
    if (notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void HeadlessDebugPanel::SetOpen(bool open) {
    if (open_ == open) return;
    open_ = open;
    // Listeners may add or remove listeners (those added now hear the next change) or flip
    // the panel again, which tells everyone the newer state and ends this round.
    ++notifying_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && open_ == open; ++i) {
        if (!listeners_[i].fn) continue;
        // Copied because the callback may add a listener and reallocate listeners_, or blank this
        // very entry, while it runs.
        auto fn = listeners_[i].fn;
        fn(open);
    }
    // Blanked entries are erased by the outermost round only, since an outer loop still relies on
    // its index and count.
    if (--notifying_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

}  // namespace sw
