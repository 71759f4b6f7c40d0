#pragma once
// The save store on disk: one SQLite file with a single table prefs(key TEXT PRIMARY KEY,
// value NOT NULL), integers stored as INTEGER and strings as TEXT. Every write is its own
// transaction and is on disk when the call returns. Nothing is cached in memory: every read
// asks the file, so the store can never disagree with what a restart would find. One thread
// at a time: its statements are prepared once and shared by every call.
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
    // (with "-N" added if that name is taken), kept, and a fresh store starts at path. When no
    // file can be used at all, the store keeps its values in memory for this run. Every such
    // event is one line to onError.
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

    const std::string& Path() const { return path; }
    // True when no file could be used: values last only until the store is destroyed.
    bool IsInMemory() const { return inMemory; }

private:
    enum class OpenResult { Opened, Broken, Failed };

    SqlitePrefsStore(std::string path, PrefsErrorSink onError);
    void Start();
    OpenResult TryOpenFile(std::string& problem);
    bool Configure(sqlite3* handle, bool onDisk, std::string& problem);
    void StartInMemory();
    bool MoveAside(std::string& aside, std::string& problem) const;
    void Close();
    bool RunWrite(sqlite3_stmt* statement, const std::string& what);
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
};
