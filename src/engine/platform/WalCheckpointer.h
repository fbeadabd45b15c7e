#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace sw {

// Copies a database's write-ahead log back into the main file on a thread of its own, so a
// checkpoint (milliseconds of I/O) never runs on the frame thread. It uses its own connection
// and PASSIVE checkpoints, which never block the writer. A checkpoint runs each time the log
// holds a threshold of frames not yet copied; the log starts over at the first commit after a
// checkpoint that copied all of it (under back-to-back commits it keeps growing until they
// pause).
class WalCheckpointer {
public:
    WalCheckpointer(std::filesystem::path file, int thresholdPages);
    // Stops and joins the thread; a checkpoint in progress finishes first.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Called on the writer's thread after each commit with the log's size in frames. Allocates
    // nothing; takes the lock only to wake the thread.
    void OnCommit(int walPages);

    // Asks for a checkpoint now, whatever the log's size.
    void Request();

    int checkpointsCompleted() const { return completed_.load(); }
    // The last failure, cleared by reading; the owner logs it on its own thread (the log is
    // not thread-safe).
    std::string TakeError();

private:
    void Run();
    bool Due() const;
    bool Checkpoint(sqlite3*& db, std::string& error);

    std::filesystem::path file_;
    int thresholdPages_;
    int lastLogFrames_ = 0;  // writer's thread only
    std::atomic<int> logFrames_{0};
    std::atomic<int> copiedFrames_{0};
    std::atomic<int> completed_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool forced_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;
};

}  // namespace sw
