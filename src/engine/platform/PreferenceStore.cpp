#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/core/CrashPoint.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/WalCheckpointer.h"

namespace sw {

namespace fs = std::filesystem;

namespace {

// A quarter MiB of log (4 KiB pages) wakes a checkpoint; won levels ask for one too.
constexpr int kDefaultCheckpointPages = 64;
// Long enough to ride out another process's commit, short enough not to stall a frame.
constexpr int kDefaultBusyTimeoutMs = 50;
// Bytes a log is cut back to once it has been copied into the file.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=262144";
// Pages cached per connection (KiB, as SQLite counts a negative size).
constexpr const char* kCacheSize = "PRAGMA cache_size=-256";
// Beside the file: the number of the last save, so a log lost with saves in it is noticed.
constexpr const char* kSaveRecordSuffix = "-saved";
// Bounds the search for a free aside name; reaching it means something else is wrong.
constexpr int kMaxAsideAttempts = 1000;

// The index of each kind in the stored value.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kSelectRows = "SELECT key, kind, value, quote(value) FROM prefs";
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
constexpr const char* kSidecars[] = {"-wal", "-journal", "-shm", kSaveRecordSuffix};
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

using StoredValue = std::variant<int, float, std::string>;

int ClampToInt(long long v, bool& exact) {
    if (v < INT_MIN || v > INT_MAX) exact = false;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

std::optional<int> IntOfDouble(double v, bool& exact) {
    if (!std::isfinite(v)) return std::nullopt;
    const double whole = std::trunc(v);
    if (whole != v) exact = false;
    if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) {
        exact = false;
        return whole < 0 ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(whole);
}

float FloatOfDouble(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return v > kMax    ? std::numeric_limits<float>::infinity()
           : v < -kMax ? -std::numeric_limits<float>::infinity()
                       : static_cast<float>(v);
}

// The whole text as a number, or nothing.
std::optional<long long> ParseInteger(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return v;
}

std::optional<double> ParseReal(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

std::string AsText(const StoredValue& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        char text[32];
        auto [ptr, ec] = std::to_chars(text, text + sizeof text, *f);
        return ec == std::errc() ? std::string(text, ptr) : std::string();
    }
    return std::get<std::string>(v);
}

// The value read as another kind (an index of StoredValue) where it reads as one; `exact` is
// cleared when reading it loses something (a fraction, digits beyond 32 bits).
std::optional<StoredValue> Convert(const StoredValue& v, size_t kind, bool& exact) {
    if (v.index() == kind) return v;
    if (kind == kString) return StoredValue(AsText(v));
    if (const int* i = std::get_if<int>(&v)) return StoredValue(static_cast<float>(*i));
    if (const float* f = std::get_if<float>(&v)) {
        const std::optional<int> i = IntOfDouble(static_cast<double>(*f), exact);
        if (!i) return std::nullopt;
        return StoredValue(*i);
    }
    const std::string& text = std::get<std::string>(v);
    if (kind == kInt) {
        if (const std::optional<long long> n = ParseInteger(text))
            return StoredValue(ClampToInt(*n, exact));
        if (const std::optional<double> d = ParseReal(text))
            if (const std::optional<int> i = IntOfDouble(*d, exact)) return StoredValue(*i);
        return std::nullopt;
    }
    if (const std::optional<double> d = ParseReal(text)) return StoredValue(FloatOfDouble(*d));
    return std::nullopt;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const char* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// A row's value (columns kind, value) in its kind, converted where the stored value is of
// another SQLite type; nothing when it does not read as that kind.
std::optional<StoredValue> RowValue(sqlite3_stmt* stmt, bool& exact) {
    const int kind = sqlite3_column_int(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    std::optional<StoredValue> raw;
    if (type == SQLITE_INTEGER) {
        bool fits = true;
        const int i = ClampToInt(sqlite3_column_int64(stmt, 2), fits);
        // A big integer keeps its digits as text until a kind asks for it.
        raw = fits ? StoredValue(i) : StoredValue(ColumnText(stmt, 2));
    } else if (type == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(stmt, 2);
        if (kind == kInt) {
            const std::optional<int> i = IntOfDouble(d, exact);
            return i ? std::optional<StoredValue>(*i) : std::nullopt;
        }
        raw = StoredValue(FloatOfDouble(d));
    } else if (type == SQLITE_TEXT) {
        raw = StoredValue(ColumnText(stmt, 2));
    } else if (type == SQLITE_NULL && kind == kFloat) {
        // SQLite stores a NaN as NULL.
        return StoredValue(std::numeric_limits<float>::quiet_NaN());
    }
    if (!raw) return std::nullopt;
    if (kind != kInt && kind != kFloat && kind != kString) {
        exact = false;
        return raw;
    }
    return Convert(*raw, static_cast<size_t>(kind), exact);
}

// A path as the file name of an SQLite URI.
std::string UriPath(const fs::path& p) {
    std::string out;
    for (const char c : p.string()) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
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

void PreferenceStore::Open() {
    std::string reason;
    OpenResult result = TryOpen(reason);
    if (result == OpenResult::Ok) {
        CheckSaveRecord();
        return;
    }
    CloseDatabase();
    values_.clear();
    pending_.clear();
    const std::string file = path_.string();
    if (result == OpenResult::Unavailable) {
        // Intact but not writable (read-only, locked, a full disk): the stored progress is
        // played, and nothing is written.
        std::string readError;
        if (Exists(path_) && LoadReadOnly(readError)) {
            Log::Error("Preference store " + file + " cannot be written (" + reason +
                       "); playing the stored progress, but progress will not be saved this "
                       "session");
            return;
        }
        values_.clear();
        pending_.clear();
        Log::Error("Preference store " + file + " cannot be used (" + reason +
                   (readError.empty() ? "" : "; reading it: " + readError) +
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
        pending_.clear();
        Log::Error("Fresh preference store " + file + " cannot be opened (" + reason +
                   "); preferences will not be saved this session");
    }
}

PreferenceStore::OpenResult PreferenceStore::TryOpen(std::string& reason) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        reason = "cannot create " + path_.parent_path().string() + ": " + ec.message();
        return OpenResult::Unavailable;
    }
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
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(db_, rc);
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
    if (text != "ok") {
        reason = "integrity check: " + text;
        return OpenResult::Corrupt;
    }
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
        if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK)
            return fail(rc, IsSchemaFault(rc));
        if (OpenResult loaded = LoadRows(db_, reason); loaded != OpenResult::Ok) return loaded;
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

    // A log that has been copied back starts over at this size, so it never stays large.
    sqlite3_exec(db_, kJournalSizeLimit, nullptr, nullptr, nullptr);
    // Every row is read once at open; a save touches a few pages. A small cache keeps memory
    // from growing with the file.
    sqlite3_exec(db_, kCacheSize, nullptr, nullptr, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_, options_.checkpointPages);
    // What a kill left only in the log goes into the file now, off this thread.
    checkpointer_->Request();
    // Installed after the pragma above: wal_autocheckpoint replaces any commit hook.
    sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
    return OpenResult::Ok;
}

PreferenceStore::OpenResult PreferenceStore::LoadRows(sqlite3* db, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectRows, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(db, rc);
        return IsSchemaFault(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        bool exact = true;
        std::optional<Value> value = RowValue(stmt, exact);
        if (value && exact) {
            values_.insert_or_assign(std::move(key), std::move(*value));
            continue;
        }
        // Hand-edited or damaged: what reads as the key's kind is kept, and the row as it
        // was goes aside before anything can overwrite it.
        const char* quoted = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        std::string original = sqlite3_column_type(stmt, 2) == SQLITE_TEXT
                                   ? ColumnText(stmt, 2)
                                   : std::string(quoted ? quoted : "NULL");
        Log::Warning("Preference store " + path_.string() + ": \"" + key + "\" holds " +
                     (value ? "a value of another kind; it is read as " + AsText(*value)
                            : std::string("no value of its kind; it reads as unset")) +
                     " and the stored value is kept under \"" + key + ".corrupt\"");
        KeepAside(key, original);
        if (value) values_.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        reason = ErrorText(db, rc);
        sqlite3_finalize(stmt);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_finalize(stmt);
    return OpenResult::Ok;
}

bool PreferenceStore::LoadReadOnly(std::string& error) {
    values_.clear();
    pending_.clear();
    auto load = [&](const std::string& uri) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(uri.c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string text;
        if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA quick_check", text);
        if (rc == SQLITE_OK && text != "ok") rc = SQLITE_CORRUPT;
        if (rc == SQLITE_OK) {
            std::string reason;
            if (LoadRows(db, reason) != OpenResult::Ok) {
                rc = SQLITE_ERROR;
                error = reason;
            }
        } else {
            error = ErrorText(db, rc);
        }
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) values_.clear();
        return rc == SQLITE_OK;
    };
    // A copy when the folder cannot hold the log's index or another process locks the file;
    // "immutable" (the file alone, without its log) as the last resort.
    if (load("file:" + UriPath(path_) + "?mode=ro")) return true;
    if (LoadCopy(load)) return true;
    if (load("file:" + UriPath(path_) + "?immutable=1")) {
        Log::Warning("Preference store " + path_.string() +
                     ": read without its write-ahead log; the latest saves may be missing");
        return true;
    }
    return false;
}

void PreferenceStore::KeepAside(const std::string& key, const std::string& text) {
    const std::string aside = key + ".corrupt";
    if (db_) pending_.insert_or_assign(aside, Value(text));
    values_.insert_or_assign(aside, Value(text));
}

bool PreferenceStore::LoadCopy(const std::function<bool(const std::string&)>& load) {
    std::string pattern = (fs::temp_directory_path() / "stackwich-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    const fs::path dir(pattern);
    const fs::path copy = dir / kFileName;
    std::error_code ec;
    bool ok = fs::copy_file(path_, copy, ec);
    const fs::path wal = WithSuffix(path_, "-wal");
    if (ok && Exists(wal)) ok = fs::copy_file(wal, WithSuffix(copy, "-wal"), ec);
    // The copy is opened writable, so its log is replayed; the original is never touched.
    ok = ok && load("file:" + UriPath(copy));
    fs::remove_all(dir, ec);
    return ok;
}

void PreferenceStore::CloseDatabase() {
    checkpointer_.reset();
    if (saveRecord_ >= 0) ::close(saveRecord_);
    saveRecord_ = -1;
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
    if (auto old = values_.find(key);
        old != values_.end() && old->second.index() != value.index()) {
        bool exact = true;
        if (!Convert(old->second, value.index(), exact) || !exact) {
            Log::Warning("Preference store: \"" + std::string(key) + "\" held " +
                         AsText(old->second) + " of another kind; it is kept under \"" +
                         std::string(key) + ".corrupt\"");
            KeepAside(std::string(key), AsText(old->second));
        }
    }
    if (db_) {
        auto p = pending_.find(key);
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

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    bool exact = true;
    const std::optional<Value> v = Convert(it->second, kInt, exact);
    return v ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    bool exact = true;
    const std::optional<Value> v = Convert(it->second, kFloat, exact);
    return v ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    return AsText(it->second);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<std::string> PreferenceStore::Keys(std::string_view prefix) const {
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && std::string_view(it->first).substr(0, prefix.size()) == prefix;
         ++it)
        keys.push_back(it->first);
    return keys;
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

bool PreferenceStore::Save() {
    ReportCheckpointErrors();
    if (!db_) return false;
    if (!hasUnsavedChanges()) return true;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const long long generation = saveGeneration_ + 1;
    if (ok) {
        // The save's number rides in the file's header, inside the same transaction.
        const std::string number = "PRAGMA user_version=" + std::to_string(generation & 0x7fffffff);
        ok = sqlite3_exec(db_, number.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (ok && deleteAllPending_)
        ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        ok = WriteRow(it->first, it->second);
        CrashPoint("store-row");
    }
    CrashPoint("store-commit");
    if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Logged once per run of failures; the writes stay pending and every Save retries.
        if (!lastSaveFailed_)
            Log::Error("Saving preferences to " + path_.string() + " failed (" +
                       sqlite3_errmsg(db_) +
                       "); progress is kept in memory and saved again at the next save");
        lastSaveFailed_ = true;
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    CrashPoint("store-committed");
    saveGeneration_ = generation;
    WriteSaveRecord();
    if (lastSaveFailed_) Log::Info("Saving preferences to " + path_.string() + " works again");
    lastSaveFailed_ = false;
    pending_.clear();
    deleteAllPending_ = false;
    return true;
}

void PreferenceStore::CheckSaveRecord() {
    const fs::path record = WithSuffix(path_, kSaveRecordSuffix);
    long long recorded = 0;
    if (std::ifstream in(record); in) {
        std::string text;
        std::getline(in, text);
        recorded = ParseInteger(text).value_or(0);
    }
    std::string version;
    QueryText(db_, "PRAGMA user_version", version);
    const long long held = ParseInteger(version).value_or(0);
    // Only the low 31 bits ride in the header.
    if (recorded > 0 && held < (recorded & 0x7fffffff))
        Log::Error("Preference store " + path_.string() + " holds save " + std::to_string(held) +
                   ", but save " + std::to_string(recorded) + " was made: its write-ahead log (" +
                   path_.filename().string() +
                   "-wal) is missing or damaged, and the progress of the saves between them is "
                   "lost");
    saveGeneration_ = std::max(held, recorded);
    saveRecord_ = ::open(record.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    WriteSaveRecord();
}

void PreferenceStore::WriteSaveRecord() {
    if (saveRecord_ < 0) return;
    // Fixed width, so a rewrite in place never leaves digits of a longer number behind.
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%020lld\n", saveGeneration_);
    // Only the warning about a lost log depends on it: a failed write is not worth more.
    [[maybe_unused]] const ssize_t written =
        n > 0 ? ::pwrite(saveRecord_, text, static_cast<size_t>(n), 0) : 0;
}

void PreferenceStore::RequestCheckpoint() {
    if (checkpointer_) checkpointer_->Request();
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
