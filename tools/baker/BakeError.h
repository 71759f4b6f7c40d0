#pragma once
// A content error: which file, where in it, what is wrong. Printed as "FILE: PATH: problem".
#include <stdexcept>
#include <string>

class BakeError : public std::runtime_error {
public:
    BakeError(std::string file, std::string path, std::string problem)
        : std::runtime_error(Format(file, path, problem)),
          file(std::move(file)), path(std::move(path)), problem(std::move(problem)) {}

    std::string file;     // source file as the author knows it (relative to the content folder)
    std::string path;     // JSON pointer, "line:column" of a parse error, or "" for the whole file
    std::string problem;

    static std::string Format(const std::string& file, const std::string& path, const std::string& problem) {
        return file + ": " + (path.empty() ? std::string("/") : path) + ": " + problem;
    }
};
