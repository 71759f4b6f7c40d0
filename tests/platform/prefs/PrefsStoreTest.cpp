// The save store: the behaviour both stores share, the SQLite file's format, and what happens
// to a child's save when the game is killed, the file is damaged, or the disk misbehaves.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

// Owns one uniquely named folder under the build directory and deletes it with everything inside
// when it goes. Anything that has files open there should be closed first.
class TempFolder {
public:
    TempFolder() {
        fs::path base = fs::path(TOYCLAW_BUILD_DIR) / "test-tmp";
        std::error_code ec;
        // An error here is not reported on its own, because mkdtemp then fails as well and the
        // throw below covers both.
        fs::create_directories(base, ec);
        // mkdtemp overwrites the six X's in place, so the string that held the pattern holds the
        // real path afterwards.
        std::string pattern = (base / "prefs-XXXXXX").string();
        // Without a folder every path below would land in the working directory.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder under " + base.string());
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Errors are swallowed because a destructor must not throw, and one test has already
        // removed the folder by the time this runs.
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (fs::path(path) / name).string(); }

    std::string path;
};

// A file that is missing or cannot be opened reads as an empty string, so tests that depend on
// real content check that it is not empty.
std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& file, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a store
    // opened next sees the whole file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t count) {
    // The fixed seed gives the same bytes on every call and every run, so a failure caused by this
    // content can be repeated.
    std::mt19937 random(1234);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Enough rows to fill several pages; closed cleanly, so everything is in the main file.
void WriteManyToys(const std::string& file) {
    auto store = SqlitePrefsStore::Open(file);
    // 300 values of 200 characters are about 60,000 bytes, or at least 14 pages of 4096. The cases
    // that cut or scribble on the file need more than 3 and more than 8 pages and assert it.
    for (int i = 0; i < 300; ++i) store->SetString("toy." + std::to_string(i), std::string(200, 'a' + i % 26));
}

struct ErrorLog {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this object, so the log must outlive every store
    // that was given the sink and must not be moved meanwhile.
    PrefsErrorSink Sink() {
        return [this](const std::string& message) { lines.push_back(message); };
    }
};

// Runs SQL on a file with plain SQLite, the way another tool (or a later game) would.
void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied and the database closed before the result is asserted, since a failing
    // ASSERT returns at once and would skip the clean-up. It also leaves only this helper, not the
    // calling test.
    std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Returns one string per row with the columns joined by "|", such as "coins|integer|5". A failed
// open or query gives no rows rather than a failure, so callers compare with a result that is not
// empty.
std::vector<std::string> QueryRows(const std::string& file, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Opened without the create flag, so asking about a missing file does not make one.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int count, char** values, char**) {
                std::string row;
                for (int i = 0; i < count; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

// "<name>.broken-YYYYmmdd-HHMMSS", with an optional "-N".
bool IsBrokenCopyName(const std::string& file, const std::string& name) {
    // What follows the prefix must be 8 digits, a dash and 6 digits, 15 characters in all. A
    // sixteenth may only be a dash, and then digits must follow to the end. So "-2" passes, while
    // "-wal" and a bare "-" do not, which keeps SQLite's companion files out.
    const std::string prefix = name + ".broken-";
    if (file.rfind(prefix, 0) != 0) return false;
    std::string rest = file.substr(prefix.size());
    auto digits = [&](size_t from, size_t count) {
        // The length is tested first, so a name that is too short is turned down before any
        // iterator goes past its end.
        return rest.size() >= from + count &&
               std::all_of(rest.begin() + from, rest.begin() + from + count, [](char c) { return c >= '0' && c <= '9'; });
    };
    // With exactly 8 characters, rest[8] reads the string's terminating null, which is allowed,
    // and the comparison fails as wanted.
    if (!digits(0, 8) || rest[8] != '-' || !digits(9, 6)) return false;
    if (rest.size() == 15) return true;
    return rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16);
}

// Files moved aside for "<name>" in folder (their SQLite companions left out).
std::vector<std::string> BrokenCopies(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (IsBrokenCopyName(entry.path().filename().string(), name)) found.push_back(entry.path().string());
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// --- What every store does ---------------------------------------------------------------

struct StoreKind {
    // Also becomes the end of the test's name, so it must be made of letters, digits or
    // underscores.
    const char* name;
    std::function<std::unique_ptr<PrefsStore>(const TempFolder&)> make;
};

// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the bytes
// of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// Each test in this group runs once for every StoreKind below, so it may use only what the
// PrefsStore interface offers. Behaviour of the file itself is tested further down.
class PrefsStoreContract : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(folder); }
    // Declared before the store and so destroyed after it: the store closes its file before the
    // folder is deleted.
    TempFolder folder;
    std::unique_ptr<PrefsStore> store;
};

TEST_P(PrefsStoreContract, IntsAndStringsRoundTrip) {
    const std::vector<int> ints = {0, 1, -1, 250, INT_MAX, INT_MIN};
    for (int value : ints) {
        // The same key is written each time, so the loop also shows that a new value replaces the
        // old one, at both ends of the int range.
        store->SetInt("coins", value);
        EXPECT_EQ(store->GetInt("coins", 7), value);
    }
    // Covers empty text, quotes that would break SQL pasted together, characters beyond ASCII, and
    // a long value. The explicit length 12 is 6 + 1 + 5; without it the string would end at the
    // null inside and that case would test nothing.
    const std::vector<std::string> strings = {
        "",
        "Teddy",
        "it's; DROP TABLE prefs; --",
        "ぬいぐるみ 🧸",
        std::string("before\0after", 12),
        std::string(100000, 'x'),
    };
    for (const std::string& value : strings) {
        store->SetString("toy", value);
        EXPECT_EQ(store->GetString("toy", "default"), value);
    }
    EXPECT_EQ(store->GetInt("coins"), INT_MIN) << "writing another key must not touch this one";
}

TEST_P(PrefsStoreContract, IntsAndStringsAreSeparateKinds) {
    store->SetInt("coins", 42);
    store->SetString("name", "42");
    EXPECT_EQ(store->GetString("coins", "none"), "none");
    EXPECT_EQ(store->GetInt("name", -5), -5) << "a string of digits is still a string";

    EXPECT_EQ(store->GetInt("missing", 9), 9);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");

    // Writing the other kind replaces the key rather than adding a second value.
    store->SetString("coins", "many");
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(store->GetString("coins"), "many");
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetString("coins", "none"), "none");
    EXPECT_EQ(store->GetInt("coins"), 3);
}

TEST_P(PrefsStoreContract, HasKeyDeleteKeyAndDeleteAll) {
    EXPECT_FALSE(store->HasKey("coins"));
    store->SetInt("coins", 0);
    store->SetString("toy", "");
    EXPECT_TRUE(store->HasKey("coins")) << "a zero is a value, not an absence";
    EXPECT_TRUE(store->HasKey("toy"));

    store->DeleteKey("coins");
    // Deleting a key that does not exist must pass quietly. For the SQLite kind a reported error
    // would fail the test through the sink it is opened with.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", 11), 11);
    EXPECT_TRUE(store->HasKey("toy"));

    store->SetInt("a", 1);
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->HasKey("toy"));
    store->SetInt("a", 2);
    EXPECT_EQ(store->GetInt("a"), 2) << "the store stays usable after DeleteAll";
}

TEST_P(PrefsStoreContract, KeysAreSortedBytewise) {
    // Written out of order, so neither insertion order nor chance gives the expected list.
    // Capitals sort before small letters, and "é" comes last because its UTF-8 bytes are above 127
    // and must compare as unsigned.
    for (const char* key : {"toy.b", "coins", "B", "", "é", "toy.a", "a2", "a"}) store->SetInt(key, 1);
    // Rewriting a key as the other kind must not make it appear twice.
    store->SetString("coins", "again");
    const std::vector<std::string> expected = {"", "B", "a", "a2", "coins", "toy.a", "toy.b", "é"};
    EXPECT_EQ(store->Keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreContract,
    testing::Values(StoreKind{"Memory", [](const TempFolder&) { return std::make_unique<MemoryPrefsStore>(); }},
                    StoreKind{"Sqlite",
                              [](const TempFolder& folder) -> std::unique_ptr<PrefsStore> {
                                  // None of the shared tests should cause an error, so the sink
                                  // turns any message into a test failure.
                                  return SqlitePrefsStore::Open(folder.File("prefs.db"), [](const std::string& m) {
                                      ADD_FAILURE() << "unexpected error: " << m;
                                  });
                              }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// --- The SQLite file ---------------------------------------------------------------------

class PrefsStoreSqlite : public testing::Test {
protected:
    // Every call opens the same path, so a test reopens the save by letting one store go and
    // calling this again.
    std::unique_ptr<SqlitePrefsStore> OpenStore() { return SqlitePrefsStore::Open(file, errors.Sink()); }

    TempFolder folder;
    // Built from folder, so it must stay declared after it.
    std::string file = folder.File("prefs.db");
    ErrorLog errors;
};

TEST_F(PrefsStoreSqlite, ValuesSurviveReopening) {
    {
        auto store = OpenStore();
        store->SetInt("coins", 120);
        store->SetString("lastMachine", "Jungle");
        store->SetInt("owned.bear", 1);
        store->SetInt("owned.cat", 1);
        // A deletion has to survive the restart just as a write does: owned.cat must not come back
        // in the key list below.
        store->DeleteKey("owned.cat");
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->IsInMemory());
    EXPECT_EQ(store->GetInt("coins"), 120);
    EXPECT_EQ(store->GetString("lastMachine"), "Jungle");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "lastMachine", "owned.bear"}));
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// The file outlives game versions, so its layout is checked from outside with plain SQLite.
TEST_F(PrefsStoreSqlite, FileKeepsTheSaveFormat) {
    {
        auto store = OpenStore();
        store->SetInt("coins", 5);
        store->SetString("name", "Mia");
        // The store is still open here, so these queries go through a second connection and also
        // show that the store does not lock readers out.
        EXPECT_EQ(QueryRows(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
        EXPECT_EQ(QueryRows(file, "SELECT key, typeof(value), value FROM prefs ORDER BY key"),
                  (std::vector<std::string>{"coins|integer|5", "name|text|Mia"}))
            << "written values must be visible to another reader while the game runs";
    }
    auto schema = QueryRows(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'");
    ASSERT_EQ(schema.size(), 1u);
    // SQLite keeps the text of the table definition, so this compares spelling and spacing too.
    // Changing the statement in the store fails here even when the columns stay the same.
    EXPECT_EQ(schema[0], "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL)");
}

TEST_F(PrefsStoreSqlite, ReadsAFileWrittenByAnotherProgram) {
    RunSql(file,
           "CREATE TABLE prefs(key TEXT PRIMARY KEY, value NOT NULL);"
           "INSERT INTO prefs VALUES ('coins', 12), ('name', 'Mia'), ('huge', 1099511627776),"
           " ('ratio', 0.5), ('blob', x'00ff');");
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("coins"), 12);
    EXPECT_EQ(store->GetString("name"), "Mia");
    // The stored number is 2 to the power 40, whose low 32 bits are all zero. A plain cast to int
    // would give 0, so the default of -1 shows that the range is checked.
    EXPECT_EQ(store->GetInt("huge", -1), -1) << "too big for an int: not readable as one";
    EXPECT_EQ(store->GetInt("ratio", -1), -1);
    EXPECT_EQ(store->GetString("ratio", "d"), "d");
    EXPECT_EQ(store->GetString("blob", "d"), "d");
    // A value of a kind neither getter can read still counts as present.
    EXPECT_TRUE(store->HasKey("blob"));
    EXPECT_TRUE(errors.lines.empty());
}

// Wraps the default SQLite file system while alive and counts syncs of write-ahead logs, to
// see that a write has asked for the disk (and not only the OS cache) before it returns.
class SyncCounter {
public:
    // Registers itself as the default file system, so it must exist before the store is opened. It
    // must also outlive the store, whose open files point back into this object.
    SyncCounter() {
        real = sqlite3_vfs_find(nullptr);
        // Starting from a copy keeps the real functions for everything not replaced below, such as
        // deleting files or reading the time.
        vfs = *real;
        vfs.zName = "prefs-sync-counter";
        // SQLite allocates this many bytes for each open file: our File first, then room for the
        // real file system's own record.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = Open;
        methods = {};
        // Version 3 tells SQLite that the shared-memory and fetch methods exist, so all of them
        // must be filled in. Write-ahead logging depends on the shared-memory ones.
        methods.iVersion = 3;
        methods.xClose = [](sqlite3_file* f) {
            int rc = Inner(f)->pMethods ? Inner(f)->pMethods->xClose(Inner(f)) : SQLITE_OK;
            return rc;
        };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xRead(Inner(f), b, n, o); };
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Inner(f)->pMethods->xWrite(Inner(f), b, n, o); };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Inner(f)->pMethods->xTruncate(Inner(f), n); };
        methods.xSync = [](sqlite3_file* f, int flags) {
            auto* file = reinterpret_cast<File*>(f);
            // Only log files count, and the count goes up before the call is passed on, so it
            // records that a sync was asked for, not that it succeeded.
            if (file->isLog) ++file->owner->logSyncs;
            return Inner(f)->pMethods->xSync(Inner(f), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Inner(f)->pMethods->xFileSize(Inner(f), n); };
        methods.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r); };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Inner(f)->pMethods->xFileControl(Inner(f), op, a); };
        methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); };
        methods.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) { return Inner(f)->pMethods->xShmMap(Inner(f), i, n, e, p); };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl); };
        methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Inner(f)->pMethods->xFetch(Inner(f), o, n, p); };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Inner(f)->pMethods->xUnfetch(Inner(f), o, p); };
        // The 1 makes it the default, so a store that names no file system gets this one.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&vfs);
        // Makes the real file system the default again, so later tests run without the counter.
        sqlite3_vfs_register(real, 1);
    }

    int logSyncs = 0;

private:
    struct File {
        // Must stay the first member: SQLite sees only this part, and the casts between the two
        // types rely on both starting at the same address.
        sqlite3_file base;
        SyncCounter* owner;
        bool isLog;
    };
    // The real file's record begins straight after ours, so adding 1 to a File pointer lands on
    // it. With 8-byte pointers File takes 24 bytes, so that is 24 bytes further on.
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<SyncCounter*>(v->pAppData);
        auto* file = reinterpret_cast<File*>(f);
        file->owner = self;
        // SQLite passes this flag when it opens a write-ahead log, which spares us from judging by
        // the file name.
        file->isLog = (flags & SQLITE_OPEN_WAL) != 0;
        // The real function gets its own file system object and its own part of the memory, so it
        // works as if nothing were wrapped around it.
        int rc = self->real->xOpen(self->real, name, Inner(f), flags, outFlags);
        // SQLite calls xClose after a failed open whenever pMethods is set. Following the real
        // file here keeps that call from reaching a file that was not opened.
        file->base.pMethods = Inner(f)->pMethods ? &self->methods : nullptr;
        return rc;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
};

TEST_F(PrefsStoreSqlite, EveryWriteReachesTheDiskBeforeReturning) {
    // Declared before the store, so it is registered in time and is destroyed only after the store
    // has closed.
    SyncCounter counter;
    auto store = OpenStore();
    struct Write {
        const char* name;
        std::function<void()> run;
    };
    // The order matters: each entry changes something, with a toy for DeleteKey to remove and
    // coins left for DeleteAll. A deletion that finds nothing might have no reason to touch the
    // log.
    const std::vector<Write> writes = {
        {"SetInt", [&] { store->SetInt("coins", 1); }},
        {"SetString", [&] { store->SetString("toy", "bear"); }},
        {"SetInt again", [&] { store->SetInt("coins", 2); }},
        {"DeleteKey", [&] { store->DeleteKey("toy"); }},
        {"DeleteAll", [&] { store->DeleteAll(); }},
    };
    for (const Write& write : writes) {
        int before = counter.logSyncs;
        write.run();
        // At least one more, not exactly one, because a write may sync the log more than once.
        EXPECT_GE(counter.logSyncs, before + 1) << write.name << " returned before syncing the log";
    }
    int before = counter.logSyncs;
    store->GetInt("coins");
    store->Keys();
    EXPECT_EQ(counter.logSyncs, before) << "reads need no sync";
    EXPECT_TRUE(errors.lines.empty());
}

// The game process dies right after a write returns: no destructor, no close, no checkpoint.
void WriteThenDie(const std::string& file, const std::function<void(PrefsStore&)>& writes) {
    // The store is opened inside the child, after the fork, because SQLite connections must not be
    // carried across one. Callers likewise hold no open store on this file when they call this.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(file);
        writes(*store);
        // SIGKILL cannot be caught, so no clean-up code of any sort runs in the child.
        kill(getpid(), SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    // A clean close would have merged the log and removed it. Its presence shows that the next
    // open really has to recover the data from it.
    ASSERT_TRUE(fs::exists(file + "-wal")) << "the child must have died with its log unmerged";
}

TEST_F(PrefsStoreSqlite, WriteSurvivesAKilledProcess) {
    WriteThenDie(file, [](PrefsStore& store) {
        for (int coins = 1; coins <= 20; ++coins) store.SetInt("coins", coins);
        store.SetString("toy", "bear");
    });

    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("coins"), 20);
    EXPECT_EQ(store->GetString("toy"), "bear");
    EXPECT_TRUE(errors.lines.empty());
}

struct BrokenCase {
    const char* name;
    // An ASSERT inside one of these functions ends only that function, so the test checks for
    // itself that a file with content was made.
    std::function<void(const std::string& file)> make;
};

void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

class PrefsStoreBrokenFile : public PrefsStoreSqlite, public testing::WithParamInterface<BrokenCase> {};

TEST_P(PrefsStoreBrokenFile, IsKeptAsideAndAFreshStoreStarts) {
    GetParam().make(file);
    // Read before the store opens the path, since afterwards a different file is there.
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    {
        auto store = OpenStore();
        // A damaged file must not push the store into memory: the replacement has to be a real
        // file that keeps new progress.
        EXPECT_FALSE(store->IsInMemory());
        EXPECT_TRUE(store->Keys().empty());
        store->SetInt("coins", 3);
    }

    auto copies = BrokenCopies(folder.path, "prefs.db");
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the broken file must be kept byte for byte";
    ASSERT_EQ(errors.lines.size(), 1u);
    // The message must name both the save that was broken and the place where the copy now lies.
    EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(copies[0]), std::string::npos) << errors.lines[0];

    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("coins"), 3);
    EXPECT_EQ(errors.lines.size(), 1u) << "the fresh store must open cleanly";
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreBrokenFile,
    testing::Values(
        BrokenCase{"RandomBytes", [](const std::string& file) { WriteBytes(file, RandomBytes(8192)); }},
        BrokenCase{"ShortText", [](const std::string& file) { WriteBytes(file, "coins=100\n"); }},
        BrokenCase{"OtherSchema",
                   [](const std::string& file) {
                       // A sound SQLite database without a prefs table, so looking at the file
                       // header alone would wrongly accept it.
                       RunSql(file, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
                   }},
        BrokenCase{"PrefsTableOfAnotherShape",
                   [](const std::string& file) {
                       // Here the table name matches but the columns do not, so finding a table
                       // called prefs is not enough either.
                       RunSql(file, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES(1, x'01');");
                   }},
        BrokenCase{"CutOffStore",
                   [](const std::string& file) {
                       WriteManyToys(file);
                       ASSERT_GT(fs::file_size(file), 3u * 4096);
                       // Three pages of 4096 bytes remain. The beginning is still a proper
                       // database, but pages it refers to are gone.
                       fs::resize_file(file, 3 * 4096);
                   }},
        // The first page, and so the schema, is intact; only a full check sees the damage.
        BrokenCase{"ScribbledStore",
                   [](const std::string& file) {
                       WriteManyToys(file);
                       std::string bytes = ReadBytes(file);
                       ASSERT_GT(bytes.size(), 8u * 4096);
                       // Overwrites the sixth page, bytes 20480 to 24575, and leaves the file's
                       // length as it was.
                       bytes.replace(5 * 4096, 4096, RandomBytes(4096));
                       WriteBytes(file, bytes);
                   }}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A damaged file can have a live log beside it; replayed into the fresh store, it would bring
// back pages of the old one.
TEST_F(PrefsStoreSqlite, LogOfABrokenFileMovesAsideWithIt) {
    WriteManyToys(file);
    // The file was closed whole by the line before. This leaves a log holding only the pages
    // touched by one changed toy.
    WriteThenDie(file, [](PrefsStore& store) { store.SetString("toy.5", "changed"); });
    std::string bytes = ReadBytes(file);
    bytes.replace(0, 4096, RandomBytes(4096));  // the first page, which the log does not hold
    WriteBytes(file, bytes);
    // Taken before the store opens, for comparison with the log that is moved aside.
    const std::string log = ReadBytes(file + "-wal");

    auto store = OpenStore();
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("toys", 1);
    // Closes the store first, so the queries below look at the finished file.
    store.reset();
    auto copies = BrokenCopies(folder.path, "prefs.db");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(copies[0]) == bytes);
    EXPECT_TRUE(ReadBytes(copies[0] + "-wal") == log) << "the log must be kept unmerged beside its file";
    EXPECT_EQ(QueryRows(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(QueryRows(file, "SELECT key FROM prefs"), std::vector<std::string>{"toys"});
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(PrefsStoreSqlite, BrokenFilesInARowAreAllKept) {
    // Likely within the same second, so the second copy needs a counter to keep both.
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        WriteBytes(file, std::string(garbage) + std::string(600, '!'));
        // The store is a temporary and closes at once, so the next round overwrites the fresh save
        // it left at the same path.
        OpenStore();
    }
    auto copies = BrokenCopies(folder.path, "prefs.db");
    ASSERT_EQ(copies.size(), 3u);
    std::vector<std::string> contents;
    // The first five letters tell the copies apart, which is why "second" appears as "secon"
    // below. Sorting follows because copy names need not reflect the order of the rounds.
    for (const auto& copy : copies) contents.push_back(ReadBytes(copy).substr(0, 5));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "secon", "third"}));
    EXPECT_EQ(errors.lines.size(), 3u);
}

TEST_F(PrefsStoreSqlite, UnusableFolderFallsBackToMemory) {
    // A regular file where the folder should be: fails even for root, unlike permissions.
    WriteBytes(folder.File("not-a-folder"), "x");
    const std::string inside = folder.File("not-a-folder") + "/prefs.db";
    auto store = SqlitePrefsStore::Open(inside, errors.Sink());
    EXPECT_TRUE(store->IsInMemory());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(inside), std::string::npos) << errors.lines[0];

    store->SetInt("coins", 8);
    store->SetString("toy", "duck");
    EXPECT_EQ(store->GetInt("coins"), 8);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "toy"}));
    EXPECT_EQ(errors.lines.size(), 1u) << "memory writes are not errors";
    EXPECT_EQ(ReadBytes(folder.File("not-a-folder")), "x");

    // An empty path must not quietly give a store that loses everything: it works in memory too,
    // but reports it.
    auto unnamed = SqlitePrefsStore::Open("", errors.Sink());
    EXPECT_TRUE(unnamed->IsInMemory());
    EXPECT_EQ(errors.lines.size(), 2u);
}

TEST_F(PrefsStoreSqlite, RemovedFileIsWrittenAgain) {
    {
        auto store = OpenStore();
        store->SetInt("coins", 3);
        store->SetString("toy", "bear");
        // The open store still holds the deleted file, which the system lets it go on using. Only
        // the next write can find out that the name is gone.
        fs::remove(file);
        store->SetInt("coins", 4);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("removed"), std::string::npos) << errors.lines[0];
        EXPECT_TRUE(fs::exists(file));
        store->SetInt("catches", 1);
        EXPECT_EQ(errors.lines.size(), 1u) << "the store writes to the new file from then on";
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("coins"), 4);
    // This was written before the file was removed and not again by the test, so the new file must
    // have received everything the store held, not just the latest write.
    EXPECT_EQ(store->GetString("toy"), "bear");
    EXPECT_EQ(store->GetInt("catches"), 1);
    EXPECT_EQ(QueryRows(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST_F(PrefsStoreSqlite, RemovedFolderIsReportedWithoutCrashing) {
    auto store = OpenStore();
    store->SetInt("coins", 3);
    // Unlike the case of the missing file, there is nowhere to create a new one, so the write
    // stays in the session and is reported as not saved.
    fs::remove_all(folder.path);
    store->SetInt("coins", 4);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("not saved"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(store->GetInt("coins"), 4) << "the running game keeps its values";
    store->SetInt("coins", 5);
    EXPECT_EQ(errors.lines.size(), 2u) << "every unsaved write is reported";
}

// A save put in place while the game runs (a restored backup) wins, and the log of the file it
// replaced must not be replayed into it.
TEST_F(PrefsStoreSqlite, ReplacedFileIsAdopted) {
    const std::string backup = folder.File("backup.db");
    {
        auto other = SqlitePrefsStore::Open(backup);
        other->SetInt("coins", 90);
        other->SetString("toy", "owl");
    }
    auto store = OpenStore();
    // Puts about 15,000 bytes of values into the old save, so stray pages or keys from it would
    // show up in the checks below.
    for (int i = 0; i < 50; ++i) store->SetString("toy." + std::to_string(i), std::string(300, 'q'));
    // The new file takes over the name in one step, while the store still has the old one open.
    fs::rename(backup, file);
    store->SetInt("coins", 1);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("replaced"), std::string::npos) << errors.lines[0];
    // The write that discovers the replacement gives way: the backup's 90 stays and the 1 is
    // dropped. Later writes, such as the next one, go into the adopted file.
    EXPECT_EQ(store->GetInt("coins"), 90);
    store->SetInt("catches", 2);
    store.reset();

    EXPECT_EQ(QueryRows(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
    auto reopened = OpenStore();
    // Not one of the fifty toy entries may be here; they belonged to the file that was replaced.
    EXPECT_EQ(reopened->Keys(), (std::vector<std::string>{"catches", "coins", "toy"}));
    EXPECT_EQ(reopened->GetString("toy"), "owl");
    EXPECT_EQ(errors.lines.size(), 1u);
}

}  // namespace

// --- Batches, and saves the disk will not take -------------------------------------------

// The game dies in the middle of a batch: a restart finds none of it.
TEST_F(PrefsStoreSqlite, BatchKilledHalfWayLeavesNothingOfIt) {
    {
        auto store = OpenStore();
        store->SetInt("jewelryToyCount", 2);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its own store; the parent closed its one at the end of the block above.
        auto store = SqlitePrefsStore::Open(file);
        store->Batch([&] {
            store->SetString("jewelryLastName", "jewelry-6-3");
            store->SetInt("jewelry-6-3", 1);
            // Strikes after two of the three writes. The batch has not ended, so nothing of it may
            // count, and the toy count must still agree with the toys in the file.
            kill(getpid(), SIGKILL);
            store->SetInt("jewelryToyCount", 3);
        });
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    auto store = OpenStore();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"jewelryToyCount"});
    EXPECT_EQ(store->GetInt("jewelryToyCount"), 2);

    store->Batch([&] {
        store->SetInt("a", 1);
        // An inner batch does not commit by itself; its write is kept together with the rest of
        // the outer one.
        store->Batch([&] { store->SetInt("b", 2); });  // part of the outer one
        store->DeleteKey("jewelryToyCount");
    });
    store.reset();
    EXPECT_EQ(OpenStore()->Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(errors.lines.empty());
}

// Runs `body` in a child process that cannot write where root could: as "nobody" when the
// tests run as root. The child's exit code is the first failed check's number, 0 when all hold.
int RunAsNobody(const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. Exit code 100 means the switch failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips destructors and GoogleTest's own ending. A normal return would let the child
        // go on through the parent's test and delete its folder.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that died from a signal gives 200 and a failed fork -1, so neither can be taken for
    // one of the body's own codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// Read-only file, read-only folder: the child still sees every coin and toy, the game learns
// that progress is not kept (one line), its writes last for the run, and the file is untouched.
TEST_F(PrefsStoreSqlite, ReadOnlySaveIsReadAndWritesStayInMemory) {
    // Two different refusals: in one the save itself cannot be written, in the other SQLite cannot
    // create its companion files beside it.
    for (bool lockFolder : {false, true}) {
        SCOPED_TRACE(lockFolder ? "read-only folder" : "read-only file");
        fs::remove(file);
        {
            auto store = OpenStore();
            store->SetInt("PlayerCoin", 42);
            store->SetInt("monster-3-2", 1);
            store->SetString("monsterLastName", "monster-3-2");
        }
        // The log must be merged already; otherwise the child would depend on a recovery that it
        // has no right to write.
        ASSERT_FALSE(fs::exists(file + "-wal"));
        const std::string before = ReadBytes(file);
        if (lockFolder) {
            // The file is the child's own and writable; only the folder refuses new files.
            ASSERT_EQ(chown(folder.path.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
            fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
        } else {
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            fs::permissions(folder.path, fs::perms::all);
        }
        const std::string path = file;
        int failed = RunAsNobody([&] {
            // The child has its own copy of memory, so the fixture's error log in the parent would
            // stay empty. Messages are checked here, and only a number goes back.
            std::vector<std::string> lines;
            auto store = SqlitePrefsStore::Open(path, [&](const std::string& m) { lines.push_back(m); });
            if (lines.size() != 1 || lines[0].find("not kept") == std::string::npos) return 1;
            if (!store->IsInMemory() || !store->LosesProgress()) return 2;
            if (store->GetInt("PlayerCoin") != 42 || store->GetInt("monster-3-2") != 1) return 3;
            if (store->GetString("monsterLastName") != "monster-3-2") return 4;
            store->SetInt("PlayerCoin", 50);
            // The loss was announced at opening, so a further write must not add a second message.
            if (store->GetInt("PlayerCoin") != 50 || lines.size() != 1) return 5;
            return 0;
        });
        // Given back before anything is checked, so that the next round and the folder's clean-up
        // can remove the file.
        fs::permissions(folder.path, fs::perms::all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(failed, 0) << "see the return codes in the child";
        EXPECT_EQ(ReadBytes(file), before);
    }
}

// The disk fills up (here: the file size limit, which refuses writes the same way): the store
// says so once, goes on in memory with every value it held and the refused write, and the
// file keeps what it had. A batch the disk refuses is not half in the file.
TEST_F(PrefsStoreSqlite, FullDiskKeepsTheSessionInMemoryAndTheFileWhole) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The limit covers the whole process, and lowering the hard limit usually cannot be undone, so
    // it is set in a child that ends with the test.
    if (child == 0) {
        std::vector<std::string> lines;
        {
            auto store = SqlitePrefsStore::Open(file, [&](const std::string& m) { lines.push_back(m); });
            store->SetInt("coins", 5);
            store->SetString("toy", "bear");
            // Going over the limit normally kills the process with this signal. Ignored, it lets
            // the write fail with an error that the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            // 256 KiB leaves the small values above untouched, while the 1 MiB string in the batch
            // is four times too big for any single file.
            rlimit limit{256 * 1024, 256 * 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
            store->Batch([&] {
                store->SetInt("coins", 6);
                // Placed between two small writes, so the checks can tell whether the values
                // before and after it were kept in memory and left out of the file.
                store->SetString("big", std::string(1 << 20, 'z'));
                store->SetInt("catches", 1);
            });
            if (lines.size() != 1 || lines[0].find("not kept") == std::string::npos) _exit(11);
            if (!store->LosesProgress()) _exit(12);
            if (store->GetInt("coins") != 6 || !store->HasKey("big") || store->GetInt("catches") != 1) _exit(13);
            if (store->GetString("toy") != "bear") _exit(14);
            store->SetInt("coins", 7);
            // From here on the store works in memory: the value changes and no second message is
            // added.
            if (lines.size() != 1 || store->GetInt("coins") != 7) _exit(15);
        }
        // Reached after the store has gone out of scope, so closing it under the limit is part of
        // the test as well.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed with status " << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes in the child";

    auto store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"coins", "toy"}));
    // The 5 from before the limit: neither the batch's 6 nor the later 7 may have reached the
    // file.
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_EQ(QueryRows(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_TRUE(errors.lines.empty());
}

// A log whose file is gone holds the last writes of a save; it is kept aside, never dropped.
TEST_F(PrefsStoreSqlite, LogWithoutItsFileIsKeptAside) {
    WriteThenDie(file, [](PrefsStore& store) { store.SetInt("coins", 77); });
    const std::string log = ReadBytes(file + "-wal");
    ASSERT_FALSE(log.empty());
    // Leaves the log alone in the folder, with the only record of the 77 coins.
    fs::remove(file);

    auto store = OpenStore();
    EXPECT_TRUE(store->Keys().empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("log"), std::string::npos) << errors.lines[0];
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        std::string name = entry.path().filename().string();
        // Cuts off the 4 characters of "-wal" and checks the rest as a moved-aside name. The new
        // store's own prefs.db-wal fails that check and is not counted.
        if (name.size() > 4 && name.substr(name.size() - 4) == "-wal" &&
            IsBrokenCopyName(name.substr(0, name.size() - 4), "prefs.db"))
            kept.push_back(entry.path().string());
    }
    ASSERT_EQ(kept.size(), 1u);
    // Equal byte for byte, so the coins in it were neither merged nor lost.
    EXPECT_EQ(ReadBytes(kept[0]), log);
    store->SetInt("coins", 1);
    store.reset();
    // The fresh save must work normally beside the kept log, and its own value must be the one
    // that is read back.
    EXPECT_EQ(OpenStore()->GetInt("coins"), 1);
}
