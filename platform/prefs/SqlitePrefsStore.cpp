#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// SQLite keeps these files beside the store; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Resets a shared statement when a call is done with it, so no read keeps a snapshot open
// and no binding points at a string that is gone. Holds the store's slot, not the statement:
// a write that reopens the file finalizes the statement it was using.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* const& slot) : slot(slot) {}
    ~StatementUse() {
        if (!slot) return;
        sqlite3_reset(slot);
        sqlite3_clear_bindings(slot);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* const& slot;
};

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

std::string ErrorText(sqlite3* handle) {
    return handle ? sqlite3_errmsg(handle) : "out of memory";
}

// Codes that say the bytes are not a store we can read, as opposed to "could not get at them".
bool MeansBroken(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0) return "unknown-time";
    return text;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

sqlite3_stmt* Prepare(sqlite3* handle, const char* sql, bool keep) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(handle, sql, -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

// Runs a statement that returns nothing we need; its failure code, or SQLITE_OK.
int Execute(sqlite3* handle, const char* sql) {
    sqlite3_stmt* statement = Prepare(handle, sql, false);
    if (!statement) return sqlite3_extended_errcode(handle);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Shape { Store, Empty, Foreign, Unreadable };

// Tells a save store from an empty file, another program's database, and damaged bytes.
Shape InspectSchema(sqlite3* handle, std::string& problem, int& code) {
    code = SQLITE_OK;
    auto fail = [&](int rc) {
        code = rc ? rc : sqlite3_extended_errcode(handle);
        problem = ErrorText(handle);
        return Shape::Unreadable;
    };

    bool hasPrefs = false, hasOthers = false;
    {
        sqlite3_stmt* objects = Prepare(handle, "SELECT type, name FROM sqlite_master", false);
        if (!objects) return fail(0);
        int rc;
        while ((rc = sqlite3_step(objects)) == SQLITE_ROW) {
            std::string type = ColumnText(objects, 0), name = ColumnText(objects, 1);
            if (name == "prefs" && type == "table") hasPrefs = true;
            else if (name.rfind("sqlite_", 0) != 0) hasOthers = true;
        }
        sqlite3_finalize(objects);
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (!hasPrefs) {
        if (!hasOthers) return Shape::Empty;
        problem = "it holds other tables and no prefs table";
        return Shape::Foreign;
    }

    // Columns exactly as the game writes them: key TEXT PRIMARY KEY, value.
    {
        sqlite3_stmt* columns = Prepare(handle, "SELECT name, type, pk FROM pragma_table_info('prefs')", false);
        if (!columns) return fail(0);
        int rc, count = 0;
        bool keyOk = false, valueOk = false;
        while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
            ++count;
            std::string name = ColumnText(columns, 0), type = ColumnText(columns, 1);
            int pk = sqlite3_column_int(columns, 2);
            if (name == "key" && sqlite3_stricmp(type.c_str(), "TEXT") == 0 && pk == 1) keyOk = true;
            if (name == "value" && pk == 0) valueOk = true;
        }
        sqlite3_finalize(columns);
        if (rc != SQLITE_DONE) return fail(rc);
        if (count != 2 || !keyOk || !valueOk) {
            problem = "its prefs table has other columns than key TEXT PRIMARY KEY, value";
            return Shape::Foreign;
        }
    }

    // A cut-off or scribbled file can still show a good schema on its first page.
    {
        sqlite3_stmt* check = Prepare(handle, "PRAGMA quick_check", false);
        if (!check) return fail(0);
        int rc = sqlite3_step(check);
        std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail(rc);
        if (verdict != "ok") {
            code = SQLITE_CORRUPT;
            problem = "it is damaged: " + verdict;
            return Shape::Unreadable;
        }
    }
    return Shape::Store;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, PrefsErrorSink onError) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, std::move(onError)));
    store->Start();
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(std::string path, PrefsErrorSink onError)
    : path(std::move(path)), onError(std::move(onError)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    Close();
}

void SqlitePrefsStore::Start() {
    Close();
    inMemory = false;
    if (path.empty()) {
        Report("no save file was given; the game's values are kept in memory only");
        StartInMemory();
        return;
    }

    // A log without its file cannot be replayed into anything, and SQLite would drop it.
    if (!Exists(path) && Exists(path + "-wal") && !SetAsideLoneLog()) {
        StartInMemory();
        return;
    }

    std::string problem;
    OpenResult result = TryOpenFile(problem);
    if (result == OpenResult::Opened) return;
    if (result == OpenResult::Failed) {
        // Readable but not writable: the child still sees the coins and toys of the file.
        std::string readProblem;
        if (Exists(path) && ReadIntoMemory(readProblem)) {
            Report("save file " + path + " cannot be written (" + problem +
                   "); its values are read, but the game's progress is not kept after it closes");
            return;
        }
        Report("could not open save file " + path + " (" + problem + "); the game's values are kept in memory only");
        StartInMemory();
        return;
    }

    std::string aside, moveProblem;
    if (!MoveAside(aside, moveProblem)) {
        Report("save file " + path + " is not a readable store (" + problem + ") and could not be moved aside (" +
               moveProblem + "); it is left as it is and the game's values are kept in memory only");
        StartInMemory();
        return;
    }
    Report("save file " + path + " is not a readable store (" + problem + "); kept it as " + aside +
           " and started a fresh one");
    std::string freshProblem;
    if (TryOpenFile(freshProblem) != OpenResult::Opened) {
        Report("could not start a fresh save file " + path + " (" + freshProblem +
               "); the game's values are kept in memory only");
        StartInMemory();
    }
}

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpenFile(std::string& problem) {
    if (Exists(path)) {
        // Inspected through a read-only connection first: it never merges or deletes a log
        // when it closes, so a file that is not ours is moved aside exactly as it was. Only a
        // file with an unfinished rollback needs a writer to be read at all.
        for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
            sqlite3* probe = nullptr;
            int code = sqlite3_open_v2(path.c_str(), &probe, flags, nullptr);
            Shape shape = Shape::Unreadable;
            if (code == SQLITE_OK) {
                sqlite3_extended_result_codes(probe, 1);
                // Another copy of the game may hold the write lock for a moment.
                sqlite3_busy_timeout(probe, 2000);
                shape = InspectSchema(probe, problem, code);
            } else {
                problem = ErrorText(probe);
            }
            sqlite3_close(probe);
            if (shape == Shape::Foreign || (shape == Shape::Unreadable && MeansBroken(code))) return OpenResult::Broken;
            if (shape != Shape::Unreadable) break;
            if ((code & 0xff) != SQLITE_READONLY || flags != SQLITE_OPEN_READONLY) return OpenResult::Failed;
        }
    }

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = ErrorText(handle);
        sqlite3_close(handle);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 2000);
    if (sqlite3_db_readonly(handle, "main") == 1) {
        problem = "the file is read-only";
        sqlite3_close(handle);
        return OpenResult::Failed;
    }
    return Configure(handle, true, problem) ? OpenResult::Opened : OpenResult::Failed;
}

// Takes ownership of handle: on success it becomes the store's database, on failure it is closed.
bool SqlitePrefsStore::Configure(sqlite3* handle, bool onDisk, std::string& problem) {
    db = handle;
    auto fail = [&]() {
        problem = ErrorText(handle);
        Close();
        return false;
    };

    if (onDisk) {
        // WAL: a write appends to the log and syncs once; readers never block the writer.
        sqlite3_stmt* mode = Prepare(handle, "PRAGMA journal_mode = WAL", false);
        if (!mode) return fail();
        int rc = sqlite3_step(mode);
        std::string journal = rc == SQLITE_ROW ? ColumnText(mode, 0) : std::string();
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) return fail();
        if (sqlite3_stricmp(journal.c_str(), "wal") != 0)
            Report("save file " + path + " cannot use a write-ahead log here (journal mode " + journal +
                   "); writes stay safe but are slower");

        // FULL, not NORMAL: in WAL mode NORMAL survives a killed game but can lose the last
        // writes to a power cut, and on a child's tablet a flat battery is the common power cut.
        // Losing the toy just won is the thing the child notices; 0.3 ms a write is not.
        if (Execute(handle, "PRAGMA synchronous = FULL") != SQLITE_OK) return fail();
        // On Apple systems a plain fsync does not reach the disk; elsewhere this does nothing.
        if (Execute(handle, "PRAGMA fullfsync = ON") != SQLITE_OK) return fail();
    }
    if (Execute(handle, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value NOT NULL)") != SQLITE_OK)
        return fail();

    getStatement = Prepare(handle, "SELECT value FROM prefs WHERE key = ?1", true);
    setStatement = Prepare(handle,
                           "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           true);
    deleteStatement = Prepare(handle, "DELETE FROM prefs WHERE key = ?1", true);
    deleteAllStatement = Prepare(handle, "DELETE FROM prefs", true);
    keysStatement = Prepare(handle, "SELECT key FROM prefs ORDER BY key COLLATE BINARY", true);
    if (!getStatement || !setStatement || !deleteStatement || !deleteAllStatement || !keysStatement) return fail();
    return true;
}

void SqlitePrefsStore::StartInMemory() {
    Close();
    inMemory = true;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Report("could not even keep the game's values in memory (" + ErrorText(handle) + ")");
        sqlite3_close(handle);
        return;
    }
    std::string problem;
    if (!Configure(handle, false, problem))
        Report("could not even keep the game's values in memory (" + problem + ")");
}

namespace {
// Copies every table of `from` into a new in-memory database; null on failure.
sqlite3* CopyToMemory(sqlite3* from, std::string& problem) {
    sqlite3* copy = nullptr;
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = ErrorText(copy);
        sqlite3_close(copy);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", from, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(copy);
    if (backup) sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        problem = ErrorText(backup ? from : copy);
        sqlite3_close(copy);
        return nullptr;
    }
    sqlite3_extended_result_codes(copy, 1);
    return copy;
}
}  // namespace

// A read-only connection reads the log too when it can; in a read-only folder without the
// log's index it cannot open at all, and then the file alone (immutable) is what there is.
bool SqlitePrefsStore::ReadIntoMemory(std::string& problem) {
    std::string uri = "file:" + path;
    for (const std::string& name : {path, uri + "?immutable=1"}) {
        sqlite3* reader = nullptr;
        int flags = SQLITE_OPEN_READONLY | (name == path ? 0 : SQLITE_OPEN_URI);
        int code = sqlite3_open_v2(name.c_str(), &reader, flags, nullptr);
        Shape shape = Shape::Unreadable;
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(reader, 1);
            sqlite3_busy_timeout(reader, 2000);
            shape = InspectSchema(reader, problem, code);
        } else {
            problem = ErrorText(reader);
        }
        sqlite3* copy = shape == Shape::Store ? CopyToMemory(reader, problem) : nullptr;
        sqlite3_close(reader);
        if (!copy) continue;
        Close();
        inMemory = true;
        if (Configure(copy, false, problem)) return true;
    }
    return false;
}

// The disk refused a write: the values the store holds go on in memory, once, said once.
void SqlitePrefsStore::KeepInMemory(const std::string& reason) {
    std::string problem;
    sqlite3* copy = db ? CopyToMemory(db, problem) : nullptr;
    Report("save file " + path + " cannot be written (" + reason + "); the game's progress is not kept after it closes");
    if (!copy) {
        Report("could not keep the values of save file " + path + " in memory (" + problem + "); starting empty");
        StartInMemory();
        return;
    }
    Close();
    inMemory = true;
    if (!Configure(copy, false, problem)) Report("could not even keep the game's values in memory (" + problem + ")");
}

bool SqlitePrefsStore::SetAsideLoneLog() {
    const std::string base = path + ".broken-" + TimeStamp();
    std::string aside = base;
    auto taken = [](const std::string& name) {
        for (const char* companion : kCompanions)
            if (Exists(name + companion)) return true;
        return Exists(name);
    };
    for (int counter = 1; taken(aside); ++counter) aside = base + "-" + std::to_string(counter);
    std::error_code ec;
    for (const char* companion : kCompanions) {
        if (!Exists(path + companion)) continue;
        fs::rename(path + companion, aside + companion, ec);
        if (ec) {
            Report("save file " + path + " is missing but its log " + path + companion + " is there and could not be moved aside (" +
                   ec.message() + "); it is left as it is and the game's values are kept in memory only");
            return false;
        }
    }
    Report("save file " + path + " is missing but its log is there; kept the log as " + aside +
           "-wal and started a fresh store");
    return true;
}

bool SqlitePrefsStore::MoveAside(std::string& aside, std::string& problem) const {
    const std::string base = path + ".broken-" + TimeStamp();
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* companion : kCompanions)
            if (Exists(name + companion)) return true;
        return false;
    };
    aside = base;
    for (int counter = 1; taken(aside); ++counter) aside = base + "-" + std::to_string(counter);

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // A log left beside the old bytes would be replayed into the fresh store.
    for (const char* companion : kCompanions) {
        std::string from = path + companion;
        if (!Exists(from)) continue;
        fs::rename(from, aside + companion, ec);
        if (ec) {
            problem = "moved the file but not " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

void SqlitePrefsStore::Close() {
    for (sqlite3_stmt** statement :
         {&getStatement, &setStatement, &deleteStatement, &deleteAllStatement, &keysStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
}

void SqlitePrefsStore::Report(const std::string& message) const {
    if (onError) onError(message);
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
    if (!getStatement) return false;
    StatementUse use(getStatement);
    if (!BindText(getStatement, 1, key)) return false;
    int rc = sqlite3_step(getStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Report("could not read key '" + key + "' from save file " + path + ": " + ErrorText(db));
    return false;
}

int SqlitePrefsStore::GetInt(const std::string& key, int defaultValue) const {
    if (!getStatement) return defaultValue;
    StatementUse use(getStatement);
    if (!BindText(getStatement, 1, key)) return defaultValue;
    int rc = sqlite3_step(getStatement);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(getStatement, 0) != SQLITE_INTEGER) return defaultValue;
        sqlite3_int64 value = sqlite3_column_int64(getStatement, 0);
        return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
    }
    if (rc != SQLITE_DONE) Report("could not read key '" + key + "' from save file " + path + ": " + ErrorText(db));
    return defaultValue;
}

std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (!getStatement) return defaultValue;
    StatementUse use(getStatement);
    if (!BindText(getStatement, 1, key)) return defaultValue;
    int rc = sqlite3_step(getStatement);
    if (rc == SQLITE_ROW)
        return sqlite3_column_type(getStatement, 0) == SQLITE_TEXT ? ColumnText(getStatement, 0) : defaultValue;
    if (rc != SQLITE_DONE) Report("could not read key '" + key + "' from save file " + path + ": " + ErrorText(db));
    return defaultValue;
}

void SqlitePrefsStore::SetInt(const std::string& key, int value) {
    Write(setStatement, [&](sqlite3_stmt* st) { return BindText(st, 1, key) && sqlite3_bind_int64(st, 2, value) == SQLITE_OK; },
          "save key '" + key + "'");
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    Write(setStatement, [&](sqlite3_stmt* st) { return BindText(st, 1, key) && BindText(st, 2, value); },
          "save key '" + key + "'");
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    Write(deleteStatement, [&](sqlite3_stmt* st) { return BindText(st, 1, key); }, "delete key '" + key + "'");
}

void SqlitePrefsStore::DeleteAll() {
    Write(deleteAllStatement, [](sqlite3_stmt*) { return true; }, "delete every key");
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    std::vector<std::string> keys;
    if (!keysStatement) return keys;
    StatementUse use(keysStatement);
    int rc;
    while ((rc = sqlite3_step(keysStatement)) == SQLITE_ROW) keys.push_back(ColumnText(keysStatement, 0));
    if (rc != SQLITE_DONE) Report("could not list the keys of save file " + path + ": " + ErrorText(db));
    return keys;
}

namespace {
// The disk will not take writes (full, read-only, failing), as opposed to a moment's lock.
bool DiskRefuses(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_CORRUPT: return true;
        default: return false;
    }
}
}  // namespace

// One statement, so one transaction unless a batch is open; with synchronous FULL it is on
// disk when step returns. A refused write moves the store to memory and is made there.
bool SqlitePrefsStore::Write(sqlite3_stmt* const& slot, const std::function<bool(sqlite3_stmt*)>& bind,
                             const std::string& what) {
    if (batchFailure) return false;
    for (int attempt = 0; attempt < 2 && slot; ++attempt) {
        StatementUse use(slot);
        if (!bind(slot)) {
            Report("could not " + what + " in save file " + path + ": " + ErrorText(db));
            return false;
        }
        int rc = sqlite3_step(slot);
        if (rc == SQLITE_DONE) {
            if (batchDepth == 0) FollowMovedFile();
            return true;
        }
        int code = sqlite3_extended_errcode(db);
        std::string problem = ErrorText(db);
        sqlite3_reset(slot);
        if (batchDepth > 0) {
            // The batch is made again as a whole once the transaction is undone.
            batchFailure = code ? code : SQLITE_ERROR;
            batchProblem = "could not " + what + ": " + problem;
            return false;
        }
        if (inMemory || !DiskRefuses(code)) {
            Report("could not " + what + " in save file " + path + ": " + problem);
            return false;
        }
        if (!sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
        KeepInMemory("could not " + what + ": " + problem);
    }
    return false;
}

void SqlitePrefsStore::Batch(const std::function<void()>& writes) {
    if (!writes) return;
    if (batchDepth > 0 || !db) {
        writes();
        return;
    }
    int rc = Execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if (inMemory || !DiskRefuses(rc)) {
            Report("could not start a transaction in save file " + path + " (" + ErrorText(db) +
                   "); its writes are made one by one");
            writes();
            return;
        }
        KeepInMemory("could not start a transaction: " + ErrorText(db));
        Batch(writes);
        return;
    }
    ++batchDepth;
    writes();
    --batchDepth;
    if (!batchFailure) {
        rc = Execute(db, "COMMIT");
        if (rc == SQLITE_OK) {
            FollowMovedFile();
            return;
        }
        batchFailure = rc;
        batchProblem = "could not commit: " + ErrorText(db);
    }
    if (!sqlite3_get_autocommit(db)) Execute(db, "ROLLBACK");
    int failure = batchFailure;
    std::string problem = batchProblem;
    batchFailure = 0;
    batchProblem.clear();
    if (inMemory || !DiskRefuses(failure)) {
        Report("could not save a batch of writes in save file " + path + " (" + problem + "); none of it is saved");
        return;
    }
    KeepInMemory(problem);
    Batch(writes);
}

// On POSIX systems a deleted file stays writable through the open handle, so a write can
// succeed into a file no restart will find. Checked after each write (one stat call).
void SqlitePrefsStore::FollowMovedFile() {
    if (inMemory || !db) return;
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return;

    // Empty our log first: closing a moved file leaves it behind, and a stale log beside the
    // file at path would be replayed into it.
    Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");

    if (Exists(path)) {
        // Someone put another file there (a restored backup, say): that file is the save now.
        Report("save file " + path + " was replaced while the game ran; the game now uses the file that is there");
        Start();
        return;
    }

    // Deleted under us: the open connection still holds every value, so write them out again.
    const std::string copy = path + ".restore";
    std::error_code ec;
    fs::remove(copy, ec);
    int rc = SQLITE_ERROR;
    if (sqlite3_stmt* vacuum = Prepare(db, "VACUUM INTO ?1", false)) {
        if (BindText(vacuum, 1, copy)) rc = sqlite3_step(vacuum);
        sqlite3_finalize(vacuum);
    }
    if (rc != SQLITE_DONE) {
        Report("save file " + path + " was removed while the game ran and could not be written again (" +
               ErrorText(db) + "); this change is not saved");
        fs::remove(copy, ec);
        return;
    }
    Close();
    // The old log and index outlive the deleted file and would be replayed into the new one.
    for (const char* companion : kCompanions) fs::remove(path + companion, ec);
    fs::rename(copy, path, ec);
    if (ec) {
        Report("save file " + path + " was removed while the game ran; its values are in " + copy +
               " but could not be put back (" + ec.message() + ")");
        StartInMemory();
        return;
    }
    Report("save file " + path + " was removed while the game ran; wrote it again from the values still open");
    Start();
}
