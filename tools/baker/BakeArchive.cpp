/*
 * Writes and reads zip files through libzip, keeping no state between calls. Write queues the
 * entries in the order given and leaves the real output to zip_close, so an error on the way
 * discards the archive and comes back as text. List and Read open a finished file read-only and
 * answer a failed open with an empty result.
 */
#include "tools/baker/BakeArchive.h"

#include <zip.h>

#include <cstdio>
#include <ctime>

// The loop variable is unsigned, so a byte above 127 is valid for isalnum and gives table indexes
// from 0 to 15: the bytes C3 A9 become "C3A9".
std::string BakeArchive::ArchiveName(const std::string& assetName) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : assetName) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += kHex[c >> 4];  // "%XX" with the "%" already dropped
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string BakeArchive::Write(const std::filesystem::path& path, const std::vector<BakeArchiveEntry>& entries) {
    std::filesystem::create_directories(path.parent_path());
    std::error_code ec;
    std::filesystem::remove(path, ec);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return "cannot create " + path.string();
    // Zip stores local time: build the fixed stamp from local fields so every time zone writes
    // the same bytes.
    std::tm fixed{};
    fixed.tm_year = 2020 - 1900;
    fixed.tm_mon = 0;
    fixed.tm_mday = 1;
    fixed.tm_isdst = -1;
    time_t mtime = std::mktime(&fixed);
    for (const BakeArchiveEntry& e : entries) {
        // libzip reads this memory during zip_close, so the entries must stay unchanged until
        // then; the 0 keeps it from freeing the buffer.
        zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
        if (!src) { zip_discard(za); return "cannot add " + e.name; }
        zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // The archive owns a source only once it has been added, so here it is still ours to free.
        if (index < 0) { zip_source_free(src); zip_discard(za); return "cannot add " + e.name; }
        zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), mtime, 0);
    }
    if (zip_close(za) != 0) {
        // The text belongs to the archive, so it is copied before the discard.
        std::string msg = zip_strerror(za);
        zip_discard(za);
        return "cannot write " + path.string() + ": " + msg;
    }
    return "";
}

std::vector<std::string> BakeArchive::List(const std::filesystem::path& path) {
    std::vector<std::string> names;
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return names;
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    zip_discard(za);
    return names;
}

std::vector<uint8_t> BakeArchive::Read(const std::filesystem::path& path, const std::string& entry) {
    std::vector<uint8_t> data;
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return data;
    zip_stat_t st;
    if (zip_stat(za, entry.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(za, entry.c_str(), 0);
        if (f) {
            data.resize(st.size);
            zip_int64_t got = zip_fread(f, data.data(), st.size);
            // A short read counts as a failure, so the caller gets the whole entry or nothing.
            if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) data.clear();
            zip_fclose(f);
        }
    }
    zip_discard(za);
    return data;
}
