/*
 * Holds typed preferences in memory and persists them to an SQLite table. Opening checks the file,
 * loads its rows into values_ and switches to WAL mode; a damaged file is renamed aside and
 * replaced by a fresh one, and if no database can be used the store still works in memory. Getters
 * read values_ alone, while setters and deletes also record the change in pending_, which Save
 * writes in one transaction. Commits report the log's size through OnWalCommit to the
 * WalCheckpointer, whose errors are logged on a later Save or on destruction.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/WalCheckpointer.h"

namespace sw {

namespace fs = std::filesystem;

namespace {

// SQLite's own automatic-checkpoint size: a few MiB of log at most.
constexpr int kDefaultCheckpointPages = 1000;
// Long enough to ride out another process's commit, short enough not to stall a frame.
constexpr int kDefaultBusyTimeoutMs = 50;
// Bounds the search for a free aside name; reaching it means something else is wrong.
constexpr int kMaxAsideAttempts = 1000;

// These numbers are stored in the kind column, so changing one would make existing rows load as
// another type or be skipped.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// The value column has no declared type, so SQLite keeps integers, floats and text as they were
// bound, and LoadRows can check the stored type against kind.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelectRows = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";

// The low byte of an extended result code is its primary code: 267 (SQLITE_CORRUPT_VTAB) is 256 +
// 11 and counts as 11, SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Errors of statements that only fail on a malformed schema (wrong columns, "prefs" not a
// table); anything else (busy, I/O, no memory) says nothing about the file.
bool IsSchemaFault(int rc) {
    return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR;
}

std::string ErrorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs a statement that yields at most one text cell.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    // No row and a NULL cell both come back as an empty string with SQLITE_OK; TryOpen relies on
    // this to notice that the prefs table does not exist yet.
    out.clear();
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out.assign(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as existing too.
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames without ever replacing an existing file; errno tells why it failed.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors lead to the fallback; others, such as EEXIST, are final, and errno is
    // left for the caller to read.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system lacks RENAME_NOREPLACE: a hard link fails instead of replacing.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-journal", "-shm"};
constexpr size_t kSidecarCount = std::size(kSidecars);

// False when the file has bytes but not SQLite's header; an empty file is a new database.
bool LooksLikeDatabase(const fs::path& p) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    std::ifstream in(p, std::ios::binary);
    if (!in) return true;  // unreadable: SQLite's open reports why
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    // A file of 1 to 15 bytes fails as well: unless the file is empty, the whole header has to be
    // there.
    return got == 0 || (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0);
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

}  // namespace

PreferenceStore::Options PreferenceStore::DefaultOptions() {
    return Options{kDefaultCheckpointPages, kDefaultBusyTimeoutMs};
}

fs::path PreferenceStore::DefaultPath() {
    return DataDirectory::Current() / kFileName;
}

PreferenceStore::PreferenceStore() : options_(DefaultOptions()) {}

PreferenceStore::PreferenceStore(fs::path file)
    : PreferenceStore(std::move(file), DefaultOptions()) {}

PreferenceStore::PreferenceStore(fs::path file, const Options& options)
    : path_(std::move(file)), options_(options) {
    Open();
}

PreferenceStore::~PreferenceStore() {
    // Save needs the open connection and ReportCheckpointErrors needs the checkpointer, so both
    // run before CloseDatabase drops them.
    if (hasUnsavedChanges()) Save();
    ReportCheckpointErrors();
    CloseDatabase();
}

// Tries the file and, if it is corrupt, moves it aside and tries once more with a fresh one. Each
// failure path closes the database and leaves db_ null, which is how the other methods know to
// work in memory only.
void PreferenceStore::Open() {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) return;
    CloseDatabase();
    values_.clear();
    const std::string file = path_.string();
    if (result == OpenResult::Unavailable) {
        Log::Error("Preference store " + file + " cannot be used (" + reason +
                   "); preferences will not be saved this session");
        return;
    }
    fs::path aside;
    std::string moveError;
    if (!MoveAside(aside, moveError)) {
        Log::Error("Preference store " + file + " is unreadable (" + reason +
                   ") and could not be moved aside (" + moveError +
                   "); preferences will not be saved this session");
        return;
    }
    Log::Error("Preference store " + file + " is unreadable (" + reason + "); moved it to " +
               aside.string() + " and started a fresh store");
    if (TryOpen(reason) != OpenResult::Ok) {
        CloseDatabase();
        values_.clear();
        Log::Error("Fresh preference store " + file + " cannot be opened (" + reason +
                   "); preferences will not be saved this session");
    }
}

// Checks header, integrity, write access, schema and rows first, and only then switches to WAL and
// creates a missing table. Corrupt tells Open to move the file aside, Unavailable to leave it
// where it is. On any result but Ok the connection and statements may still be open, and the
// caller has to call CloseDatabase.
PreferenceStore::OpenResult PreferenceStore::TryOpen(std::string& reason) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        reason = "cannot create " + path_.parent_path().string() + ": " + ec.message();
        return OpenResult::Unavailable;
    }
    // Recorded before SQLite opens the file, because SQLite may create the database and side files
    // itself; MoveAside uses sidecarsBefore_ to tell the old ones from the new.
    const bool existed = Exists(path_);
    static_assert(std::size(decltype(sidecarsBefore_){}) == kSidecarCount);
    for (size_t i = 0; i < kSidecarCount; ++i)
        sidecarsBefore_[i] = Exists(WithSuffix(path_, kSidecars[i]));
    if (existed && !LooksLikeDatabase(path_)) {
        // Decided before SQLite sees it: SQLite would replay or delete side files of a file
        // that is not one of its own.
        reason = "file is not a database";
        return OpenResult::Corrupt;
    }
    // NOMUTEX turns off the connection's own locking, so db_ must not be used by two threads at
    // once.
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(db_, rc);
        // An existing path that cannot be opened, such as a directory in the file's place, is
        // moved aside; if nothing was there, moving would not help.
        return existed && (rc & 0xff) == SQLITE_CANTOPEN ? OpenResult::Corrupt
                                                         : OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
    // Until the file is known to be sound, closing must not copy a log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto fail = [&](int code, bool corrupt) {
        reason = ErrorText(db_, code);
        return corrupt ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    // Everything up to the journal switch only reads, so a bad file is moved aside untouched.
    std::string text;
    if ((rc = QueryText(db_, "PRAGMA quick_check", text)) != SQLITE_OK)
        return fail(rc, IsCorruption(rc));
    // quick_check answers "ok" for a sound file and otherwise gives rows describing the damage, of
    // which QueryText keeps the first.
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Corrupt;
    }
    // On a write-protected file SQLite falls back to read-only access without an error, so this
    // has to be asked.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Unavailable;
    }
    if ((rc = QueryText(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'", text)) !=
        SQLITE_OK)
        return fail(rc, IsCorruption(rc));
    const bool hasTable = !text.empty();
    if (hasTable) {
        if (text != "table") {
            reason = "\"prefs\" is a " + text + ", not a table";
            return OpenResult::Corrupt;
        }
        // Preparing the upsert here tests the columns and the key constraint of an existing table
        // before anything is written.
        if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK)
            return fail(rc, IsSchemaFault(rc));
        if (OpenResult loaded = LoadRows(reason); loaded != OpenResult::Ok) return loaded;
    }

    if ((rc = QueryText(db_, "PRAGMA journal_mode=WAL", text)) != SQLITE_OK)
        return fail(rc, IsCorruption(rc));
    if (text != "wal") {
        reason = "cannot switch to WAL mode (journal mode " + text + ")";
        return OpenResult::Unavailable;
    }
    // FULL: a WAL commit under NORMAL is lost on power failure, and Save promises durability;
    // the fsync costs ~0.2 ms per Save. Checkpoints run on the WalCheckpointer instead.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0", nullptr,
                           nullptr, nullptr)) != SQLITE_OK)
        return fail(rc, false);
    if (!hasTable) {
        if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc, IsCorruption(rc));
        if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK)
            return fail(rc, false);
    }
    if ((rc = sqlite3_prepare_v2(db_, kDeleteOne, -1, &delete_, nullptr)) != SQLITE_OK)
        return fail(rc, IsSchemaFault(rc));

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, options_.checkpointPages);
    // Installed after the pragma above: wal_autocheckpoint replaces any commit hook.
    sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::LoadRows(std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectRows, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(db_, rc);
        return IsSchemaFault(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    int skipped = 0;
    // A row is taken only if its kind and its stored type agree; the matching branches continue,
    // and whatever falls through is counted as skipped.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        const int kind = sqlite3_column_int(stmt, 1);
        const int type = sqlite3_column_type(stmt, 2);
        if (kind == kInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // An integer outside int's range, such as 3000000000, is skipped instead of being
            // truncated.
            if (v >= INT_MIN && v <= INT_MAX) {
                values_.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
                continue;
            }
        } else if (kind == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            double v = sqlite3_column_double(stmt, 2);
            // Converting a double beyond float's range is undefined behaviour, so a value such as
            // 1e39 becomes infinity instead.
            constexpr double kMax = std::numeric_limits<float>::max();
            float f = v > kMax    ? std::numeric_limits<float>::infinity()
                      : v < -kMax ? -std::numeric_limits<float>::infinity()
                                  : static_cast<float>(v);
            values_.insert_or_assign(std::move(key), Value(f));
            continue;
        } else if (kind == kFloat && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            values_.insert_or_assign(std::move(key),
                                     Value(std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (kind == kString && type == SQLITE_TEXT) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            values_.insert_or_assign(
                std::move(key),
                Value(std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))));
            continue;
        }
        ++skipped;
    }
    // The loop also ends on an error, with the rows read so far already in values_; Open clears
    // them.
    if (rc != SQLITE_DONE) {
        reason = ErrorText(db_, rc);
        sqlite3_finalize(stmt);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_finalize(stmt);
    // A stray row (written by hand) is ignored but kept in the file: a Set replaces it.
    if (skipped > 0)
        Log::Warning("Preference store " + path_.string() + ": ignored " + std::to_string(skipped) +
                     " row(s) with a value of the wrong type");
    return OpenResult::Ok;
}

// Statements are finalised before the connection is closed, because sqlite3_close_v2 keeps a
// connection alive until its last statement is gone. SQLite ignores null pointers in these calls,
// so this also works after a TryOpen that stopped halfway.
void PreferenceStore::CloseDatabase() {
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    // The last connection to close copies the log back and removes it.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the database and then its side files to one free name made from the time, adding -2, -3
// and so on if it is taken. On failure reason is set; if only a side file could not be moved, the
// database itself already has its new name.
bool PreferenceStore::MoveAside(fs::path& aside, std::string& reason) {
    const std::string base = path_.string() + ".corrupt-" + Timestamp();
    for (int n = 1; n <= kMaxAsideAttempts; ++n) {
        fs::path candidate(n == 1 ? base : base + "-" + std::to_string(n));
        bool taken = Exists(candidate);
        // A leftover side file under the candidate name would be picked up as part of the moved
        // database, so it makes the name count as taken too.
        for (const char* suffix : kSidecars) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (taken) continue;
        if (!RenameNoReplace(path_, candidate)) {
            const int err = errno;
            // The name was taken after the check above, so the next one is tried.
            if (err == EEXIST) continue;
            reason = "cannot rename to " + candidate.string() + ": " + strerror(err);
            return false;
        }
        // A log left beside a fresh file would be replayed into it. Side files that only our
        // own look at the file created (an empty log, the index) hold nothing of it.
        for (size_t i = 0; i < kSidecarCount; ++i) {
            fs::path from = WithSuffix(path_, kSidecars[i]);
            fs::path to = WithSuffix(candidate, kSidecars[i]);
            if (!sidecarsBefore_[i]) {
                std::error_code ec;
                fs::remove(from, ec);
                continue;
            }
            if (Exists(from) && !RenameNoReplace(from, to)) {
                const int err = errno;
                reason = "moved the file to " + candidate.string() + " but cannot rename " +
                         from.string() + ": " + strerror(err);
                return false;
            }
        }
        aside = candidate;
        return true;
    }
    reason = "no free name beside " + base;
    return false;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    // Without a database nothing can be written, so the change is not queued and pending_ does not
    // grow for nothing.
    if (db_) {
        auto p = pending_.find(key);
        // Only the latest change per key is kept: ten calls for one key before a Save write one
        // row, and a pending delete is replaced.
        if (p != pending_.end())
            p->second = value;
        else
            pending_.emplace(std::string(key), value);
    }
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, Value(value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, Value(value));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

// A missing key and a value of another type both give the default; a stored float is not converted
// to an int.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (!db_) return;
    // An empty optional marks a deletion: Save turns it into a DELETE, which does no harm if the
    // key never reached the file.
    auto p = pending_.find(key);
    if (p != pending_.end())
        p->second.reset();
    else
        pending_.emplace(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Changes queued so far are pointless once the table is emptied, and later ones are written
    // after the DELETE in Save: setting a, DeleteAll, then setting b leaves just b.
    pending_.clear();
    deleteAllPending_ = db_ != nullptr;
}

bool PreferenceStore::WriteRow(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so key and value
    // have to stay unchanged until the step below is done.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            // Widening to double is exact, so LoadRows gets the same float back; a NaN is stored
            // as NULL and restored there.
            sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, kString);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

// Writes the pending changes in one transaction, so that either all of them reach the file or none
// does. After a failure pending_ and deleteAllPending_ are kept, and the next Save tries again.
bool PreferenceStore::Save() {
    ReportCheckpointErrors();
    if (!db_) return false;
    if (!hasUnsavedChanges()) return true;
    // IMMEDIATE takes the write lock at the start, so a database locked by another writer fails
    // here, after the busy timeout, and not halfway through the rows.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && deleteAllPending_)
        ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = WriteRow(it->first, it->second);
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        Log::Error("Saving preferences to " + path_.string() + " failed: " + sqlite3_errmsg(db_));
        // After a failed BEGIN, or an error on which SQLite rolled back by itself, autocommit is
        // on and there is no transaction left to roll back.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    deleteAllPending_ = false;
    return true;
}

int PreferenceStore::checkpointsCompleted() const {
    return checkpointer_ ? checkpointer_->checkpointsCompleted() : 0;
}

void PreferenceStore::ReportCheckpointErrors() {
    if (!checkpointer_) return;
    std::string error = checkpointer_->TakeError();
    if (!error.empty()) Log::Warning(error);
}

// SQLite calls this from within the COMMIT, with the number of pages now in the log. Any result
// but SQLITE_OK would make that COMMIT report an error although the data is already committed.
int PreferenceStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<PreferenceStore*>(self);
    if (store->checkpointer_) store->checkpointer_->OnCommit(pages);
    return SQLITE_OK;
}

}  // namespace sw
