#include "platform/assets/Archive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <sstream>

Archive::~Archive() {
    if (zip_) zip_discard(static_cast<zip_t*>(zip_));
}

std::shared_ptr<Archive> Archive::FromBytes(std::string bytes, const std::string& label, std::string& error) {
    std::shared_ptr<Archive> a(new Archive());
    a->label_ = label;
    a->bytes_ = std::move(bytes);
    zip_error_t ze;
    zip_error_init(&ze);
    // The archive reads straight from our copy of the bytes; the source does not own them.
    zip_source_t* src = zip_source_buffer_create(a->bytes_.data(), a->bytes_.size(), 0, &ze);
    if (!src) {
        error = label + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        error = label + ": not a readable archive (" + zip_error_strerror(&ze) + ")";
        zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    a->zip_ = z;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0)) a->entries_.emplace_back(name);
    return a;
}

std::shared_ptr<Archive> Archive::FromFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Couldn't open file " + path;
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return FromBytes(ss.str(), path, error);
}

bool Archive::Has(const std::string& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

std::optional<std::string> Archive::Read(const std::string& entry) const {
    auto* z = static_cast<zip_t*>(zip_);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    zip_file_t* f = zip_fopen(z, entry.c_str(), 0);
    if (!f) return std::nullopt;
    std::string out(static_cast<size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    zip_fclose(f);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
    return out;
}
