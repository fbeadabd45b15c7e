#include "engine/platform/WalCheckpointer.h"

#include <pthread.h>
#include <sqlite3.h>

#include <utility>
#include <vector>

namespace sw {

// A process that forks (the kill tests do) must not be copied half-way through a checkpoint
// or with a checkpointer's lock held: the child would find SQLite's process-wide locks, or
// the lock its first save takes, held by a thread it does not have, and hang. A fork waits
// for checkpoints to leave SQLite and takes every checkpointer's lock; both sides then let go.
namespace {

struct ForkGuard {
    std::mutex inSqlite;  // held while a checkpoint is inside SQLite
    std::mutex registry;
    std::vector<std::mutex*> locks;

    static ForkGuard& Get() {
        static ForkGuard* guard = [] {
            auto* g = new ForkGuard;  // outlives every static destructor
            pthread_atfork(&Prepare, &Release, &Release);
            return g;
        }();
        return *guard;
    }
    static void Prepare() {
        ForkGuard& g = Get();
        g.registry.lock();
        g.inSqlite.lock();
        for (std::mutex* m : g.locks) m->lock();
    }
    static void Release() {
        ForkGuard& g = Get();
        for (std::mutex* m : g.locks) m->unlock();
        g.inSqlite.unlock();
        g.registry.unlock();
    }
};

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, int thresholdPages)
    : file_(std::move(file)), thresholdPages_(thresholdPages) {
    ForkGuard& guard = ForkGuard::Get();
    {
        std::lock_guard lock(guard.registry);
        guard.locks.push_back(&mutex_);
    }
    thread_ = std::thread([this] { Run(); });
}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    ForkGuard& guard = ForkGuard::Get();
    std::lock_guard lock(guard.registry);
    std::erase(guard.locks, &mutex_);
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
        // Never both locks at once: a fork takes them in the other order.
        lock.unlock();
        std::string error;
        bool ok = false;
        {
            std::lock_guard inSqlite(ForkGuard::Get().inSqlite);
            ok = Checkpoint(db, error);
        }
        lock.lock();
        if (ok)
            completed_.fetch_add(1);
        else
            error_ = "WAL checkpoint of " + file_.string() + " failed: " + error;
    }
    lock.unlock();
    std::lock_guard inSqlite(ForkGuard::Get().inSqlite);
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
