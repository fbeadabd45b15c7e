#include "engine/platform/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace sw {

WalCheckpointer::WalCheckpointer(std::filesystem::path file, int thresholdPages)
    : file_(std::move(file)), thresholdPages_(thresholdPages), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool WalCheckpointer::Due() const {
    return logFrames_.load() - copiedFrames_.load() >= thresholdPages_;
}

void WalCheckpointer::OnCommit(int walPages) {
    // A smaller log has started over (no larger than what was copied of it, when the copy ran
    // before this writer's first commit: a commit adds frames): nothing of it is copied yet.
    if (walPages < lastLogFrames_ || walPages <= copiedFrames_.load()) copiedFrames_.store(0);
    lastLogFrames_ = walPages;
    logFrames_.store(walPages);
    if (!Due()) return;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::Request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        forced_ = true;
    }
    wake_.notify_one();
}

std::string WalCheckpointer::TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, std::string());
}

void WalCheckpointer::Run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        if (stopping_) break;
        requested_ = false;
        // Commits made during the last checkpoint asked again; it may have copied them.
        if (!std::exchange(forced_, false) && !Due()) continue;
        lock.unlock();
        std::string error;
        bool ok = Checkpoint(db, error);
        lock.lock();
        if (ok)
            completed_.fetch_add(1);
        else
            error_ = "WAL checkpoint of " + file_.string() + " failed: " + error;
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

bool WalCheckpointer::Checkpoint(sqlite3*& db, std::string& error) {
    if (!db) {
        // Opened here on first use, so the writer's thread never pays for it. The read makes
        // the connection attach to the log (a checkpoint on a connection that has not read yet
        // does nothing); FULL syncs the copied pages before the log may be reused.
        int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db,
                              "PRAGMA synchronous=FULL; PRAGMA cache_size=-256;"
                              "SELECT count(*) FROM sqlite_master",
                              nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            sqlite3_close_v2(db);
            db = nullptr;
            return false;
        }
    }
    int logFrames = 0;
    int copiedFrames = 0;
    int rc =
        sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    if (copiedFrames >= 0) copiedFrames_.store(copiedFrames);
    return true;
}

}  // namespace sw
