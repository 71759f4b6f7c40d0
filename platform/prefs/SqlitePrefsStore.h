#pragma once
// The save store on disk: one SQLite file with a single table prefs(key TEXT PRIMARY KEY,
// value NOT NULL), integers stored as INTEGER and strings as TEXT. Every write (or Batch of
// writes) is its own transaction and is on disk when the call returns. Nothing is cached in memory: every read
// asks the file, so the store can never disagree with what a restart would find. One thread
// at a time: its statements are prepared once and shared by every call.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefsStore : public PrefsStore {
public:
    // Opens or creates the store at path. Never returns null. A file that is not a readable
    // store (garbage, another schema, truncated) is renamed to "<path>.broken-<YYYYmmdd-HHMMSS>"
    // (with "-N" added if that name is taken), kept, and a fresh store starts at path; so is a
    // write-ahead log found without its file. A store that can be read but not written
    // (read-only file or folder) is read into memory: the game shows its values, and keeps
    // its writes for this run only. When no file can be used at all, the store starts empty in
    // memory. Every such event is one line to onError.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, PrefsErrorSink onError = {});
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKey(const std::string& key) const override;
    // An integer stored by something else that does not fit an int reads as defaultValue too.
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // BEGIN IMMEDIATE ... COMMIT. If the disk refuses any of it, none of it is in the file and
    // the store goes on in memory with the batch applied there.
    void Batch(const std::function<void()>& writes) override;
    bool LosesProgress() const override { return inMemory && !path.empty(); }

    const std::string& Path() const { return path; }
    // True when the file cannot be written (or none was given): values last only until the
    // store is destroyed. A write the disk refuses (full, read-only) moves the store there too,
    // with every value it held.
    bool IsInMemory() const { return inMemory; }

private:
    enum class OpenResult { Opened, Broken, Failed };

    SqlitePrefsStore(std::string path, PrefsErrorSink onError);
    void Start();
    OpenResult TryOpenFile(std::string& problem);
    bool Configure(sqlite3* handle, bool onDisk, std::string& problem);
    void StartInMemory();
    bool ReadIntoMemory(std::string& problem);
    void KeepInMemory(const std::string& reason);
    bool SetAsideLoneLog();
    bool MoveAside(std::string& aside, std::string& problem) const;
    void Close();
    bool Write(sqlite3_stmt* const& slot, const std::function<bool(sqlite3_stmt*)>& bind, const std::string& what);
    void FollowMovedFile();
    void Report(const std::string& message) const;

    std::string path;
    PrefsErrorSink onError;
    sqlite3* db = nullptr;
    sqlite3_stmt* getStatement = nullptr;
    sqlite3_stmt* setStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    sqlite3_stmt* keysStatement = nullptr;
    bool inMemory = false;
    int batchDepth = 0;
    // The first refused write of the open batch: the rest of the batch is skipped.
    int batchFailure = 0;
    std::string batchProblem;
};
